#pragma once

#include <optional>

#include "app/settings/window_settings.hpp"

namespace velmoria::shell {

// A monitor's work area (the part not covered by panels) in physical pixels, and its scale.
struct MonitorArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  double scale = 1.0;
};

struct LogicalPoint {
  double x = 0;
  double y = 0;
  bool operator==(const LogicalPoint&) const = default;
};

// Where a new window goes. No position means the window system places it.
struct Placement {
  std::optional<LogicalPoint> position;
  double width = 0;
  double height = 0;
  bool operator==(const Placement&) const = default;
};

// Whether placing this window needs a monitor (centring or overflow prevention).
bool placement_needs_monitor(const app::WindowSettings& settings);

// Size and position from the settings; `monitor` is the one containing (x, y), or the primary one.
Placement compute_placement(const app::WindowSettings& settings, const std::optional<MonitorArea>& monitor);

}  // namespace velmoria::shell
