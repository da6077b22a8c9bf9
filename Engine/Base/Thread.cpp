#include "Engine/Base/Thread.h"

#include <cstdlib>

#include "Engine/Base/Log.h"

namespace engine {
namespace {
std::atomic<std::thread::id> glThread{};
}

namespace detail {
std::atomic<unsigned long long> glThreadMarks{1};
}

void markGLThread() {
    glThread.store(std::this_thread::get_id());
    detail::glThreadMarks.fetch_add(1, std::memory_order_acq_rel);
}

bool isGLThread() {
    if (detail::confirmedGLThread()) return true;
    // The count is read before the thread: a mark between the two leaves this thread unconfirmed.
    const unsigned long long marks = detail::glThreadMarks.load(std::memory_order_acquire);
    std::thread::id id = glThread.load();
    // Before any thread is marked, the first caller is taken as the GL thread.
    if (id == std::thread::id()) {
        std::thread::id none{};
        glThread.compare_exchange_strong(none, std::this_thread::get_id());
        id = glThread.load();
    }
    if (id != std::this_thread::get_id()) return false;
    detail::glThreadConfirmedAt() = marks;
    return true;
}

namespace detail {
void assertGLThreadSlow(const char* function, const char* file, int line) {
    if (isGLThread()) return;
    logAssert("%s function:%s line:%d (called off the GL thread)", file, function, line);
    std::abort();
}
}  // namespace detail

}  // namespace engine
