#include "app/run_loop/run_loop.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "app/run_loop/main_thread.hpp"
#include "fakes/fake_backend.hpp"
#include "shell/window_factory.hpp"

namespace velmoria::app {
namespace {

using testing::FakeBackend;

// Records the run events a module's hook sees, and can keep windows open.
class RecordingModule final : public modules::Module {
 public:
  explicit RecordingModule(std::vector<std::string>& log) : log_(log) {}
  std::string_view name() const override { return "recorder"; }
  const modules::Command* find(std::string_view) const override { return nullptr; }
  void on_run_event(const RunEvent& event) override { log_.push_back("module " + run_event_name(event)); }

 private:
  std::vector<std::string>& log_;
};

class TestResource final : public modules::Resource {
 public:
  explicit TestResource(int& released) : released_(released) {}
  ~TestResource() override { ++released_; }

 private:
  int& released_;
};

struct Shell {
  Shell() {
    EXPECT_TRUE(modules.register_module(std::make_unique<RecordingModule>(log)));
  }

  RunLoop make_loop(std::function<std::expected<void, std::string>()> setup = {}) {
    if (!setup) {
      setup = [this]() -> std::expected<void, std::string> {
        auto created = factory.create(main_settings());
        if (!created) return std::unexpected(created.error());
        return {};
      };
    }
    return RunLoop(backend, windows, webviews, modules, app_resources, RunLoopServices{.setup = setup},
                   [this](const RunEvent& event) { log.push_back("handler " + run_event_name(event)); });
  }

  static WindowSettings main_settings() {
    WindowSettings settings;
    settings.title = "Velmoria";
    return settings;
  }

  // Only the events that reached the run handler, in order.
  std::vector<std::string> handled() const {
    std::vector<std::string> result;
    for (const auto& line : log) {
      if (line.starts_with("handler ") && line != "handler main-events-cleared") result.push_back(line.substr(8));
    }
    return result;
  }

