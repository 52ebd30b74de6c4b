#pragma once

#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge/invoke_router.hpp"
#include "shell/webview_ref.hpp"

namespace velmoria::bridge::testing {

// A web view that records the scripts handed to it, or refuses them once told to.
class FakeWebview final : public shell::WebviewRef {
 public:
  explicit FakeWebview(std::string label = "main", std::string url = "https://app.velmoria.com/")
      : label_(std::move(label)), url_(std::move(url)) {}

  std::string label() const override { return label_; }
  std::string window_label() const override { return label_; }
  std::string current_url() const override { return url_; }

  std::expected<void, std::string> eval(std::string script) override {
    std::lock_guard lock(scripts_lock_);
    if (refusal_) return std::unexpected(*refusal_);
    scripts_.push_back(std::move(script));
    return {};
  }

  std::vector<std::string> scripts() const {
    std::lock_guard lock(scripts_lock_);
    return scripts_;
  }

  void refuse_scripts(std::string reason) {
    std::lock_guard lock(scripts_lock_);
    refusal_ = std::move(reason);
  }

 private:
  std::string label_;
  std::string url_;
  mutable std::mutex scripts_lock_;
  std::vector<std::string> scripts_;
  std::optional<std::string> refusal_;
};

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
    if (answer) responder(*answer);
  }

  std::optional<Reply> answer;
  std::vector<Routed> routed;
};

}  // namespace velmoria::bridge::testing
