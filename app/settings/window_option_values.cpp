/*
 * Reads the composite window option values from JSON. Enum names are looked up in fixed tables,
 * records go through read_record with a RecordShape and a visitor that stores each field, and
 * untagged choices are tried form by form. Each reader returns either the value or the first error
 * text. Fields a record leaves out keep their defaults. Most name readers refuse unknown names,
 * but theme and title bar style accept any string and fall back to a default.
 */
#include "app/settings/window_option_values.hpp"

#include <array>
#include <boost/url/parse.hpp>
#include <cctype>

namespace velmoria::app::readers {
namespace {

// Bytes are cast to unsigned char before std::tolower, because passing a negative char to it is
// undefined.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t index = 0; index < a.size(); ++index)
    if (std::tolower(static_cast<unsigned char>(a[index])) != std::tolower(static_cast<unsigned char>(b[index])))
      return false;
  return true;
}

// The order of this table sets the order of names listed in an "unknown variant" error.
constexpr std::array<VariantName<BackgroundThrottling>, 3> background_throttling_names = {{
    {"disabled", BackgroundThrottling::disabled},
    {"suspend", BackgroundThrottling::suspend},
    {"throttle", BackgroundThrottling::throttle},
}};

constexpr std::array<VariantName<ScrollBarStyle>, 2> scroll_bar_style_names = {{
    {"default", ScrollBarStyle::default_style},
    {"fluentOverlay", ScrollBarStyle::fluent_overlay},
}};

// Compared without regard to case; any other text is the visible style.
constexpr std::array<VariantName<TitleBarStyle>, 2> title_bar_style_names = {{
    {"overlay", TitleBarStyle::overlay},
    {"transparent", TitleBarStyle::transparent},
}};

// These names are matched exactly by read_variant, so "Mica" or "micadark" is refused.
constexpr std::array<VariantName<WindowEffect>, 27> window_effect_names = {{
    {"appearanceBased", WindowEffect::appearance_based},
    {"light", WindowEffect::light},
    {"dark", WindowEffect::dark},
    {"mediumLight", WindowEffect::medium_light},
    {"ultraDark", WindowEffect::ultra_dark},
    {"titlebar", WindowEffect::titlebar},
    {"selection", WindowEffect::selection},
    {"menu", WindowEffect::menu},
    {"popover", WindowEffect::popover},
    {"sidebar", WindowEffect::sidebar},
    {"headerView", WindowEffect::header_view},
    {"sheet", WindowEffect::sheet},
    {"windowBackground", WindowEffect::window_background},
    {"hudWindow", WindowEffect::hud_window},
    {"fullScreenUI", WindowEffect::full_screen_ui},
    {"tooltip", WindowEffect::tooltip},
    {"contentBackground", WindowEffect::content_background},
    {"underWindowBackground", WindowEffect::under_window_background},
    {"underPageBackground", WindowEffect::under_page_background},
    {"mica", WindowEffect::mica},
    {"micaDark", WindowEffect::mica_dark},
    {"micaLight", WindowEffect::mica_light},
    {"tabbed", WindowEffect::tabbed},
    {"tabbedDark", WindowEffect::tabbed_dark},
    {"tabbedLight", WindowEffect::tabbed_light},
    {"blur", WindowEffect::blur},
    {"acrylic", WindowEffect::acrylic},
}};

constexpr std::array<VariantName<WindowEffectState>, 3> window_effect_state_names = {{
    {"followsWindowActiveState", WindowEffectState::follows_window_active_state},
    {"active", WindowEffectState::active},
    {"inactive", WindowEffectState::inactive},
}};

constexpr std::array<std::string_view, 2> margin_fields = {"width", "height"};
// accepts_sequence is false, so a margin can only be written as an object, never as [width,
// height].
constexpr RecordShape margin_shape{"struct PreventOverflowMargin", margin_fields, false};

constexpr std::array<std::string_view, 2> position_fields = {"x", "y"};
// A position can be written as {"x": 1, "y": 2} or as [1, 2].
constexpr RecordShape position_shape{"struct LogicalPosition", position_fields};

constexpr std::array<std::string_view, 4> effects_fields = {"effects", "state", "radius", "color"};
constexpr RecordShape effects_shape{"struct WindowEffectsConfig", effects_fields};

// Stores a successful read into `target`, or passes the error on.
template <typename T>
std::expected<void, std::string> store(Read<T> read, T& target) {
  // The target is assigned only on success, so a failed read leaves the field as it was.
  if (!read) return std::unexpected(std::move(read.error()));
  target = std::move(*read);
  return {};
}

Read<OverflowMargin> read_overflow_margin(const Json& value) {
  OverflowMargin margin;
  auto present = read_record(value, margin_shape, [&](std::size_t field, const Json& member) {
    // Field 0 is width and any other index is height. read_record only passes indices below the
    // field count.
    return store(read_unsigned32(member), field == 0 ? margin.width : margin.height);
  });
  if (!present) return std::unexpected(std::move(present.error()));
  // Both fields are required, so {"width": 4} fails with "missing field `height`".
  constexpr std::array<std::size_t, 2> required = {0, 1};
  if (auto complete = require_fields(margin_shape, *present, required); !complete)
    return std::unexpected(std::move(complete.error()));
  return margin;
}

Read<WindowEffect> read_window_effect(const Json& value) {
  return read_variant<WindowEffect>(value, window_effect_names);
}

Read<WindowEffectState> read_window_effect_state(const Json& value) {
  return read_variant<WindowEffectState>(value, window_effect_state_names);
}

// One unknown name fails the whole list. Duplicate effects are kept as given.
Read<std::vector<WindowEffect>> read_window_effect_list(const Json& value) {
  if (!value.is_array()) return std::unexpected(invalid_type_text(value, "a sequence"));
  std::vector<WindowEffect> effects;
  for (const auto& element : value) {
    auto effect = read_window_effect(element);
    if (!effect) return std::unexpected(std::move(effect.error()));
    effects.push_back(*effect);
  }
  return effects;
}

}  // namespace

