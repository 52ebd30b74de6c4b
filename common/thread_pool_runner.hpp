#pragma once

#include <memory>

#include "common/task_runner.hpp"

namespace velmoria {

// Task runner on a fixed Boost.Asio thread pool; joins its threads when destroyed.
class ThreadPoolRunner final : public TaskRunner {
 public:
  explicit ThreadPoolRunner(unsigned threads);
  ~ThreadPoolRunner() override;
  void spawn(std::move_only_function<void()> task) override;

 private:
  struct Pool;
  std::unique_ptr<Pool> pool_;
};

}  // namespace velmoria
