/*
 * Tests for the invoke key. Z85 encoding turns each 4-byte group into 5 characters and refuses any
 * input whose length is not a multiple of 4. Generated keys must be the expected length, use only
 * Z85 characters and differ between calls. Matching accepts only the exact same text.
 */
#include "bridge/invoke_key.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace velmoria::bridge {
namespace {

// The 85 characters of the Z85 alphabet, used to check that generated keys contain nothing else.
constexpr std::string_view z85_alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

TEST(InvokeKeyZ85, EncodesThePublishedTestVector) {
  const std::array<std::uint8_t, 8> bytes{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  // Eight bytes give ten characters, two groups of five.
  EXPECT_EQ(z85_encode(bytes), "HelloWorld");
}

TEST(InvokeKeyZ85, EdgeGroupsAndLengths) {
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0, 0, 0, 0}), "00000");
  // Group values at both ends: all zero bytes and all 0xFF bytes.
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}), "%nSc0");
  EXPECT_EQ(z85_encode(std::span<const std::uint8_t>{}), "");
  const auto refused = z85_encode(std::array<std::uint8_t, 5>{});
  ASSERT_FALSE(refused);
  // The error states the length it got.
  EXPECT_EQ(refused.error(), "Z85 input length 5 is not a multiple of 4");
}

TEST(InvokeKeyGenerate, TwentyZ85CharactersAndDifferentEachTime) {
  std::set<std::string> keys;
  for (int round = 0; round < 16; ++round) {
    const auto key = InvokeKey::generate();
    ASSERT_TRUE(key) << key.error();
    EXPECT_EQ(key->text().size(), InvokeKey::text_length);
    EXPECT_EQ(key->text().find_first_not_of(z85_alphabet), std::string_view::npos) << key->text();
    keys.emplace(key->text());
  }
  // All 16 keys were distinct.
  EXPECT_EQ(keys.size(), 16u);
}

TEST(InvokeKeyCompare, MatchesOnlyTheExactText) {
  const auto key = InvokeKey::from_text("0123456789abcdefghij");
  EXPECT_TRUE(key.matches("0123456789abcdefghij"));
  // These differ by the case of one letter, by being shorter, empty or longer, or in the first
  // character. Each must be refused.
  for (const std::string_view other : {"0123456789abcdefghiJ", "0123456789abcdefghi", "",
                                       "0123456789abcdefghijk", "X123456789abcdefghij"}) {
    EXPECT_FALSE(key.matches(other)) << other;
  }
  EXPECT_TRUE(constant_time_equals("", ""));
}

}  // namespace
}  // namespace velmoria::bridge