Read<WindowUrl> read_window_url(const Json& value) {
  // Non-string input, including null, gets the untagged-enum wording rather than an invalid-type
  // error. Strings are passed to classify_window_url.
  if (!value.is_string()) return std::unexpected(untagged_mismatch_text("WebviewUrl"));
  return classify_window_url(value.get_ref<const std::string&>());
}

Read<PreventOverflow> read_prevent_overflow(const Json& value) {
  // The forms are tried in order: boolean first, then the margin object. The margin's own error is
  // dropped, so {"width": 1} reports only that no variant matched.
  if (value.is_boolean()) return PreventOverflow{value.get<bool>()};
  if (auto margin = read_overflow_margin(value)) return PreventOverflow{*margin};
  return std::unexpected(untagged_mismatch_text("PreventOverflowConfig"));
}

Read<Theme> read_theme(const Json& value) {
  auto text = read_string(value);
  if (!text) return std::unexpected(std::move(text.error()));
  // Only "dark", in any case, gives dark. Any other string, including "", gives light. Non-strings
  // fail with the string reader's error.
  return equals_ignoring_case(*text, "dark") ? Theme::dark : Theme::light;
}

Read<TitleBarStyle> read_title_bar_style(const Json& value) {
  auto text = read_string(value);
  if (!text) return std::unexpected(std::move(text.error()));
  // For example, "Overlay" gives overlay, and "hidden" gives the visible style.
  for (const auto& [name, style] : title_bar_style_names)
    if (equals_ignoring_case(*text, name)) return style;
  return TitleBarStyle::visible;
}

Read<BackgroundThrottling> read_background_throttling(const Json& value) {
  return read_variant<BackgroundThrottling>(value, background_throttling_names);
}

Read<ScrollBarStyle> read_scroll_bar_style(const Json& value) {
  return read_variant<ScrollBarStyle>(value, scroll_bar_style_names);
}

Read<LogicalPosition> read_logical_position(const Json& value) {
  LogicalPosition position;
  auto present = read_record(value, position_shape, [&](std::size_t field, const Json& member) {
    return store(read_number(member), field == 0 ? position.x : position.y);
  });
  if (!present) return std::unexpected(std::move(present.error()));
  constexpr std::array<std::size_t, 2> required = {0, 1};
  if (auto complete = require_fields(position_shape, *present, required); !complete)
    return std::unexpected(std::move(complete.error()));
  return position;
}

Read<WindowEffects> read_window_effects(const Json& value) {
  WindowEffects effects;
  auto present = read_record(value, effects_shape, [&](std::size_t field, const Json& member) {
    // The default branch handles field 3, color. For state, radius and color, null reads as absent
    // and leaves the optional empty.
    switch (field) {
      case 0:
        return store(read_window_effect_list(member), effects.effects);
      case 1:
        return store(read_optional<read_window_effect_state>(member), effects.state);
      case 2:
        return store(read_optional<read_number>(member), effects.radius);
      default:
        return store(read_optional<decode_color>(member), effects.color);
    }
  });
  if (!present) return std::unexpected(std::move(present.error()));
  // Only "effects" is required, so {"state": "active"} fails with "missing field `effects`".
  constexpr std::array<std::size_t, 1> required = {0};
  if (auto complete = require_fields(effects_shape, *present, required); !complete)
    return std::unexpected(std::move(complete.error()));
  return effects;
}

Read<DataStoreIdentifier> read_data_store_identifier(const Json& value) {
  constexpr std::string_view expected = "an array of length 16";
  // As in read_record, elements are read before the length is judged. [300] therefore reports the
  // value 300, not the length 1.
  if (!value.is_array()) return std::unexpected(invalid_type_text(value, expected));
  DataStoreIdentifier identifier{};
  // Elements are read in order before the length is judged, as a streaming reader would.
  for (std::size_t index = 0; index < identifier.size() && index < value.size(); ++index) {
    auto byte = read_byte(value[index]);
    if (!byte) return std::unexpected(std::move(byte.error()));
    identifier[index] = *byte;
  }
  if (value.size() < identifier.size()) return std::unexpected(invalid_length_text(value.size(), expected));
  if (value.size() > identifier.size())
    return std::unexpected(invalid_length_text(value.size(), "fewer elements in array"));
  return identifier;
}

Read<boost::urls::url> read_absolute_url(const Json& value) {
  if (!value.is_string()) return std::unexpected(invalid_type_text(value, "a string representing an URL"));
  const auto& text = value.get_ref<const std::string&>();
  // parse_uri requires a scheme, so a relative reference such as "/index.html" fails as "invalid
  // value".
  auto parsed = boost::urls::parse_uri(text);
  if (!parsed) return std::unexpected(invalid_value_text(value, "an absolute URL"));
  return boost::urls::url(*parsed);
}

Read<std::filesystem::path> read_path(const Json& value) {
  if (!value.is_string()) return std::unexpected(invalid_type_text(value, "path string"));
  // Any string, including an empty one, becomes a path. Nothing checks that it exists.
  return std::filesystem::path(value.get<std::string>());
}

}  // namespace velmoria::app::readers
