// The process's one pool of threads. It grows rather than make a task wait, so tasks may block on
// each other freely, and it shrinks to nothing when idle.
#pragma once

#include <functional>

namespace ostrel {

using Task = std::function<void()>;

/// Runs the task on another thread. A failure that escapes it is reported on standard error.
/// Only when the system refuses another thread does the task wait for one to come free.
void runInBackground(Task task);

/// Returns once no task is running or waiting, and all that they held is released.
void waitForBackgroundTasks();

/// Runs the task here, and reports a failure as runInBackground does.
void runReportingFailure(const Task& task) noexcept;

}  // namespace ostrel
