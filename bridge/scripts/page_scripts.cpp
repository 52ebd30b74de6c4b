/*
 * Renders a web view's start-up scripts from compiled-in templates and puts them in injection
 * order. Each render fills a template's value placeholders with JSON and its raw placeholders with
 * script text. A failed render throws std::logic_error instead of returning an error.
 * collect_page_scripts joins the fixed bridge scripts with the per-web-view inputs; the caller
 * renders the invoke script once and passes it in.
 */
#include "bridge/scripts/page_scripts.hpp"

#include <stdexcept>

#include "bridge/scripts/script_template.hpp"
#include "bridge_page_script_files.hpp"
#include "common/reserved_names.hpp"

namespace velmoria::bridge {
namespace {

namespace files = script_files;

// The host's path separator and path-list delimiter.
constexpr std::string_view path_separator = "/";
constexpr std::string_view path_delimiter = ":";

// The templates are compiled in and their arguments fixed here, so a mismatch is a programming
// error that the unit tests catch, not a run-time condition.
std::string render_compiled_in(std::string_view script_template,
                               const TemplateArguments& arguments) {
  // render_template also fails when an argument is unused, so each argument list here must match
  // its template's placeholders exactly.
  auto rendered = render_template(script_template, arguments);
  if (!rendered) throw std::logic_error("page script template: " + rendered.error());
  return std::move(*rendered);
}

// Passed as a value, so the templates receive the OS name through JSON.parse.
Json os_name() { return Json(std::string(names::os_name)); }

std::string pattern_script() {
  // The pattern value is an object, so the page gets {"pattern":"brownfield"} as an object rather
  // than a string.
  return render_compiled_in(files::pattern_js,
                            {.values = {{"pattern", Json{{"pattern", "brownfield"}}}}});
}

std::string ipc_script() {
  return render_compiled_in(files::ipc_js, {.values = {{"isolation_origin", Json("")}}});
}

std::string core_script(bool use_https_scheme) {
  // The protocol scheme is the text "https" or "http", chosen by use_https_scheme.
  return render_compiled_in(
      files::core_js, {.values = {{"os_name", os_name()},
                                  {"protocol_scheme", Json(use_https_scheme ? "https" : "http")}}});
}

}  // namespace

std::string render_invoke_script(std::string_view invoke_key) {
  // The key goes in as a value and so reaches the page as a parsed string; the message-processing
  // function is pasted in raw.
  return render_compiled_in(
      files::invoke_js,
      {.values = {{"invoke_key", Json(std::string(invoke_key))},
                  {"os_name", os_name()},
                  {"fetch_channel_data_command",
                   Json(std::string(names::fetch_channel_data_command))}},
       .raw = {{"process_message_function", std::string(files::process_message_js)}}});
}

// Returned as is: this script and the bridge creation script have no placeholders.
std::string ipc_definer_script() { return std::string(files::ipc_definer_js); }

std::string bridge_creation_script() { return std::string(files::bridge_creation_js); }

std::string metadata_script(std::string_view window_label, std::string_view webview_label) {
  // The labels go in raw as JSON string literals, not through JSON.parse, with U+2028 and U+2029
  // escaped.
  return render_compiled_in(files::metadata_js,
                            {.raw = {{"window_label", script_string_literal(window_label)},
                                     {"webview_label", script_string_literal(webview_label)}}});
}

std::string init_script(bool freeze_prototype, bool use_https_scheme) {
  // Nests four rendered scripts raw in one template; without freeze_prototype the freeze
  // placeholder is still consumed and replaced by nothing.
  return render_compiled_in(
      files::init_js,
      {.raw = {
           {"freeze_prototype", freeze_prototype ? std::string(files::freeze_prototype_js) : ""},
           {"pattern_script", pattern_script()},
           {"ipc_script", ipc_script()},
           {"core_script", core_script(use_https_scheme)},
           {"event_initialization_script", std::string(files::event_initialization_js)}}});
}

std::string path_module_script() {
  // The separator and delimiter are fixed at "/" and ":", whatever the platform.
  return render_compiled_in(files::path_module_js,
                            {.values = {{"sep", Json(std::string(path_separator))},
                                        {"delimiter", Json(std::string(path_delimiter))}}});
}

std::string event_module_script() {
  return render_compiled_in(
      files::event_module_js,
      {.raw = {{"unregister_listener_function", std::string(files::unregister_listener_js)}}});
}

std::string window_module_script() {
  return render_compiled_in(files::window_drag_js, {.values = {{"os_name", os_name()}}});
}

std::string webview_module_script() { return std::string(files::webview_print_js); }

std::string zoom_script() {
  return render_compiled_in(files::zoom_js, {.values = {{"os_name", os_name()}}});
}

std::vector<std::string> collect_page_scripts(const PageScriptInputs& inputs) {
  std::vector<std::string> scripts;
  // Empty scripts leave no entry, for example an empty invoke_script or an empty module script.
  auto add = [&scripts](std::string script) {
    if (!script.empty()) scripts.push_back(std::move(script));
  };
  // The bridge creation script comes before the metadata script, which defines the bridge's
  // metadata property.
  add(ipc_definer_script());
  add(bridge_creation_script());
  add(inputs.invoke_script);
  add(metadata_script(inputs.window_label, inputs.webview_label));
  add(init_script(inputs.freeze_prototype, inputs.use_https_scheme));
  for (const auto& script : inputs.module_scripts) add(script);
  for (const auto& script : inputs.webview_scripts) add(script);
  if (inputs.zoom_hotkeys) add(zoom_script());
  return scripts;
}

}  // namespace velmoria::bridge
