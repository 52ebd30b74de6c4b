/*
 * Tests for Channel, its fetch module, ChannelDataQueue and channel id parsing. A channel sends a
 * small body straight into the page as a callback script. A body at or above its limit is pushed
 * into the shared queue instead, and the page gets a script that fetches it by data id. Every
 * message, including the final end marker sent when the last holder lets go, carries a running
 * index. The fetch command takes each queued body once, using the id in its header.
 */
#include "bridge/transport/channel.hpp"

#include <gtest/gtest.h>

#include "bridge/transport/channel_id.hpp"
#include "bridge/transport/channel_module.hpp"
#include "tests/unit/transport/transport_fakes.hpp"

namespace velmoria::bridge {
namespace {

using testing::FakeWebview;

// JSON text of exactly `size` bytes: a string literal.
std::string json_of_size(std::size_t size) { return "\"" + std::string(size - 2, 'a') + "\""; }

// Expected script for a queued body. The page calls the channel's fetch command with the data id
// in a header and then passes the response to callback 5 under the message index.
std::string fetch_script(std::uint32_t data_id, std::uint32_t index) {
  return "window.__VELMO_INTERNALS__.invoke('plugin:__VELMO_CHANNEL__|fetch', null, { headers: { "
         "'Velmo-Channel-Id': '" +
         std::to_string(data_id) +
         "' } }).then((response) => window.__VELMO_INTERNALS__.runCallback(5, { message: response, "
         "index: " +
         std::to_string(index) + " })).catch(console.error)";
}

class ChannelSend : public ::testing::Test {
 protected:
  // The header is sent in lower case and left out completely when no id is given, so header lookup
  // is tested as case-insensitive.
  Reply fetch(std::optional<std::string> channel_id_header) {
    InvokeMessage message;
    message.command = "plugin:__VELMO_CHANNEL__|fetch";
    if (channel_id_header) message.headers.emplace_back("velmo-channel-id", *channel_id_header);
    const modules::CommandCall call{"fetch", message, webview, {}};
    const auto* command = module.find("fetch");
    return command->run(call);
  }

