/*
 * Holds, as constants, the page-visible identifiers built from the reserved word: script globals
 * and properties, transport header names, URL schemes, command names, menu ids and the event
 * prefix.
 */
#pragma once

#include <string_view>

// Every page-visible name formed from the reserved word `velmo`, in one place.
namespace velmoria::names {

inline constexpr std::string_view reserved_word = "velmo";
// reply_text builds "window.__VELMO_INTERNALS__.runCallback(...)" from this name.
inline constexpr std::string_view bridge_global = "__VELMO_INTERNALS__";
inline constexpr std::string_view pattern_property = "__VELMO_PATTERN__";
inline constexpr std::string_view event_plugin_global = "__VELMO_EVENT_PLUGIN_INTERNALS__";
inline constexpr std::string_view is_property = "isVelmo";
inline constexpr std::string_view invoke_key_message_key = "__VELMO_INVOKE_KEY__";
inline constexpr std::string_view to_ipc_member = "__VELMO_TO_IPC_KEY__";
inline constexpr std::string_view drag_attribute = "data-velmo-drag-region";
inline constexpr std::string_view channel_module = "__VELMO_CHANNEL__";
// Combines channel_module into the "plugin:<module>|<command>" form, so the two must stay the
// same.
inline constexpr std::string_view fetch_channel_data_command = "plugin:__VELMO_CHANNEL__|fetch";
// parse_scheme_request reads this header and the next two. Header names are matched without regard
// to ASCII case, so the capitals here do not affect matching.
inline constexpr std::string_view callback_header = "Velmo-Callback";
inline constexpr std::string_view error_header = "Velmo-Error";
inline constexpr std::string_view invoke_key_header = "Velmo-Invoke-Key";
inline constexpr std::string_view response_header = "Velmo-Response";
inline constexpr std::string_view channel_id_header = "Velmo-Channel-Id";
inline constexpr std::string_view local_asset_scheme = "velmo";
// The custom scheme whose requests parse_scheme_request decodes.
inline constexpr std::string_view ipc_scheme = "ipc";
inline constexpr std::string_view automation_variable = "VELMO_WEBVIEW_AUTOMATION";
inline constexpr std::string_view context_thread_name = "generated velmo context creation";
inline constexpr std::string_view default_window_title = "Velmo App";
// The app module answers this command with platform_version.
inline constexpr std::string_view platform_version_command = "velmo_version";
inline constexpr std::string_view platform_version = "2.10.3";
inline constexpr std::string_view os_name = "linux";
inline constexpr std::string_view window_menu_id = "__velmo_window_menu__";
inline constexpr std::string_view help_menu_id = "__velmo_help_menu__";

// Built-in event names.
inline constexpr std::string_view event_prefix = "velmo://";

}  // namespace velmoria::names
