#pragma once

#include <exception>
#include <expected>
#include <functional>
#include <string>

#include "app/run_event.hpp"
#include "modules/module_list.hpp"
#include "modules/resources/resource_registry.hpp"
#include "platform/backend.hpp"
#include "shell/webview_registry.hpp"
#include "shell/window_registry.hpp"

namespace velmoria::app {

// The application's own run handler: sees every run event after the modules.
using RunHandler = std::function<void(const RunEvent&)>;

// What the run loop hands on to the rest of the application.
struct RunLoopServices {
  // The setup phase, run once when launching has finished, before ready is delivered.
  std::function<std::expected<void, std::string>()> setup;
  std::function<void(std::string_view webview_label, bridge::SchemeRequest, bridge::SchemeResponder)> ipc_request;
  std::function<void(std::string_view webview_label, std::string_view page_url, std::string_view message)>
      ipc_message;
  std::function<void(std::string_view webview_label, std::string_view page_origin, std::string_view path,
                     bridge::SchemeResponder)>
      asset_request;
  // Optional page-load hook; none is registered by the application.
  std::function<void(std::string_view webview_label, const platform::PageLoad&)> page_load;
};

// Turns what the window system reports into run events, delivered in a fixed order to the
// application's record keeping, every module's hook and the run handler; closes windows through
// the close-request protocol; ends the loop when the last window is gone. Main thread only.
class RunLoop final : public platform::PlatformHost {
 public:
  RunLoop(platform::Backend& backend, shell::WindowRegistry& windows, shell::WebviewRegistry& webviews,
          modules::ModuleList& modules, modules::ResourceRegistry& app_resources, RunLoopServices services,
          RunHandler handler);

  // Runs until the loop ends and returns the exit code. A failure caught in an event handler is
  // raised again here, after the loop has stopped and before exit is delivered.
  int run();

  void on_launched() override;
  void on_window_event(std::string_view window_label, const platform::WindowEvent& event) override;
  void on_webview_event(std::string_view webview_label, const platform::WebviewEvent& event) override;
  void on_page_load(std::string_view webview_label, const platform::PageLoad& load) override;
  void on_terminate() override;
  void on_ipc_request(std::string_view webview_label, bridge::SchemeRequest request,
                      bridge::SchemeResponder respond) override;
  void on_ipc_message(std::string_view webview_label, std::string_view page_url,
                      std::string_view message) override;
  void on_asset_request(std::string_view webview_label, std::string_view page_origin, std::string_view path,
                        bridge::SchemeResponder respond) override;

  // Asks a window to close, as its close button does; the close-request protocol applies.
  void request_close(std::string_view window_label);

 private:
  void deliver(const RunEvent& event);
  void keep_records(const RunEvent& event);
  void close_window(const std::shared_ptr<shell::WindowEntry>& window);
  void window_destroyed(const std::shared_ptr<shell::WindowEntry>& window);
  void exit_with(int code);
  // Runs one event handler; a failure stops the loop and is kept for run() to raise.
  template <typename Handler>
  void guarded(Handler&& handler);
  void clear_resources();
  // After a batch of events, once the loop is idle: main events cleared.
  void note_batch();

  platform::Backend& backend_;
  shell::WindowRegistry& windows_;
  shell::WebviewRegistry& webviews_;
  modules::ModuleList& modules_;
  modules::ResourceRegistry& app_resources_;
  RunLoopServices services_;
  RunHandler handler_;
  bool setup_done_ = false;
  bool batch_pending_ = false;
  bool exiting_ = false;
  int exit_code_ = 0;
  std::exception_ptr failure_;
};

}  // namespace velmoria::app
