/*
 * Checks the wire-text helpers: lossy UTF-8 repair, the nesting limit of parse_page_json,
 * parse_media_type with its is() match, and parse_absolute_url on origins and page URLs as a
 * browser engine writes them.
 */
#include "bridge/transport/wire_text.hpp"

#include <gtest/gtest.h>

#include "bridge/transport/media_type.hpp"

namespace velmoria::bridge {
namespace {

// A truncated multi-byte sequence gives a single U+FFFD and the following "A" survives, while
// bytes that can never start a valid sequence, such as an overlong lead or a surrogate, are
// replaced one by one.
TEST(TransportWireText, Utf8LossyReplacesEachIllFormedPart) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xC3", "\uFFFD"},
      {"\xC0\xAF", "\uFFFD\uFFFD"},            // overlong lead is never valid
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xF0\x9F\x98"
       "A",
       "\uFFFDA"},  // truncated 4-byte sequence, one replacement
      {"\xF5\x80", "\uFFFD\uFFFD"},
  };
  for (const auto& [input, output] : cases) EXPECT_EQ(utf8_lossy(input), output);
}

TEST(TransportWireText, JsonNestingIsLimited) {
  // Depth d gives d opening brackets then d closing ones, so depth 2 is "[[]]"; exactly
  // json_nesting_limit levels pass and one more fails.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parse_page_json(nested(json_nesting_limit)));
  const auto too_deep = parse_page_json(nested(json_nesting_limit + 1));
  ASSERT_FALSE(too_deep);
  EXPECT_EQ(too_deep.error(), "JSON nested deeper than 128 levels");
  // A depth far past the limit is refused as well.
  EXPECT_FALSE(parse_page_json(nested(100000)));
}

TEST(TransportWireText, MediaTypes) {
  const std::pair<std::string_view, bool> cases[] = {
      {"application/json", true},
      {" application/json ", true},
      {"application/json;charset=utf-8", true},
      {"application/json; charset=\"utf-8\"", true},
      {"application", false},
      {"application/json;", false},
      {"application/json; charset", false},
      {"application/json; a=\"open", false},
      {"/json", false},
      {"", false},
  };
  for (const auto& [text, valid] : cases)
    EXPECT_EQ(parse_media_type(text).has_value(), valid) << text;
  EXPECT_TRUE(parse_media_type("APPLICATION/Json")->is("application/json"));
  // is() fails once parameters are present, which is why the parser reports JSON with a charset as
  // not implemented.
  EXPECT_FALSE(parse_media_type("application/json;charset=utf-8")->is("application/json"));
  EXPECT_EQ(parse_media_type("json").error(), "unknown content type");
}

TEST(TransportWireText, PageUrlsAsTheEngineWritesThem) {
  struct Case {
    std::string_view text;
    std::string_view host;  // empty: refused
  };
  const Case cases[] = {
      {"https://app.velmoria.com", "app.velmoria.com"},
      {"https://app.velmoria.com/a|b?q={\"x\":1}#top", "app.velmoria.com"},
      {"https://app.velmoria.com/100%", "app.velmoria.com"},
      {"http://[::1]:3036/", "[::1]"},
      {"about:blank", ""},
      {"null", ""},
      {"/relative", ""},
      {"", ""},
  };
  for (const auto& test : cases) {
    const auto url = parse_absolute_url(test.text);
    // In these cases a value should parse exactly when the text contains a colon; about:blank
    // parses but has no host to compare.
    const bool has_scheme = test.text.find(':') != std::string_view::npos;
    ASSERT_EQ(url.has_value(), has_scheme) << test.text;
    if (url) {
      // Only a prefix as long as host is compared, so "[::1]" matches "[::1]:3036" and an empty
      // host checks nothing.
      EXPECT_EQ(url->encoded_host_and_port().substr(0, test.host.size()), test.host) << test.text;
    }
  }
  EXPECT_EQ(parse_absolute_url("https://app.velmoria.com/a|b")->scheme(), "https");
}

}  // namespace
}  // namespace velmoria::bridge
