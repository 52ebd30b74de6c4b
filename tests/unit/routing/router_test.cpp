#include "bridge/routing/router.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <stdexcept>

#include "common/reserved_names.hpp"
#include "fakes/fake_webview.hpp"
#include "modules/app/app_module.hpp"

namespace velmoria::bridge {
namespace {

using velmoria::testing::FakeWebview;

// Keeps spawned tasks until the test runs them, so a test sees that a task did not run inline.
class QueuedTaskRunner final : public TaskRunner {
 public:
  void spawn(std::move_only_function<void()> task) override { tasks_.push_back(std::move(task)); }
  std::size_t pending() const { return tasks_.size(); }
  void run_all() {
    while (!tasks_.empty()) {
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      task();
    }
  }

 private:
  std::deque<std::move_only_function<void()>> tasks_;
};

using CommandTable = std::map<std::string, modules::Command, std::less<>>;

// A module with a fixed command table, standing in for the real ones.
class TableModule final : public modules::Module {
 public:
  TableModule(std::string name, CommandTable commands)
      : name_(std::move(name)), commands_(std::move(commands)) {}
  std::string_view name() const override { return name_; }
  const modules::Command* find(std::string_view command) const override {
    const auto found = commands_.find(command);
    return found == commands_.end() ? nullptr : &found->second;
  }

 private:
  std::string name_;
  CommandTable commands_;
};

// Collects the replies given to one responder.
struct ReplyLog {
  std::vector<Reply> replies;
  Responder responder() {
    return [this](Reply reply) { replies.push_back(std::move(reply)); };
  }
};

std::string reply_text(const Reply& reply) {
  if (const auto* json = std::get_if<JsonReply>(&reply)) return "ok " + json->json_text;
  if (const auto* failure = std::get_if<FailureReply>(&reply))
    return "error " + failure->value.dump();
  return "bytes";
}

Reply answer_title(const modules::CommandCall& call) {
  return reply_json("title for " + call.webview->window_label() + " with " +
                    std::to_string(call.grants.size()) + " grant");
}

Reply echo_arguments(const modules::CommandCall& call) {
  return reply_json(std::get<Json>(call.message.body));
}

Reply throw_error(const modules::CommandCall&) { throw std::runtime_error("display went away"); }

Reply answer_fetch(const modules::CommandCall& call) {
  return reply_json("fetched " + std::string(call.command));
}

class RoutingRouter : public ::testing::Test {
 protected:
  void SetUp() override {
    using modules::CommandKind;
    ASSERT_TRUE(modules_.register_module(std::make_unique<modules::AppModule>(
        modules::AppIdentity{"Velmoria", "0.1.2", "com.velmoria.desktop"})));
    ASSERT_TRUE(modules_.register_module(std::make_unique<TableModule>(
        "window", CommandTable{{"title", {CommandKind::direct, answer_title}},
                               {"inner_size", {CommandKind::task, echo_arguments}},
                               {"scale_factor", {CommandKind::direct, throw_error}}})));
    ASSERT_TRUE(modules_.register_module(std::make_unique<TableModule>(
        std::string(names::channel_module),
        CommandTable{{"fetch", {CommandKind::direct, answer_fetch}}})));
  }

  // Routes one call from window `window`'s web view and returns every reply it produced.
  std::vector<std::string> route(std::string command,
                                 std::string_view page_url = "https://app.velmoria.com/x",
                                 std::string window = "main") {
    ReplyLog log;
    InvokeMessage message{.command = std::move(command),
                          .page_url = boost::urls::url(page_url),
                          .body = Json::object()};
    router_.route(std::move(message), std::make_shared<FakeWebview>(window),
                  log.responder());
    tasks_.run_all();
    std::vector<std::string> texts;
    for (const auto& reply : log.replies) texts.push_back(reply_text(reply));
    return texts;
  }

  AccessControl access_{*make_access_table()};
  modules::ModuleList modules_;
  QueuedTaskRunner tasks_;
  Router router_{access_, modules_, tasks_, *OriginPolicy::create("https://app.velmoria.com/")};
};

TEST_F(RoutingRouter, RefusesInTheFixedOrder) {
  const std::pair<std::string, std::string> cases[] = {
      {"plugin:window|set_title", "error \"Command plugin:window|set_title not allowed by ACL\""},
      {"plugin:tray|new", "error \"plugin tray not found\""},
      {"plugin:app|register_listener", "error \"Command register_listener not found\""},
      {"plugin:nowhere|thing", "error \"Command plugin:nowhere|thing not allowed by ACL\""},
      {"plugin:window", "error \"Command plugin:window not allowed by ACL\""},
      {"app_command", "error \"Command app_command not found\""},
      {"window|title", "error \"Command window|title not found\""},
      {"plugin:app|version", "ok \"0.1.2\""},
      {"plugin:window|title", "ok \"title for main with 1 grant\""},
      // The check uses the whole name, so a trailing part is not smuggled past it.
      {"plugin:window|title|extra",
       "error \"Command plugin:window|title|extra not allowed by ACL\""},
  };
  for (const auto& [command, reply] : cases) {
    EXPECT_EQ(route(command), std::vector<std::string>{reply}) << command;
  }
}

TEST_F(RoutingRouter, RefusesOtherOriginsAndOtherWindows) {
  EXPECT_EQ(route("plugin:app|version", "https://elsewhere.test/"),
            std::vector<std::string>{"error \"Command plugin:app|version not allowed by ACL\""});
  EXPECT_EQ(route("plugin:app|version", "http://app.velmoria.com/"),
            std::vector<std::string>{"error \"Command plugin:app|version not allowed by ACL\""});
  EXPECT_EQ(route("plugin:app|version", "https://app.velmoria.com/x", "main2"),
            std::vector<std::string>{"error \"Command plugin:app|version not allowed by ACL\""});
  EXPECT_EQ(route("plugin:app|version", "velmo://localhost/"),
            std::vector<std::string>{"ok \"0.1.2\""});
}

TEST_F(RoutingRouter, FetchCommandIsExemptFromTheCheck) {
  const std::string fetch(names::fetch_channel_data_command);
  EXPECT_EQ(route(fetch), std::vector<std::string>{"ok \"fetched fetch\""});
  EXPECT_EQ(route(fetch, "https://elsewhere.test/", "other"),
            std::vector<std::string>{"ok \"fetched fetch\""});
  // Only the exact name is exempt.
  EXPECT_EQ(route(fetch + "|more"),
            std::vector<std::string>{"error \"Command " + fetch + "|more not allowed by ACL\""});
}

TEST_F(RoutingRouter, TaskCommandsRunOnTheRunner) {
  ReplyLog log;
  InvokeMessage message{.command = "plugin:window|inner_size",
                        .page_url = boost::urls::url("https://app.velmoria.com/"),
                        .body = Json{{"width", 1200}}};
  router_.route(std::move(message), std::make_shared<FakeWebview>("main"), log.responder());
  EXPECT_TRUE(log.replies.empty());
  EXPECT_EQ(tasks_.pending(), 1u);
  tasks_.run_all();
  ASSERT_EQ(log.replies.size(), 1u);
  EXPECT_EQ(reply_text(log.replies.front()), "ok {\"width\":1200}");
}

TEST_F(RoutingRouter, CommandThatThrowsStillAnswers) {
  EXPECT_EQ(route("plugin:window|scale_factor"),
            std::vector<std::string>{"error \"display went away\""});
}

}  // namespace
}  // namespace velmoria::bridge
