#pragma once

namespace velmoria::app {

// A point in logical pixels.
struct LogicalPosition {
  double x = 0;
  double y = 0;

  bool operator==(const LogicalPosition&) const = default;
};

}  // namespace velmoria::app
