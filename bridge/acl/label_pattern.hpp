#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace velmoria::bridge {

// A shell-style wildcard pattern for window and web view labels, matched against the whole
// label and case-sensitively: `*` is any run of characters, `?` any one character, `[...]` one
// character of a set (ranges like `a-z`; `!` first negates; `]` first is a member), anything
// else itself.
class LabelPattern {
 public:
  static std::expected<LabelPattern, std::string> parse(std::string_view pattern);

  bool matches(std::string_view label) const;
  const std::string& text() const { return text_; }

 private:
  struct CharacterRange {
    char32_t first;
    char32_t last;
  };
  enum class TokenKind { literal, any_character, any_run, character_set };
  struct Token {
    TokenKind kind = TokenKind::literal;
    char32_t literal = 0;
    bool negated = false;
    std::vector<CharacterRange> ranges;

    bool matches(char32_t character) const;
  };

  LabelPattern(std::string text, std::vector<Token> tokens)
      : text_(std::move(text)), tokens_(std::move(tokens)) {}

  std::string text_;
  std::vector<Token> tokens_;
};

}  // namespace velmoria::bridge
