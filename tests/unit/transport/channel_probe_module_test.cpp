/*
 * Tests for ChannelProbeModule's `send` command. This test helper streams messages of requested
 * sizes and kinds through a channel and then ends it. The fixture shares one fake web view and one
 * ChannelDataQueue with the module. This lets each test read both the scripts the channel ran and
 * the bodies it left in the queue.
 */
#include "tests/support/channel_probe_module.hpp"

#include <gtest/gtest.h>

#include "tests/unit/transport/transport_fakes.hpp"

namespace velmoria::test_support {
namespace {

using bridge::testing::FakeWebview;

class ChannelProbe : public ::testing::Test {
 protected:
  // Arguments become the invoke body and the `send` command is run directly, bypassing routing and
  // key checks.
  bridge::Reply send(const Json& arguments) {
    bridge::InvokeMessage message;
    message.body = arguments;
    const modules::CommandCall call{"send", message, webview, {}};
    return module.find("send")->run(call);
  }

  std::shared_ptr<FakeWebview> webview = std::make_shared<FakeWebview>();
  std::shared_ptr<bridge::ChannelDataQueue> queue = std::make_shared<bridge::ChannelDataQueue>();
  ChannelProbeModule module{queue};
};

TEST_F(ChannelProbe, SendsMessagesOfExactSizesThenEnds) {
  // Size 2 is the smallest JSON text (an empty string literal), so it is sent inline. The
  // 8192-byte message goes through the queue as data id 0. The end marker comes last with index 2.
  const auto reply = send({{"channel", "__CHANNEL__:3"}, {"kind", "json"}, {"sizes", {2, 8192}}});
  EXPECT_EQ(std::get<bridge::JsonReply>(reply).json_text, "null");
  const auto scripts = webview->scripts();
  ASSERT_EQ(scripts.size(), 3u);
  EXPECT_EQ(scripts[0], R"(window.__VELMO_INTERNALS__.runCallback(3, { message: "", index: 0 }))");
  EXPECT_NE(scripts[1].find("'Velmo-Channel-Id': '0'"), std::string::npos);
  EXPECT_EQ(scripts[2], "window.__VELMO_INTERNALS__.runCallback(3, { end: true, index: 2 })");
  EXPECT_EQ(std::get<bridge::JsonReply>(*queue->take(0)).json_text.size(), 8192u);

  // Queue ids keep counting across channels, so the second channel's bytes land under id 1.
  send({{"channel", "__CHANNEL__:4"}, {"kind", "bytes"}, {"sizes", {1024}}});
  const auto bytes = std::get<bridge::BytesReply>(*queue->take(1)).bytes;
  ASSERT_EQ(bytes.size(), 1024u);
  // The byte pattern wraps every 256 bytes: byte 255 holds 255 and byte 256 holds 0.
  EXPECT_EQ(bytes[255], 255);
  EXPECT_EQ(bytes[256], 0);
}

TEST_F(ChannelProbe, RefusesBadArguments) {
  const std::pair<Json, std::string_view> cases[] = {
      {{{"kind", "json"}, {"sizes", {2}}},
       "invalid args `channel` for command `send`: command send missing required key channel"},
      {{{"channel", "3"}, {"kind", "json"}, {"sizes", {2}}},
       "invalid args `channel` for command `send`: invalid channel value `3`, expected a string in "
       "the `__CHANNEL__:ID` format"},
      {{{"channel", "__CHANNEL__:3"}, {"kind", "text"}, {"sizes", {2}}},
       "invalid args `kind` for command `send`: unknown variant \"text\", expected `json` or "
       "`bytes`"},
      {{{"channel", "__CHANNEL__:3"}, {"kind", "json"}, {"sizes", {1}}},
       "invalid args `sizes` for command `send`: a JSON message takes at least 2 bytes"},
  };
  for (const auto& [arguments, error] : cases) {
    EXPECT_EQ(std::get<bridge::FailureReply>(send(arguments)).value, error);
  }
  // No refused call produced any script, so argument checks all run before the channel sends
  // anything.
  EXPECT_TRUE(webview->scripts().empty());
}

}  // namespace
}  // namespace velmoria::test_support
