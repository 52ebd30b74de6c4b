#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "common/json.hpp"

namespace velmoria::app {

// An 8-bit RGBA colour.
struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;

  bool operator==(const Color&) const = default;
};

// "#rgb", "#rrggbb" or "#rrggbbaa", the "#" optional.
std::expected<Color, std::string> parse_hex_color(std::string_view text);

// A hex string, an array [r, g, b] or [r, g, b, a], or an object {red, green, blue, alpha?}.
std::expected<Color, std::string> decode_color(const Json& value);

}  // namespace velmoria::app
