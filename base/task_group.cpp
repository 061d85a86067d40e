/*
 * Helper threads and the caller share one atomic counter: run_one() claims the next index with
 * fetch_add, so no two threads get the same one. Exceptions are kept by index until wait() has
 * joined the threads.
 */
#include "base/task_group.h"

#include <algorithm>
#include <system_error>

std::size_t helpers_for(std::size_t tasks, std::size_t most) {
  const unsigned processors = std::thread::hardware_concurrency();
  const std::size_t others = processors > 1 ? processors - 1 : 0;
  // The caller takes one processor and one task itself: 4 processors, 3 tasks and a `most` of 8
  // give min(3, 8, 2) = 2.
  return std::min({others, most, tasks > 1 ? tasks - 1 : 0});
}

TaskGroup::TaskGroup(std::size_t count, std::size_t helpers, std::function<void(std::size_t)> task)
    : task_(std::move(task)), count_(count), failures_(count) {
  try {
    for (std::size_t h = 0; h < helpers; ++h) {
      threads_.emplace_back([this] {
        while (run_one()) {
        }
      });
    }
  } catch (const std::system_error&) {
    // Fewer threads than asked for: the caller runs the rest.
  }
}

TaskGroup::~TaskGroup() {
  // A later claim gets count_ or more, which ends the worker's loop.
  next_.store(count_);
  join();
}

void TaskGroup::wait() {
  while (run_one()) {
  }
  join();
  for (const std::exception_ptr& failure : failures_) {
    if (failure) std::rethrow_exception(failure);
  }
}

bool TaskGroup::run_one() {
  const std::size_t at = next_.fetch_add(1);
  if (at >= count_) return false;
  try {
    task_(at);
  } catch (...) {
    failures_[at] = std::current_exception();
  }
  return true;
}

void TaskGroup::join() {
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}
