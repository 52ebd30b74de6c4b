/*
 * Answers `ipc` scheme requests. OPTIONS gets a CORS preflight reply and any other method but POST
 * gets 405. A POST gets 500 with a plain-text reason when its web view label is unknown or its
 * request cannot be parsed. A parsed message goes to the invoke acceptor with a responder that
 * turns the eventual Reply into a 200 response. That response's response-kind header says ok or
 * error, so command failures also travel with status 200.
 */
#include "bridge/transport/ipc_scheme_handler.hpp"

#include <spdlog/spdlog.h>

#include "bridge/transport/reply_text.hpp"
#include "bridge/transport/scheme_request_parser.hpp"
#include "common/reserved_names.hpp"

namespace velmoria::bridge {
namespace {

constexpr int status_ok = 200;
constexpr int status_method_not_allowed = 405;
constexpr int status_internal_error = 500;

Bytes to_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Every response lets the page's origin read it, including the response-kind header.
SchemeResponse response(int status) {
  return SchemeResponse{status,
                        {{"Access-Control-Allow-Origin", "*"},
                         {"Access-Control-Expose-Headers", std::string(names::response_header)}},
                        {}};
}

SchemeResponse plain_text_response(int status, std::string_view text) {
  auto result = response(status);
  result.headers.emplace_back("Content-Type", "text/plain");
  result.body = to_bytes(text);
  return result;
}

// The body follows the reply's kind: JSON text as application/json, bytes as
// application/octet-stream, and any other alternative as the failure JSON text of its value,
// marked "error".
SchemeResponse reply_response(Reply reply) {
  auto result = response(status_ok);
  std::visit(
      [&result](auto&& outcome) {
        using Outcome = std::decay_t<decltype(outcome)>;
        if constexpr (std::is_same_v<Outcome, JsonReply>) {
          result.headers.emplace_back("Content-Type", "application/json");
          result.headers.emplace_back(std::string(names::response_header), "ok");
          result.body = to_bytes(outcome.json_text);
        } else if constexpr (std::is_same_v<Outcome, BytesReply>) {
          result.headers.emplace_back("Content-Type", "application/octet-stream");
          result.headers.emplace_back(std::string(names::response_header), "ok");
          result.body = std::move(outcome.bytes);
        } else {
          result.headers.emplace_back("Content-Type", "application/json");
          result.headers.emplace_back(std::string(names::response_header), "error");
          result.body = to_bytes(failure_json_text(outcome.value));
        }
      },
      std::move(reply));
  return result;
}

}  // namespace

IpcSchemeHandler::IpcSchemeHandler(shell::WebviewRegistry& webviews, InvokeAcceptor& acceptor)
    : webviews_(webviews), acceptor_(acceptor) {}

void IpcSchemeHandler::handle(std::string_view webview_label, SchemeRequest request,
                              SchemeResponder respond) {
  if (request.method == "OPTIONS") {
    // The preflight allows any request header, so the page's custom headers pass the browser's
    // check.
    auto preflight = response(status_ok);
    preflight.headers.emplace_back("Access-Control-Allow-Headers", "*");
    respond(std::move(preflight));
    return;
  }
  if (request.method != "POST") {
    respond(plain_text_response(status_method_not_allowed, "only POST and OPTIONS are allowed"));
    return;
  }
  auto webview = webviews_.find(webview_label);
  if (!webview) {
    respond(plain_text_response(status_internal_error, "failed to acquire webview reference"));
    return;
  }
  auto message = parse_scheme_request(request);
  if (!message) {
    spdlog::debug("refused an ipc request: {}", message.error());
    // The parser's error text is logged and also sent to the page as the response body.
    respond(plain_text_response(status_internal_error, message.error()));
    return;
  }
  acceptor_.accept(std::move(*message), std::move(webview),
                   [respond = std::move(respond)](Reply reply) mutable {
                     respond(reply_response(std::move(reply)));
                   });
}

}  // namespace velmoria::bridge
