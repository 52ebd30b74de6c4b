/*
 * Parses and prints versions of the form major.minor.patch with optional pre-release and build
 * parts. parse_semantic_version cuts off the build at the first "+" and the pre-release at the
 * first "-" before it. It then reads the three numbers with parse_number and checks both tails
 * with check_identifiers, returning the first failure as text. to_string rebuilds the text from
 * the fields, so an accepted version prints back exactly as its input.
 */
#include "app/settings/semantic_version.hpp"

#include <charconv>

namespace velmoria::app {
namespace {

bool is_digit(char character) { return character >= '0' && character <= '9'; }

bool is_identifier_character(char character) {
  return is_digit(character) || (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
         character == '-';
}

bool all_digits(std::string_view text) {
  for (char character : text)
    if (!is_digit(character)) return false;
  return true;
}

// One of the three numbers; `part` names it in error texts ("major version number").
std::expected<std::uint64_t, std::string> parse_number(std::string_view text, std::string_view part) {
  if (text.empty()) return std::unexpected("empty " + std::string(part));
  if (!all_digits(text))
    return std::unexpected("invalid character in " + std::string(part) + " `" + std::string(text) + "`");
  // A lone "0" is allowed, but "01" is refused.
  if (text.size() > 1 && text.front() == '0')
    return std::unexpected("leading zero in " + std::string(part) + " `" + std::string(text) + "`");
  std::uint64_t value = 0;
  // all_digits has already ruled out signs and other characters, so from_chars can only fail here
  // on overflow. For example, "18446744073709551616" is reported as out of range.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size())
    return std::unexpected(std::string(part) + " `" + std::string(text) + "` is out of range");
  return value;
}

// Dot-separated identifiers of [0-9A-Za-z-]; numeric ones of a pre-release may not have leading zeros.
std::expected<void, std::string> check_identifiers(std::string_view text, std::string_view part,
                                                   bool numeric_leading_zero_allowed) {
  // Each pass takes one identifier. Leading, trailing or doubled dots produce an empty identifier,
  // so "alpha..1" fails with "empty identifier in pre-release".
  while (true) {
    const auto dot = text.find('.');
    const auto identifier = text.substr(0, dot);
    if (identifier.empty()) return std::unexpected("empty identifier in " + std::string(part));
    for (char character : identifier)
      if (!is_identifier_character(character))
        return std::unexpected("invalid character `" + std::string(1, character) + "` in " + std::string(part));
    // Only all-digit identifiers are tested. "01" is refused in a pre-release but allowed in build
    // metadata, while "0" and "0a" pass in both.
    if (!numeric_leading_zero_allowed && identifier.size() > 1 && identifier.front() == '0' && all_digits(identifier))
      return std::unexpected("leading zero in numeric " + std::string(part) + " identifier `" +
                             std::string(identifier) + "`");
    if (dot == std::string_view::npos) return {};
    text.remove_prefix(dot + 1);
  }
}

}  // namespace

std::string SemanticVersion::to_string() const {
  auto text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre_release.empty()) text += "-" + pre_release;
  if (!build.empty()) text += "+" + build;
  return text;
}

std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text) {
  if (text.empty()) return std::unexpected("empty version text");

  // The build part starts at the first "+", the pre-release at the first "-" before it.
  auto core = text;
  std::string_view build;
  std::string_view pre_release;
  bool has_build = false;
  bool has_pre_release = false;
  // The "+" is cut off first, so in "1.0.0+build-7" the hyphen stays in the build part and does
  // not start a pre-release.
  if (const auto plus = core.find('+'); plus != std::string_view::npos) {
    build = core.substr(plus + 1);
    core = core.substr(0, plus);
    has_build = true;
  }
  // Only the core is searched, so the first "-" starts the pre-release, and later hyphens, as in
  // "1.0.0-rc-1", stay inside it.
  if (const auto minus = core.find('-'); minus != std::string_view::npos) {
    pre_release = core.substr(minus + 1);
    core = core.substr(0, minus);
    has_pre_release = true;
  }

  static constexpr std::string_view part_names[] = {"major version number", "minor version number",
                                                    "patch version number"};
  std::uint64_t numbers[3] = {};
  for (std::size_t index = 0; index < 3; ++index) {
    const auto dot = core.find('.');
    if (index < 2 && dot == std::string_view::npos)
      return std::unexpected("expected major.minor.patch, found `" + std::string(text) + "`");
    if (index == 2 && dot != std::string_view::npos)
      return std::unexpected("unexpected `.` after the patch version number in `" + std::string(text) + "`");
    auto number = parse_number(core.substr(0, dot), part_names[index]);
    if (!number) return std::unexpected(number.error());
    numbers[index] = *number;
    if (dot != std::string_view::npos) core.remove_prefix(dot + 1);
  }

  // The numbers are checked before the tails, so "01.0.0-.." reports the leading zero and not the
  // empty identifier.
  if (has_pre_release) {
    if (auto checked = check_identifiers(pre_release, "pre-release", false); !checked)
      return std::unexpected(checked.error());
  }
  if (has_build) {
    if (auto checked = check_identifiers(build, "build metadata", true); !checked)
      return std::unexpected(checked.error());
  }
  return SemanticVersion{numbers[0], numbers[1], numbers[2], std::string(pre_release), std::string(build)};
}

}  // namespace velmoria::app
