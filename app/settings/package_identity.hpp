#pragma once

#include <string>

#include "app/settings/app_settings.hpp"
#include "app/settings/semantic_version.hpp"

namespace velmoria::app {

// Who the program is: shown by the About panel and answered to pages.
struct PackageIdentity {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string package_name;

  bool operator==(const PackageIdentity&) const = default;
};

// Name and version come from the settings, the rest is the package's own metadata.
PackageIdentity make_package_identity(const AppSettings& settings);

}  // namespace velmoria::app
