/*
 * Builds the program's identity from the settings' product name and version, with fixed text for
 * authors, description and package name.
 */
#include "app/settings/package_identity.hpp"

namespace velmoria::app {

PackageIdentity make_package_identity(const AppSettings& settings) {
  return PackageIdentity{
      .name = settings.product_name,
      .version = settings.version,
      .authors = "Velmoria",
      .description = "Velmoria desktop app",
      .package_name = "velmoria-desktop",
  };
}

}  // namespace velmoria::app
