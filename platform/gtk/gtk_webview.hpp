#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend.hpp"
#include "platform/gtk/drag_capture.hpp"
#include "platform/gtk/gobject_ptr.hpp"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWidget GtkWidget;

namespace velmoria::platform::gtk {

class GtkBackend;
class GtkWebview;

// The thread-safe face of a web view; page work is queued to the main thread.
class GtkWebviewRef final : public shell::WebviewRef {
 public:
  GtkWebviewRef(GtkBackend& backend, std::string label, std::string window_label);

  std::string label() const override { return label_; }
  std::string window_label() const override { return window_label_; }
  std::string current_url() const override;
  std::expected<void, std::string> eval(std::string script) override;

  void attach(std::weak_ptr<GtkWebview> webview) { webview_ = std::move(webview); }
  void set_current_url(std::string url);

 private:
  GtkBackend& backend_;
  const std::string label_;
  const std::string window_label_;
  std::weak_ptr<GtkWebview> webview_;  // read and reset on the main thread only
  mutable std::mutex url_lock_;
  std::string url_;
};

// A WebKitWebView with the shell's policies: scripts, schemes, message channel, navigation,
// new-window, download, permission and file-chooser handling, and drag capture. Main thread only.
class GtkWebview : public std::enable_shared_from_this<GtkWebview> {
 public:
  // With `reuse`, the new web view takes over an existing face (an automation session replacing
  // the window's web view keeps the one the shell already holds).
  static std::expected<std::shared_ptr<GtkWebview>, std::string> create(
      GtkBackend& backend, const WebviewSpec& spec, std::string window_label,
      std::shared_ptr<GtkWebviewRef> reuse = nullptr, bool controlled_by_automation = false);
  ~GtkWebview();

  // The web view behind an engine view, or null when it is not one of ours.
  static GtkWebview* from(WebKitWebView* view);

  const std::string& label() const { return label_; }
  const std::string& page_origin() const { return page_origin_; }
  WebKitWebView* view() const { return view_.get(); }
  GtkWidget* widget() const;
  std::shared_ptr<GtkWebviewRef> ref() const { return ref_; }
  GtkBackend& backend() const { return backend_; }
  void evaluate(const std::string& script);
  void load(const std::optional<std::string>& url);

 private:
  GtkWebview(GtkBackend& backend, std::string label, std::string window_label);
  void connect_signals(bool drag_drop_enabled);

  GtkBackend& backend_;
  std::string label_;
  std::string page_origin_;
  GObjectPtr<WebKitWebView> view_;
  std::shared_ptr<GtkWebviewRef> ref_;
  std::unique_ptr<DragCapture> drag_capture_;
  struct ExtraBinding {
    GtkWebview* webview;
    const ExtraMessageHandler* handler;
  };
  std::vector<std::unique_ptr<ExtraBinding>> extra_bindings_;
};

}  // namespace velmoria::platform::gtk
