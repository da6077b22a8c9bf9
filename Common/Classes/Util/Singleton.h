// Base of every manager of the application: one instance, created on first use; one per application
// when several run side by side in one process (Engine/Base/Context.h).
//
// Managers live on the GL thread: Instance() asserts it and takes no lock. Initialize() prepares a
// manager after creation; Destroy() releases what it holds without deleting the object.
// DestroyInstance() deletes the object at shutdown (the next Instance() makes a fresh one).
#pragma once

#include "Engine/Base/Context.h"
#include "Engine/Base/Thread.h"

template <typename T>
class Singleton {
public:
    static T* Instance() {
        ENGINE_ASSERT_GL_THREAD();
        T*& instance = _instances.get();
        if (instance == nullptr) instance = new T;
        return instance;
    }
    // The same accessor under the name some managers use.
    static T* SharedInstance() { return Instance(); }

    // True when the instance exists (does not create it).
    static bool HasInstance() { return _instances.get() != nullptr; }

    // Deletes the instance and clears the pointer; harmless when there is none.
    static void DestroyInstance() {
        ENGINE_ASSERT_GL_THREAD();
        T*& instance = _instances.get();
        delete instance;
        instance = nullptr;
    }

    virtual ~Singleton() = default;
    virtual void Initialize() = 0;
    virtual void Destroy() = 0;

protected:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline engine::ContextLocal<T*> _instances;
};
