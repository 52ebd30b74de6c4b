/*
 * Checks an accepted invoke message against the access table, then dispatches it to a module
 * command, and answers with an error text when the command is refused, unknown or its module is
 * missing. The grants resolved for the page's window, web view and origin travel with the call in
 * a PendingCall. A task command takes that PendingCall and the responder by move, so the task does
 * not depend on route's locals.
 */
#include "bridge/routing/router.hpp"

#include <exception>
#include <string>
#include <vector>

#include "bridge/routing/command_name.hpp"
#include "common/reserved_names.hpp"

namespace velmoria::bridge {
namespace {

// What a command needs to outlive the route call when it runs as a task.
struct PendingCall {
  std::string command;  // without the module prefix
  InvokeMessage message;
  std::shared_ptr<shell::WebviewRef> webview;
  std::vector<CommandGrant> grants;
};

// A command that throws still answers, so the page's promise never hangs.
void run_command(const modules::Command& command, const PendingCall& pending,
                 Responder& responder) {
  Reply reply;
  try {
    reply = command.run(modules::CommandCall{.command = pending.command,
                                             .message = pending.message,
                                             .webview = pending.webview,
                                             .grants = pending.grants});
  } catch (const std::exception& error) {
    reply = reply_error(error.what());
  } catch (...) {
    reply = reply_error("command `" + pending.command + "` failed");
  }
  // The responder is called outside the try, so an exception it throws is not turned into a second
  // reply.
  responder(std::move(reply));
}

}  // namespace

void Router::route(InvokeMessage message, std::shared_ptr<shell::WebviewRef> webview,
                   Responder responder) {
  // module_command holds views into this copy, so they stay valid after message is moved into the
  // pending call.
  const std::string full_name = message.command;
  const auto module_command = parse_module_command(full_name);
  const bool is_fetch = full_name == names::fetch_channel_data_command;

  // Without a web view, grants are resolved with empty labels.
  const std::string window_label = webview ? webview->window_label() : std::string();
  const std::string webview_label = webview ? webview->label() : std::string();
  auto grants =
      access_.resolve(full_name, window_label, webview_label, origins_.classify(message.page_url));

  // The fetch-channel-data command skips the grant check. Module commands always need grants, and
  // application commands need them only once the table has application entries; with none, "greet"
  // is not checked and fails as not found below.
  if ((module_command || access_.has_application_entries()) && !is_fetch && !grants) {
    responder(reply_error("Command " + full_name + " not allowed by ACL"));
    return;
  }
  if (!module_command) {
    responder(reply_error("Command " + full_name + " not found"));
    return;
  }

  modules::Module* module = modules_.find(module_command->module);
  if (module == nullptr) {
    responder(reply_error("plugin " + std::string(module_command->module) + " not found"));
    return;
  }
  const modules::Command* command = module->find(module_command->command);
  if (command == nullptr) {
    responder(reply_error("Command " + std::string(module_command->command) + " not found"));
    return;
  }

  // Commands that were not checked carry an empty grant list.
  PendingCall pending{.command = std::string(module_command->command),
                      .message = std::move(message),
                      .webview = std::move(webview),
                      .grants = grants ? std::move(*grants) : std::vector<CommandGrant>{}};
  if (command->kind == modules::CommandKind::direct) {
    // The responder stays owned by this call and is answered before route returns.
    run_command(*command, pending, responder);
    return;
  }
  // Modules live as long as the process, so the command outlives the task.
  tasks_.spawn([command, pending = std::move(pending), responder = std::move(responder)]() mutable {
    // The lambda is mutable so run_command gets a non-const responder it can call.
    run_command(*command, pending, responder);
  });
}

}  // namespace velmoria::bridge
