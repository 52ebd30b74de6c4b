#pragma once

#include <memory>
#include <string>

#include "platform/backend.hpp"
#include "platform/gtk/gtk_webview.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace velmoria::platform::gtk {

class GtkBackend;

// A top-level GtkWindow whose content is a box holding the web view (room for a menu bar above it).
// Main thread only.
class GtkNativeWindow final : public NativeWindow {
 public:
  static std::expected<std::unique_ptr<NativeWindow>, std::string> create(GtkBackend& backend,
                                                                          const app::WindowSettings& settings,
                                                                          const WebviewSpec* webview);
  ~GtkNativeWindow() override;

  std::string label() const override { return label_; }
  void close() override;
  std::shared_ptr<shell::WebviewRef> webview() const override;

  // Replaces the web view with one driven by an automation session and returns it.
  WebKitWebView* replace_webview_for_automation();

 private:
  GtkNativeWindow(GtkBackend& backend, std::string label);
  void apply(const app::WindowSettings& settings);
  void connect_signals();
  void report(const WindowEvent& event);

  static int on_delete(GtkWidget*, void* event, void* self);
  static void on_destroy(GtkWidget*, void* self);
  static int on_configure(GtkWidget*, void* event, void* self);
  static int on_focus_in(GtkWidget*, void* event, void* self);
  static int on_focus_out(GtkWidget*, void* event, void* self);
  static void on_scale_changed(GtkWidget*, void* pspec, void* self);

  GtkBackend& backend_;
  std::string label_;
  GtkWidget* window_ = nullptr;  // owned by GTK's list of top-level windows until destroyed
  std::shared_ptr<GtkWebview> webview_;
  std::optional<WebviewSpec> webview_spec_;
  GtkWidget* content_ = nullptr;
  bool destroyed_ = false;
  PhysicalSize last_size_;
  PhysicalPosition last_position_;
  bool configured_ = false;
};

}  // namespace velmoria::platform::gtk
