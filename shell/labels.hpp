#pragma once

#include <string>
#include <string_view>

namespace velmoria::shell {

// Labels name windows and web views: Unicode letters and digits, `-`, `/`, `:` and `_`; may be empty.
bool is_valid_label(std::string_view label);

inline constexpr std::string_view invalid_label_message =
    "Window labels must only include alphanumeric characters, `-`, `/`, `:` and `_`.";

// "runtime error: " + message: how the window and web view layer reports its failures.
std::string runtime_error_text(std::string_view message);

std::string duplicate_window_text(std::string_view label);
std::string duplicate_webview_text(std::string_view label);

}  // namespace velmoria::shell