  FakeBackend backend;
  shell::WindowRegistry windows;
  shell::WebviewRegistry webviews;
  modules::ModuleList modules;
  modules::ResourceRegistry app_resources;
  std::vector<std::string> log;
  shell::WindowFactory factory{backend, windows, webviews, boost::urls::url("http://localhost:3036/"),
                               [](std::string_view, std::string_view, bool) { return std::vector<std::string>{}; },
                               {}};
};

TEST(RunLoop, ClosingTheLastWindowEndsWithStatusZeroAfterTheEventsInOrder) {
  Shell shell;
  shell.backend.steps.push_back([](platform::PlatformHost& host) {
    host.on_window_event("main", platform::WindowCloseRequested{});
  });
  auto loop = shell.make_loop();
  EXPECT_EQ(loop.run(), 0);
  EXPECT_EQ(shell.handled(), (std::vector<std::string>{"ready", "window main close-requested",
                                                       "window main destroyed", "exit-requested", "exit"}));
  EXPECT_EQ(shell.backend.closed, std::vector<std::string>{"main"});
  EXPECT_TRUE(shell.windows.empty());
  EXPECT_EQ(shell.webviews.find("main"), nullptr);
  // Modules hear each event before the run handler.
  EXPECT_EQ(shell.log[0], "module ready");
  EXPECT_EQ(shell.log[1], "handler ready");
}

TEST(RunLoop, AListenerThatPreventsTheCloseKeepsTheWindowOpen) {
  Shell shell;
  shell.backend.steps.push_back([&](platform::PlatformHost& host) {
    shell.windows.find("main")->add_listener([](const platform::WindowEvent&, ReplyChannel* reply) {
      if (reply) reply->prevent();
    });
    host.on_window_event("main", platform::WindowCloseRequested{});
  });
  shell.backend.steps.push_back([](platform::PlatformHost& host) { host.on_terminate(); });
  auto loop = shell.make_loop();
  EXPECT_EQ(loop.run(), 0);
  EXPECT_TRUE(shell.backend.closed.empty());
  EXPECT_EQ(shell.handled(), (std::vector<std::string>{"ready", "window main close-requested", "exit"}));
}

TEST(RunLoop, TerminationDeliversExitWithoutCloseOrExitRequestAndClearsResources) {
  Shell shell;
  int released = 0;
  shell.app_resources.add(std::make_shared<TestResource>(released));
  shell.backend.steps.push_back([&](platform::PlatformHost& host) {
    shell.windows.find("main")->resources().add(std::make_shared<TestResource>(released));
    shell.webviews.resources("main")->add(std::make_shared<TestResource>(released));
    host.on_terminate();
  });
  auto loop = shell.make_loop();
  EXPECT_EQ(loop.run(), 0);
  EXPECT_EQ(shell.handled(), (std::vector<std::string>{"ready", "exit"}));
  EXPECT_EQ(released, 3);
}

TEST(RunLoop, EventsOfUnknownWindowsAreDropped) {
  Shell shell;
  shell.backend.steps.push_back([](platform::PlatformHost& host) {
    host.on_window_event("other", platform::WindowFocused{true});
    host.on_window_event("main", platform::WindowFocused{true});
    host.on_terminate();
  });
  auto loop = shell.make_loop();
  loop.run();
  EXPECT_EQ(shell.handled(), (std::vector<std::string>{"ready", "window main focused", "exit"}));
}

TEST(RunLoop, SetupFailureIsRaisedAfterTheLoopWithoutReadyOrExit) {
  Shell shell;
  auto loop = shell.make_loop([]() -> std::expected<void, std::string> { return std::unexpected("no window"); });
  try {
    loop.run();
    FAIL() << "the setup failure was not raised";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "Failed to setup app: no window");
  }
  EXPECT_TRUE(shell.handled().empty());
}

TEST(RunLoop, FailureInsideAHandlerStopsTheLoopAndIsRaisedAgain) {
  Shell shell;
  bool later_step_ran = false;
  shell.backend.steps.push_back([&](platform::PlatformHost& host) {
    shell.windows.find("main")->add_listener(
        [](const platform::WindowEvent&, ReplyChannel*) { throw std::runtime_error("listener failed"); });
    host.on_window_event("main", platform::WindowFocused{true});
  });
  shell.backend.steps.push_back([&](platform::PlatformHost&) { later_step_ran = true; });
  auto loop = shell.make_loop();
  EXPECT_THROW(loop.run(), std::runtime_error);
  EXPECT_FALSE(later_step_ran);
  auto handled = shell.handled();
  EXPECT_EQ(std::ranges::count(handled, std::string("exit")), 0);
}

TEST(RunLoop, MainEventsClearedFollowsEachBatchOnceTheLoopIsIdle) {
  Shell shell;
  shell.backend.steps.push_back([](platform::PlatformHost& host) {
    host.on_window_event("main", platform::WindowFocused{true});
    host.on_window_event("main", platform::WindowMoved{});
  });
  shell.backend.steps.push_back([](platform::PlatformHost& host) { host.on_terminate(); });
  auto loop = shell.make_loop();
  loop.run();
  std::vector<std::string> handled;
  for (const auto& line : shell.log) {
    if (line.starts_with("handler ")) handled.push_back(line.substr(8));
  }
  EXPECT_EQ(handled, (std::vector<std::string>{"ready", "main-events-cleared", "window main focused",
                                               "window main moved", "main-events-cleared", "exit"}));
}

TEST(MainThread, PosterOnTheMainThreadIsServedAtOnceAndOthersWaitForTheirAnswer) {
  FakeBackend backend;
  MainThread main_thread(backend);
  bool ran = false;
  ASSERT_TRUE(main_thread.post([&] { ran = true; }));
  EXPECT_TRUE(ran);  // within the call

  std::expected<int, std::string> answer = std::unexpected("no answer yet");
  std::atomic<bool> answered{false};
  std::thread asker([&] {
    answer = main_thread.query<int>([] { return 42; });
    answered = true;
  });
  // The question waits until the main thread serves its queue.
  while (!answered) {
    backend.drain();
    std::this_thread::yield();
  }
  asker.join();
  EXPECT_EQ(*answer, 42);
}

TEST(MainThread, PostingAfterTheLoopEndedFails) {
  FakeBackend backend;
  struct NoHost final : platform::PlatformHost {
    void on_launched() override {}
    void on_window_event(std::string_view, const platform::WindowEvent&) override {}
    void on_webview_event(std::string_view, const platform::WebviewEvent&) override {}
    void on_page_load(std::string_view, const platform::PageLoad&) override {}
    void on_terminate() override {}
    void on_ipc_request(std::string_view, bridge::SchemeRequest, bridge::SchemeResponder) override {}
    void on_ipc_message(std::string_view, std::string_view, std::string_view) override {}
    void on_asset_request(std::string_view, std::string_view, std::string_view, bridge::SchemeResponder) override {}
  } host;
  ASSERT_TRUE(backend.run(host));
  MainThread main_thread(backend);
  auto posted = main_thread.post([] {});
  ASSERT_FALSE(posted);
  EXPECT_EQ(posted.error(), "failed to send message to the webview");
}

}  // namespace
}  // namespace velmoria::app
