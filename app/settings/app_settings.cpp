/*
 * Builds the application settings from text sources. The release and development sources differ
 * only in the main and distribution URLs. make_app_settings parses the three addresses and the
 * version in turn, returns the first error, and otherwise fills settings with one main window,
 * leaving every other field at its default.
 */
#include "app/settings/app_settings.hpp"

#include <boost/url/parse.hpp>

namespace velmoria::app {
namespace {

constexpr std::string_view hosted_application_url = "https://app.velmoria.com/";
constexpr std::string_view development_server_url = "http://localhost:3036/";

// parse_uri needs a scheme, so a relative text such as /index.html fails. The error quotes the
// text in backticks after the kind of address, for example invalid distribution URL.
std::expected<boost::urls::url, std::string> parse_address(std::string_view what, std::string_view text) {
  auto parsed = boost::urls::parse_uri(boost::urls::string_view(text.data(), text.size()));
  if (!parsed)
    return std::unexpected("invalid " + std::string(what) + " `" + std::string(text) + "`: not an absolute URL (" +
                           parsed.error().message() + ")");
  return boost::urls::url(*parsed);
}

// The only window the settings define: label main, 1200 by 800.
WindowSettings main_window(boost::urls::url address) {
  WindowSettings window;
  window.label = "main";
  window.url = window_url_from_absolute(std::move(address));
  window.width = 1200;
  window.height = 800;
  window.title = "Velmoria";
  return window;
}

}  // namespace

SettingsSource release_settings_source() {
  SettingsSource source;
  source.main_url = hosted_application_url;
  source.distribution_url = hosted_application_url;
  return source;
}

SettingsSource development_settings_source() {
  SettingsSource source;
  source.main_url = development_server_url;
  source.distribution_url = development_server_url;
  return source;
}

// Checks run in the order main URL, distribution URL, development URL, version; the first failure
// is returned unchanged.
std::expected<AppSettings, std::string> make_app_settings(const SettingsSource& source) {
  auto main_url = parse_address("main window URL", source.main_url);
  if (!main_url) return std::unexpected(main_url.error());
  auto distribution_url = parse_address("distribution URL", source.distribution_url);
  if (!distribution_url) return std::unexpected(distribution_url.error());
  auto development_url = parse_address("development URL", source.development_url);
  if (!development_url) return std::unexpected(development_url.error());
  auto version = parse_semantic_version(source.version);
  if (!version) return std::unexpected("invalid version `" + source.version + "`: " + version.error());

  AppSettings settings;
  settings.product_name = source.product_name;
  settings.version_text = source.version;
  settings.version = std::move(*version);
  settings.identifier = source.identifier;
  // Exactly one window, so setup creates only this one if its create flag is set.
  settings.windows.push_back(main_window(std::move(*main_url)));
  settings.build.development_url = std::move(*development_url);
  settings.build.distribution_url = std::move(*distribution_url);
  return settings;
}

}  // namespace velmoria::app
