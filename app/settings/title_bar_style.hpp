/*
 * Names the three title bar styles a window can use.
 */
#pragma once

namespace velmoria::app {

enum class TitleBarStyle { visible, overlay, transparent };

}  // namespace velmoria::app
