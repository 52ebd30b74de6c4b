/*
 * Checks decode_window_options, which turns a JSON object into WindowSettings. One test pins the
 * defaults of an empty object, one runs a check lambda on the decoded result of each value form,
 * and two compare the exact error for unknown keys and for bad input. Most keys accept both a
 * kebab-case and a camelCase spelling, and giving two spellings of one key is an error.
 */
#include "app/settings/window_options_decoder.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace velmoria::app {
namespace {

// EXPECT_TRUE records a failure but continues, and value_or returns default settings, so a failed
// decode still lets the caller's check run and report.
WindowSettings decode_ok(const char* json) {
  auto decoded = decode_window_options(Json::parse(json));
  EXPECT_TRUE(decoded) << json << ": " << decoded.error();
  return decoded.value_or(WindowSettings{});
}

TEST(SettingsWindowOptions, EmptyObjectTakesDefaults) {
  const auto settings = decode_ok("{}");
  // Comparing with WindowSettings{} alone would pass if the defaults changed, so the fields below
  // pin the default values themselves.
  EXPECT_EQ(settings, WindowSettings{});
  EXPECT_EQ(settings.label, "main");
  EXPECT_EQ(settings.width, 800);
  EXPECT_EQ(settings.height, 600);
  EXPECT_EQ(settings.title, "Velmo App");
  EXPECT_EQ(settings.url, WindowUrl{AppPagePath{"index.html"}});
  EXPECT_TRUE(settings.create && settings.resizable && settings.decorations && settings.visible && settings.focus);
  EXPECT_TRUE(settings.drag_drop_enabled && settings.allow_link_preview && settings.shadow);
  EXPECT_FALSE(settings.center || settings.fullscreen || settings.transparent || settings.incognito);
  EXPECT_EQ(settings.title_bar_style, TitleBarStyle::visible);
  EXPECT_EQ(settings.scroll_bar_style, ScrollBarStyle::default_style);
  // Optional fields stay unset when their key is absent.
  EXPECT_FALSE(settings.theme || settings.x || settings.user_agent || settings.background_color || settings.devtools ||
               settings.data_store_identifier || settings.proxy_url);
}

TEST(SettingsWindowOptions, DecodesEachValueFormat) {
  struct Case {
    const char* json;
    std::function<void(const WindowSettings&)> check;
  };
  // Enumerations differ in matching: theme and title bar style ignore case and fall back ("purple"
  // gives light, "sideways" gives visible), while background throttling and scroll bar style match
  // exactly and reject unknown text.
  const Case cases[] = {
      {R"({"label": "not a valid label!", "create": false})",
       [](const auto& window) {
         EXPECT_EQ(window.label, "not a valid label!");  // labels are checked when the window is created
         EXPECT_FALSE(window.create);
       }},
      {R"({"user-agent": "Agent/1"})", [](const auto& window) { EXPECT_EQ(window.user_agent, "Agent/1"); }},
      {R"({"userAgent": null})", [](const auto& window) { EXPECT_FALSE(window.user_agent); }},
      {R"({"width": 1024, "height": 700.5, "x": -10, "y": null, "minWidth": 1e2, "max-height": 9000})",
       [](const auto& window) {
         // Sizes and positions are read as f64, so integers, fractions and exponents are all
         // accepted, e.g. 1e2 becomes 100.
         EXPECT_EQ(window.width, 1024);
         EXPECT_EQ(window.height, 700.5);
         EXPECT_EQ(window.x, -10.0);
         // A null position is left unset rather than set to zero.
         EXPECT_FALSE(window.y);
         EXPECT_EQ(window.min_width, 100.0);
         EXPECT_EQ(window.max_height, 9000.0);
       }},
      {R"({"disable_input_accessory_view": true, "always-on-top": true, "skipTaskbar": true})",
       [](const auto& window) {
         // This key also accepts a snake_case spelling, its third form.
         EXPECT_TRUE(window.disable_input_accessory_view);
         EXPECT_TRUE(window.always_on_top);
         EXPECT_TRUE(window.skip_taskbar);
       }},
      {R"({"devtools": false})", [](const auto& window) { EXPECT_EQ(window.devtools, false); }},
      {R"({"url": "https://example.com/a"})",
       [](const auto& window) { EXPECT_TRUE(std::holds_alternative<ExternalUrl>(window.url)); }},
      {R"({"url": "velmo://localhost/"})",
       [](const auto& window) { EXPECT_TRUE(std::holds_alternative<CustomSchemeUrl>(window.url)); }},
      {R"({"url": "settings.html"})",
       [](const auto& window) { EXPECT_EQ(window.url, WindowUrl{AppPagePath{"settings.html"}}); }},
      {R"({"preventOverflow": true})",
       [](const auto& window) { EXPECT_EQ(window.prevent_overflow, PreventOverflow{true}); }},
      {R"({"prevent-overflow": {"width": 10, "height": 20}})",
       [](const auto& window) {
         // The object form of prevent-overflow is a margin, while a bare boolean turns the feature
         // on or off.
         EXPECT_EQ(window.prevent_overflow, (PreventOverflow{OverflowMargin{10, 20}}));
       }},
      {R"({"theme": "DARK"})", [](const auto& window) { EXPECT_EQ(window.theme, Theme::dark); }},
      {R"({"theme": "purple"})", [](const auto& window) { EXPECT_EQ(window.theme, Theme::light); }},
      {R"({"theme": null})", [](const auto& window) { EXPECT_FALSE(window.theme); }},
      {R"({"titleBarStyle": "Overlay"})",
       [](const auto& window) { EXPECT_EQ(window.title_bar_style, TitleBarStyle::overlay); }},
      {R"({"title-bar-style": "TRANSPARENT"})",
       [](const auto& window) { EXPECT_EQ(window.title_bar_style, TitleBarStyle::transparent); }},
      {R"({"titleBarStyle": "sideways"})",
       [](const auto& window) { EXPECT_EQ(window.title_bar_style, TitleBarStyle::visible); }},
      {R"({"trafficLightPosition": {"x": 5, "y": 6.5}})",
       [](const auto& window) {
         // A position may be an object with x and y or a two-element array.
         EXPECT_EQ(window.traffic_light_position, (LogicalPosition{5, 6.5}));
       }},
      {R"({"traffic-light-position": [1, 2]})",
       [](const auto& window) {
         EXPECT_EQ(window.traffic_light_position, (LogicalPosition{1, 2}));
       }},
      {R"({"windowEffects": {"effects": ["mica", "hudWindow"], "state": "active", "radius": 4, "color": "#010203"}})",
       [](const auto& window) {
         // The object form of window effects names its fields; the array form below gives the same
         // four fields by position.
         EXPECT_EQ(
             window.window_effects,
             (WindowEffects{
                 {WindowEffect::mica, WindowEffect::hud_window}, WindowEffectState::active, 4.0, Color{1, 2, 3, 255}}));
       }},
      {R"({"window-effects": [["blur"], null, null, [9, 8, 7]]})",
       [](const auto& window) {
         // Nulls in the array form leave state and radius unset, and the colour uses any colour
         // form.
         EXPECT_EQ(window.window_effects,
                   (WindowEffects{{WindowEffect::blur}, std::nullopt, std::nullopt, Color{9, 8, 7, 255}}));
       }},
      {R"({"backgroundColor": "#abc"})",
       [](const auto& window) {
         // Background colour goes through the same colour decoder, so "#abc" doubles each digit
         // and alpha defaults to 0xff.
         EXPECT_EQ(window.background_color, (Color{0xaa, 0xbb, 0xcc, 0xff}));
       }},
      {R"({"background-color": [1, 2, 3]})",
       [](const auto& window) {
         EXPECT_EQ(window.background_color, (Color{1, 2, 3, 255}));
       }},
      {R"({"backgroundThrottling": "suspend", "scrollBarStyle": "fluentOverlay"})",
       [](const auto& window) {
         EXPECT_EQ(window.background_throttling, BackgroundThrottling::suspend);
         EXPECT_EQ(window.scroll_bar_style, ScrollBarStyle::fluent_overlay);
       }},
      {R"({"dataStoreIdentifier": [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,255]})",
       [](const auto& window) {
         // The identifier must hold exactly 16 values, each fitting in one byte.
         EXPECT_EQ(window.data_store_identifier,
                   (DataStoreIdentifier{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 255}));
       }},
      {R"({"dataDirectory": "/tmp/data", "proxyUrl": "socks5://127.0.0.1:9050"})",
       [](const auto& window) {
         // The data directory is kept as a path, and the proxy URL keeps its text as given.
         EXPECT_EQ(window.data_directory, std::filesystem::path("/tmp/data"));
         ASSERT_TRUE(window.proxy_url);
         EXPECT_EQ(window.proxy_url->buffer(), "socks5://127.0.0.1:9050");
       }},
  };
  for (const auto& [json, check] : cases) {
    // The trace adds the JSON text to failures raised inside decode_ok and the check lambda.
    SCOPED_TRACE(json);
    check(decode_ok(json));
  }
}

// The message lists every accepted spelling in the decoder's table order, so adding or reordering
// a key changes this expected string.
TEST(SettingsWindowOptions, UnknownKeyListsEverySpellingInTableOrder) {
  // Keys are case-sensitive: a capital letter makes the label key unknown.
  auto decoded = decode_window_options(Json::parse(R"({"Label": "main"})"));
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error(),
            "unknown field `Label`, expected one of `label`, `create`, `url`, `user-agent`, `userAgent`, "
            "`drag-drop-enabled`, `dragDropEnabled`, `center`, `x`, `y`, `width`, `height`, `min-width`, "
            "`minWidth`, `min-height`, `minHeight`, `max-width`, `maxWidth`, `max-height`, `maxHeight`, "
            "`prevent-overflow`, `preventOverflow`, `resizable`, `maximizable`, `minimizable`, `closable`, "
            "`title`, `fullscreen`, `focus`, `focusable`, `transparent`, `maximized`, `visible`, `decorations`, "
            "`always-on-bottom`, `alwaysOnBottom`, `always-on-top`, `alwaysOnTop`, `visible-on-all-workspaces`, "
            "`visibleOnAllWorkspaces`, `content-protected`, `contentProtected`, `skip-taskbar`, `skipTaskbar`, "
            "`windowClassname`, `theme`, `title-bar-style`, `titleBarStyle`, `traffic-light-position`, "
            "`trafficLightPosition`, `hidden-title`, `hiddenTitle`, `accept-first-mouse`, `acceptFirstMouse`, "
            "`tabbing-identifier`, `tabbingIdentifier`, `additional-browser-args`, `additionalBrowserArgs`, "
            "`shadow`, `window-effects`, `windowEffects`, `incognito`, `parent`, `proxy-url`, `proxyUrl`, "
            "`zoom-hotkeys-enabled`, `zoomHotkeysEnabled`, `browser-extensions-enabled`, "
            "`browserExtensionsEnabled`, `use-https-scheme`, `useHttpsScheme`, `devtools`, `background-color`, "
            "`backgroundColor`, `background-throttling`, `backgroundThrottling`, `javascript-disabled`, "
            "`javascriptDisabled`, `allow-link-preview`, `allowLinkPreview`, `disable-input-accessory-view`, "
            "`disableInputAccessoryView`, `disable_input_accessory_view`, `data-directory`, `dataDirectory`, "
            "`data-store-identifier`, `dataStoreIdentifier`, `scroll-bar-style`, `scrollBarStyle`");
}

