#pragma once

namespace velmoria::app {

// The light or dark appearance of a window.
enum class Theme { light, dark };

}  // namespace velmoria::app
