// Several applications side by side in one process, one at a time on the GL thread: the clients of an
// online match played in one process, each with its own director, scenes, notification centre, touch
// dispatcher, caches, stored settings, files and managers.
//
// A context is a number. Context 0 is the one every program starts in; a host that runs several
// applications makes a context for each (create) and enters it (enter) before it steps that
// application. What differs per application is held in ContextLocal values: each context has its own
// value, made (default-constructed) the first time it is used in that context. Values live until the
// end of the program; a context is never reused.
//
// Process-wide by design (shared by every context): the log, the font and bitmap-font caches, the node
// counter, the data-file key and the deployment settings.
//
// Threads. The current context belongs to the thread that entered it (the GL thread); another thread is
// in context 0. Values are made and read on the GL thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

namespace context {

using Id = int;
constexpr Id kMain = 0;

namespace detail {
// The calling thread's context (read on every per-context lookup, so it is inline).
inline Id& slot() {
    static thread_local Id id = kMain;
    return id;
}
}  // namespace detail

// The context of the calling thread.
inline Id current() {
    return detail::slot();
}
// Makes id the calling thread's context.
inline void enter(Id id) {
    detail::slot() = id;
}
// A context that has never been used.
Id create();

// Enters a context for its lifetime and returns to the one before afterwards.
class Scope {
public:
    explicit Scope(Id id) : previous_(current()) { enter(id); }
    ~Scope() { enter(previous_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Id previous_;
};

}  // namespace context

// One value of T per context.
// The values are never destroyed (like the program-long singletons they hold): what a static destructor
// elsewhere releases at exit still finds them.
template <class T>
class ContextLocal {
public:
    ContextLocal() : values_(new std::vector<std::unique_ptr<T>>()) {}
    ContextLocal(const ContextLocal&) = delete;
    ContextLocal& operator=(const ContextLocal&) = delete;

    T& get() {
        const auto id = static_cast<std::size_t>(context::current());
        if (id >= values_->size()) values_->resize(id + 1);
        std::unique_ptr<T>& value = (*values_)[id];
        if (!value) value = std::make_unique<T>();
        return *value;
    }
    T& operator*() { return get(); }
    T* operator->() { return &get(); }

private:
    std::vector<std::unique_ptr<T>>* values_;
};

// One value of T per context that reads and assigns like a plain variable; each context's value starts
// as the initial value given. For the few class-level flags the application keeps.
template <class T>
class ContextValue {
public:
    explicit ContextValue(T initial = T()) : initial_(std::move(initial)) {}
    ContextValue(const ContextValue&) = delete;

    T& get() {
        Slot& slot = slots_.get();
        if (!slot.made) {
            slot.value = initial_;
            slot.made = true;
        }
        return slot.value;
    }
    // Read through a const reference (a comparison); the current context's slot is made as get() makes it.
    const T& get() const { return const_cast<ContextValue*>(this)->get(); }
    operator T&() { return get(); }
    operator const T&() const { return get(); }
    ContextValue& operator=(const T& value) {
        get() = value;
        return *this;
    }

private:
    struct Slot {
        bool made = false;
        T value{};
    };
    T initial_;
    ContextLocal<Slot> slots_;
};

}  // namespace engine
