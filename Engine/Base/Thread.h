// Thread ownership. Almost everything runs on the GL thread (the thread that drives the
// director); functions meant for another thread say so in their comment. Entry points assert.
#pragma once

#include <atomic>
#include <thread>

namespace engine {

// The thread that first calls this becomes the GL thread; the host calls it at start-up.
void markGLThread();
bool isGLThread();

}  // namespace engine

// Logs and aborts when called off the GL thread: a wrong-thread call is a programming fault.
#define ENGINE_ASSERT_GL_THREAD() ::engine::detail::assertGLThread(__func__, __FILE__, __LINE__)

namespace engine::detail {

// Bumped each time the GL thread is marked; a thread remembers the count under which it last found it
// was the GL thread, so the check on every entry point is one comparison until the mark moves.
extern std::atomic<unsigned long long> glThreadMarks;
inline unsigned long long& glThreadConfirmedAt() {
    static thread_local unsigned long long marks = 0;  // 0: never confirmed (the count starts at 1)
    return marks;
}
inline bool confirmedGLThread() {
    return glThreadConfirmedAt() == glThreadMarks.load(std::memory_order_acquire);
}

void assertGLThreadSlow(const char* function, const char* file, int line);
inline void assertGLThread(const char* function, const char* file, int line) {
    if (!confirmedGLThread()) assertGLThreadSlow(function, file, line);
}

}  // namespace engine::detail
