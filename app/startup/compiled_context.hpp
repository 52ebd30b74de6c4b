#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "app/settings/app_settings.hpp"
#include "app/settings/package_identity.hpp"
#include "bridge/acl/access_table.hpp"
#include "common/bytes.hpp"
#include "shell/asset_table.hpp"

namespace velmoria::app {

// An image as raw 8-bit RGBA.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Bytes rgba;
};

// What start-up builds from compiled-in constants on the context thread.
struct CompiledContext {
  AppSettings settings;
  shell::AssetTable assets;  // no page files are compiled in
  RgbaImage default_window_icon;
  std::optional<RgbaImage> app_icon;  // the packaged application carries its icon
  PackageIdentity package;
  bridge::AccessTable access_table;
  std::optional<std::string> global_api_scripts;  // not asked for
};

// The compiled-in 128x128 default window icon.
RgbaImage default_window_icon();

// Builds the context from the compiled-in settings texts; fails when a URL, the version or a
// label pattern does not parse.
std::expected<CompiledContext, std::string> build_compiled_context(const SettingsSource& source);

}  // namespace velmoria::app
