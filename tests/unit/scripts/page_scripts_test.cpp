#include "bridge/scripts/page_scripts.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "bridge/scripts/script_template.hpp"
#include "common/reserved_names.hpp"

namespace velmoria::bridge {
namespace {

constexpr std::string_view invoke_key = "Ab3'\\x.-:+=^!/*?&<>(";

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

TEST(ScriptsTemplate, ValuesAreEscapedJsonAndRawTextIsVerbatim) {
  const auto rendered = render_template(
      "const a = __TEMPLATE_text__; const b = __TEMPLATE_text__; __RAW_body__ __RAW_empty__;",
      {.values = {{"text", Json("it's a \\ \"quote\"\u2028")}},
       .raw = {{"body", "run('__TEMPLATE_text__');"}, {"empty", ""}}});
  ASSERT_TRUE(rendered) << rendered.error();
  const std::string value = R"(JSON.parse('"it\'s a \\\\ \\"quote\\"\u2028"'))";
  EXPECT_EQ(*rendered,
            "const a = " + value + "; const b = " + value + "; run('__TEMPLATE_text__'); ;");
}

TEST(ScriptsTemplate, TemplateAndArgumentsMustAgree) {
  const std::tuple<std::string_view, TemplateArguments, std::string_view> cases[] = {
      {"x(__TEMPLATE_missing__)", {}, "no value given for placeholder `missing`"},
      {"x(__RAW_missing__)", {}, "no script given for placeholder `missing`"},
      {"x()", {.values = {{"spare", Json(1)}}}, "value `spare` is not used"},
      {"x()", {.raw = {{"spare", ""}}}, "script `spare` is not used"},
      {"x(__TEMPLATE_open)", {}, "malformed placeholder at offset 2"},
      {"x(__RAW____)", {}, "malformed placeholder at offset 2"},
  };
  for (const auto& [script_template, arguments, error] : cases) {
    const auto rendered = render_template(script_template, arguments);
    ASSERT_FALSE(rendered) << script_template;
    EXPECT_EQ(rendered.error(), error);
  }
  EXPECT_EQ(render_template("window.__VELMO_INTERNALS__.a", {}), "window.__VELMO_INTERNALS__.a");
}

TEST(ScriptsTemplate, StringLiterals) {
  EXPECT_EQ(script_string_literal("ma\"in\\"), R"("ma\"in\\")");
  EXPECT_EQ(script_string_literal("a\u2029b"), R"("a\u2029b")");
  EXPECT_EQ(single_quoted_script_string("'\\\n"), R"('\'\\\n')");
}

PageScriptInputs inputs() {
  PageScriptInputs inputs;
  inputs.window_label = "main";
  inputs.webview_label = "main";
  inputs.invoke_script = render_invoke_script(invoke_key);
  inputs.module_scripts = {path_module_script(), event_module_script(), window_module_script(),
                           webview_module_script()};
  return inputs;
}

TEST(ScriptsPage, InjectionOrder) {
  auto given = inputs();
  given.module_scripts.insert(given.module_scripts.begin() + 1, "");
  given.webview_scripts = {"own();", ""};
  given.zoom_hotkeys = true;
  const auto scripts = collect_page_scripts(given);
  const std::vector<std::string> expected = {
      ipc_definer_script(),
      bridge_creation_script(),
      given.invoke_script,
      metadata_script("main", "main"),
      init_script(false, false),
      path_module_script(),
      event_module_script(),
      window_module_script(),
      webview_module_script(),
      "own();",
      zoom_script(),
  };
  EXPECT_EQ(scripts, expected);
  given.zoom_hotkeys = false;
  EXPECT_EQ(collect_page_scripts(given).back(), "own();");
}

