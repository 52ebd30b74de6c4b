#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bridge/acl/label_pattern.hpp"

namespace velmoria::bridge {

// Pages of the application itself.
struct LocalContext {};

// Pages of another origin whose URL matches the pattern.
struct RemoteContext {
  std::string url_pattern;
};

using OriginContext = std::variant<LocalContext, RemoteContext>;

// One resolved grant of a command: who may call it, from which origin.
struct CommandGrant {
  OriginContext origin_context = LocalContext{};
  std::vector<LabelPattern> window_patterns;
  std::vector<LabelPattern> webview_patterns;
  std::optional<std::uint64_t> scope_id;
};

}  // namespace velmoria::bridge
