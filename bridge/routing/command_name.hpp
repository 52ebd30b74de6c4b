#pragma once

#include <optional>
#include <string_view>

namespace velmoria::bridge {

// `plugin:window|set_title` split into module and command. Text after a second bar is ignored;
// without a bar the command is empty.
struct ModuleCommandName {
  std::string_view module;
  std::string_view command;
};

// The module and command of a module command, or nothing for an application command (a name
// without the `plugin:` prefix).
std::optional<ModuleCommandName> parse_module_command(std::string_view name);

}  // namespace velmoria::bridge
