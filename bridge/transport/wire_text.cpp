/*
 * Checks and converts text that pages send over either transport: header tokens and values,
 * decimal ids, percent escapes, absolute URLs, lossy UTF-8 repair, and JSON with a nesting cap.
 * check_sequence drives utf8_lossy. escape_lone_percents is used by URL parsing here and by path
 * decoding in the scheme parser. parse_page_json tries a fast parser first and falls back to the
 * full parser, whose errors give a line and column.
 */
#include "bridge/transport/wire_text.hpp"

#include "bridge/transport/fast_json.hpp"

#include <algorithm>
#include <boost/url/encode.hpp>
#include <boost/url/grammar/lut_chars.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/rfc/gen_delim_chars.hpp>
#include <boost/url/rfc/sub_delim_chars.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>
#include <charconv>

namespace velmoria::bridge {
namespace {

// U+FFFD encoded as UTF-8.
constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// Characters RFC 3986 allows anywhere in a URI, escapes included.
constexpr auto uri_characters = boost::urls::unreserved_chars + boost::urls::gen_delim_chars +
                                boost::urls::sub_delim_chars + boost::urls::grammar::lut_chars('%');

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Length of the well-formed UTF-8 sequence at the start of `bytes`, or, when it is ill-formed,
// 0 together with the length of its longest valid prefix (at least 1), which one U+FFFD replaces.
struct SequenceCheck {
  std::size_t valid_length = 0;
  std::size_t skip_length = 1;
};

SequenceCheck check_sequence(std::string_view bytes) {
  const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(bytes[index]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, 1};
  std::size_t length = 0;
  unsigned char second_low = 0x80;
  // The second byte's range is narrowed by lead byte to reject overlong forms, surrogates and
  // values past U+10FFFF: after E0 it must be A0..BF, after ED 80..9F, after F0 90..BF, and after
  // F4 80..8F.
  unsigned char second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    // Bytes 80..C1 and F5..FF never start a sequence, so one byte is replaced.
    return {0, 1};
  }
  std::size_t index = 1;
  for (; index < length && index < bytes.size(); ++index) {
    const auto low = index == 1 ? second_low : static_cast<unsigned char>(0x80);
    const auto high = index == 1 ? second_high : static_cast<unsigned char>(0xBF);
    // A bad byte at `index` means bytes before it formed a valid prefix, which one U+FFFD
    // replaces; the bad byte is then read again as a new lead. For example, E2 82 41 gives {0, 2},
    // which produces U+FFFD followed by "A".
    if (byte(index) < low || byte(index) > high) return {0, index};
  }
  // The input ended in the middle of a sequence, so the truncated tail becomes a single U+FFFD.
  if (index < length) return {0, index};
  return {length, length};
}

// Byte offset (1-based, as the parser reports it) to line and column in `text`.
std::string position_text(std::string_view text, std::size_t byte) {
  const auto end = std::min(byte == 0 ? 0 : byte - 1, text.size());
  const auto before = text.substr(0, end);
  const auto line = 1 + std::ranges::count(before, '\n');
  const auto line_start = before.rfind('\n');
  const auto column = line_start == std::string_view::npos ? end + 1 : end - line_start;
  return "line " + std::to_string(line) + " column " + std::to_string(column);
}

// The parser's description without its exception tag and its own position prefix.
std::string parse_problem(const Json::parse_error& error) {
  std::string_view what = error.what();
  // Removes the bracketed exception tag, then the parser's own "parse error at ...: " lead-in,
  // leaving only the description.
  if (const auto tag_end = what.find("] "); tag_end != std::string_view::npos) {
    what.remove_prefix(tag_end + 2);
  }
  if (what.starts_with("parse error")) {
    if (const auto colon = what.find(": "); colon != std::string_view::npos) {
      what.remove_prefix(colon + 2);
    }
  }
  return std::string(what);
}

// Thrown from the parser callback to abort the parse; it is its own type, so the parse_error
// handler does not catch it.
struct NestingTooDeep {};

}  // namespace

bool is_token_character(char c) {
  // RFC 9110 token characters besides letters and digits.
  constexpr std::string_view token_punctuation = "!#$%&'*+-.^_`|~";
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         token_punctuation.find(c) != std::string_view::npos;
}

bool is_visible_ascii(std::string_view text) {
  // Any byte outside tab and 0x20..0x7E fails, including every non-ASCII byte whether char is
  // signed or not.
  return std::ranges::all_of(text, [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7E); });
}

std::optional<std::uint32_t> parse_decimal_u32(std::string_view text) {
  // Only one "+" is stripped, so "++5" then fails the digit check.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The digit check has already rejected spaces, signs and "0x". from_chars then fails only on
  // overflow, for example on "4294967296".
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool is_header_name(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, is_token_character);
}

bool is_header_value(std::string_view value) {
  return std::ranges::all_of(value, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Unlike is_visible_ascii, this accepts bytes 0x80 and above, rejecting only controls other
    // than tab and DEL.
    return byte == '\t' || (byte >= 0x20 && byte != 0x7F);
  });
}

std::string escape_lone_percents(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    const bool starts_escape = text[index] == '%' && index + 2 < text.size() &&
                               is_hex_digit(text[index + 1]) && is_hex_digit(text[index + 2]);
    if (text[index] == '%' && !starts_escape) {
      escaped += "%25";
    } else {
      escaped += text[index];
    }
  }
  return escaped;
}

std::optional<boost::urls::url> parse_absolute_url(std::string_view text) {
  // The strict RFC 3986 parse runs first; the text is re-encoded only if that fails.
  if (const auto parsed = boost::urls::parse_uri(text)) return boost::urls::url(*parsed);
  // Every character outside uri_characters is escaped, so "|" becomes "%7C" and a space becomes
  // "%20".
  const auto encoded = boost::urls::encode(escape_lone_percents(text), uri_characters);
  if (const auto parsed = boost::urls::parse_uri(encoded)) return boost::urls::url(*parsed);
  return std::nullopt;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto check = check_sequence(bytes);
    if (check.valid_length > 0) {
      text += bytes.substr(0, check.valid_length);
    } else {
      text += replacement_character;
    }
    // A valid sequence is copied and skipped whole; an ill-formed one skips only its valid prefix,
    // so C3 41 yields U+FFFD then "A".
    bytes.remove_prefix(check.skip_length);
  }
  return text;
}

std::expected<Json, std::string> parse_page_json(std::string_view text) {
  // The parser itself keeps its own stack; the limit protects whoever walks the value later.
  const Json::parser_callback_t nesting_guard = [](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= json_nesting_limit) {
      // Opening any array or object at depth json_nesting_limit or deeper aborts the whole parse.
      throw NestingTooDeep{};
    }
    // Returning true keeps every value; the callback only guards depth.
    return true;
  };
  // Most bodies are plain valid JSON: take the fast parser's answer, and let this one decide the
  // rest so that its error texts stay as they are.
  if (auto fast = parse_json_fast(text, json_nesting_limit - 1)) return std::move(*fast);
  try {
    return Json::parse(text.begin(), text.end(), nesting_guard);
  } catch (const Json::parse_error& error) {
    return std::unexpected(parse_problem(error) + " at " + position_text(text, error.byte));
  } catch (const NestingTooDeep&) {
    return std::unexpected("JSON nested deeper than " + std::to_string(json_nesting_limit) +
                           " levels");
  }
}

}  // namespace velmoria::bridge
