/*
 * Checks decode_color on every accepted JSON form of a colour (hex string, three- or four-element
 * array, object with optional alpha) and on rejected ones, comparing the exact error text. Hex
 * strings may be trimmed, take three, six or eight digits and default alpha to 255, as the other
 * forms do.
 */
#include "app/settings/color.hpp"

#include <gtest/gtest.h>

namespace velmoria::app {
namespace {

// Errors are compared whole, so any change in wording fails these cases.
constexpr std::string_view hex_length_error =
    "Invalid hex color length, must be either 3, 6 or 8, for example: #fff, #ffffff, or #ffffffff";
constexpr std::string_view invalid_digit_error = "invalid digit found in string";
constexpr std::string_view no_variant_error = "data did not match any variant of untagged enum Color";

TEST(SettingsColor, DecodesEveryForm) {
  struct Case {
    const char* json;
    Color color;
  };
  // Three-digit hex doubles each digit, so "#1a2" gives 0x11, 0xaa, 0x22; a missing "#" is
  // allowed, and in the object form a null alpha becomes 255 and unknown keys are ignored.
  const Case cases[] = {
      {R"("#fff")", {255, 255, 255, 255}},
      {R"("#1a2")", {0x11, 0xaa, 0x22, 255}},
      {R"("abc")", {0xaa, 0xbb, 0xcc, 255}},
      {R"("#102030")", {0x10, 0x20, 0x30, 255}},
      {R"("#A0B0C0D0")", {0xa0, 0xb0, 0xc0, 0xd0}},
      {R"("  #102030 ")", {0x10, 0x20, 0x30, 255}},
      {"\"\\u00a0#102030\\u3000\"", {0x10, 0x20, 0x30, 255}},  // Unicode white space is trimmed too
      {R"("#+1+2+3")", {1, 2, 3, 255}},                        // a sign before one digit reads as that digit
      {"[1, 2, 3]", {1, 2, 3, 255}},
      {"[1, 2, 3, 4]", {1, 2, 3, 4}},
      {R"({"red": 1, "green": 2, "blue": 3})", {1, 2, 3, 255}},
      {R"({"red": 1, "green": 2, "blue": 3, "alpha": 4})", {1, 2, 3, 4}},
      {R"({"red": 1, "green": 2, "blue": 3, "alpha": null, "extra": true})", {1, 2, 3, 255}},
  };
  for (const auto& [json, color] : cases) {
    auto decoded = decode_color(Json::parse(json));
    ASSERT_TRUE(decoded) << json << ": " << decoded.error();
    EXPECT_EQ(*decoded, color) << json;
  }
}

TEST(SettingsColor, RefusesBadForms) {
  struct Case {
    const char* json;
    std::string_view error;
  };
  // Array and object components must be whole numbers from 0 to 255, so 256, -1 and 3.5 all fail
  // with the same no-variant error, as do bare numbers and booleans.
  const Case cases[] = {
      {R"("#ffff")", hex_length_error},
      {R"("")", hex_length_error},
      {R"(" 102030")", hex_length_error},    // without "#" the white space counts
      {R"(" 1020 ")", invalid_digit_error},  // six characters with the spaces
      {R"("#ggg")", invalid_digit_error},
      {R"("#-1ffff")", invalid_digit_error},
      {R"("#+1+")", invalid_digit_error},
      {R"("#+++")", invalid_digit_error},
      {"\"#a\\u00e912a\"", invalid_digit_error},  // six bytes, one character split over two pairs
      {"[1, 2]", no_variant_error},
      {"[1, 2, 3, 4, 5]", no_variant_error},
      {"[1, 2, 256]", no_variant_error},
      {"[1, 2, -1]", no_variant_error},
      {"[1, 2, 3.5]", no_variant_error},
      {R"({"red": 1, "green": 2})", no_variant_error},
      {R"({"red": 1, "green": 2, "blue": 3, "alpha": 300})", no_variant_error},
      {"7", no_variant_error},
      {"true", no_variant_error},
  };
  for (const auto& [json, error] : cases) {
    auto decoded = decode_color(Json::parse(json));
    ASSERT_FALSE(decoded) << json;
    EXPECT_EQ(decoded.error(), error) << json;
  }
}

}  // namespace
}  // namespace velmoria::app
