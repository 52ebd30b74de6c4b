#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bridge/acl/command_grant.hpp"
#include "bridge/acl/compiled_access_data.hpp"
#include "bridge/acl/permission_manifest.hpp"
#include "bridge/acl/scope_values.hpp"

namespace velmoria::bridge {

// What pages may invoke: grants keyed by full command name (`plugin:window|title`), ordered
// byte-wise. Built once at start-up and never changed.
struct AccessTable {
  std::map<std::string, std::vector<CommandGrant>, std::less<>> allowed_commands;
  std::map<std::string, std::vector<CommandGrant>, std::less<>> denied_commands;
  std::map<std::uint64_t, ScopeValues> command_scopes;
  std::map<std::string, ScopeValues, std::less<>> global_scopes;
  std::map<std::string, PermissionManifest, std::less<>> manifests;
  // Set when the table holds entries for the application's own (unprefixed) commands.
  bool has_application_entries = false;
};

// The compiled-in table with every label pattern parsed; a pattern that does not parse is an
// error that ends start-up.
std::expected<AccessTable, std::string> make_access_table();

// The same from any compiled data.
std::expected<AccessTable, std::string> make_access_table(const compiled::AccessData& data);

}  // namespace velmoria::bridge
