#include "Engine/Base/Thread.h"

#include <atomic>
#include <cstdlib>

#include "Engine/Base/Log.h"

namespace engine {
namespace {
std::atomic<std::thread::id> glThread{};
}

void markGLThread() {
    glThread.store(std::this_thread::get_id());
}

bool isGLThread() {
    std::thread::id id = glThread.load();
    // Before any thread is marked, the first caller is taken as the GL thread.
    if (id == std::thread::id()) {
        std::thread::id none{};
        glThread.compare_exchange_strong(none, std::this_thread::get_id());
        id = glThread.load();
    }
    return id == std::this_thread::get_id();
}

namespace detail {
void assertGLThread(const char* function, const char* file, int line) {
    if (isGLThread()) return;
    logAssert("%s function:%s line:%d (called off the GL thread)", file, function, line);
    std::abort();
}
}  // namespace detail

}  // namespace engine
