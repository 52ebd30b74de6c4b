/*
 * Lets a WebKit automation session drive the application. When a session starts, it is given
 * application info, and each web view it asks for comes from the backend's automation window.
 */
#include <webkit2/webkit2.h>

#include "platform/gtk/gtk_backend.hpp"
#include "platform/gtk/gtk_window.hpp"
#include "platform/gtk/scheme_bridge.hpp"

namespace velmoria::platform::gtk {
namespace {

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  auto& backend = *static_cast<GtkBackend*>(data);
  GtkNativeWindow* window = backend.automation_window();
  // With no automation window registered, the session gets null and no web view.
  return window ? window->replace_webview_for_automation() : nullptr;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Velmoria");
  webkit_application_info_set_version(info, 0, 1, 2);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

void connect_automation(GtkBackend& backend, WebKitWebContext* context) {
  // The backend is passed as raw signal data, so it must outlive this connection on the context.
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &backend);
}

}  // namespace velmoria::platform::gtk
