/*
 * Connects WebKit custom URI schemes to the shell: IPC, local assets and the extra schemes the
 * backend lists. Each handler finds the requesting web view, reads the method, path, headers and
 * body into a SchemeRequest, and passes a responder. The responder owns a PendingRequest, which
 * holds a reference to the WebKit request and posts the answer to the main thread through the
 * backend. A responder destroyed without being called parks the request instead.
 */
#include "platform/gtk/scheme_bridge.hpp"

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "common/reserved_names.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/gtk_backend.hpp"
#include "platform/gtk/gtk_webview.hpp"

namespace velmoria::platform::gtk {
namespace {

// Never a valid label, so a request from a web view that is not ours finds no web view.
constexpr std::string_view unknown_webview_label = "#unknown";

std::string webview_label_of(WebKitURISchemeRequest* request) {
  GtkWebview* webview = GtkWebview::from(webkit_uri_scheme_request_get_web_view(request));
  return webview ? webview->label() : std::string(unknown_webview_label);
}

HeaderList read_headers(WebKitURISchemeRequest* request) {
  HeaderList headers;
  // Headers are collected in the engine's order, and repeated names stay as separate entries.
  if (SoupMessageHeaders* soup_headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        soup_headers,
        [](const char* name, const char* value, gpointer data) {
          static_cast<HeaderList*>(data)->emplace_back(name, value);
        },
        &headers);
  }
  return headers;
}

// The body is read straight into its buffer, sized by Content-Length when the engine gives one,
// so a large argument is copied once here.
Bytes read_body(WebKitURISchemeRequest* request, const HeaderList& headers) {
  // The buffer is Content-Length plus one byte, clamped to 16 KiB–1 GiB. A 100000-byte body gets
  // 100001 bytes, so the final end-of-stream read finds free space and does not double the buffer.
  // A missing or unparsable length leaves expected at 0 and starts at 16 KiB.
  constexpr std::size_t first_size = 16 * 1024;
  constexpr std::size_t largest_hint = std::size_t{1} << 30;
  Bytes body;
  auto stream = GObjectPtr<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
  if (!stream) return body;
  std::size_t expected = 0;
  if (const auto length = find_header(headers, "Content-Length")) {
    std::from_chars(length->data(), length->data() + length->size(), expected);
  }
  body.resize(std::clamp(expected + 1, first_size, largest_hint));
  std::size_t used = 0;
  while (true) {
    // A full buffer doubles before the next read, so bodies larger than the hint still fit.
    if (used == body.size()) body.resize(body.size() * 2);
    const gssize read =
        g_input_stream_read(stream.get(), body.data() + used, body.size() - used, nullptr, nullptr);
    // End of stream (0) or an error (negative, with the error discarded) stops reading, and what
    // was read so far is kept.
    if (read <= 0) break;
    used += static_cast<std::size_t>(read);
  }
  body.resize(used);
  return body;
}

bridge::SchemeRequest read_request(WebKitURISchemeRequest* request) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  HeaderList headers = read_headers(request);
  Bytes body = read_body(request, headers);
  return bridge::SchemeRequest{
      .method = method ? method : "GET",
      .path = webkit_uri_scheme_request_get_path(request),
      .headers = std::move(headers),
      .body = std::move(body),
  };
}

void finish(WebKitURISchemeRequest* request, const bridge::SchemeResponse& response) {
  // The body is copied into GBytes, and the stream and response hold their own references, so the
  // local ones can be released.
  GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
  auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);
  auto reply = GObjectPtr<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(response.body.size())));
  webkit_uri_scheme_response_set_status(reply.get(), static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    // A Content-Type header also sets the response's content type, and it is still appended with
    // the other headers.
    if (header_name_equals(name, "Content-Type")) {
      webkit_uri_scheme_response_set_content_type(reply.get(), value.c_str());
    }
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  // The response adopts the headers, so they are not freed here.
  webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

// The request until it is answered. Answers are finished on the main thread; a request whose
// responder is dropped unanswered is parked, so the engine keeps waiting instead of failing it.
class PendingRequest {
 public:
  PendingRequest(GtkBackend& backend, WebKitURISchemeRequest* request)
      : backend_(backend), request_(GObjectPtr<WebKitURISchemeRequest>::retain(request)) {}
  PendingRequest(const PendingRequest&) = delete;
  PendingRequest& operator=(const PendingRequest&) = delete;
  ~PendingRequest() {
    // An answered request has had request_ moved out, so only unanswered ones are parked, and
    // parking is posted to the main thread like answers.
    if (!request_) return;
    (void)backend_.post([&backend = backend_, request = std::move(request_)]() mutable {
      backend.park_unanswered(GObjectPtr<GObject>::retain(G_OBJECT(request.get())));
    });
  }

  void answer(bridge::SchemeResponse response) {
    // request_ is moved out first, so the later destructor sees it empty and does not park it.
    auto request = std::move(request_);
    (void)backend_.post([request = std::move(request), response = std::move(response)] {
      finish(request.get(), response);
    });
  }

 private:
  GtkBackend& backend_;
  GObjectPtr<WebKitURISchemeRequest> request_;
};

bridge::SchemeResponder responder_for(GtkBackend& backend, WebKitURISchemeRequest* request) {
  // The responder owns the PendingRequest, so destroying an uncalled responder runs the parking
  // path in its destructor.
  return [pending = std::make_unique<PendingRequest>(backend, request)](bridge::SchemeResponse response) {
    pending->answer(std::move(response));
  };
}

void on_ipc_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& backend = *static_cast<GtkBackend*>(data);
  // With no host, the request is neither read nor answered.
  if (!backend.host()) return;
  backend.host()->on_ipc_request(webview_label_of(request), read_request(request), responder_for(backend, request));
}

void on_asset_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& backend = *static_cast<GtkBackend*>(data);
  if (!backend.host()) return;
  GtkWebview* webview = GtkWebview::from(webkit_uri_scheme_request_get_web_view(request));
  // A request from a view that is not ours gets the origin "null".
  std::string origin = webview ? webview->page_origin() : "null";
  backend.host()->on_asset_request(webview_label_of(request), origin, webkit_uri_scheme_request_get_path(request),
                                   responder_for(backend, request));
}

void on_extra_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& scheme = *static_cast<const ExtraScheme*>(data);
  GtkWebview* webview = GtkWebview::from(webkit_uri_scheme_request_get_web_view(request));
  // The backend is reached through the web view, so a request from a foreign view is dropped
  // unanswered.
  if (!webview) return;
  scheme.handler(read_request(request), responder_for(webview->backend(), request));
}

}  // namespace

void register_schemes(GtkBackend& backend, WebKitWebContext* context) {
  // Each extra scheme is registered with a pointer into backend.extra_schemes() as data and with
  // CORS enabled, so that list must not move or shrink while the context lives.
  for (const auto& scheme : backend.extra_schemes()) {
    webkit_web_context_register_uri_scheme(context, scheme.name.c_str(), on_extra_request,
                                           const_cast<ExtraScheme*>(&scheme), nullptr);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(webkit_web_context_get_security_manager(context),
                                                                 scheme.name.c_str());
  }
  // Copied into std::string to get null-terminated names for WebKit.
  std::string asset_scheme(names::local_asset_scheme);
  std::string ipc_scheme(names::ipc_scheme);
  webkit_web_context_register_uri_scheme(context, asset_scheme.c_str(), on_asset_request, &backend, nullptr);
  webkit_web_context_register_uri_scheme(context, ipc_scheme.c_str(), on_ipc_request, &backend, nullptr);
}

}  // namespace velmoria::platform::gtk
