#pragma once

#include <vector>

#include "common/json.hpp"

namespace velmoria::bridge {

// Values a permission allows or forbids beyond the command itself (none in this program).
struct ScopeValues {
  std::vector<Json> allowed;
  std::vector<Json> denied;
};

}  // namespace velmoria::bridge
