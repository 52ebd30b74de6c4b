/*
 * Checks parse_semantic_version on valid major.minor.patch texts with optional pre-release and
 * build parts, and on malformed texts with their exact error messages. Each valid text must also
 * print back unchanged through to_string.
 */
#include "app/settings/semantic_version.hpp"

#include <gtest/gtest.h>

namespace velmoria::app {
namespace {

TEST(SettingsSemanticVersion, ParsesValidVersions) {
  struct Case {
    std::string_view text;
    SemanticVersion version;
  };
  // The pre-release part is kept after the first "-" and the build part after "+", so
  // "1.0.0-rc-1+exp.sha.5114f85" splits into "rc-1" and "exp.sha.5114f85".
  const Case cases[] = {
      {"0.1.2", {0, 1, 2, "", ""}},
      {"10.20.30", {10, 20, 30, "", ""}},
      {"1.0.0-alpha", {1, 0, 0, "alpha", ""}},
      {"1.0.0-alpha.1.0a-b", {1, 0, 0, "alpha.1.0a-b", ""}},
      {"1.0.0-0.3.7", {1, 0, 0, "0.3.7", ""}},
      {"1.0.0+001.build-5", {1, 0, 0, "", "001.build-5"}},
      {"1.0.0-rc-1+exp.sha.5114f85", {1, 0, 0, "rc-1", "exp.sha.5114f85"}},
      {"18446744073709551615.0.0", {18446744073709551615ull, 0, 0, "", ""}},
  };
  for (const auto& [text, version] : cases) {
    auto parsed = parse_semantic_version(text);
    ASSERT_TRUE(parsed) << text << ": " << parsed.error();
    EXPECT_EQ(*parsed, version) << text;
    // Round-tripping means leading zeros in build metadata, such as "001", must be kept as text.
    EXPECT_EQ(parsed->to_string(), text);
  }
}

TEST(SettingsSemanticVersion, RefusesMalformedVersions) {
  struct Case {
    std::string_view text;
    std::string_view error;
  };
  // Unlike colours, leading white space is not trimmed; numbers are 64-bit unsigned, so
  // 18446744073709551615 is the largest major accepted and one more is out of range.
  const Case cases[] = {
      {"", "empty version text"},
      {"v1.0.0", "invalid character in major version number `v1`"},
      {"1.0", "expected major.minor.patch, found `1.0`"},
      {"1.0.0.0", "unexpected `.` after the patch version number in `1.0.0.0`"},
      {"01.0.0", "leading zero in major version number `01`"},
      {"1.02.0", "leading zero in minor version number `02`"},
      {"1..0", "empty minor version number"},
      {"1.0.0-", "empty identifier in pre-release"},
      {"1.0.0-alpha..1", "empty identifier in pre-release"},
      {"1.0.0-01", "leading zero in numeric pre-release identifier `01`"},
      {"1.0.0+", "empty identifier in build metadata"},
      {"1.0.0+a_b", "invalid character `_` in build metadata"},
      {" 1.0.0", "invalid character in major version number ` 1`"},
      {"18446744073709551616.0.0", "major version number `18446744073709551616` is out of range"},
  };
  for (const auto& [text, error] : cases) {
    auto parsed = parse_semantic_version(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error(), error) << text;
  }
}

}  // namespace
}  // namespace velmoria::app
