/*
 * Plain value types for window and drag events that the platform layer reports; sizes and
 * positions are in physical pixels. A drag event is one alternative of WindowEvent and is also the
 * whole of WebviewEvent, so the same drag types describe drags over a window and over a web view.
 */
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace velmoria::platform {

// Unsigned, so a size can never be negative, unlike a position.
struct PhysicalSize {
  unsigned width = 0;
  unsigned height = 0;
};
struct PhysicalPosition {
  int x = 0;
  int y = 0;
};

struct DragEnter {
  std::vector<std::string> paths;
  PhysicalPosition position;
};
struct DragOver {
  PhysicalPosition position;
};
// A drop carries its paths again, so a listener can act on it without keeping state from
// DragEnter.
struct DragDrop {
  std::vector<std::string> paths;
  PhysicalPosition position;
};
struct DragLeave {};
using DragEvent = std::variant<DragEnter, DragOver, DragDrop, DragLeave>;

struct WindowResized {
  PhysicalSize size;
};
struct WindowMoved {
  PhysicalPosition position;
};
struct WindowCloseRequested {};
struct WindowDestroyed {};
struct WindowFocused {
  bool focused = false;
};
struct WindowScaleFactorChanged {
  // Defaults to 1.0, meaning one physical pixel per logical pixel.
  double scale_factor = 1.0;
  PhysicalSize size;
};
struct WindowThemeChanged {
  bool dark = false;
};

using WindowEvent = std::variant<WindowResized, WindowMoved, WindowCloseRequested, WindowDestroyed,
                                 WindowFocused, WindowScaleFactorChanged, WindowThemeChanged, DragEvent>;

// Events of a web view (file drags over it).
using WebviewEvent = DragEvent;

}  // namespace velmoria::platform
