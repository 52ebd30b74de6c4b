/*
 * Assembles the start-up context in a fixed order: settings from the source, then the access
 * table, then the package identity derived from the settings. The first failure's text is
 * returned, and later steps do not run.
 */
#include "app/startup/compiled_context.hpp"

#include "default_window_icon.hpp"

namespace velmoria::app {

RgbaImage default_window_icon() {
  const auto& pixels = embedded::default_window_icon_rgba;
  // Fixed at 128 by 128. With four bytes per RGBA pixel, that describes 65536 bytes copied from
  // the embedded array.
  return RgbaImage{128, 128, Bytes(pixels.begin(), pixels.end())};
}

std::expected<CompiledContext, std::string> build_compiled_context(const SettingsSource& source) {
  auto settings = make_app_settings(source);
  if (!settings) return std::unexpected(settings.error());
  auto access_table = bridge::make_access_table();
  if (!access_table) return std::unexpected(access_table.error());
  auto package = make_package_identity(*settings);
  return CompiledContext{
      .settings = std::move(*settings),
      .assets = {},
      .default_window_icon = default_window_icon(),
      .app_icon = std::nullopt,
      .package = std::move(package),
      .access_table = std::move(*access_table),
      .global_api_scripts = std::nullopt,
  };
}

}  // namespace velmoria::app
