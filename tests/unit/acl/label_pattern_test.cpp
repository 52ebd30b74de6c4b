/*
 * Table tests for LabelPattern. Parsing keeps the original text. Matching covers the whole label
 * and is case-sensitive: `*` stands for any run, including an empty one, `?` for exactly one
 * character, and brackets for sets with ranges and `!` negation. A second table pins the exact
 * error text for malformed patterns.
 */
#include "bridge/acl/label_pattern.hpp"

#include <gtest/gtest.h>

namespace velmoria::bridge {
namespace {

struct MatchCase {
  std::string_view pattern;
  std::string_view label;
  bool matches;
};

// Bracket rules shown by the cases: a `]` right after `[` or `[!` is a member, not the end of the
// set. A `-` at either end of a set is literal. `*` and `?` inside a set match only themselves.
// For example, `[*]` matches `*` but not `x`.
TEST(AclLabelPattern, MatchesWholeLabelCaseSensitively) {
  const MatchCase cases[] = {
      {"main", "main", true},
      {"main", "main2", false},
      {"main", "Main", false},
      {"main", "xmain", false},
      {"main", "", false},
      {"", "", true},
      {"*", "", true},
      {"*", "any/label:with_parts", true},
      {"main*", "main", true},
      {"main*", "main-2", true},
      {"*-editor", "left-editor", true},
      {"*-editor", "left-editors", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"**", "x", true},
      {"?", "a", true},
      {"?", "", false},
      {"?", "ab", false},
      {"win?", "win1", true},
      {"win?", "win", false},
      {"[ab]", "a", true},
      {"[ab]", "c", false},
      {"w[0-9]", "w7", true},
      {"w[0-9]", "wx", false},
      {"w[a-cx]", "wx", true},
      {"w[!0-9]", "wx", true},
      {"w[!0-9]", "w5", false},
      {"[]]", "]", true},
      {"[!]]", "a", true},
      {"[!]]", "]", false},
      {"[a-]", "-", true},
      {"[-a]", "-", true},
      {"[*]", "*", true},
      {"[*]", "x", false},
      {"[?]x", "?x", true},
      {"\xc3\xa9?", "\xc3\xa9\xc3\xa9", true},  // `?` is one character, not one byte
  };
  for (const auto& [pattern, label, matches] : cases) {
    const auto parsed = LabelPattern::parse(pattern);
    ASSERT_TRUE(parsed) << pattern << ": " << parsed.error();
    EXPECT_EQ(parsed->matches(label), matches)
        << "pattern `" << pattern << "` label `" << label << "`";
    // text() gives back the pattern exactly as written, including the empty pattern.
    EXPECT_EQ(parsed->text(), pattern);
  }
}

// `[]` and `[!]` are unclosed because their `]` counts as a member, as in the match cases. `[z-a]`
// is refused because its range runs backwards.
TEST(AclLabelPattern, RejectsMalformedPatterns) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"main[", "unclosed character set in label pattern `main[`"},
      {"[ab", "unclosed character set in label pattern `[ab`"},
      {"[]", "unclosed character set in label pattern `[]`"},
      {"[!]", "unclosed character set in label pattern `[!]`"},
      {"[z-a]", "invalid character range `z-a` in label pattern `[z-a]`"},
      {"\xff", "label pattern `\xff` is not valid UTF-8"},
  };
  for (const auto& [pattern, error] : cases) {
    const auto parsed = LabelPattern::parse(pattern);
    ASSERT_FALSE(parsed) << pattern;
    EXPECT_EQ(parsed.error(), error);
  }
}

}  // namespace
}  // namespace velmoria::bridge
