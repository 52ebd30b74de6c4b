/*
 * Tests for the custom-scheme IPC handler. It accepts POST requests, finds the sending web view by
 * label and passes the request to InvokeAcceptor. The acceptor checks the invoke key and hands the
 * message to the router. Every response the handler sends carries the same CORS headers. The tests
 * cover preflights and early refusals, how each reply kind becomes a status, content type and
 * `Velmo-Response` value, replies given after `handle` returns, and requests with a wrong key,
 * which get no response at all.
 */
#include "bridge/transport/ipc_scheme_handler.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/unit/transport/transport_fakes.hpp"

namespace velmoria::bridge {
namespace {

using testing::FakeRouter;
using testing::FakeWebview;

constexpr std::string_view invoke_key = "0123456789abcdefghij";

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }
std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The path is the percent-encoded command; the routed message shows it decoded to
// `plugin:window|title`.
SchemeRequest post(std::string key = std::string(invoke_key)) {
  return SchemeRequest{"POST",
                       "/plugin%3Awindow%7Ctitle",
                       {{"Content-Type", "application/json"},
                        {"Velmo-Invoke-Key", std::move(key)},
                        {"Origin", "https://app.velmoria.com"},
                        {"Velmo-Callback", "1"},
                        {"Velmo-Error", "2"}},
                       bytes_of("{}")};
}

// Every response carries these headers; `cors_and` adds the case-specific ones after them in
// order.
const HeaderList cors = {{"Access-Control-Allow-Origin", "*"},
                         {"Access-Control-Expose-Headers", "Velmo-Response"}};

HeaderList cors_and(HeaderList more) {
  auto headers = cors;
  headers.insert(headers.end(), more.begin(), more.end());
  return headers;
}

class TransportSchemeHandler : public ::testing::Test {
 protected:
  // The fake web view is registered so that the label `main` finds it and `gone` finds nothing.
  TransportSchemeHandler() { webviews.insert(webview); }

  // Every response the handler gave for one request (there must be at most one).
  std::vector<SchemeResponse> handle(SchemeRequest request, std::string_view label = "main") {
    std::vector<SchemeResponse> responses;
    handler.handle(label, std::move(request), [&responses](SchemeResponse response) {
      responses.push_back(std::move(response));
    });
    return responses;
  }

