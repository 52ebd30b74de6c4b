/*
 * Turns a JSON object into WindowSettings by way of one constexpr table that ties each accepted
 * key spelling to one settings member and the reader that parses its value. decode_window_options
 * starts from a default WindowSettings and looks up each key in the table. An unknown key fails
 * with the full list of spellings, and a row met twice fails even when its two spellings differ.
 * Otherwise the row's decoder writes its member. Decoding stops at the first failing key, and keys
 * that never appear keep their defaults. A static_assert checks at compile time that each row's
 * error name is one of its own spellings.
 */
#include "app/settings/window_options_decoder.hpp"

#include <array>
#include <optional>
#include <vector>

#include "app/settings/window_option_values.hpp"

namespace velmoria::app {
namespace {

using namespace readers;

using FieldDecoder = std::expected<void, std::string> (*)(const Json&, WindowSettings&);

// Instantiated once per table row with a pointer to a WindowSettings member and a reader, so every
// row shares the FieldDecoder signature. The reader's success type must be assignable to the
// member, which is why members declared std::optional take read_optional around their reader.
template <auto Member, auto Reader>
std::expected<void, std::string> assign(const Json& value, WindowSettings& settings) {
  // The reader runs before anything is written, so a failed read leaves this member as it was and
  // returns the reader's own error text unchanged.
  auto read = Reader(value);
  if (!read) return std::unexpected(std::move(read.error()));
  // Writes through the pointer to member, moving the parsed value in so strings, URLs and paths
  // are not copied a second time.
  settings.*Member = std::move(*read);
  return {};
}

// One key of the format: its spellings in the order error texts list them (unused slots empty)
// and the camelCase one that names it.
struct OptionKey {
  // Filled from the front. Padding slots are empty views that lookup and the spelling list skip,
  // so "label" has one real spelling and two empty slots.
  std::array<std::string_view, 3> spellings;
  // Used only in the duplicate-field error, so a repeat is reported under the camelCase form
  // whichever spelling the page sent.
  std::string_view name;
  // Points at the assign instantiation for this row's member and reader.
  FieldDecoder decode;
};

// One row per WindowSettings member, in member declaration order. The row index is also the slot
// in the decoder's seen array, and row order followed by slot order is the order in which
// unknown-field errors list spellings, so moving rows changes that text.
constexpr std::array<OptionKey, 57> option_keys = {{
    {{"label"}, "label", assign<&WindowSettings::label, read_string>},
    {{"create"}, "create", assign<&WindowSettings::create, read_boolean>},
    {{"url"}, "url", assign<&WindowSettings::url, read_window_url>},
    {{"user-agent", "userAgent"}, "userAgent", assign<&WindowSettings::user_agent, read_optional<read_string>>},
    {{"drag-drop-enabled", "dragDropEnabled"},
     "dragDropEnabled",
     assign<&WindowSettings::drag_drop_enabled, read_boolean>},
    {{"center"}, "center", assign<&WindowSettings::center, read_boolean>},
    {{"x"}, "x", assign<&WindowSettings::x, read_optional<read_number>>},
    {{"y"}, "y", assign<&WindowSettings::y, read_optional<read_number>>},
    {{"width"}, "width", assign<&WindowSettings::width, read_number>},
    {{"height"}, "height", assign<&WindowSettings::height, read_number>},
    {{"min-width", "minWidth"}, "minWidth", assign<&WindowSettings::min_width, read_optional<read_number>>},
    {{"min-height", "minHeight"}, "minHeight", assign<&WindowSettings::min_height, read_optional<read_number>>},
    {{"max-width", "maxWidth"}, "maxWidth", assign<&WindowSettings::max_width, read_optional<read_number>>},
    {{"max-height", "maxHeight"}, "maxHeight", assign<&WindowSettings::max_height, read_optional<read_number>>},
    {{"prevent-overflow", "preventOverflow"},
     "preventOverflow",
     assign<&WindowSettings::prevent_overflow, read_optional<read_prevent_overflow>>},
    {{"resizable"}, "resizable", assign<&WindowSettings::resizable, read_boolean>},
    {{"maximizable"}, "maximizable", assign<&WindowSettings::maximizable, read_boolean>},
    {{"minimizable"}, "minimizable", assign<&WindowSettings::minimizable, read_boolean>},
    {{"closable"}, "closable", assign<&WindowSettings::closable, read_boolean>},
    {{"title"}, "title", assign<&WindowSettings::title, read_string>},
    {{"fullscreen"}, "fullscreen", assign<&WindowSettings::fullscreen, read_boolean>},
    {{"focus"}, "focus", assign<&WindowSettings::focus, read_boolean>},
    {{"focusable"}, "focusable", assign<&WindowSettings::focusable, read_boolean>},
    {{"transparent"}, "transparent", assign<&WindowSettings::transparent, read_boolean>},
    {{"maximized"}, "maximized", assign<&WindowSettings::maximized, read_boolean>},
    {{"visible"}, "visible", assign<&WindowSettings::visible, read_boolean>},
    {{"decorations"}, "decorations", assign<&WindowSettings::decorations, read_boolean>},
    {{"always-on-bottom", "alwaysOnBottom"}, "alwaysOnBottom", assign<&WindowSettings::always_on_bottom, read_boolean>},
    {{"always-on-top", "alwaysOnTop"}, "alwaysOnTop", assign<&WindowSettings::always_on_top, read_boolean>},
    {{"visible-on-all-workspaces", "visibleOnAllWorkspaces"},
     "visibleOnAllWorkspaces",
     assign<&WindowSettings::visible_on_all_workspaces, read_boolean>},
    {{"content-protected", "contentProtected"},
     "contentProtected",
     assign<&WindowSettings::content_protected, read_boolean>},
    {{"skip-taskbar", "skipTaskbar"}, "skipTaskbar", assign<&WindowSettings::skip_taskbar, read_boolean>},
    {{"windowClassname"}, "windowClassname", assign<&WindowSettings::window_classname, read_optional<read_string>>},
    {{"theme"}, "theme", assign<&WindowSettings::theme, read_optional<read_theme>>},
    {{"title-bar-style", "titleBarStyle"},
     "titleBarStyle",
     assign<&WindowSettings::title_bar_style, read_title_bar_style>},
    {{"traffic-light-position", "trafficLightPosition"},
     "trafficLightPosition",
     assign<&WindowSettings::traffic_light_position, read_optional<read_logical_position>>},
    {{"hidden-title", "hiddenTitle"}, "hiddenTitle", assign<&WindowSettings::hidden_title, read_boolean>},
    {{"accept-first-mouse", "acceptFirstMouse"},
     "acceptFirstMouse",
     assign<&WindowSettings::accept_first_mouse, read_boolean>},
    {{"tabbing-identifier", "tabbingIdentifier"},
     "tabbingIdentifier",
     assign<&WindowSettings::tabbing_identifier, read_optional<read_string>>},
    {{"additional-browser-args", "additionalBrowserArgs"},
     "additionalBrowserArgs",
     assign<&WindowSettings::additional_browser_args, read_optional<read_string>>},
    {{"shadow"}, "shadow", assign<&WindowSettings::shadow, read_boolean>},
    {{"window-effects", "windowEffects"},
     "windowEffects",
     assign<&WindowSettings::window_effects, read_optional<read_window_effects>>},
    {{"incognito"}, "incognito", assign<&WindowSettings::incognito, read_boolean>},
    {{"parent"}, "parent", assign<&WindowSettings::parent, read_optional<read_string>>},
    {{"proxy-url", "proxyUrl"}, "proxyUrl", assign<&WindowSettings::proxy_url, read_optional<read_absolute_url>>},
    {{"zoom-hotkeys-enabled", "zoomHotkeysEnabled"},
     "zoomHotkeysEnabled",
     assign<&WindowSettings::zoom_hotkeys_enabled, read_boolean>},
    {{"browser-extensions-enabled", "browserExtensionsEnabled"},
     "browserExtensionsEnabled",
     assign<&WindowSettings::browser_extensions_enabled, read_boolean>},
    {{"use-https-scheme", "useHttpsScheme"}, "useHttpsScheme", assign<&WindowSettings::use_https_scheme, read_boolean>},
    {{"devtools"}, "devtools", assign<&WindowSettings::devtools, read_optional<read_boolean>>},
    {{"background-color", "backgroundColor"},
     "backgroundColor",
     assign<&WindowSettings::background_color, read_optional<decode_color>>},
    {{"background-throttling", "backgroundThrottling"},
     "backgroundThrottling",
     assign<&WindowSettings::background_throttling, read_optional<read_background_throttling>>},
    {{"javascript-disabled", "javascriptDisabled"},
     "javascriptDisabled",
     assign<&WindowSettings::javascript_disabled, read_boolean>},
    {{"allow-link-preview", "allowLinkPreview"},
     "allowLinkPreview",
     assign<&WindowSettings::allow_link_preview, read_boolean>},
    {{"disable-input-accessory-view", "disableInputAccessoryView", "disable_input_accessory_view"},
     "disableInputAccessoryView",
     assign<&WindowSettings::disable_input_accessory_view, read_boolean>},
    {{"data-directory", "dataDirectory"},
     "dataDirectory",
     assign<&WindowSettings::data_directory, read_optional<read_path>>},
    {{"data-store-identifier", "dataStoreIdentifier"},
     "dataStoreIdentifier",
     assign<&WindowSettings::data_store_identifier, read_optional<read_data_store_identifier>>},
    {{"scroll-bar-style", "scrollBarStyle"},
     "scrollBarStyle",
     assign<&WindowSettings::scroll_bar_style, read_scroll_bar_style>},
}};

// Runs only in the static_assert below. For the row {"user-agent", "userAgent"} with name
// "userAgent", the second slot matches and the row passes. A name found in no slot stops the
// build.
constexpr bool every_key_named_by_a_spelling() {
  for (const auto& key : option_keys) {
    bool found = false;
    // Once a slot has matched, the short-circuit skips the remaining comparisons for that row.
    for (const auto& spelling : key.spellings) found = found || spelling == key.name;
    if (!found) return false;
  }
  return true;
}
// A row whose name is not among its spellings fails compilation here rather than producing a
// duplicate error that names a key the format does not accept.
static_assert(every_key_named_by_a_spelling());

// Linear scan over every row and slot, returning the row index rather than the slot. "min-width"
// and "minWidth" both give the minWidth row, which is what lets the decoder catch a key repeated
// under a different spelling.
std::optional<std::size_t> find_option_key(std::string_view spelling) {
  // The first matching row wins, so a spelling is expected to appear in only one row.
  for (std::size_t index = 0; index < option_keys.size(); ++index)
    for (auto candidate : option_keys[index].spellings)
      if (!candidate.empty() && candidate == spelling) return index;
  // No row has this spelling, and the caller reports it as an unknown field.
  return std::nullopt;
}

// The list of accepted spellings handed to unknown_field_text, in row order and then slot order,
// so "user-agent" comes before "userAgent".
const std::vector<std::string_view>& every_spelling() {
  // A function-local static is built on the first call only, which happens only on the unknown-key
  // error path. C++ makes that first initialisation thread-safe.
  static const std::vector<std::string_view> spellings = [] {
    // The views point at string literals held by the constexpr table, so they stay valid for the
    // whole program.
    std::vector<std::string_view> all;
    for (const auto& key : option_keys)
      for (auto spelling : key.spellings)
        if (!spelling.empty()) all.push_back(spelling);
    // Empty padding slots have been dropped, so only real spellings appear in the error text.
    return all;
  }();
  // Returned by reference, so the vector built once is shared by every later call.
  return spellings;
}

}  // namespace

// Each key is looked up, checked against the seen array and decoded in the order value.items()
// yields them. The first failure returns its text and discards the partly filled settings.
std::expected<WindowSettings, std::string> decode_window_options(const Json& value) {
  // Anything other than an object, including null or an array, is refused with an error naming the
  // expected WindowConfig type.
  if (!value.is_object()) return std::unexpected(invalid_type_text(value, "struct WindowConfig"));

  // Default member values stand for every key the object leaves out.
  WindowSettings settings;
  // One flag per table row, all false at the start and indexed like option_keys.
  std::array<bool, option_keys.size()> seen{};
  // member is the key's JSON value and is passed untouched to the row's decoder.
  for (const auto& [key, member] : value.items()) {
    const auto index = find_option_key(key);
    // Refuses any key not in the table rather than ignoring it, and lists every accepted spelling.
    if (!index) return std::unexpected(unknown_field_text(key, every_spelling()));
    // For {"minWidth": 1, "min-width": 2}, both keys find the same row, so the second gives
    // "duplicate field `minWidth`".
    if (seen[*index]) return std::unexpected("duplicate field `" + std::string(option_keys[*index].name) + "`");
    // Marked before decoding. The order does not matter, because a failed decode returns at once.
    seen[*index] = true;
    // The row's decoder reads the value and writes exactly one member. Its error text is passed
    // out as is.
    if (auto decoded = option_keys[*index].decode(member, settings); !decoded)
      return std::unexpected(std::move(decoded.error()));
  }
  // Every key was known, unique and valid, and members without a key keep their defaults.
  return settings;
}

}  // namespace velmoria::app
