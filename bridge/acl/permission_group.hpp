#pragma once

#include <string>
#include <vector>

namespace velmoria::bridge {

// A named set of permissions. A member is a permission of the same manifest (`allow-version`)
// or a reference into another manifest (`core:app:default`).
struct PermissionGroup {
  std::string identifier;
  std::string description;
  std::vector<std::string> members;
};

}  // namespace velmoria::bridge
