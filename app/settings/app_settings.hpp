#pragma once

#include <boost/url/url.hpp>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/semantic_version.hpp"
#include "app/settings/window_settings.hpp"
#include "common/headers.hpp"
#include "common/json.hpp"

namespace velmoria::app {

// How pages reach the bridge: directly, or through an isolation frame.
enum class InvokePattern { brownfield, isolation };

struct SecuritySettings {
  // Content-security policies for documents served from the local asset scheme.
  std::optional<std::string> content_security_policy;
  std::optional<std::string> development_content_security_policy;
  bool freeze_prototype = false;
  bool keep_served_content_security_policy = false;  // off: served policies are rewritten
  bool asset_scheme_enabled = false;
  std::vector<std::string> asset_scheme_allowed_paths;
  InvokePattern invoke_pattern = InvokePattern::brownfield;
  std::vector<std::string> capabilities;
  std::optional<HeaderList> extra_response_headers;
};

struct BuildSettings {
  boost::urls::url development_url;
  // Pages with its scheme, host and port are the application's own; base for application page paths.
  boost::urls::url distribution_url;
};

struct PackagingSettings {
  std::vector<std::string> icons = {"icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns"};
  std::optional<std::string> publisher;
  std::optional<std::string> copyright;
};

// The compiled-in settings; built once at start-up and read-only from then on.
struct AppSettings {
  std::string product_name;
  std::string version_text;
  SemanticVersion version;
  std::string identifier;
  std::vector<WindowSettings> windows;
  SecuritySettings security;
  bool global_api_enabled = false;  // the bridge global is injected regardless
  BuildSettings build;
  PackagingSettings packaging;
  std::map<std::string, Json> module_config;  // per module name; empty, so modules get no configuration
};

// The texts the settings are built from.
struct SettingsSource {
  std::string product_name = "Velmoria";
  std::string version = "0.1.2";
  std::string identifier = "com.velmoria.desktop";
  std::string main_url;
  std::string distribution_url;
  std::string development_url = "http://localhost:3036/";
};

// The hosted application.
SettingsSource release_settings_source();
// The development server stands in for the hosted application.
SettingsSource development_settings_source();

// Parses the addresses (absolute URLs) and the version; the error names the text that failed.
std::expected<AppSettings, std::string> make_app_settings(const SettingsSource& source);

}  // namespace velmoria::app
