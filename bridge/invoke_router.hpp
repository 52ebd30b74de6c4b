#pragma once

#include <memory>

#include "bridge/invoke_message.hpp"
#include "bridge/reply.hpp"
#include "shell/webview_ref.hpp"

namespace velmoria::bridge {

// Takes an invoke message whose key was accepted, with its web view and responder, and sees that
// the responder is called exactly once (by a refusal or by the command).
class InvokeRouter {
 public:
  virtual ~InvokeRouter() = default;
  virtual void route(InvokeMessage message, std::shared_ptr<shell::WebviewRef> webview,
                     Responder responder) = 0;
};

}  // namespace velmoria::bridge
