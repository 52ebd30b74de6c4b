#pragma once

#include <cstdint>
#include <variant>

namespace velmoria::app {

// A margin, in logical pixels, to keep free between the window and the work area's edges.
struct OverflowMargin {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool operator==(const OverflowMargin&) const = default;
};

// Keep the window within the work area (true), do not (false), or keep it within with a margin.
using PreventOverflow = std::variant<bool, OverflowMargin>;

}  // namespace velmoria::app
