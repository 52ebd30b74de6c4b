/*
 * Decodes colors from JSON in three shapes: a hex string, an array of three or four bytes, or an
 * object with red, green, blue and an optional alpha. Hex parsing trims Unicode white space only
 * to find a leading '#'. It then widens three- or six-digit forms to eight digits with an opaque
 * alpha and reads four byte pairs. String errors keep their own text; any other shape that fails
 * reports the untagged mismatch text for Color.
 */
#include "app/settings/color.hpp"

#include <array>
#include <optional>

#include "app/settings/json_readers.hpp"

namespace velmoria::app {
namespace {

constexpr std::string_view hex_length_text =
    "Invalid hex color length, must be either 3, 6 or 8, for example: #fff, #ffffff, or #ffffffff";
constexpr std::string_view invalid_digit_text = "invalid digit found in string";
constexpr std::string_view color_type_name = "Color";

// Every Unicode white-space character, UTF-8 encoded.
constexpr std::array<std::string_view, 25> white_space = {
    "\t",           "\n",           "\v",           "\f",           "\r",           " ",
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
    "\xE3\x80\x80",
};

// Removes at most one white-space sequence per call, comparing whole multi-byte sequences;
// trim_white_space loops until nothing more matches.
bool remove_white_space_prefix(std::string_view& text) {
  for (auto space : white_space) {
    if (text.starts_with(space)) {
      text.remove_prefix(space.size());
      return true;
    }
  }
  return false;
}

bool remove_white_space_suffix(std::string_view& text) {
  for (auto space : white_space) {
    if (text.ends_with(space)) {
      text.remove_suffix(space.size());
      return true;
    }
  }
  return false;
}

std::string_view trim_white_space(std::string_view text) {
  while (remove_white_space_prefix(text)) {
  }
  while (remove_white_space_suffix(text)) {
  }
  return text;
}

std::optional<std::uint8_t> hex_digit(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return std::nullopt;
}

// Two characters as one byte. Like the standard integer reader, a "+" before a single digit is
// accepted as a sign.
std::expected<std::uint8_t, std::string> read_hex_pair(std::string_view pair) {
  // Only the second character is checked after a sign. For example "+a" reads as 10 and "+g"
  // fails, while "a+" fails because '+' is not a hex digit.
  if (pair[0] == '+') {
    if (auto digit = hex_digit(pair[1])) return *digit;
    return std::unexpected(std::string(invalid_digit_text));
  }
  auto high = hex_digit(pair[0]);
  auto low = hex_digit(pair[1]);
  if (!high || !low) return std::unexpected(std::string(invalid_digit_text));
  // For example "1f" gives 1*16 + 15 = 31.
  return static_cast<std::uint8_t>(*high * 16 + *low);
}

// An array of exactly three or four bytes.
std::optional<Color> color_from_array(const Json& value) {
  // Any other length fails. A missing fourth entry leaves alpha at 255, so [10, 20, 30] gives (10,
  // 20, 30, 255).
  if (value.size() != 3 && value.size() != 4) return std::nullopt;
  std::array<std::uint8_t, 4> components = {0, 0, 0, 255};
  for (std::size_t index = 0; index < value.size(); ++index) {
    auto component = readers::read_byte(value[index]);
    if (!component) return std::nullopt;
    components[index] = *component;
  }
  return Color{components[0], components[1], components[2], components[3]};
}

// {red, green, blue, alpha?}; other members are ignored, absent or null alpha is opaque.
std::optional<Color> color_from_object(const Json& value) {
  Color color;
  constexpr std::array<std::pair<std::string_view, std::uint8_t Color::*>, 3> required = {{
      {"red", &Color::red},
      {"green", &Color::green},
      {"blue", &Color::blue},
  }};
  for (const auto& [name, component] : required) {
    const auto member = value.find(name);
    // A missing member or a value that is not a byte fails the whole object, so decode_color
    // reports a mismatch.
    if (member == value.end()) return std::nullopt;
    auto read = readers::read_byte(*member);
    if (!read) return std::nullopt;
    color.*component = *read;
  }
  if (const auto alpha = value.find("alpha"); alpha != value.end() && !alpha->is_null()) {
    auto read = readers::read_byte(*alpha);
    if (!read) return std::nullopt;
    color.alpha = *read;
  }
  return color;
}

}  // namespace

std::expected<Color, std::string> parse_hex_color(std::string_view text) {
  // Only a "#" after trimming makes the trimmed text count; otherwise the input stands as given.
  std::string_view digits = text;
  // Trimming counts only when a '#' follows it. For example "abc" is read as it stands, but " abc"
  // without '#' keeps its space, has four characters and fails on length.
  if (auto trimmed = trim_white_space(text); trimmed.starts_with('#')) digits = trimmed.substr(1);

  std::string widened;
  switch (digits.size()) {
    case 3:
      // Each digit is doubled; for example "#abc" becomes "aabbccff", which gives (170, 187, 204,
      // 255).
      for (char character : digits) widened.append(2, character);
      widened += "ff";
      break;
    case 6:
      widened = std::string(digits) + "ff";
      break;
    case 8:
      widened = std::string(digits);
      break;
    default:
      return std::unexpected(std::string(hex_length_text));
  }

  std::array<std::uint8_t, 4> components{};
  // Reads four pairs at offsets 0, 2, 4 and 6; the first bad pair's error is returned.
  for (std::size_t index = 0; index < components.size(); ++index) {
    auto component = read_hex_pair(std::string_view(widened).substr(index * 2, 2));
    if (!component) return std::unexpected(component.error());
    components[index] = *component;
  }
  return Color{components[0], components[1], components[2], components[3]};
}

std::expected<Color, std::string> decode_color(const Json& value) {
  // String errors are returned as the hex parser's own text, not as the mismatch text.
  if (value.is_string()) return parse_hex_color(value.get_ref<const std::string&>());
  std::optional<Color> color;
  if (value.is_array()) color = color_from_array(value);
  if (value.is_object()) color = color_from_object(value);
  // Numbers, booleans, null, and arrays or objects that fail their checks all end here.
  if (!color) return std::unexpected(readers::untagged_mismatch_text(color_type_name));
  return *color;
}

}  // namespace velmoria::app
