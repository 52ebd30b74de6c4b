#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "bridge/acl/permission_entry.hpp"
#include "bridge/acl/permission_group.hpp"
#include "common/json.hpp"

namespace velmoria::bridge {

// The permissions of one manifest key (`core:window`, `core`, `log`).
struct PermissionManifest {
  std::optional<PermissionGroup> default_group;
  std::map<std::string, PermissionEntry, std::less<>> entries;
  std::map<std::string, PermissionGroup, std::less<>> groups;  // named groups besides the default
  std::optional<Json> global_scope_schema;
};

}  // namespace velmoria::bridge
