/*
 * Serves as the backend's platform host, turning each callback into run events. Every callback
 * goes through guarded: once a failure is kept, later callbacks are ignored, and otherwise a
 * single main-events-cleared is scheduled for the next idle moment. Delivery always goes to record
 * keeping, then the modules, then the run handler. Closing follows the reply protocol, and losing
 * the last window leads to an exit request that can be prevented. run() raises any kept failure
 * once the backend stops, then delivers exit and clears resources.
 */
#include "app/run_loop/run_loop.hpp"

#include <stdexcept>

namespace velmoria::app {

RunLoop::RunLoop(platform::Backend& backend, shell::WindowRegistry& windows, shell::WebviewRegistry& webviews,
                 modules::ModuleList& modules, modules::ResourceRegistry& app_resources, RunLoopServices services,
                 RunHandler handler)
    : backend_(backend),
      windows_(windows),
      webviews_(webviews),
      modules_(modules),
      app_resources_(app_resources),
      services_(std::move(services)),
      handler_(std::move(handler)) {}

template <typename Handler>
void RunLoop::guarded(Handler&& handler) {
  // After the first failure, every later handler is skipped while the backend winds down.
  if (failure_) return;
  try {
    handler();
  } catch (...) {
    // The failure is kept for run() to raise; note_batch is skipped, so no cleared event follows a
    // failure.
    failure_ = std::current_exception();
    backend_.quit();
    return;
  }
  note_batch();
}

void RunLoop::note_batch() {
  // At most one idle callback is pending at a time. For example, three events in one batch yield a
  // single main-events-cleared, and the flag is reset when it fires so a later event schedules
  // another.
  if (batch_pending_ || exiting_) return;
  batch_pending_ = true;
  backend_.when_idle([this] {
    batch_pending_ = false;
    // Checked again when the callback fires, since an exit or failure may have happened after it
    // was scheduled.
    if (exiting_ || failure_) return;
    try {
      deliver(MainEventsClearedEvent{});
    } catch (...) {
      failure_ = std::current_exception();
      backend_.quit();
    }
  });
}

int RunLoop::run() {
  // A kept failure is raised before ExitEvent, so exit is never delivered after a failed handler.
  if (auto ran = backend_.run(*this); !ran) throw std::runtime_error(ran.error());
  if (failure_) std::rethrow_exception(failure_);
  deliver(ExitEvent{});
  if (failure_) std::rethrow_exception(failure_);
  // Resources are cleared only after exit was delivered, so modules and the handler can still use
  // them.
  clear_resources();
  return exit_code_;
}

void RunLoop::clear_resources() {
  app_resources_.clear();
  for (const auto& window : windows_.all()) window->resources().clear();
  for (const auto& resources : webviews_.all_resources()) resources->clear();
}

void RunLoop::deliver(const RunEvent& event) {
  keep_records(event);
  modules_.deliver(event);
  if (handler_) handler_(event);
}

// Runs before the modules see the event, so a destroyed window's webviews are already gone from
// the registry when they get it. The window entry itself is removed later, in window_destroyed.
void RunLoop::keep_records(const RunEvent& event) {
  const auto* window_event = std::get_if<WindowRunEvent>(&event);
  if (!window_event || !std::holds_alternative<platform::WindowDestroyed>(window_event->event)) return;
  if (auto window = windows_.find(window_event->label)) {
    for (const auto& label : window->webview_labels()) webviews_.remove(label);
  }
}

void RunLoop::exit_with(int code) {
  // Setting exiting_ makes note_batch and on_terminate do nothing from now on.
  exiting_ = true;
  exit_code_ = code;
  backend_.quit();
}

void RunLoop::on_launched() {
  guarded([&] {
    // Setup runs on the first launch only; ready is delivered on every call. A setup error is
    // thrown, then kept by guarded and raised by run().
    if (!setup_done_) {
      setup_done_ = true;
      if (services_.setup) {
        if (auto set_up = services_.setup(); !set_up) throw std::runtime_error("Failed to setup app: " + set_up.error());
      }
    }
    deliver(ReadyEvent{});
  });
}

void RunLoop::on_window_event(std::string_view window_label, const platform::WindowEvent& event) {
  guarded([&] {
    auto window = windows_.find(window_label);
    if (!window) return;  // events of windows the loop does not know are dropped
    // Close requests are never delivered directly; they go through the close protocol.
    if (std::holds_alternative<platform::WindowCloseRequested>(event)) {
      close_window(window);
      return;
    }
    deliver(WindowRunEvent{window->label(), event, nullptr});
    // For other events the window's own listeners hear after the modules, with no reply channel.
    window->notify(event, nullptr);
    if (std::holds_alternative<platform::WindowDestroyed>(event)) window_destroyed(window);
  });
}

void RunLoop::request_close(std::string_view window_label) {
  guarded([&] {
    if (auto window = windows_.find(window_label)) close_window(window);
  });
}

void RunLoop::close_window(const std::shared_ptr<shell::WindowEntry>& window) {
  // The window's listeners get the reply first, then the modules and the handler; any of them can
  // prevent the close. The raw pointer is only used within notify, and the shared pointer keeps
  // the channel alive for receivers that keep it.
  auto reply = std::make_shared<ReplyChannel>();
  window->notify(platform::WindowCloseRequested{}, reply.get());
  deliver(WindowRunEvent{window->label(), platform::WindowCloseRequested{}, reply});
  if (reply->prevented()) return;
  // The window system reports the destruction, which comes back through on_window_event.
  if (auto* native = window->native()) native->close();
}

void RunLoop::window_destroyed(const std::shared_ptr<shell::WindowEntry>& window) {
  auto removed = windows_.remove(window->label());
  // A second destroyed report for the same window finds nothing and stops here.
  if (!removed) return;
  // The native object goes now; the window system already destroyed what it showed.
  auto native = removed->release_native();
  // The native object is released into a local and dropped when this returns. Only the last
  // window's loss goes on to request exit.
  if (!windows_.empty()) return;
  auto reply = std::make_shared<ReplyChannel>();
  deliver(ExitRequestedEvent{std::nullopt, reply});
  // A prevented exit leaves the loop running with no windows.
  if (!reply->prevented()) exit_with(0);
}

void RunLoop::on_webview_event(std::string_view webview_label, const platform::WebviewEvent& event) {
  // Webview events reach the modules and the handler even when the webview label is unknown.
  guarded([&] { deliver(WebviewRunEvent{std::string(webview_label), event}); });
}

void RunLoop::on_page_load(std::string_view webview_label, const platform::PageLoad& load) {
  guarded([&] {
    if (services_.page_load) services_.page_load(webview_label, load);
  });
}

// Not guarded, so it still quits after a failure; the exit code is 0 unless an exit is already
// underway.
void RunLoop::on_terminate() {
  // Termination by the system: no close request, no exit request, nothing can stop it.
  if (!exiting_) exit_with(0);
}

void RunLoop::on_ipc_request(std::string_view webview_label, bridge::SchemeRequest request,
                             bridge::SchemeResponder respond) {
  guarded([&] {
    // With no service set, the request is dropped and the responder is never called.
    if (services_.ipc_request) services_.ipc_request(webview_label, std::move(request), std::move(respond));
  });
}

void RunLoop::on_ipc_message(std::string_view webview_label, std::string_view page_url, std::string_view message) {
  guarded([&] {
    if (services_.ipc_message) services_.ipc_message(webview_label, page_url, message);
  });
}

void RunLoop::on_asset_request(std::string_view webview_label, std::string_view page_origin, std::string_view path,
                               bridge::SchemeResponder respond) {
  guarded([&] {
    if (services_.asset_request) services_.asset_request(webview_label, page_origin, path, std::move(respond));
  });
}

}  // namespace velmoria::app
