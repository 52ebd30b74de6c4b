/*
 * Wraps one WebKitWebView. GtkWebview owns the view on the main thread and connects its signals to
 * the PlatformHost. The shared GtkWebviewRef carries the label, the current URL and a link to the
 * GtkWebview, so other threads can read the URL or evaluate script. create builds a user content
 * manager with the spec's scripts and message handlers, then the settings and the view, then ties
 * the ref and the view to the new object and connects its signals. Callbacks report to the host
 * only while the backend has one; navigation is allowed, while new windows and attachment
 * downloads are refused.
 */
#include "platform/gtk/gtk_webview.hpp"

#include <gtk/gtk.h>
#include <jsc/jsc.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstring>

#include "platform/gtk/gtk_backend.hpp"
#include "platform/gtk/permission_prompt.hpp"

namespace velmoria::platform::gtk {
namespace {

// Key under which the engine view stores a pointer back to its GtkWebview, so from() can map an
// engine view to it.
constexpr const char* webview_data_key = "velmoria-webview";

GtkWebview* self_of(gpointer data) { return static_cast<GtkWebview*>(data); }

// New windows are refused: the page's window.open gets null and nothing is loaded.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

bool is_attachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  if (!headers) return false;
  const char* disposition = soup_message_headers_get_one(headers, "Content-Disposition");
  // Case-insensitive prefix test: "attachment; filename=a.zip" and "Attachment" match, "inline"
  // does not. A response without headers or without this header counts as no attachment.
  return disposition && g_ascii_strncasecmp(disposition, "attachment", std::strlen("attachment")) == 0;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      // Every navigation is allowed, in the top document and in frames.
      webkit_policy_decision_use(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      WebKitURIResponse* response = webkit_response_policy_decision_get_response(response_decision);
      // Downloads are cancelled: nothing is saved and the page stays where it is.
      if (is_attachment(response)) {
        webkit_policy_decision_ignore(decision);
      } else {
        webkit_policy_decision_use(decision);
      }
      // Returning TRUE marks the decision as taken here; for any other decision type, FALSE leaves
      // it to the engine.
      return TRUE;
    }
  }
  return FALSE;
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  GtkWebview* self = self_of(data);
  PlatformHost* host = self->backend().host();
  if (!host) return;
  const char* uri = webkit_web_view_get_uri(view);
  // Committed is reported as started, since the new document's URL is known by then. Other load
  // events are not reported, and a null URI becomes an empty string.
  if (event == WEBKIT_LOAD_COMMITTED) {
    host->on_page_load(self->label(), PageLoad{PageLoad::Phase::started, uri ? uri : ""});
  } else if (event == WEBKIT_LOAD_FINISHED) {
    host->on_page_load(self->label(), PageLoad{PageLoad::Phase::finished, uri ? uri : ""});
  }
}

void on_uri_changed(WebKitWebView* view, GParamSpec*, gpointer data) {
  const char* uri = webkit_web_view_get_uri(view);
  // Keeps the shared ref's URL current, so other threads read it under the ref's lock without
  // touching the engine.
  self_of(data)->ref()->set_current_url(uri ? uri : "");
}

void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  GtkWebview* self = self_of(data);
  PlatformHost* host = self->backend().host();
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // Only string messages are invoke messages.
  if (!host || !jsc_value_is_string(value)) return;
  GCharPtr text(jsc_value_to_string(value));
  // The page URL comes from the engine, never from the message.
  const char* uri = webkit_web_view_get_uri(self->view());
  host->on_ipc_message(self->label(), uri ? uri : "", text.get());
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    // Media requests go to the prompt, which answers them. Returning TRUE stops the engine's own
    // handling for every kind of request.
    ask_media_permission(view, request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

gboolean on_run_file_chooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer) {
  run_file_chooser(view, request);
  return TRUE;
}

GObjectPtr<WebKitSettings> make_settings(const WebviewSpec& spec) {
  // webkit_settings_new returns a reference the caller owns, so it is adopted, not retained.
  auto settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
  WebKitSettings* s = settings.get();
  if (spec.user_agent) webkit_settings_set_user_agent(s, spec.user_agent->c_str());
  webkit_settings_set_enable_javascript(s, !spec.javascript_disabled);
  webkit_settings_set_enable_tabs_to_links(s, TRUE);
  webkit_settings_set_media_playback_requires_user_gesture(s, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(s, FALSE);
  webkit_settings_set_enable_developer_extras(s, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(s, FALSE);
  return settings;
}

}  // namespace

GtkWebviewRef::GtkWebviewRef(GtkBackend& backend, std::string label, std::string window_label)
    : backend_(backend), label_(std::move(label)), window_label_(std::move(window_label)) {}

std::string GtkWebviewRef::current_url() const {
  std::lock_guard lock(url_lock_);
  return url_;
}

void GtkWebviewRef::set_current_url(std::string url) {
  std::lock_guard lock(url_lock_);
  url_ = std::move(url);
}

std::expected<void, std::string> GtkWebviewRef::eval(std::string script) {
  // On the main thread, a vanished web view is reported as an error. From any other thread, the
  // script is posted and a web view gone by then is skipped silently, so only a refused post is an
  // error.
  if (backend_.is_main_thread()) {
    auto webview = webview_.lock();
    if (!webview) return std::unexpected("the webview no longer exists");
    webview->evaluate(script);
    return {};
  }
  return backend_.post([weak = webview_, script = std::move(script)] {
    if (auto webview = weak.lock()) webview->evaluate(script);
  });
}

GtkWebview::GtkWebview(GtkBackend& backend, std::string label, std::string window_label)
    : backend_(backend),
      label_(label),
      ref_(std::make_shared<GtkWebviewRef>(backend, std::move(label), std::move(window_label))) {}

GtkWebview::~GtkWebview() {
  if (view_) {
    // Disconnecting every handler bound to this object or to its bindings, and clearing the back
    // pointer, keeps later signals and from() from reaching the destroyed object.
    g_signal_handlers_disconnect_by_data(view_.get(), this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_.get()), this);
    for (const auto& binding : extra_bindings_) {
      g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_.get()), binding.get());
    }
    g_object_set_data(G_OBJECT(view_.get()), webview_data_key, nullptr);
  }
}

