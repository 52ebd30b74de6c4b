/*
 * Takes a string posted on the message channel by a web view, parses it together with the page's
 * URL, and passes the message to the invoke acceptor. The reply is evaluated in that same web view
 * as a script that uses the message's callback and error ids.
 */
#include "bridge/transport/message_channel_handler.hpp"

#include <spdlog/spdlog.h>

#include "bridge/scripts/script_template.hpp"
#include "bridge/transport/message_channel_parser.hpp"
#include "bridge/transport/reply_text.hpp"

namespace velmoria::bridge {

MessageChannelHandler::MessageChannelHandler(shell::WebviewRegistry& webviews,
                                             InvokeAcceptor& acceptor)
    : webviews_(webviews), acceptor_(acceptor) {}

void MessageChannelHandler::handle(std::string_view webview_label, std::string_view page_url,
                                   std::string_view posted) {
  auto webview = webviews_.find(webview_label);
  // An unknown label drops the message without a trace, since there is no page to report to.
  if (!webview) return;

  auto message = parse_channel_message(posted, page_url);
  if (!message) {
    // The error text goes through script_string_literal so it lands in the script as one quoted
    // string.
    if (auto shown = webview->eval("console.error(" + script_string_literal(message.error()) + ")");
        !shown) {
      spdlog::debug("could not report a malformed ipc message to the page: {}", shown.error());
    }
    return;
  }

  // Copied before the message is moved into accept, because the reply callback needs them
  // afterwards.
  const auto callback = message->callback;
  const auto error = message->error;
  acceptor_.accept(std::move(*message), webview, [webview, callback, error](Reply reply) {
    if (auto sent = webview->eval(reply_script(reply, callback, error)); !sent) {
      spdlog::debug("could not deliver an ipc reply: {}", sent.error());
    }
  });
}

}  // namespace velmoria::bridge
