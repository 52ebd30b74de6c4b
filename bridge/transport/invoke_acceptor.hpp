#pragma once

#include <iosfwd>
#include <memory>

#include "bridge/invoke_key.hpp"
#include "bridge/invoke_message.hpp"
#include "bridge/invoke_router.hpp"
#include "bridge/reply.hpp"
#include "shell/webview_ref.hpp"

namespace velmoria::bridge {

// The gate both transports pass a decoded message through: only a message that carries this
// run's invoke key reaches routing.
class InvokeAcceptor {
 public:
  // `diagnostics` receives the one line written for a rejected key (standard error in the app).
  InvokeAcceptor(InvokeKey key, InvokeRouter& router, std::ostream& diagnostics);

  // A wrong key gets no answer at all: the responder is dropped without a call.
  void accept(InvokeMessage message, std::shared_ptr<shell::WebviewRef> webview,
              Responder responder);

 private:
  InvokeKey key_;
  InvokeRouter& router_;
  std::ostream& diagnostics_;
};

}  // namespace velmoria::bridge
