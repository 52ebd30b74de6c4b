/*
 * Test doubles for the platform layer without a window system. FakeBackend runs the host's
 * lifecycle on the calling thread from a script of steps, and FakeWindow records each close and
 * reports the destruction back through the host. run stores the host, calls on_launched, then
 * alternates one step with drain until quit or the script runs out, and finally marks the backend
 * ended so later post calls fail. Work posted from another thread waits in a locked queue, while
 * work posted on the main thread runs at once. create_window records every web view spec and fake
 * web view so tests can inspect them.
 */
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/settings/window_settings.hpp"
#include "fakes/fake_webview.hpp"
#include "platform/backend.hpp"

namespace velmoria::testing {

class FakeBackend;

class FakeWindow final : public platform::NativeWindow {
 public:
  FakeWindow(FakeBackend& backend, std::string label, std::shared_ptr<FakeWebview> webview)
      : backend_(backend), label_(std::move(label)), webview_(std::move(webview)) {}
  std::string label() const override { return label_; }
  void close() override;
  std::shared_ptr<shell::WebviewRef> webview() const override { return webview_; }

 private:
  FakeBackend& backend_;
  std::string label_;
  std::shared_ptr<FakeWebview> webview_;
};

// A backend without a window system: run() serves a scripted list of steps on the calling thread,
// then whatever was posted, until quit() or the script runs out.
class FakeBackend final : public platform::Backend {
 public:
  using Step = std::function<void(platform::PlatformHost&)>;

  // The main thread is the one that constructed the backend, as main_thread_ is set in its
  // initializer.
  bool is_main_thread() const override { return std::this_thread::get_id() == main_thread_; }
  std::expected<void, std::string> post(std::move_only_function<void()> work) override {
    if (ended_) return std::unexpected(std::string(platform::send_failed_message));
    // On the main thread the work runs inline, so its effects are visible before post returns.
    if (is_main_thread()) {
      work();
      return {};
    }
    std::lock_guard lock(posted_lock_);
    posted_.push_back(std::move(work));
    return {};
  }
  std::expected<void, std::string> run(platform::PlatformHost& host) override {
    host_ = &host;
    host.on_launched();
    // This drain serves work posted during on_launched before the first step runs.
    drain();
    while (!quit_ && !steps.empty()) {
      auto step = std::move(steps.front());
      steps.pop_front();
      step(host);
      drain();
    }
    // From here on, post returns send_failed_message instead of queueing work that nothing would
    // serve.
    ended_ = true;
    return {};
  }
  void quit() override { quit_ = true; }
  // Idle work waits until the next drain.
  void when_idle(std::move_only_function<void()> work) override { idle_.push_back(std::move(work)); }
  void add_extra_scheme(platform::ExtraScheme) override {}
  void add_extra_message_handler(platform::ExtraMessageHandler) override {}
  std::expected<std::unique_ptr<platform::NativeWindow>, std::string> create_window(
      const app::WindowSettings& settings, const platform::WebviewSpec* spec) override;

  // Serves posted work, then what waits for an idle loop.
  void drain() {
    serve_posted();
    // The list is moved out first, so idle work added while these items run waits for the next
    // drain instead of joining this pass.
    auto idle = std::move(idle_);
    idle_.clear();
    for (auto& work : idle) work();
    // Serves work that the idle callbacks posted.
    serve_posted();
  }

  void serve_posted() {
    while (true) {
      std::move_only_function<void()> work;
      {
        // The lock is released before the work runs, so a posted item can post again without
        // blocking on this mutex.
        std::lock_guard lock(posted_lock_);
        if (posted_.empty()) return;
        work = std::move(posted_.front());
        posted_.pop_front();
      }
      work();
    }
  }

  std::deque<Step> steps;
  std::vector<platform::WebviewSpec> created_specs;
  std::vector<std::shared_ptr<FakeWebview>> created_webviews;
  std::vector<std::string> closed;
  // Set by run. close reports destruction only when this is set, that is, once run has started.
  platform::PlatformHost* host_ = nullptr;
  // When set, create_window fails with an error text instead of making a window.
  bool fail_creation = false;

 private:
  std::thread::id main_thread_ = std::this_thread::get_id();
  bool quit_ = false;
  bool ended_ = false;
  std::mutex posted_lock_;
  std::deque<std::move_only_function<void()>> posted_;
  std::vector<std::move_only_function<void()>> idle_;
};

inline void FakeWindow::close() {
  backend_.closed.push_back(label_);
  // The window system reports the destruction right away.
  if (backend_.host_) backend_.host_->on_window_event(label_, platform::WindowDestroyed{});
}

inline std::expected<std::unique_ptr<platform::NativeWindow>, std::string> FakeBackend::create_window(
    const app::WindowSettings& settings, const platform::WebviewSpec* spec) {
  if (fail_creation) return std::unexpected("failed to create window");
  std::shared_ptr<FakeWebview> webview;
  // Without a spec the window gets no web view, so its webview() returns an empty pointer.
  if (spec) {
    created_specs.push_back(*spec);
    // A spec without a URL gives the fake web view an empty one.
    webview = std::make_shared<FakeWebview>(spec->label, spec->url.value_or(""), settings.label);
    created_webviews.push_back(webview);
  }
  return std::make_unique<FakeWindow>(*this, settings.label, webview);
}

}  // namespace velmoria::testing
