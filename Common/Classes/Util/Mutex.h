// A scoped lock over a pthread mutex, and the set-up and tear-down of such a mutex.
//
//     pthread_mutex_t m;
//     Mutex::Initialize(&m);          // default attributes: not recursive
//     { Mutex lock(&m); ... }          // locked for the scope
//     Mutex::Destroy(&m);
//
// Locking twice from one thread deadlocks (the mutex is not recursive): never call out of a locked
// scope into code that may take the same lock.
#pragma once

#include <pthread.h>

class Mutex {
public:
    explicit Mutex(pthread_mutex_t* mutex) : m_mutex(mutex) { pthread_mutex_lock(m_mutex); }
    ~Mutex() { pthread_mutex_unlock(m_mutex); }

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // Initialises the mutex with default attributes; returns the pthread result (0 on success).
    static int Initialize(pthread_mutex_t* mutex) { return pthread_mutex_init(mutex, nullptr); }
    // Destroys the mutex; returns the pthread result.
    static int Destroy(pthread_mutex_t* mutex) { return pthread_mutex_destroy(mutex); }

private:
    pthread_mutex_t* m_mutex;
};
