/*
 * Compares each decoded message's invoke key with this run's key. A match passes the message, its
 * web view and its responder on to the router; a mismatch writes one diagnostic line and ends
 * there.
 */
#include "bridge/transport/invoke_acceptor.hpp"

#include <ostream>

namespace velmoria::bridge {

InvokeAcceptor::InvokeAcceptor(InvokeKey key, InvokeRouter& router, std::ostream& diagnostics)
    : key_(std::move(key)), router_(router), diagnostics_(diagnostics) {}

void InvokeAcceptor::accept(InvokeMessage message, std::shared_ptr<shell::WebviewRef> webview,
                            Responder responder) {
  if (!key_.matches(message.invoke_key)) {
    // Neither key is shown: one of them is the secret.
    diagnostics_ << "the invoke key of an IPC request did not match; the request was ignored\n"
                 << std::flush;
    return;
  }
  router_.route(std::move(message), std::move(webview), std::move(responder));
}

}  // namespace velmoria::bridge
