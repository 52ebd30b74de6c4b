/*
 * Tests for the message-channel IPC path, where the page posts a JSON text. The parser turns it
 * into an InvokeMessage, using the page URL passed in and not any URL taken from the text. The
 * handler finds the web view by label, sends the message through InvokeAcceptor's key check to the
 * router, and writes each reply back as a callback script. Parse errors go to the page console,
 * while an unknown web view or a wrong key drops the message with no script.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "bridge/transport/message_channel_handler.hpp"
#include "bridge/transport/message_channel_parser.hpp"
#include "tests/unit/transport/transport_fakes.hpp"

namespace velmoria::bridge {
namespace {

using testing::FakeRouter;
using testing::FakeWebview;

constexpr std::string_view invoke_key = "0123456789abcdefghij";
constexpr std::string_view page_url = "https://app.velmoria.com/settings";

// A valid message with `changes` merged in (a null change removes the key).
std::string message_text(const Json& changes = Json::object()) {
  // The baseline message has callback 11 and error 12, which the reply scripts below use to show
  // which callback was chosen.
  Json message = {{"cmd", "plugin:path|join"},
                  {"callback", 11},
                  {"error", 12},
                  {"payload", {{"paths", {"a", "b"}}}},
                  {"__VELMO_INVOKE_KEY__", invoke_key}};
  // A null change removes the key, so the missing-field cases can be built from the same baseline.
  for (const auto& [key, value] : changes.items()) {
    if (value.is_null()) {
      message.erase(key);
    } else {
      message[key] = value;
    }
  }
  return message.dump();
}

TEST(TransportMessageChannelParse, Refusals) {
  const std::pair<std::string, std::string_view> cases[] = {
      {"{\"cmd\":",
       "syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
       "literal "
       "at line 1 column 8"},
      {"[]", "invalid type: sequence, expected struct Message"},
      {message_text({{"cmd", nullptr}}), "missing field `cmd`"},
      {message_text({{"cmd", 5}}), "invalid type: integer `5`, expected a string"},
      {message_text({{"callback", nullptr}}), "missing field `callback`"},
      {message_text({{"callback", -1}}), "invalid value: integer `-1`, expected u32"},
      {message_text({{"callback", 4294967296}}),
       "invalid value: integer `4294967296`, expected u32"},
      {message_text({{"error", "12"}}), "invalid type: string \"12\", expected u32"},
      {message_text({{"error", 1.5}}), "invalid type: floating point `1.5`, expected u32"},
      {message_text({{"payload", nullptr}}), "missing field `payload`"},
      {message_text({{"options", 3}}), "invalid type: integer `3`, expected struct Options"},
      {message_text({{"options", {{"headers", {{"bad name", "v"}}}}}}),
       "invalid header `bad name` `v`"},
      {message_text({{"options", {{"headers", {{"X-Ok", "line\nbreak"}}}}}}),
       "invalid header `X-Ok` `line\nbreak`"},
      {message_text({{"options", {{"headers", {{"X-Ok", 1}}}}}}),
       "invalid type: integer `1`, expected a string"},
      {message_text({{"options", {{"customProtocolIpcBlocked", "yes"}}}}),
       "invalid type: string \"yes\", expected a boolean"},
      {message_text({{"__VELMO_INVOKE_KEY__", nullptr}}), "missing field `__VELMO_INVOKE_KEY__`"},
  };
  for (const auto& [text, error] : cases) {
    const auto parsed = parse_channel_message(text, page_url);
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error(), error) << text;
  }
}

TEST(TransportMessageChannelParse, BuildsTheMessageWithTheEnginesUrl) {
  // The largest 32-bit callback is accepted and unknown keys such as `extra` are ignored.
  const auto text = message_text(
      {{"callback", 4294967295u},
       {"options", {{"headers", {{"Velmo-Channel-Id", "4"}}}, {"customProtocolIpcBlocked", true}}},
       {"extra", "ignored"}});
  const auto parsed = parse_channel_message(text, page_url);
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->command, "plugin:path|join");
  EXPECT_EQ(parsed->callback, 4294967295u);
  EXPECT_EQ(parsed->error, 12u);
  EXPECT_EQ(std::get<Json>(parsed->body), Json({{"paths", {"a", "b"}}}));
  EXPECT_EQ(parsed->headers, (HeaderList{{"Velmo-Channel-Id", "4"}}));
  EXPECT_EQ(parsed->invoke_key, invoke_key);
  // The page URL comes from the caller, not from the message text.
  EXPECT_EQ(parsed->page_url.buffer(), page_url);

  // An empty options object is allowed and gives no headers.
  const auto without_options =
      parse_channel_message(message_text({{"options", Json::object()}}), page_url);
  ASSERT_TRUE(without_options);
  EXPECT_TRUE(without_options->headers.empty());
}

class TransportMessageChannel : public ::testing::Test {
 protected:
  TransportMessageChannel() { webviews.insert(webview); }

  void post(std::string_view text, std::string_view label = "main") {
    handler.handle(label, page_url, text);
  }

  std::shared_ptr<FakeWebview> webview = std::make_shared<FakeWebview>();
  shell::WebviewRegistry webviews;
  FakeRouter router;
  std::ostringstream diagnostics;
  InvokeAcceptor acceptor{InvokeKey::from_text(std::string(invoke_key)), router, diagnostics};
  MessageChannelHandler handler{webviews, acceptor};
};

TEST_F(TransportMessageChannel, RepliesAsCallbackScripts) {
  const std::pair<Reply, std::string_view> cases[] = {
      {JsonReply{R"({"a":[1,2]})"}, R"(window.__VELMO_INTERNALS__.runCallback(11, {"a":[1,2]}))"},
      {JsonReply{"null"}, "window.__VELMO_INTERNALS__.runCallback(11, null)"},
      {BytesReply{{0, 127, 255}}, "window.__VELMO_INTERNALS__.runCallback(11, [0,127,255])"},
      {BytesReply{}, "window.__VELMO_INTERNALS__.runCallback(11, [])"},
      {reply_error("plugin tray not found"),
       R"(window.__VELMO_INTERNALS__.runCallback(12, "plugin tray not found"))"},
  };
  for (const auto& [reply, script] : cases) {
    router.answer = reply;
    post(message_text());
    ASSERT_FALSE(webview->scripts().empty());
    EXPECT_EQ(webview->scripts().back(), script);
  }
  ASSERT_EQ(router.routed.size(), std::size(cases));
  EXPECT_EQ(router.routed[0].webview, webview);
}

TEST_F(TransportMessageChannel, FailureThatCannotBeWrittenIsReportedToTheErrorCallback) {
  // Even a failure that cannot be written as JSON still runs the error callback, with a string
  // argument.
  router.answer = FailureReply{Json("\xFF")};
  post(message_text());
  ASSERT_EQ(webview->scripts().size(), 1u);
  const auto script = webview->scripts()[0];
  const std::string_view prefix = "window.__VELMO_INTERNALS__.runCallback(12, \"";
  EXPECT_TRUE(script.starts_with(prefix)) << script;
}

TEST_F(TransportMessageChannel, ParseErrorGoesToThePageConsoleOnly) {
  // The parse error is escaped into a `console.error` call and nothing is routed.
  post("{\"cmd\": \"it's\"");
  ASSERT_EQ(webview->scripts().size(), 1u);
  EXPECT_EQ(webview->scripts()[0],
            "console.error(\"syntax error while parsing object - unexpected end of input; expected "
            "'}' at "
            "line 1 column 15\")");
  EXPECT_TRUE(router.routed.empty());
}

TEST_F(TransportMessageChannel, DropsSilently) {
  router.answer = reply_json(nullptr);
  post(message_text(), "gone");                                            // unknown web view
  post(message_text({{"__VELMO_INVOKE_KEY__", "0123456789abcdefghiJ"}}));  // wrong key
  EXPECT_TRUE(webview->scripts().empty());
  EXPECT_TRUE(router.routed.empty());
  // The diagnostics hold exactly one line, from the wrong key; the unknown web view was dropped
  // without writing anything.
  EXPECT_EQ(diagnostics.str(),
            "the invoke key of an IPC request did not match; the request was ignored\n");
}

}  // namespace
}  // namespace velmoria::bridge
