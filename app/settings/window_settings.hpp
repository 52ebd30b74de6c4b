/*
 * Holds the decoded window options as plain members with in-class defaults. A default-constructed
 * value is where decode_window_options starts, and any key a page leaves out keeps the value
 * written here. Members wrapped in std::optional keep "not given" apart from every real value, so
 * code further on can tell an explicit setting from an absent one. Each member is filled by
 * exactly one row of the decoder's key table.
 */
#pragma once

#include <boost/url/url.hpp>
#include <filesystem>
#include <optional>
#include <string>

#include "app/settings/background_throttling.hpp"
#include "app/settings/color.hpp"
#include "app/settings/data_store_identifier.hpp"
#include "app/settings/logical_position.hpp"
#include "app/settings/prevent_overflow.hpp"
#include "app/settings/scroll_bar_style.hpp"
#include "app/settings/theme.hpp"
#include "app/settings/title_bar_style.hpp"
#include "app/settings/window_effects.hpp"
#include "app/settings/window_url.hpp"
#include "common/reserved_names.hpp"

namespace velmoria::app {

// One window and its web view: the window options format, one field per key, with its default.
// Sizes and positions are logical pixels.
struct WindowSettings {
  // The default label, which the decoder does not check.
  std::string label = "main";
  bool create = true;
  // A relative page of the application, not an absolute address, so by default the window opens
  // the application's own index.html.
  WindowUrl url = AppPagePath{"index.html"};
  std::optional<std::string> user_agent;
  bool drag_drop_enabled = true;
  bool center = false;
  std::optional<double> x;
  std::optional<double> y;
  // The default size is 800 by 600 logical pixels. Unlike the min and max sizes, width and height
  // always hold a number.
  double width = 800;
  double height = 600;
  std::optional<double> min_width;
  std::optional<double> min_height;
  std::optional<double> max_width;
  std::optional<double> max_height;
  std::optional<PreventOverflow> prevent_overflow;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  // Built from the shared reserved title constant, so every window without a title key gets the
  // same default.
  std::string title{names::default_window_title};
  bool fullscreen = false;
  bool focus = true;
  bool focusable = true;
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool always_on_bottom = false;
  bool always_on_top = false;
  bool visible_on_all_workspaces = false;
  bool content_protected = false;
  bool skip_taskbar = false;
  std::optional<std::string> window_classname;
  std::optional<Theme> theme;  // none follows the system appearance
  TitleBarStyle title_bar_style = TitleBarStyle::visible;
  std::optional<LogicalPosition> traffic_light_position;
  bool hidden_title = false;
  bool accept_first_mouse = false;
  std::optional<std::string> tabbing_identifier;
  std::optional<std::string> additional_browser_args;
  bool shadow = true;
  std::optional<WindowEffects> window_effects;
  bool incognito = false;
  std::optional<std::string> parent;
  std::optional<boost::urls::url> proxy_url;
  bool zoom_hotkeys_enabled = false;
  bool browser_extensions_enabled = false;
  bool use_https_scheme = false;
  std::optional<bool> devtools;  // none takes the build's default
  std::optional<Color> background_color;
  std::optional<BackgroundThrottling> background_throttling;
  bool javascript_disabled = false;
  bool allow_link_preview = true;
  bool disable_input_accessory_view = false;
  std::optional<std::filesystem::path> data_directory;
  std::optional<DataStoreIdentifier> data_store_identifier;
  ScrollBarStyle scroll_bar_style = ScrollBarStyle::default_style;

  // The defaulted comparison checks every member in declaration order, so each member type must
  // provide ==, and two settings are equal only if all 57 members are.
  bool operator==(const WindowSettings&) const = default;
};

}  // namespace velmoria::app
