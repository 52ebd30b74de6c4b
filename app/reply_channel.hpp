#pragma once

#include <atomic>

namespace velmoria::app {

// One-shot answer to a close or exit request. A receiver that wants to stop the action calls
// prevent(); the run loop reads it once after everyone was served, without waiting.
class ReplyChannel {
 public:
  void prevent() { prevented_.store(true, std::memory_order_release); }
  bool prevented() const { return prevented_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> prevented_{false};
};

}  // namespace velmoria::app
