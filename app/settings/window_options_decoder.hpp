#pragma once

#include <expected>
#include <string>

#include "app/settings/window_settings.hpp"
#include "common/json.hpp"

namespace velmoria::app {

// Reads a window options object; absent keys take their defaults. The label is not checked here:
// window creation does that. Errors are the texts pages see.
std::expected<WindowSettings, std::string> decode_window_options(const Json& value);

}  // namespace velmoria::app
