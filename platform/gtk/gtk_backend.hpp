#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/web_contexts.hpp"

typedef struct _GMainLoop GMainLoop;

namespace velmoria::platform::gtk {

struct WindowIcon {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
};

// The GTK 3 + WebKitGTK backend.
class GtkBackend final : public Backend {
 public:
  // Initialises GTK; fails when no display can be opened.
  static std::expected<std::unique_ptr<GtkBackend>, std::string> create(std::string app_identifier,
                                                                         WindowIcon default_icon);
  ~GtkBackend() override;

  bool is_main_thread() const override;
  std::expected<void, std::string> post(std::move_only_function<void()> work) override;
  std::expected<void, std::string> run(PlatformHost& host) override;
  void quit() override;
  void when_idle(std::move_only_function<void()> work) override;
  std::expected<std::unique_ptr<NativeWindow>, std::string> create_window(
      const app::WindowSettings& settings, const WebviewSpec* webview) override;
  void add_extra_scheme(ExtraScheme scheme) override { extra_schemes_.push_back(std::move(scheme)); }
  void add_extra_message_handler(ExtraMessageHandler handler) override {
    extra_message_handlers_.push_back(std::move(handler));
  }
  const std::vector<ExtraScheme>& extra_schemes() const { return extra_schemes_; }
  const std::vector<ExtraMessageHandler>& extra_message_handlers() const { return extra_message_handlers_; }

  PlatformHost* host() const { return host_; }
  WebContexts& web_contexts() { return *web_contexts_; }
  const WindowIcon& default_icon() const { return default_icon_; }
  // Keeps a request that will never be answered, so the engine keeps it open. Main thread only.
  // The window whose web view an automation session drives.
  void set_automation_window(class GtkNativeWindow* window) {
    if (!automation_window_) automation_window_ = window;
  }
  void forget_automation_window(class GtkNativeWindow* window) {
    if (automation_window_ == window) automation_window_ = nullptr;
  }
  class GtkNativeWindow* automation_window() const { return automation_window_; }
  void park_unanswered(GObjectPtr<GObject> request) { parked_requests_.push_back(std::move(request)); }

 private:
  GtkBackend(std::string app_identifier, WindowIcon default_icon);
  static int drain_posted_work(void* self);
  // Drops what was posted but never ran, so a waiting poster gets an error instead of waiting forever.
  void discard_posted_work();

  WindowIcon default_icon_;
  std::unique_ptr<WebContexts> web_contexts_;
  PlatformHost* host_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::atomic<bool> accepting_posts_{true};
  std::mutex posted_lock_;
  std::deque<std::move_only_function<void()>> posted_;
  std::vector<GObjectPtr<GObject>> parked_requests_;
  std::vector<ExtraScheme> extra_schemes_;
  std::vector<ExtraMessageHandler> extra_message_handlers_;
  class GtkNativeWindow* automation_window_ = nullptr;
};

}  // namespace velmoria::platform::gtk
