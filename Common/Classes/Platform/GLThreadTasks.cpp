/*
 * Carries tasks from any thread to the GL thread through one list guarded by a mutex. Post()
 * appends to it, and RunPending(), called directly or by the handler that Install() adds, takes
 * the whole list and runs it.
 */
#include "Common/Classes/Platform/GLThreadTasks.h"

#include <mutex>
#include <utility>
#include <vector>

#include "Engine/Base/Thread.h"
#include "Engine/Scene/Director.h"

namespace GLThreadTasks {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
};

// Never destroyed: Java threads may post while the process ends.
Queue& TheQueue() {
    static Queue* queue = new Queue;
    return *queue;
}

bool g_installed = false;

}  // namespace

void Post(std::function<void()> task) {
    // Calling an empty std::function would throw in RunPending().
    if (!task) return;
    Queue& queue = TheQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.tasks.push_back(std::move(task));
}

std::size_t Pending() {
    Queue& queue = TheQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    return queue.tasks.size();
}

std::size_t RunPending() {
    ENGINE_ASSERT_GL_THREAD();
    std::vector<std::function<void()>> tasks;
    {
        Queue& queue = TheQueue();
        std::lock_guard<std::mutex> lock(queue.mutex);
        // Tasks run after the lock is released, so a task may itself call Post() without deadlock;
        // its new task lands in the emptied queue.
        tasks.swap(queue.tasks);
    }
    for (auto& task : tasks)
        task();
    return tasks.size();
}

void Install() {
    ENGINE_ASSERT_GL_THREAD();
    if (g_installed) return;
    g_installed = true;
    engine::Director::getInstance().addFrameStartHandler([] { RunPending(); });
}

}  // namespace GLThreadTasks
