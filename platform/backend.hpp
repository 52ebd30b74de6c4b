#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/transport/scheme_request.hpp"
#include "bridge/transport/scheme_response.hpp"
#include "platform/window_event.hpp"
#include "shell/webview_ref.hpp"

namespace velmoria::app {
struct WindowSettings;
}

namespace velmoria::platform {

// What posting to the run loop fails with once the loop has ended.
inline constexpr std::string_view send_failed_message = "failed to send message to the webview";

// What a new web view is made with, already checked and resolved by the shell.
struct WebviewSpec {
  std::string label;
  std::optional<std::string> url;  // none: start empty (about:blank)
  std::optional<std::string> user_agent;
  std::vector<std::string> scripts;  // document start, top frame only, in order
  bool drag_drop_enabled = true;
  bool incognito = false;
  bool javascript_disabled = false;
  std::optional<std::string> data_directory;  // absolute, already created
  std::optional<std::string> proxy_url;
  std::string page_origin;  // for the local asset scheme's CORS header
};

struct PageLoad {
  enum class Phase { started, finished };
  Phase phase;
  std::string url;
};

// The application side of the backend: everything the window system and the web engine report.
// Called on the main thread only.
class PlatformHost {
 public:
  virtual ~PlatformHost() = default;
  virtual void on_launched() = 0;
  virtual void on_window_event(std::string_view window_label, const WindowEvent& event) = 0;
  virtual void on_webview_event(std::string_view webview_label, const WebviewEvent& event) = 0;
  virtual void on_page_load(std::string_view webview_label, const PageLoad& load) = 0;
  // The system asks the application to end (signals; later the Quit item).
  virtual void on_terminate() = 0;
  virtual void on_ipc_request(std::string_view webview_label, bridge::SchemeRequest request,
                              bridge::SchemeResponder respond) = 0;
  virtual void on_ipc_message(std::string_view webview_label, std::string_view page_url,
                              std::string_view message) = 0;
  // `page_origin` is the origin the web view was prepared with.
  virtual void on_asset_request(std::string_view webview_label, std::string_view page_origin, std::string_view path,
                                bridge::SchemeResponder respond) = 0;
};

// A native window as the shell drives it. Main thread only.
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  virtual std::string label() const = 0;
  // Closes the window now; the backend then reports it destroyed.
  virtual void close() = 0;
  virtual std::shared_ptr<shell::WebviewRef> webview() const = 0;
};

// A URL scheme the application adds to every web context besides its own (none in the shipped
// programs; benchmarks add bare native handlers as a floor).
struct ExtraScheme {
  std::string name;
  std::function<void(bridge::SchemeRequest, bridge::SchemeResponder)> handler;
};

// A script-message channel added to every web view; the handler's answer, when given, is
// evaluated in the page.
struct ExtraMessageHandler {
  std::string name;
  std::function<std::optional<std::string>(std::string_view message)> handler;
};

// The window system and web engine. The core talks to the platform only through this.
class Backend {
 public:
  virtual ~Backend() = default;

  virtual bool is_main_thread() const = 0;
  // Queues work for the main thread and wakes it; fails once the loop has ended.
  virtual std::expected<void, std::string> post(std::move_only_function<void()> work) = 0;
  // Runs the loop on the calling thread until quit(); refused on any thread but the main one.
  virtual std::expected<void, std::string> run(PlatformHost& host) = 0;
  virtual void quit() = 0;
  // Runs `work` on the main thread once the loop has nothing else to do. Main thread only.
  virtual void when_idle(std::move_only_function<void()> work) = 0;

  // Extras must be added before the first window is created.
  virtual void add_extra_scheme(ExtraScheme scheme) = 0;
  virtual void add_extra_message_handler(ExtraMessageHandler handler) = 0;

  // Creates a window and, when given, the web view that fills it. Main thread only.
  virtual std::expected<std::unique_ptr<NativeWindow>, std::string> create_window(
      const app::WindowSettings& settings, const WebviewSpec* webview) = 0;
};

}  // namespace velmoria::platform
