#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bridge/acl/scope_values.hpp"

namespace velmoria::bridge {

// One named permission of a manifest, such as `allow-set-title`. Commands are module commands
// without prefix (`set_title`).
struct PermissionEntry {
  std::string identifier;
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
  std::optional<ScopeValues> scope;
  std::optional<std::vector<std::string>> platforms;  // none: every platform
};

}  // namespace velmoria::bridge
