#include "Engine/Base/Ref.h"
#include "Engine/Base/Context.h"

#include <algorithm>
#include <atomic>

#include "Engine/Base/Log.h"

namespace engine {

namespace {

std::atomic<std::size_t> live{0};

}  // namespace

Ref::Ref() {
    live.fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref() {
    live.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t Ref::liveCount() {
    return live.load(std::memory_order_relaxed);
}

void Ref::retain() {
    ++refCount_;
}

void Ref::release() {
    if (refCount_ == 0) {
        logError("Ref::release on an object with no references");
        return;
    }
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    // One per context, never destroyed.
    static ContextLocal<AutoreleasePool*> pools;
    AutoreleasePool*& instance = pools.get();
    if (instance == nullptr) instance = new AutoreleasePool();
    return *instance;
}

void AutoreleasePool::addObject(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::clear() {
    if (clearing_) return;
    clearing_ = true;
    // A release may run a destructor that autoreleases further objects; those are drained too.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch)
            object->release();
    }
    clearing_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