GtkWebview* GtkWebview::from(WebKitWebView* view) {
  return view ? static_cast<GtkWebview*>(g_object_get_data(G_OBJECT(view), webview_data_key)) : nullptr;
}

GtkWidget* GtkWebview::widget() const { return GTK_WIDGET(view_.get()); }

void GtkWebview::evaluate(const std::string& script) {
  // The script is passed with its length and runs in the page's main world; its result and any
  // error are not collected.
  webkit_web_view_evaluate_javascript(view_.get(), script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

void GtkWebview::load(const std::optional<std::string>& url) {
  // With no URL nothing is loaded, and the view stays blank.
  if (url) webkit_web_view_load_uri(view_.get(), url->c_str());
}

std::expected<std::shared_ptr<GtkWebview>, std::string> GtkWebview::create(
    GtkBackend& backend, const WebviewSpec& spec, std::string window_label, std::shared_ptr<GtkWebviewRef> reuse,
    bool controlled_by_automation) {
  auto context = backend.web_contexts().context_for(spec.data_directory, spec.incognito, spec.proxy_url);
  if (!context) return std::unexpected("failed to create webview: no web context");

  auto content = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  for (const auto& script : spec.scripts) {
    // Empty scripts are skipped. Each other script is injected at document start, in the top frame
    // only, in the spec's order.
    if (script.empty()) continue;
    WebKitUserScript* user_script =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content.get(), user_script);
    // The content manager keeps its own reference, so the local one is released here.
    webkit_user_script_unref(user_script);
  }
  // Handler names are registered on the manager before the view exists; connect_signals later
  // connects to the matching script-message-received signals.
  webkit_user_content_manager_register_script_message_handler(content.get(), "ipc");
  for (const auto& extra : backend.extra_message_handlers()) {
    webkit_user_content_manager_register_script_message_handler(content.get(), extra.name.c_str());
  }

  auto settings = make_settings(spec);
  // The context, content manager, settings and automation flag are all given as properties when
  // the view is constructed.
  auto* raw = g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "user-content-manager", content.get(),
                           "settings", settings.get(), "is-controlled-by-automation",
                           controlled_by_automation ? TRUE : FALSE, nullptr);
  if (!raw) return std::unexpected("failed to create webview: the engine made no web view");

  std::shared_ptr<GtkWebview> webview(new GtkWebview(backend, spec.label, std::move(window_label)));  // private constructor
  // A reused ref keeps everyone who already holds it pointed at this new view.
  if (reuse) webview->ref_ = std::move(reuse);
  webview->page_origin_ = spec.page_origin;
  // The new view starts with a floating reference; retain sinks it, so this object owns a
  // reference independent of the widget tree.
  webview->view_ = GObjectPtr<WebKitWebView>::retain(WEBKIT_WEB_VIEW(raw));
  webview->ref_->attach(webview);
  // This is a raw, non-owning pointer; the destructor clears it before the object is gone.
  g_object_set_data(G_OBJECT(raw), webview_data_key, webview.get());
  webview->connect_signals(spec.drag_drop_enabled);
  return webview;
}

void GtkWebview::connect_signals(bool drag_drop_enabled) {
  WebKitWebView* view = view_.get();
  g_signal_connect(view, "create", G_CALLBACK(on_create), this);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view, "notify::uri", G_CALLBACK(on_uri_changed), this);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), this);
  g_signal_connect(view, "run-file-chooser", G_CALLBACK(on_run_file_chooser), this);
  g_signal_connect(webkit_web_view_get_user_content_manager(view), "script-message-received::ipc",
                   G_CALLBACK(on_script_message), this);
  for (const auto& extra : backend_.extra_message_handlers()) {
    // Each binding lives on the heap so its address, passed as signal data, stays fixed as the
    // vector grows. It points at the backend's handler entry, which is why extras must not change
    // once windows exist.
    auto& binding = extra_bindings_.emplace_back(std::make_unique<ExtraBinding>(ExtraBinding{this, &extra}));
    std::string signal = "script-message-received::" + extra.name;
    g_signal_connect(webkit_web_view_get_user_content_manager(view), signal.c_str(),
                     G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
                       auto* binding = static_cast<ExtraBinding*>(data);
                       JSCValue* value = webkit_javascript_result_get_js_value(result);
                       if (!jsc_value_is_string(value)) return;
                       GCharPtr text(jsc_value_to_string(value));
                       // Non-string messages are ignored; a reply the handler returns is evaluated
                       // in this page.
                       if (auto reply = binding->handler->handler(text.get())) binding->webview->evaluate(*reply);
                     }),
                     binding.get());
  }
  // Without drag capture, the engine keeps its own drag handling.
  if (drag_drop_enabled) {
    drag_capture_ = std::make_unique<DragCapture>(GTK_WIDGET(view), [this](const DragEvent& event) {
      // Drag events reach the host only while the backend has one.
      if (PlatformHost* host = backend_.host()) host->on_webview_event(label_, event);
    });
  }
}

}  // namespace velmoria::platform::gtk
