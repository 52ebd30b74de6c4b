/*
 * Turns a window's logical size and position settings into a Placement, using a monitor's physical
 * work area only when the window is centred or kept from overflowing. Sizes go to physical pixels,
 * are clamped to the minimum and maximum and to the monitor, then go back to logical pixels.
 */
#include "shell/placement.hpp"

#include <algorithm>
#include <cmath>

namespace velmoria::shell {

bool placement_needs_monitor(const app::WindowSettings& settings) {
  return settings.center || settings.prevent_overflow.has_value();
}

Placement compute_placement(const app::WindowSettings& settings, const std::optional<MonitorArea>& monitor) {
  Placement placement{.width = settings.width, .height = settings.height};
  // A position is set only when both x and y are given.
  if (settings.x && settings.y) placement.position = LogicalPoint{*settings.x, *settings.y};
  if (!monitor || !placement_needs_monitor(settings)) return placement;

  // A scale of zero or less is treated as 1.
  const double scale = monitor->scale > 0 ? monitor->scale : 1.0;
  auto to_physical = [scale](double logical) { return static_cast<long>(std::lround(logical * scale)); };
  // The maximum is applied first and the minimum second, so when they conflict the minimum wins.
  auto clamp_to_limits = [&](long value, const std::optional<double>& min, const std::optional<double>& max) {
    if (max) value = std::min(value, to_physical(*max));
    if (min) value = std::max(value, to_physical(*min));
    return value;
  };
  long width = clamp_to_limits(to_physical(settings.width), settings.min_width, settings.max_width);
  long height = clamp_to_limits(to_physical(settings.height), settings.min_height, settings.max_height);

  if (settings.prevent_overflow) {
    long margin_width = 0;
    long margin_height = 0;
    // Only the OverflowMargin form brings a margin; a bare bool leaves it at zero.
    if (const auto* margin = std::get_if<app::OverflowMargin>(&*settings.prevent_overflow)) {
      margin_width = to_physical(margin->width);
      margin_height = to_physical(margin->height);
    }
    // True for a margin or for true; only a bare false skips the monitor limit.
    const bool keep_inside = !std::holds_alternative<bool>(*settings.prevent_overflow) ||
                             std::get<bool>(*settings.prevent_overflow);
    if (keep_inside) {
      width = std::min(width, std::max(0L, monitor->width - margin_width));
      height = std::min(height, std::max(0L, monitor->height - margin_height));
    }
  }
  placement.width = static_cast<double>(width) / scale;
  placement.height = static_cast<double>(height) / scale;

  // Example: scale 2, width 800 gives 1600 physical; on a 1920-wide area at x 0, left is
  // (1920-1600)/2 = 160, so the logical x is 80.
  if (settings.center) {
    long left = monitor->x + (monitor->width - width) / 2;
    long top = monitor->y + (monitor->height - height) / 2;
    placement.position = LogicalPoint{static_cast<double>(left) / scale, static_cast<double>(top) / scale};
  }
  return placement;
}

}  // namespace velmoria::shell
