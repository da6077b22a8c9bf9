// Reference counting and the autorelease pool.
//
// Objects start with one reference owned by their creator. create()-style factories
// call autorelease(), which hands that reference to the pool; the director drains the
// pool at the end of every frame, so an object nobody retained by then is deleted.
// GL thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; deletes the object when it was the last.
    void release();
    // Hands one reference to the current autorelease pool.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

    // Reference-counted objects alive in the process (any thread); the test harness checks that a test
    // leaves none behind.
    static std::size_t liveCount();

protected:
    Ref();

private:
    unsigned refCount_ = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every pooled reference, including ones added while draining.
    void clear();
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
    bool clearing_ = false;
};

// Retains the new value before releasing the old one, so assigning an object to itself is safe.
template <typename T>
void safeAssign(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

template <typename T>
void safeRelease(T*& slot) {
    if (slot) {
        slot->release();
        slot = nullptr;
    }
}

}  // namespace engine
