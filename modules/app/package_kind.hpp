#pragma once

#include <string_view>

namespace velmoria::modules {

// How the application was packaged; the packaging step records it in the program's marker.
enum class PackageKind { deb, rpm, appimage, msi, nsis, app, dmg };

std::string_view wire_name(PackageKind kind);

// Reads a marker such as `__VELMO_BUNDLE_TYPE_VAR_DEB`. Anything other than a known code,
// including the value as built (`UNK`), is `app`.
PackageKind package_kind_from_marker(std::string_view marker);

// The kind recorded in this program's own marker.
PackageKind installed_package_kind();

}  // namespace velmoria::modules
