/*
 * Tests for the fast JSON parser and its fallback. For plain JSON the fast path must build exactly
 * the same value as `Json::parse`, including integer kinds. For fractions, syntax errors, invalid
 * UTF-8, empty input and deep nesting it must decline. `parse_page_json` then covers those texts
 * with the careful parser and its error wording.
 */
#include "bridge/transport/fast_json.hpp"

#include <gtest/gtest.h>

#include "bridge/transport/wire_text.hpp"

namespace velmoria::bridge {
namespace {

TEST(TransportFastJson, AgreesWithTheCarefulParserOnPlainJson) {
  const char* texts[] = {
      R"({"a":1,"b":-2,"c":[true,false,null],"d":"é\u00e9","e":{}})",
      R"([18446744073709551615, 9223372036854775807, -9223372036854775808])",
      R"({"k":1,"k":2})",
      R"("plain")",
  };
  // Long strings and keys with escapes reach the builder in several parts.
  std::string long_text = "[{\"long\\nkey\":\"";
  // 20000 repetitions make one long string full of escapes, long enough that it arrives in several
  // parts.
  for (int i = 0; i < 20000; ++i) long_text += "ab\\n\\u00e9\\\"";
  long_text += "\"}, [[], {}], \"\"]";
  std::vector<std::string> all(std::begin(texts), std::end(texts));
  all.push_back(long_text);
  for (const auto& text : all) {
    // The second argument is the nesting limit used throughout; the 200-level array below is
    // declined under it.
    auto fast = parse_json_fast(text, 127);
    ASSERT_TRUE(fast) << text;
    EXPECT_EQ(*fast, Json::parse(text)) << text;
    // Comparing the dumped text also catches a value stored as signed where it should be unsigned,
    // for example 18446744073709551615.
    EXPECT_EQ(fast->dump(), Json::parse(text).dump()) << text;  // same number kinds
  }
}

TEST(TransportFastJson, LeavesFractionsErrorsAndDeepNestingToTheCarefulParser) {
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  // The empty string is also declined, and not read as a value.
  const std::string texts[] = {R"({"x":0.1})", R"({"x":)", "\"\xff\"", deep, ""};
  for (const auto& text : texts) EXPECT_FALSE(parse_json_fast(text, 127)) << text;
  // The careful parser still words the errors.
  auto refused = parse_page_json(R"({"x":)");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("line 1 column"), std::string::npos);
  EXPECT_FALSE(parse_page_json(deep));
  // The fraction the fast path declined is parsed by the careful path to the double 0.1.
  EXPECT_EQ(parse_page_json(R"({"x":0.1})")->at("x").get<double>(), 0.1);
}

}  // namespace
}  // namespace velmoria::bridge