TEST(ScriptsPage, InvokeKeyOnlyInTheInvokeScript) {
  auto given = inputs();
  given.freeze_prototype = true;
  given.zoom_hotkeys = true;
  const auto scripts = collect_page_scripts(given);
  const auto escaped_key = single_quoted_script_string(Json(std::string(invoke_key)).dump());
  for (std::size_t index = 0; index < scripts.size(); ++index) {
    EXPECT_EQ(contains(scripts[index], escaped_key), index == 2) << index;
    EXPECT_FALSE(contains(scripts[index], invoke_key)) << index;
  }
  EXPECT_TRUE(contains(scripts[2], "const invokeKey = JSON.parse(" + escaped_key + ");"));
}

TEST(ScriptsPage, EveryPlaceholderIsFilled) {
  auto given = inputs();
  given.freeze_prototype = true;
  given.zoom_hotkeys = true;
  for (const auto& script : collect_page_scripts(given)) {
    EXPECT_FALSE(contains(script, "__TEMPLATE_")) << script;
    EXPECT_FALSE(contains(script, "__RAW_")) << script;
  }
}

TEST(ScriptsPage, RenderedValues) {
  const auto init = init_script(true, false);
  EXPECT_TRUE(contains(init, "Object.freeze(Object.prototype);"));
  EXPECT_FALSE(contains(init_script(false, false), "Object.freeze(Object.prototype)"));
  EXPECT_TRUE(contains(init, R"(JSON.parse('{"pattern":"brownfield"}'))"));
  EXPECT_TRUE(contains(init, R"(const osName = JSON.parse('"linux"');)"));
  EXPECT_TRUE(contains(init, R"(const protocolScheme = JSON.parse('"http"');)"));
  EXPECT_TRUE(
      contains(init_script(false, true), R"(const protocolScheme = JSON.parse('"https"');)"));
  EXPECT_TRUE(contains(init, R"(const isolationOrigin = JSON.parse('""');)"));
  // The init script's parts come in dependency order.
  const auto pattern = init.find("__VELMO_PATTERN__");
  const auto ipc = init.find("'ipc'");
  const auto core = init.find("'convertFileSrc'");
  const auto dispatch = init.find("__internal_unstable_listeners_function_id__");
  EXPECT_LT(init.find("Object.freeze(Object.prototype)"), pattern);
  EXPECT_LT(pattern, ipc);
  EXPECT_LT(ipc, core);
  EXPECT_LT(core, dispatch);

  EXPECT_TRUE(
      contains(metadata_script("win\"dow", "web"), R"(currentWindow: { label: "win\"dow" })"));
  EXPECT_TRUE(contains(path_module_script(), R"(sep: JSON.parse('"/"'))"));
  EXPECT_TRUE(contains(path_module_script(), R"(delimiter: JSON.parse('":"'))"));
  EXPECT_TRUE(contains(event_module_script(), "unregisterListener: // "));
  const auto invoke = render_invoke_script("k");
  EXPECT_TRUE(contains(invoke, R"(JSON.parse('"plugin:__VELMO_CHANNEL__|fetch"'))"));
  EXPECT_TRUE(contains(invoke, "function processIpcMessage(message)"));
}

TEST(ScriptsPage, PageVisibleNamesComeFromTheReservedWord) {
  const std::pair<std::string, std::string_view> cases[] = {
      {bridge_creation_script(), names::bridge_global},
      {bridge_creation_script(), names::is_property},
      {init_script(false, false), names::pattern_property},
      {event_module_script(), names::event_plugin_global},
      {render_invoke_script("k"), names::invoke_key_message_key},
      {render_invoke_script("k"), names::to_ipc_member},
      {render_invoke_script("k"), names::callback_header},
      {render_invoke_script("k"), names::error_header},
      {render_invoke_script("k"), names::invoke_key_header},
      {render_invoke_script("k"), names::response_header},
      {window_module_script(), names::drag_attribute},
  };
  for (const auto& [script, name] : cases) EXPECT_TRUE(contains(script, name)) << name;
}

}  // namespace
}  // namespace velmoria::bridge
