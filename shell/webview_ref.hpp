#pragma once

#include <expected>
#include <string>

namespace velmoria::shell {

// What the bridge and the command modules hold of a web view. Safe to use from any thread:
// the backend queues page work to the main thread. It outlives the native web view; once that
// is gone, eval fails instead of touching freed memory.
class WebviewRef {
 public:
  virtual ~WebviewRef() = default;

  virtual std::string label() const = 0;
  // Label of the window that holds this web view (read under that window's lock).
  virtual std::string window_label() const = 0;
  // The top document's current URL as the engine reports it.
  virtual std::string current_url() const = 0;
  // Runs a script in the top document. Returns once it is handed to the web view, not when it ran.
  virtual std::expected<void, std::string> eval(std::string script) = 0;
};

}  // namespace velmoria::shell
