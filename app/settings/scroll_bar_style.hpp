/*
 * Names the two scroll bar styles a window can request.
 */
#pragma once

namespace velmoria::app {

enum class ScrollBarStyle { default_style, fluent_overlay };

}  // namespace velmoria::app
