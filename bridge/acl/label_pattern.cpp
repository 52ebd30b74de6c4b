/*
 * Compiles a label pattern into tokens and matches labels against them, both working on Unicode
 * code points decoded from UTF-8. parse turns each run of `*`, each `?`, each bracketed set and
 * each other character into one token, rejecting invalid UTF-8, reversed ranges and unclosed sets.
 * matches decodes the label the same way and walks it against the tokens, backing up to the last
 * star on a mismatch.
 */
#include "bridge/acl/label_pattern.hpp"

#include <algorithm>
#include <optional>

namespace velmoria::bridge {
namespace {

// Decodes UTF-8 into code points so that `?` and sets work on characters, not bytes.
std::optional<std::u32string> decode_utf8(std::string_view text) {
  std::u32string result;
  result.reserve(text.size());
  for (std::size_t index = 0; index < text.size();) {
    const auto lead = static_cast<unsigned char>(text[index]);
    std::size_t length = 0;
    char32_t code_point = 0;
    char32_t minimum = 0;
    // Each branch takes the sequence length from the lead byte's high bits and the smallest code
    // point that length may encode; a continuation byte (10xxxxxx) or a byte of 0xF8 or above as
    // lead is rejected.
    if (lead < 0x80) {
      length = 1, code_point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code_point = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code_point = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code_point = lead & 0x07, minimum = 0x10000;
    } else {
      return std::nullopt;
    }
    if (index + length > text.size()) return std::nullopt;
    for (std::size_t offset = 1; offset < length; ++offset) {
      const auto next = static_cast<unsigned char>(text[index + offset]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code_point = (code_point << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, values past U+10FFFF and surrogates: 0xC1 0x81 decodes to 0x41,
    // below the two-byte minimum 0x80, so it fails, while 0xC3 0xA9 gives 0xE9 and passes.
    if (code_point < minimum || code_point > 0x10FFFF ||
        (code_point >= 0xD800 && code_point <= 0xDFFF)) {
      return std::nullopt;
    }
    result.push_back(code_point);
    index += length;
  }
  return result;
}

// Used only to echo the two ends of a reversed range in an error message.
std::string encode_utf8(char32_t code_point) {
  std::string result;
  if (code_point < 0x80) {
    result += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    result += static_cast<char>(0xC0 | (code_point >> 6));
    result += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    result += static_cast<char>(0xE0 | (code_point >> 12));
    result += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    result += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    result += static_cast<char>(0xF0 | (code_point >> 18));
    result += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    result += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    result += static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return result;
}

}  // namespace

bool LabelPattern::Token::matches(char32_t character) const {
  switch (kind) {
    case TokenKind::literal:
      return character == literal;
    case TokenKind::any_character:
    case TokenKind::any_run:
      return true;
    case TokenKind::character_set: {
      const bool in_set = std::ranges::any_of(ranges, [character](const CharacterRange& range) {
        return range.first <= character && character <= range.last;
      });
      // A negated set matches exactly the characters outside all its ranges.
      return in_set != negated;
    }
  }
  return false;
}

std::expected<LabelPattern, std::string> LabelPattern::parse(std::string_view pattern) {
  const auto quoted = "`" + std::string(pattern) + "`";
  const auto characters = decode_utf8(pattern);
  if (!characters) return std::unexpected("label pattern " + quoted + " is not valid UTF-8");

  std::vector<Token> tokens;
  const std::u32string& text = *characters;
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char32_t character = text[index];
    if (character == U'*') {
      // Consecutive stars match the same as one.
      if (tokens.empty() || tokens.back().kind != TokenKind::any_run) {
        tokens.push_back({.kind = TokenKind::any_run});
      }
    } else if (character == U'?') {
      tokens.push_back({.kind = TokenKind::any_character});
    } else if (character == U'[') {
      Token set{.kind = TokenKind::character_set};
      std::size_t cursor = index + 1;
      if (cursor < text.size() && text[cursor] == U'!') {
        set.negated = true;
        ++cursor;
      }
      const std::size_t members_start = cursor;
      bool closed = false;
      while (cursor < text.size()) {
        // A `]` right after the opening (or after `!`) is a member, not the end.
        if (text[cursor] == U']' && cursor != members_start) {
          closed = true;
          break;
        }
        const char32_t first = text[cursor];
        // A `-` forms a range only between two members; before the closing `]`, as in `[a-]`, it
        // is a member itself, giving the set `a` and `-`.
        if (cursor + 2 < text.size() && text[cursor + 1] == U'-' && text[cursor + 2] != U']') {
          const char32_t last = text[cursor + 2];
          if (last < first) {
            return std::unexpected("invalid character range `" + encode_utf8(first) + "-" +
                                   encode_utf8(last) + "` in label pattern " + quoted);
          }
          set.ranges.push_back({first, last});
          cursor += 3;
        } else {
          set.ranges.push_back({first, first});
          ++cursor;
        }
      }
      if (!closed) return std::unexpected("unclosed character set in label pattern " + quoted);
      tokens.push_back(std::move(set));
      // index lands on the closing `]`, and the loop's ++index steps past it.
      index = cursor;
    } else {
      tokens.push_back({.kind = TokenKind::literal, .literal = character});
    }
  }
  return LabelPattern(std::string(pattern), std::move(tokens));
}

bool LabelPattern::matches(std::string_view label) const {
  const auto decoded = decode_utf8(label);
  // A label that is not valid UTF-8 matches no pattern.
  if (!decoded) return false;
  const std::u32string& characters = *decoded;

  // Greedy matching that backs up to the last star on a mismatch; linear in practice.
  std::size_t token = 0;
  std::size_t position = 0;
  std::optional<std::size_t> star_token;
  std::size_t star_position = 0;
  // With `a*c` and `abcc`: `a` matches; the star records token 2 and position 1; `b` fails against
  // `c`, so the star absorbs it and matching resumes at position 2; `c` matches there, but the
  // label goes on, so the star absorbs one more and the last `c` ends both label and tokens.
  while (position < characters.size()) {
    if (token < tokens_.size() && tokens_[token].kind == TokenKind::any_run) {
      // star_token points at the token after the star, and star_position is where the star's run
      // currently ends; each backtrack grows that run by one character.
      star_token = ++token;
      star_position = position;
    } else if (token < tokens_.size() && tokens_[token].matches(characters[position])) {
      ++token;
      ++position;
    } else if (star_token) {
      token = *star_token;
      position = ++star_position;
    } else {
      return false;
    }
  }
  while (token < tokens_.size() && tokens_[token].kind == TokenKind::any_run) ++token;
  // Trailing stars can match nothing, so they are skipped; success needs every token used, hence
  // an empty pattern matches only the empty label.
  return token == tokens_.size();
}

}  // namespace velmoria::bridge