  std::shared_ptr<FakeWebview> webview = std::make_shared<FakeWebview>();
  shell::WebviewRegistry webviews;
  FakeRouter router;
  std::ostringstream diagnostics;
  InvokeAcceptor acceptor{InvokeKey::from_text(std::string(invoke_key)), router, diagnostics};
  IpcSchemeHandler handler{webviews, acceptor};
};

TEST_F(TransportSchemeHandler, AnswersWithoutRouting) {
  struct Case {
    std::string_view what;
    SchemeRequest request;
    std::string_view label;
    int status;
    HeaderList headers;
    std::string_view body;
  };
  auto get = post();
  get.method = "GET";
  auto options = post();
  options.method = "OPTIONS";
  options.headers.clear();
  auto bad_origin = post();
  std::erase_if(bad_origin.headers, [](const auto& header) { return header.first == "Origin"; });

  // Preflights succeed even for a missing web view. Non-POST methods get 405. A missing web view
  // and a request the acceptor cannot parse (here, no Origin header) both get 500 with plain-text
  // reasons.
  const Case cases[] = {
      {"preflight", options, "main", 200, cors_and({{"Access-Control-Allow-Headers", "*"}}), ""},
      {"preflight for a web view that is gone", options, "gone", 200,
       cors_and({{"Access-Control-Allow-Headers", "*"}}), ""},
      {"GET", get, "main", 405, cors_and({{"Content-Type", "text/plain"}}),
       "only POST and OPTIONS are allowed"},
      {"unknown web view", post(), "gone", 500, cors_and({{"Content-Type", "text/plain"}}),
       "failed to acquire webview reference"},
      {"parse error", bad_origin, "main", 500, cors_and({{"Content-Type", "text/plain"}}),
       "missing Origin header"},
  };
  for (const auto& test : cases) {
    const auto responses = handle(test.request, test.label);
    ASSERT_EQ(responses.size(), 1u) << test.what;
    EXPECT_EQ(responses[0].status, test.status) << test.what;
    EXPECT_EQ(responses[0].headers, test.headers) << test.what;
    EXPECT_EQ(text_of(responses[0].body), test.body) << test.what;
  }
  EXPECT_TRUE(router.routed.empty());
}

TEST_F(TransportSchemeHandler, ReplyKindsBecomeResponses) {
  struct Case {
    Reply reply;
    std::string_view content_type;
    std::string_view kind;
    std::string_view body;
  };
  // Bytes go out as octet-stream. Errors are written as JSON strings and marked `error` in
  // `Velmo-Response`.
  const Case cases[] = {
      {JsonReply{R"({"width":800})"}, "application/json", "ok", R"({"width":800})"},
      {BytesReply{bytes_of(std::string_view("\x00\xFF", 2))}, "application/octet-stream", "ok",
       std::string_view("\x00\xFF", 2)},
      {reply_error("Command plugin:window|title not allowed by ACL"), "application/json", "error",
       R"("Command plugin:window|title not allowed by ACL")"},
      // A failure that cannot be written as JSON still reaches the page as a failure.
      {FailureReply{Json("\xFF")}, "application/json", "error", ""},
  };
  for (const auto& test : cases) {
    router.answer = test.reply;
    const auto responses = handle(post());
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].status, 200);
    EXPECT_EQ(responses[0].headers, cors_and({{"Content-Type", std::string(test.content_type)},
                                              {"Velmo-Response", std::string(test.kind)}}));
    // An empty expected body marks the unwritable failure, whose exact text is not fixed; the test
    // only checks it is a JSON string.
    if (!test.body.empty()) {
      EXPECT_EQ(text_of(responses[0].body), test.body);
    } else {
      EXPECT_TRUE(Json::parse(responses[0].body).is_string());
    }
  }
  ASSERT_EQ(router.routed.size(), std::size(cases));
  EXPECT_EQ(router.routed[0].message.command, "plugin:window|title");
  EXPECT_EQ(router.routed[0].webview, webview);
}

TEST_F(TransportSchemeHandler, ResponderMayAnswerLater) {
  std::vector<SchemeResponse> responses;
  Responder kept;
  // This router keeps the responder and does not answer, to show a reply can come after `handle`
  // returns.
  struct KeepingRouter final : InvokeRouter {
    Responder* slot;
    void route(InvokeMessage, std::shared_ptr<shell::WebviewRef>, Responder responder) override {
      *slot = std::move(responder);
    }
  } keeping;
  keeping.slot = &kept;
  InvokeAcceptor later_acceptor{InvokeKey::from_text(std::string(invoke_key)), keeping,
                                diagnostics};
  IpcSchemeHandler later{webviews, later_acceptor};
  later.handle("main", post(),
               [&](SchemeResponse response) { responses.push_back(std::move(response)); });
  EXPECT_TRUE(responses.empty());
  // Calling the stored responder later is what sends the single response.
  kept(reply_json(nullptr));
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_EQ(text_of(responses[0].body), "null");
}

TEST_F(TransportSchemeHandler, WrongKeyGetsNoResponseAndNoRouting) {
  router.answer = reply_json(nullptr);
  for (const auto& key :
       {std::string("0123456789abcdefghiJ"), std::string("short"), std::string()}) {
    // A wrong, short or empty key means the responder is never called, so the page gets no reply.
    EXPECT_TRUE(handle(post(key)).empty()) << key;
  }
  EXPECT_TRUE(router.routed.empty());
  const auto lines = diagnostics.str();
  // One diagnostic line per refused request, and neither the real key nor the presented key
  // appears in the log.
  EXPECT_EQ(std::ranges::count(lines, '\n'), 3);
  EXPECT_EQ(lines.find(invoke_key), std::string::npos);
  EXPECT_EQ(lines.find("0123456789abcdefghiJ"), std::string::npos);
}

}  // namespace
}  // namespace velmoria::bridge
