/*
 * Parses a Content-Type value into type, subtype and whether any parameters follow. It checks each
 * parameter's form but keeps none of their names or values. Only space and tab count as blanks,
 * and type and subtype are kept in lower case.
 */
#include "bridge/transport/media_type.hpp"

#include <algorithm>

#include "bridge/transport/wire_text.hpp"

namespace velmoria::bridge {
namespace {

constexpr std::string_view unknown_content_type = "unknown content type";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string lower_case(std::string_view text) {
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lowered;
}

// Reads a token at the front of `text`; empty when there is none.
std::string_view take_token(std::string_view& text) {
  const auto end =
      static_cast<std::size_t>(std::ranges::find_if_not(text, is_token_character) - text.begin());
  const auto token = text.substr(0, end);
  text.remove_prefix(end);
  return token;
}

// Reads a quoted string at the front of `text`; false when it is not closed.
bool take_quoted_string(std::string_view& text) {
  // Starts at 1 to skip the opening quote, and a backslash skips the next character, so in
  // `"a\"b"` the escaped quote is passed over and the string ends at the last quote.
  for (std::size_t index = 1; index < text.size(); ++index) {
    if (text[index] == '\\') {
      ++index;
    } else if (text[index] == '"') {
      text.remove_prefix(index + 1);
      return true;
    }
  }
  return false;
}

}  // namespace

// For example, `application/json; charset=utf-8` has parameters, so is("application/json") is
// false. `Application/JSON` matches because both sides are lowered.
bool MediaType::is(std::string_view essence) const {
  return !has_parameters && type + "/" + subtype == lower_case(essence);
}

std::expected<MediaType, std::string> parse_media_type(std::string_view text) {
  const auto trimmed = trim_blanks(text);
  auto rest = trimmed;
  const auto type = take_token(rest);
  if (type.empty() || !rest.starts_with('/'))
    return std::unexpected(std::string(unknown_content_type));
  rest.remove_prefix(1);
  const auto subtype = take_token(rest);
  if (subtype.empty()) return std::unexpected(std::string(unknown_content_type));

  bool has_parameters = false;
  // Each pass reads one `; name=value`. Anything left over that does not start with `;` fails, so
  // `text/plain x` is rejected.
  while (!(rest = trim_blanks(rest)).empty()) {
    if (!rest.starts_with(';')) return std::unexpected(std::string(unknown_content_type));
    rest = trim_blanks(rest.substr(1));
    if (take_token(rest).empty() || !rest.starts_with('=')) {
      return std::unexpected(std::string(unknown_content_type));
    }
    rest.remove_prefix(1);
    const bool value_read =
        rest.starts_with('"') ? take_quoted_string(rest) : !take_token(rest).empty();
    if (!value_read) return std::unexpected(std::string(unknown_content_type));
    has_parameters = true;
  }
  // The text keeps its original case and its parameters, only trimmed.
  return MediaType{std::string(trimmed), lower_case(type), lower_case(subtype), has_parameters};
}

}  // namespace velmoria::bridge
