#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmoria::bridge {

// What a web view's start-up script list depends on, fixed when the web view is prepared.
struct PageScriptInputs {
  std::string window_label;
  std::string webview_label;
  // The invoke script of this run (render_invoke_script, rendered once per run).
  std::string invoke_script;
  bool freeze_prototype = false;
  bool use_https_scheme = false;
  bool zoom_hotkeys = false;
  // Every module's start-up scripts, in module registration order.
  std::vector<std::string> module_scripts;
  // The web view's own start-up scripts from its creator.
  std::vector<std::string> webview_scripts;
};

// The invoke script: carries the invoke key in its closure and nowhere else.
std::string render_invoke_script(std::string_view invoke_key);

// Defines window.ipc over the native "ipc" message channel.
std::string ipc_definer_script();
// Defines the `is` property and the bridge global with its empty `plugins`.
std::string bridge_creation_script();
// Defines the bridge's `metadata` with the two labels.
std::string metadata_script(std::string_view window_label, std::string_view webview_label);
// The core of the bridge in one scope: freeze text, pattern, ipc, core and event dispatch.
std::string init_script(bool freeze_prototype, bool use_https_scheme);

// Module start-up scripts, handed out by the modules themselves.
std::string path_module_script();
std::string event_module_script();
std::string window_module_script();
std::string webview_module_script();

// Zoom hot keys, only for web views that enable them.
std::string zoom_script();

// Every start-up script of a web view, in injection order, empty ones left out. All of them are
// meant for the top-level document only.
std::vector<std::string> collect_page_scripts(const PageScriptInputs& inputs);

}  // namespace velmoria::bridge
