#pragma once

#include <string_view>

#include "bridge/transport/invoke_acceptor.hpp"
#include "shell/webview_registry.hpp"

namespace velmoria::bridge {

// The native side of the "ipc" message channel. Answers come back as scripts evaluated in the
// posting web view; a malformed message reaches only the page console.
class MessageChannelHandler {
 public:
  MessageChannelHandler(shell::WebviewRegistry& webviews, InvokeAcceptor& acceptor);

  // `page_url` is the web view's current URL from the engine (the top document, the only one
  // with a bridge).
  void handle(std::string_view webview_label, std::string_view page_url, std::string_view posted);

 private:
  shell::WebviewRegistry& webviews_;
  InvokeAcceptor& acceptor_;
};

}  // namespace velmoria::bridge
