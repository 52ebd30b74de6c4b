/*
 * Checks parse_scheme_request, which turns a SchemeRequest (method, path, headers, body) into an
 * InvokeMessage or an error string. Every case starts from valid_request and then alters headers
 * through with_header, or overwrites the path or body, so a failure points at the one field that
 * changed. The tests fix the order in which header refusals are reported, the exact error texts,
 * how callback ids are read, how the path becomes the command, and how Content-Type chooses
 * between JSON and raw bytes.
 */
#include "bridge/transport/scheme_request_parser.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace velmoria::bridge {
namespace {

// Copies each character into one byte; an empty view gives empty Bytes, which the empty-body cases
// rely on.
Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A request that parses; each case changes one or two headers of it.
SchemeRequest valid_request() {
  return SchemeRequest{"POST",
                       "/plugin%3Awindow%7Cinner_size",
                       {{"Content-Type", "application/json"},
                        {"Velmo-Invoke-Key", "0123456789abcdefghij"},
                        {"Origin", "https://app.velmoria.com"},
                        {"Velmo-Callback", "7"},
                        {"Velmo-Error", "8"}},
                       bytes_of(R"({"label":"main"})")};
}

// Sets the header, or removes it when `value` is absent.
SchemeRequest with_header(SchemeRequest request, std::string_view name,
                          std::optional<std::string> value) {
  // Removes every header whose name matches exactly, duplicates included, then appends the new
  // value at the end, so the header's position can change.
  std::erase_if(request.headers, [&](const auto& header) { return header.first == name; });
  if (value) request.headers.emplace_back(std::string(name), std::move(*value));
  return request;
}

// A present value sets the header and nullopt removes it.
struct HeaderChange {
  std::string_view name;
  std::optional<std::string> value;
};

// Changes are applied in order to a fresh valid request, and error must equal the parser's message
// exactly.
struct RefusalCase {
  std::string_view what;
  std::vector<HeaderChange> changes;
  std::string_view error;
};

// Pairs of missing or bad headers show which check is reported first: Content-Type, then
// Velmo-Invoke-Key, Origin, Velmo-Callback and Velmo-Error. A malformed type such as "json" is
// refused as unknown, while a well-formed but unsupported one, such as JSON with a charset, is
// reported as not implemented; those cases keep every other header valid.
TEST(TransportSchemeParse, RefusalsInPrecedenceOrder) {
  const RefusalCase cases[] = {
      {"bad content type wins over a missing key",
       {{"Content-Type", "json"}, {"Velmo-Invoke-Key", std::nullopt}},
       "unknown content type"},
      {"content type without subtype", {{"Content-Type", "application/"}}, "unknown content type"},
      {"missing key wins over a missing Origin",
       {{"Velmo-Invoke-Key", std::nullopt}, {"Origin", std::nullopt}},
       "missing Velmo-Invoke-Key header"},
      {"key with a control character",
       {{"Velmo-Invoke-Key", "key\x01"}},
       "Velmo invoke key header value must be a string"},
      {"missing Origin wins over a missing callback",
       {{"Origin", std::nullopt}, {"Velmo-Callback", std::nullopt}},
       "missing Origin header"},
      {"Origin not ASCII",
       {{"Origin", "https://\xC3\xA9.com"}},
       "Origin header value must be a string"},
      {"opaque Origin", {{"Origin", "null"}}, "Origin header is not a valid URL"},
      {"relative Origin", {{"Origin", "/app"}}, "Origin header is not a valid URL"},
      {"missing callback wins over a missing error id",
       {{"Velmo-Callback", std::nullopt}, {"Velmo-Error", std::nullopt}},
       "missing Velmo-Callback header"},
      {"callback not ASCII",
       {{"Velmo-Callback", "\xC3\xA9"}},
       "Velmo callback header value must be a string"},
      {"negative callback",
       {{"Velmo-Callback", "-7"}},
       "Velmo callback header value must be a numeric string"},
      {"empty callback",
       {{"Velmo-Callback", ""}},
       "Velmo callback header value must be a numeric string"},
      {"callback with a letter",
       {{"Velmo-Callback", "7a"}},
       "Velmo callback header value must be a numeric string"},
      {"callback overflow",
       {{"Velmo-Callback", "4294967296"}},
       "Velmo callback header value must be a numeric string"},
      {"sign alone",
       {{"Velmo-Callback", "+"}},
       "Velmo callback header value must be a numeric string"},
      {"callback with a space",
       {{"Velmo-Callback", " 7"}},
       "Velmo callback header value must be a numeric string"},
      {"missing error id", {{"Velmo-Error", std::nullopt}}, "missing Velmo-Error header"},
      {"error id not ASCII",
       {{"Velmo-Error", "\x7F"}},
       "Velmo error header value must be a string"},
      {"error id with two signs",
       {{"Velmo-Error", "++1"}},
       "Velmo error header value must be a numeric string"},
      {"JSON with a character set",
       {{"Content-Type", "application/json; charset=utf-8"}},
       "content type application/json; charset=utf-8 is not implemented"},
      {"bytes with a parameter",
       {{"Content-Type", "application/octet-stream;x=\"1\""}},
       "content type application/octet-stream;x=\"1\" is not implemented"},
      {"other media type",
       {{"Content-Type", "text/plain"}},
       "content type text/plain is not implemented"},
  };
  for (const auto& test : cases) {
    auto request = valid_request();
    for (const auto& change : test.changes)
      request = with_header(request, change.name, change.value);
    const auto parsed = parse_scheme_request(request);
    // ASSERT ends the whole test at the first case that parses, so the cases after it are not
    // checked.
    ASSERT_FALSE(parsed) << test.what;
    EXPECT_EQ(parsed.error(), test.error) << test.what;
  }
}

TEST(TransportSchemeParse, ValidRequestBecomesAnInvokeMessage) {
  // Neither the unknown X-Extra header nor the query string may cause a refusal; the header is
  // kept in the message's headers and the query is dropped from the command.
  auto request = with_header(valid_request(), "X-Extra", "yes");
  request.path += "?ignored=1";
  const auto parsed = parse_scheme_request(request);
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->command, "plugin:window|inner_size");
  EXPECT_EQ(parsed->callback, 7u);
  EXPECT_EQ(parsed->error, 8u);
  // The page URL keeps the Origin text as written, with no trailing slash added.
  EXPECT_EQ(parsed->page_url.buffer(), "https://app.velmoria.com");
  EXPECT_EQ(parsed->invoke_key, "0123456789abcdefghij");
  EXPECT_EQ(std::get<Json>(parsed->body), Json({{"label", "main"}}));
  EXPECT_EQ(parsed->headers, request.headers);
}

