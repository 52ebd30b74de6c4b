/*
 * Splits a `plugin:` command name into views of the module and command that point into the
 * caller's text, which must outlive them; "plugin:window|set_title|x" gives "window" and
 * "set_title".
 */
#include "bridge/routing/command_name.hpp"

namespace velmoria::bridge {
namespace {

constexpr std::string_view module_prefix = "plugin:";

}  // namespace

std::optional<ModuleCommandName> parse_module_command(std::string_view name) {
  if (!name.starts_with(module_prefix)) return std::nullopt;
  name.remove_prefix(module_prefix.size());
  const auto first_bar = name.find('|');
  if (first_bar == std::string_view::npos) return ModuleCommandName{name, {}};
  std::string_view command = name.substr(first_bar + 1);
  command = command.substr(0, command.find('|'));
  return ModuleCommandName{name.substr(0, first_bar), command};
}

}  // namespace velmoria::bridge
