#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace velmoria::app {

// A version in the SemVer 2.0 form "major.minor.patch[-pre_release][+build]".
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;
  std::string build;

  std::string to_string() const;
  bool operator==(const SemanticVersion&) const = default;
};

// Strict: no leading "v", no white space, no leading zeros in numeric parts.
std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text);

}  // namespace velmoria::app
