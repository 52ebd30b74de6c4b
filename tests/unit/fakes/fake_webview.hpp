#pragma once

#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/webview_ref.hpp"

namespace velmoria::testing {

// A web view that records the scripts handed to it, or refuses them once told to. Its window has
// the same label unless another is given.
class FakeWebview final : public shell::WebviewRef {
 public:
  explicit FakeWebview(std::string label = "main", std::string url = "https://app.velmoria.com/",
                       std::optional<std::string> window_label = std::nullopt)
      : label_(std::move(label)), window_label_(window_label.value_or(label_)), url_(std::move(url)) {}

  std::string label() const override { return label_; }
  std::string window_label() const override { return window_label_; }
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
  std::string window_label_;
  std::string url_;
  mutable std::mutex scripts_lock_;
  std::vector<std::string> scripts_;
  std::optional<std::string> refusal_;
};

}  // namespace velmoria::testing
