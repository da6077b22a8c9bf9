// Thread ownership. Almost everything runs on the GL thread (the thread that drives the
// director); functions meant for another thread say so in their comment. Entry points assert.
#pragma once

#include <thread>

namespace engine {

// The thread that first calls this becomes the GL thread; the host calls it at start-up.
void markGLThread();
bool isGLThread();

}  // namespace engine

// Logs and aborts when called off the GL thread: a wrong-thread call is a programming fault.
#define ENGINE_ASSERT_GL_THREAD() ::engine::detail::assertGLThread(__func__, __FILE__, __LINE__)

namespace engine::detail {
void assertGLThread(const char* function, const char* file, int line);
}
