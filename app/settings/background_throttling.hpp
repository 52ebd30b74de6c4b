#pragma once

namespace velmoria::app {

// How the engine throttles a web view that is not visible.
enum class BackgroundThrottling { disabled, suspend, throttle };

}  // namespace velmoria::app
