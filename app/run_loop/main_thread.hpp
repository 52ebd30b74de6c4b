#pragma once

#include <expected>
#include <functional>
#include <future>
#include <string>

#include "platform/backend.hpp"

namespace velmoria::app {

// How other threads reach the run loop. A poster on the main thread is served at once, within the
// call; other posters are queued in order, and a query blocks its caller until the answer is ready.
class MainThread {
 public:
  explicit MainThread(platform::Backend& backend) : backend_(backend) {}

  bool is_current() const { return backend_.is_main_thread(); }

  std::expected<void, std::string> post(std::move_only_function<void()> work) {
    return backend_.post(std::move(work));
  }

  template <typename T>
  std::expected<T, std::string> query(std::move_only_function<T()> question) {
    if (is_current()) return question();
    std::promise<T> answer;
    auto future = answer.get_future();
    auto posted = backend_.post([question = std::move(question), answer = std::move(answer)]() mutable {
      answer.set_value(question());
    });
    if (!posted) return std::unexpected(posted.error());
    try {
      return future.get();
    } catch (const std::future_error&) {
      // The loop ended with the question still queued.
      return std::unexpected(std::string(platform::send_failed_message));
    }
  }

 private:
  platform::Backend& backend_;
};

}  // namespace velmoria::app