  std::shared_ptr<FakeWebview> webview = std::make_shared<FakeWebview>();
  std::shared_ptr<ChannelDataQueue> queue = std::make_shared<ChannelDataQueue>();
  ChannelModule module{queue};
};

TEST_F(ChannelSend, SmallBodiesGoDirectLargeOnesThroughTheQueue) {
  // Bodies one byte under each limit go inline, while bodies exactly at the limit go through the
  // queue.
  const auto small_json = json_of_size(Channel::json_direct_limit - 1);
  const auto large_json = json_of_size(Channel::json_direct_limit);
  const Bytes small_bytes(Channel::bytes_direct_limit - 1, 7);
  const Bytes large_bytes(Channel::bytes_direct_limit, 9);
  {
    const auto channel = Channel::create(5, webview, queue);
    ASSERT_TRUE(channel->send(JsonReply{small_json}));
    ASSERT_TRUE(channel->send(JsonReply{large_json}));
    ASSERT_TRUE(channel->send(BytesReply{{1, 2, 255}}));
    ASSERT_TRUE(channel->send(BytesReply{small_bytes}));
    ASSERT_TRUE(channel->send(BytesReply{large_bytes}));
    ASSERT_TRUE(channel->send_json(Json{{"id", "quit"}}));
  }
  const auto scripts = webview->scripts();
  ASSERT_EQ(scripts.size(), 7u);
  EXPECT_EQ(scripts[0],
            "window.__VELMO_INTERNALS__.runCallback(5, { message: " + small_json + ", index: 0 })");
  // The message index counts every send, but the data id counts only queued bodies, so the second
  // queued body is data 1 at index 4.
  EXPECT_EQ(scripts[1], fetch_script(0, 1));
  EXPECT_EQ(scripts[2],
            "window.__VELMO_INTERNALS__.runCallback(5, { message: new "
            "Uint8Array([1,2,255]).buffer, index: 2 })");
  EXPECT_TRUE(scripts[3].starts_with(
      "window.__VELMO_INTERNALS__.runCallback(5, { message: new Uint8Array([7,7,"));
  EXPECT_EQ(scripts[4], fetch_script(1, 4));
  EXPECT_EQ(scripts[5],
            R"(window.__VELMO_INTERNALS__.runCallback(5, { message: {"id":"quit"}, index: 5 }))");
  EXPECT_EQ(scripts[6], "window.__VELMO_INTERNALS__.runCallback(5, { end: true, index: 6 })");

  // The queued bodies come back exactly as stored, once.
  EXPECT_EQ(std::get<JsonReply>(fetch("0")).json_text, large_json);
  // A leading plus is accepted in the header id.
  EXPECT_EQ(std::get<BytesReply>(fetch("+1")).bytes, large_bytes);
  // A second take of data 0 fails because taking removes the entry.
  EXPECT_EQ(std::get<FailureReply>(fetch("0")).value, "data not found");
}

// Copies share one channel: the end script appears only when the last shared pointer is released.
TEST_F(ChannelSend, EndsWhenTheLastHolderReleasesIt) {
  auto channel = Channel::create(5, webview, queue);
  auto second_holder = channel;
  channel.reset();
  EXPECT_TRUE(webview->scripts().empty());
  second_holder.reset();
  EXPECT_EQ(webview->scripts(),
            std::vector<std::string>{
                "window.__VELMO_INTERNALS__.runCallback(5, { end: true, index: 0 })"});
}

TEST_F(ChannelSend, FailedSendReturnsTheErrorAndKeepsNothingQueued) {
  const auto channel = Channel::create(5, webview, queue);
  // From here on the fake web view refuses scripts and returns this error text.
  webview->refuse_scripts("runtime error: the web view is gone");
  const auto sent = channel->send(JsonReply{json_of_size(Channel::json_direct_limit)});
  ASSERT_FALSE(sent);
  EXPECT_EQ(sent.error(), "runtime error: the web view is gone");
  // Slot 0 is empty, so a large body whose fetch script could not run does not stay queued.
  EXPECT_FALSE(queue->take(0));
  // A JSON string holding invalid UTF-8 cannot be written out, so `send_json` fails.
  EXPECT_FALSE(channel->send_json(Json("\xFF")));
}

TEST_F(ChannelSend, FetchRefusals) {
  const std::pair<std::optional<std::string>, std::string_view> cases[] = {
      {std::nullopt, "missing channel id header"}, {"", "missing channel id header"},
      {"-1", "missing channel id header"},         {"1x", "missing channel id header"},
      {"4294967296", "missing channel id header"}, {"0", "data not found"},
  };
  for (const auto& [header, error] : cases) {
    EXPECT_EQ(std::get<FailureReply>(fetch(header)).value, error) << header.value_or("(absent)");
  }
  EXPECT_EQ(module.name(), "__VELMO_CHANNEL__");
  EXPECT_EQ(module.find("other"), nullptr);
}

// Ids increase and are never reused after a take: the third push gets 2 even though id 1 was
// taken.
TEST(ChannelDataQueue, IdsCountFromZeroAndEntriesAreTakenOnce) {
  ChannelDataQueue queue;
  EXPECT_EQ(queue.push(JsonReply{"1"}), 0u);
  EXPECT_EQ(queue.push(JsonReply{"2"}), 1u);
  EXPECT_EQ(std::get<JsonReply>(*queue.take(1)).json_text, "2");
  EXPECT_FALSE(queue.take(1));
  EXPECT_EQ(queue.push(JsonReply{"3"}), 2u);
}

TEST(ChannelId, ParsingTexts) {
  const std::pair<std::string_view, std::expected<std::uint32_t, std::string>> cases[] = {
      {"__CHANNEL__:42", 42u},
      {"__CHANNEL__:+42", 42u},
      {"__CHANNEL__:4294967295", 4294967295u},
      {"__CHANNEL__:", std::unexpected("invalid channel string")},
      {"42", std::unexpected("invalid channel string")},
      {"__channel__:42", std::unexpected("invalid channel string")},
      {"__CHANNEL__:-1", std::unexpected("invalid channel ID")},
      {"__CHANNEL__:4294967296", std::unexpected("invalid channel ID")},
      {"__CHANNEL__:1 ", std::unexpected("invalid channel ID")},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parse_channel_id(text), expected) << text;
}

TEST(ChannelId, ArgumentErrors) {
  EXPECT_EQ(channel_id_from_argument(Json("__CHANNEL__:9")), 9u);
  EXPECT_EQ(
      channel_id_from_argument(Json("__CHANNEL__:x")).error(),
      "invalid channel value `__CHANNEL__:x`, expected a string in the `__CHANNEL__:ID` format");
  // Non-string arguments get a type error instead of the channel format message.
  EXPECT_EQ(channel_id_from_argument(Json(9)).error(),
            "invalid type: integer `9`, expected a string");
}

}  // namespace
}  // namespace velmoria::bridge