// A leading plus and leading zeros are accepted, and 4294967295 is the largest uint32 value; one
// more, 4294967296, is refused in the precedence test, as are "+" alone and " 7".
TEST(TransportSchemeParse, CallbackIdsAtTheEdges) {
  const std::pair<std::string_view, std::uint32_t> cases[] = {
      {"+7", 7}, {"0", 0}, {"007", 7}, {"4294967295", 4294967295u}};
  for (const auto& [text, id] : cases) {
    const auto parsed =
        parse_scheme_request(with_header(valid_request(), "Velmo-Callback", std::string(text)));
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(parsed->callback, id) << text;
  }
}

// The command is the path with its leading slash removed and everything from "?" dropped, then
// percent-decoded. Decoded bytes that are not valid UTF-8 become U+FFFD, and a "%" not followed by
// two hex digits stays literal, so "/a%2Gb" gives "a%2Gb".
TEST(TransportSchemeParse, CommandIsThePercentDecodedPath) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/plugin%3Apath%7Cjoin", "plugin:path|join"},
      {"/plugin:event|emit?x=%41", "plugin:event|emit"},
      {"/%E2%82%AC", "\u20AC"},
      {"/%FFA", "\uFFFDA"},   // not UTF-8: replaced
      {"/%E2%82", "\uFFFD"},  // cut-off sequence: one replacement
      {"/100%", "100%"},      // a lone "%" stays
      {"/a%2Gb", "a%2Gb"},
      {"/", ""},
      {"", ""},
  };
  for (const auto& [path, command] : cases) {
    auto request = valid_request();
    request.path = std::string(path);
    const auto parsed = parse_scheme_request(request);
    ASSERT_TRUE(parsed) << path;
    EXPECT_EQ(parsed->command, command) << path;
  }
}

// Only a media type matching application/json, compared case-insensitively, parses the body as
// JSON, and an empty JSON body becomes an empty object. An octet-stream type, a missing
// Content-Type, or a header value holding a control byte each yield the raw bytes unchanged.
TEST(TransportSchemeParse, BodyFollowsTheContentType) {
  struct Case {
    std::optional<std::string> content_type;
    std::string_view body;
    InvokeBody expected;
  };
  const Case cases[] = {
      {"application/json", "", InvokeBody(Json::object())},
      {"application/json", " [1, \"two\"] ", InvokeBody(Json::array({1, "two"}))},
      {"Application/JSON", "null", InvokeBody(Json(nullptr))},
      {"application/octet-stream", "{\"a\":1}", InvokeBody(bytes_of("{\"a\":1}"))},
      {"application/octet-stream", "", InvokeBody(Bytes{})},
      {std::nullopt, "\x01\x02", InvokeBody(bytes_of("\x01\x02"))},
      // Not readable as text: counts as bytes.
      {"application/json\x01", "{}", InvokeBody(bytes_of("{}"))},
  };
  for (const auto& test : cases) {
    auto request = with_header(valid_request(), "Content-Type", test.content_type);
    request.body = bytes_of(test.body);
    const auto parsed = parse_scheme_request(request);
    ASSERT_TRUE(parsed) << test.body << ": " << parsed.error();
    EXPECT_EQ(parsed->body, test.expected) << test.body;
  }
}

TEST(TransportSchemeParse, JsonSyntaxErrorNamesLineAndColumn) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"x", "at line 1 column 1"},
      {"{\n  \"a\": tru }", "at line 2 column 11"},
      {"{\"a\":", "at line 1 column 6"},
  };
  for (const auto& [body, position] : cases) {
    auto request = valid_request();
    request.body = bytes_of(body);
    const auto parsed = parse_scheme_request(request);
    ASSERT_FALSE(parsed) << body;
    EXPECT_TRUE(parsed.error().ends_with(position)) << parsed.error();
    // The message must not carry the JSON library's own exception prefix.
    EXPECT_FALSE(parsed.error().starts_with("[json.exception")) << parsed.error();
  }
}

}  // namespace
}  // namespace velmoria::bridge
