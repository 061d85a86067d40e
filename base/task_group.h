// A few independent tasks run on helper threads beside the caller.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

/// Runs task(0) .. task(count - 1), each once, on up to `helpers` threads (fewer when the machine
/// has fewer processors or threads cannot be started) and on the caller in run_one() and wait().
/// Tasks start in index order. The tasks must not touch anything another task or the caller
/// changes meanwhile.
class TaskGroup {
 public:
  TaskGroup(std::size_t count, std::size_t helpers, std::function<void(std::size_t)> task);
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;
  /// Leaves the tasks not yet started undone and waits for the running ones.
  ~TaskGroup();

  /// Runs the tasks left, waits for them all and then throws the exception of the first task,
  /// by index, that threw one.
  void wait();

  /// Runs the next task not yet started, if there is one; false when there is none.
  bool run_one();

 private:
  void join();

  std::function<void(std::size_t)> task_;
  std::size_t count_;
  std::atomic<std::size_t> next_{0};
  std::vector<std::exception_ptr> failures_;
  std::vector<std::thread> threads_;
};

/// The helper threads worth starting beside the caller for `tasks` tasks, at most `most`.
std::size_t helpers_for(std::size_t tasks, std::size_t most);
