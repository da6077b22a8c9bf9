// How a Java callback reaches a platform manager without racing it into being.
//
// A manager publishes itself from its constructor and withdraws from its destructor (both on the GL
// thread, inside Singleton<T>::Instance() and DestroyInstance()). A callback on a Java thread calls
// With(store): while the manager is published, store runs at once on the callback's thread, under the
// bridge's lock, so the manager cannot be deleted while it runs; before the manager exists (or after it
// is gone) nothing runs and With returns false. Deliver() then hands the store to the GL thread, where the
// manager is reached (and made, when it still does not exist) through its Singleton accessor.
// A store must be short and must not call into Java.
#pragma once

#include <mutex>

#include "Common/Classes/Platform/GLThreadTasks.h"

namespace JavaCallbacks {

// The lock every published manager shares (never destroyed).
inline std::mutex& Lock() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

template <typename T>
class Target {
public:
    // GL thread: the constructor passes itself, the destructor null.
    static void Publish(T* manager) {
        std::lock_guard<std::mutex> lock(Lock());
        Slot() = manager;
    }
    // Any thread.
    template <typename F>
    static bool With(F&& store) {
        std::lock_guard<std::mutex> lock(Lock());
        T* manager = Slot();
        if (!manager) return false;
        store(*manager);
        return true;
    }

private:
    static T*& Slot() {
        static T* manager = nullptr;
        return manager;
    }
};

// Any thread: store(manager) now when the manager is published, otherwise on the GL thread.
template <typename T, typename F>
void Deliver(F store) {
    if (Target<T>::With(store)) return;
    GLThreadTasks::Post([store]() mutable { store(*T::Instance()); });
}

}  // namespace JavaCallbacks
