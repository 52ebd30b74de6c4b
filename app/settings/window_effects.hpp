/*
 * Declares the visual effects a window can request and the record that carries them. The record
 * holds a list of effects plus a state, radius and colour that stay empty when not given. The
 * readers look effects up by name rather than by position, so reordering the enumerators does not
 * change parsing.
 */
#pragma once

#include <optional>
#include <vector>

#include "app/settings/color.hpp"

namespace velmoria::app {

enum class WindowEffect {
  appearance_based,
  light,
  dark,
  medium_light,
  ultra_dark,
  titlebar,
  selection,
  menu,
  popover,
  sidebar,
  header_view,
  sheet,
  window_background,
  hud_window,
  full_screen_ui,
  tooltip,
  content_background,
  under_window_background,
  under_page_background,
  mica,
  mica_dark,
  mica_light,
  tabbed,
  tabbed_dark,
  tabbed_light,
  blur,
  acrylic,
};

enum class WindowEffectState { follows_window_active_state, active, inactive };

// Visual effects behind the window content.
struct WindowEffects {
  std::vector<WindowEffect> effects;
  std::optional<WindowEffectState> state;
  std::optional<double> radius;
  std::optional<Color> color;

  bool operator==(const WindowEffects&) const = default;
};

}  // namespace velmoria::app
