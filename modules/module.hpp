#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_event.hpp"
#include "bridge/invoke_message.hpp"
#include "bridge/reply.hpp"
#include "shell/webview_ref.hpp"

namespace velmoria::bridge {
struct CommandGrant;
}

namespace velmoria::modules {

// Where a command runs: at once on the thread that delivered the request, or as a task on the
// shared thread pool (for work that waits on the main thread).
enum class CommandKind { direct, task };

// Everything a command sees of its call.
struct CommandCall {
  std::string_view command;                     // without the module prefix
  const bridge::InvokeMessage& message;         // body, headers, page URL
  std::shared_ptr<shell::WebviewRef> webview;   // the calling web view
  std::span<const bridge::CommandGrant> grants; // what the access check matched
};

struct Command {
  CommandKind kind = CommandKind::direct;
  std::function<bridge::Reply(const CommandCall&)> run;
};

// A command module: a name, a table of commands, optional page scripts and a run-event hook.
class Module {
 public:
  virtual ~Module() = default;

  virtual std::string_view name() const = 0;
  // One-time set-up with the module's configuration (always empty here).
  virtual std::expected<void, std::string> setup(const Json& /*config*/) { return {}; }
  // Scripts injected into every page, in module registration order.
  virtual std::vector<std::string> page_scripts() const { return {}; }
  virtual void on_run_event(const app::RunEvent& /*event*/) {}
  // The command of that name, or null when the module does not know it.
  virtual const Command* find(std::string_view command) const = 0;
};

}  // namespace velmoria::modules
