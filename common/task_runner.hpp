#pragma once

#include <functional>

namespace velmoria {

// Where task commands run. The application uses a thread pool; tests may run tasks inline.
class TaskRunner {
 public:
  virtual ~TaskRunner() = default;
  virtual void spawn(std::move_only_function<void()> task) = 0;
};

}  // namespace velmoria
