#include "modules/app/package_kind.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace velmoria::modules {
namespace {

// The packaging step finds these 27 bytes in the finished file and rewrites the last three with
// its own code. [[gnu::used]] keeps them in read-only data, and reading through a volatile
// pointer keeps the compiler from folding the comparison into a constant answer.
[[gnu::used]] constexpr char package_kind_marker[] = "__VELMO_BUNDLE_TYPE_VAR_UNK";
constexpr std::size_t marker_length = 27;
static_assert(sizeof(package_kind_marker) == marker_length + 1);

constexpr std::string_view marker_prefix = "__VELMO_BUNDLE_TYPE_VAR_";

constexpr std::array<std::pair<std::string_view, PackageKind>, 5> codes{{
    {"DEB", PackageKind::deb},
    {"RPM", PackageKind::rpm},
    {"APP", PackageKind::appimage},
    {"MSI", PackageKind::msi},
    {"NSS", PackageKind::nsis},
}};

constexpr std::array<std::pair<PackageKind, std::string_view>, 7> wire_names{{
    {PackageKind::deb, "deb"},
    {PackageKind::rpm, "rpm"},
    {PackageKind::appimage, "appimage"},
    {PackageKind::msi, "msi"},
    {PackageKind::nsis, "nsis"},
    {PackageKind::app, "app"},
    {PackageKind::dmg, "dmg"},
}};

// The marker as it stands in the file, up to its terminator.
std::string read_marker() {
  const volatile char* bytes = package_kind_marker;
  std::string marker;
  for (std::size_t index = 0; index < sizeof(package_kind_marker) && bytes[index] != '\0';
       ++index) {
    marker.push_back(bytes[index]);
  }
  return marker;
}

}  // namespace

std::string_view wire_name(PackageKind kind) {
  for (const auto& [candidate, name] : wire_names) {
    if (candidate == kind) return name;
  }
  return "app";
}

PackageKind package_kind_from_marker(std::string_view marker) {
  if (marker.size() != marker_length || !marker.starts_with(marker_prefix)) return PackageKind::app;
  const std::string_view code = marker.substr(marker_prefix.size());
  for (const auto& [candidate, kind] : codes) {
    if (candidate == code) return kind;
  }
  return PackageKind::app;
}

PackageKind installed_package_kind() { return package_kind_from_marker(read_marker()); }

}  // namespace velmoria::modules