TEST(SettingsWindowOptions, RefusesBadInput) {
  struct Case {
    const char* json;
    std::string_view error;
  };
  // Duplicate spellings are reported by the camelCase name; theme accepts null but title bar style
  // and scroll bar style do not; array lengths give different messages when too short and when too
  // long, and in [1, 256] the bad byte is reported before the short length.
  const Case cases[] = {
      // the top-level value
      {"[]", "invalid type: sequence, expected struct WindowConfig"},
      {"null", "invalid type: null, expected struct WindowConfig"},
      {R"("main")", "invalid type: string \"main\", expected struct WindowConfig"},
      // keys
      {R"({"user-agent": "a", "userAgent": "b"})", "duplicate field `userAgent`"},
      {R"({"disable-input-accessory-view": true, "disable_input_accessory_view": true})",
       "duplicate field `disableInputAccessoryView`"},
      // plain types
      {R"({"width": "800"})", "invalid type: string \"800\", expected f64"},
      {R"({"x": true})", "invalid type: boolean `true`, expected f64"},
      {R"({"resizable": 1})", "invalid type: integer `1`, expected a boolean"},
      {R"({"devtools": "yes"})", "invalid type: string \"yes\", expected a boolean"},
      {R"({"title": null})", "invalid type: null, expected a string"},
      {R"({"label": 5})", "invalid type: integer `5`, expected a string"},
      {R"({"parent": []})", "invalid type: sequence, expected a string"},
      {R"({"dataDirectory": 1.5})", "invalid type: floating point `1.5`, expected path string"},
      {R"({"proxyUrl": 8080})", "invalid type: integer `8080`, expected a string representing an URL"},
      {R"({"proxyUrl": "localhost 8080"})", "invalid value: string \"localhost 8080\", expected an absolute URL"},
      // enumerations
      {R"({"theme": 1})", "invalid type: integer `1`, expected a string"},
      {R"({"titleBarStyle": null})", "invalid type: null, expected a string"},
      {R"({"backgroundThrottling": "Suspend"})",
       "unknown variant `Suspend`, expected one of `disabled`, `suspend`, `throttle`"},
      {R"({"scrollBarStyle": "thin"})", "unknown variant `thin`, expected `default` or `fluentOverlay`"},
      {R"({"scrollBarStyle": null})", "invalid type: null, expected a string"},
      // untagged values
      {R"({"url": 5})", "data did not match any variant of untagged enum WebviewUrl"},
      {R"({"preventOverflow": "yes"})", "data did not match any variant of untagged enum PreventOverflowConfig"},
      {R"({"preventOverflow": {"width": -1, "height": 2}})",
       "data did not match any variant of untagged enum PreventOverflowConfig"},
      {R"({"preventOverflow": {"width": 1}})", "data did not match any variant of untagged enum PreventOverflowConfig"},
      {R"({"preventOverflow": [1, 2]})", "data did not match any variant of untagged enum PreventOverflowConfig"},
      // colours
      {R"({"backgroundColor": "#ffff"})",
       "Invalid hex color length, must be either 3, 6 or 8, for example: #fff, #ffffff, or #ffffffff"},
      {R"({"backgroundColor": "#12345z"})", "invalid digit found in string"},
      {R"({"backgroundColor": true})", "data did not match any variant of untagged enum Color"},
      // positions
      {R"({"trafficLightPosition": {"x": 1}})", "missing field `y`"},
      {R"({"trafficLightPosition": {"x": 1, "y": 2, "z": 3}})", "unknown field `z`, expected `x` or `y`"},
      {R"({"trafficLightPosition": [1]})", "invalid length 1, expected struct LogicalPosition with 2 elements"},
      {R"({"trafficLightPosition": [1, 2, 3]})", "invalid length 3, expected fewer elements in array"},
      {R"({"trafficLightPosition": ["1", 2]})", "invalid type: string \"1\", expected f64"},
      {R"({"trafficLightPosition": 4})", "invalid type: integer `4`, expected struct LogicalPosition"},
      // effects
      {R"({"windowEffects": {}})", "missing field `effects`"},
      {R"({"windowEffects": {"effects": "blur"}})", "invalid type: string \"blur\", expected a sequence"},
      {R"({"windowEffects": {"effects": ["Blur"]}})",
       "unknown variant `Blur`, expected one of `appearanceBased`, `light`, `dark`, `mediumLight`, `ultraDark`, "
       "`titlebar`, `selection`, `menu`, `popover`, `sidebar`, `headerView`, `sheet`, `windowBackground`, "
       "`hudWindow`, `fullScreenUI`, `tooltip`, `contentBackground`, `underWindowBackground`, "
       "`underPageBackground`, `mica`, `micaDark`, `micaLight`, `tabbed`, `tabbedDark`, `tabbedLight`, `blur`, "
       "`acrylic`"},
      {R"({"windowEffects": {"effects": [], "state": "on"}})",
       "unknown variant `on`, expected one of `followsWindowActiveState`, `active`, `inactive`"},
      {R"({"windowEffects": {"effects": [], "shape": 1}})",
       "unknown field `shape`, expected one of `effects`, `state`, `radius`, `color`"},
      {R"({"windowEffects": [["blur"]]})", "invalid length 1, expected struct WindowEffectsConfig with 4 elements"},
      // data store identifier
      {R"({"dataStoreIdentifier": [1, 2]})", "invalid length 2, expected an array of length 16"},
      {R"({"dataStoreIdentifier": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})",
       "invalid length 17, expected fewer elements in array"},
      {R"({"dataStoreIdentifier": [1, 256]})", "invalid value: integer `256`, expected u8"},
      {R"({"dataStoreIdentifier": "abc"})", "invalid type: string \"abc\", expected an array of length 16"},
  };
  for (const auto& [json, error] : cases) {
    auto decoded = decode_window_options(Json::parse(json));
    ASSERT_FALSE(decoded) << json;
    EXPECT_EQ(decoded.error(), error) << json;
  }
}

}  // namespace
}  // namespace velmoria::app
