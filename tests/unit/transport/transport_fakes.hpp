/*
 * Provides a test double for InvokeRouter that stores every routed message with its webview in
 * routed and replies synchronously only when answer is set.
 */
#pragma once

#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge/invoke_router.hpp"
#include "fakes/fake_webview.hpp"
#include "shell/webview_ref.hpp"

namespace velmoria::bridge::testing {

using velmoria::testing::FakeWebview;

// Records routed messages. With a reply set, it answers each message at once.
class FakeRouter final : public InvokeRouter {
 public:
  struct Routed {
    InvokeMessage message;
    std::shared_ptr<shell::WebviewRef> webview;
  };

  void route(InvokeMessage message, std::shared_ptr<shell::WebviewRef> webview,
             Responder responder) override {
    routed.push_back({std::move(message), std::move(webview)});
    // The responder runs inside route, after the record is stored.
    if (answer) responder(*answer);
  }

  // While empty, the responder is never called.
  std::optional<Reply> answer;
  std::vector<Routed> routed;
};

}  // namespace velmoria::bridge::testing
