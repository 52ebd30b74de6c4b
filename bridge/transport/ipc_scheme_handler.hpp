#pragma once

#include <string_view>

#include "bridge/transport/invoke_acceptor.hpp"
#include "bridge/transport/scheme_request.hpp"
#include "bridge/transport/scheme_response.hpp"
#include "shell/webview_registry.hpp"

namespace velmoria::bridge {

// The native side of the `ipc` custom scheme: every request gets exactly one response, except a
// request with a wrong invoke key, which gets none.
class IpcSchemeHandler {
 public:
  IpcSchemeHandler(shell::WebviewRegistry& webviews, InvokeAcceptor& acceptor);

  void handle(std::string_view webview_label, SchemeRequest request, SchemeResponder respond);

 private:
  shell::WebviewRegistry& webviews_;
  InvokeAcceptor& acceptor_;
};

}  // namespace velmoria::bridge
