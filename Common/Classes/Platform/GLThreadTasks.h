// Work that Java threads hand to the GL thread.
//
// A Java callback that must not run on its own thread (posting a notification, writing a stored
// setting, creating a manager, changing a manager's GL-thread fields) posts a task; the GL thread runs
// the tasks in the order they were posted at the start of the next frame (Install() registers the
// director's frame-start handler, once) or when RunPending() is called.
#pragma once

#include <cstddef>
#include <functional>

namespace GLThreadTasks {

// Any thread.
void Post(std::function<void()> task);
// Tasks posted and not run yet (any thread).
std::size_t Pending();

// GL thread. Runs every task posted before the call (tasks they post wait for the next run); returns
// how many ran.
std::size_t RunPending();
// GL thread. Runs RunPending() at the start of every frame from now on; a second call does nothing.
void Install();

}  // namespace GLThreadTasks
