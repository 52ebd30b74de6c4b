#pragma once

#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "bridge/acl/access_table.hpp"
#include "bridge/acl/command_grant.hpp"
#include "bridge/routing/origin.hpp"

namespace velmoria::bridge {

// The application's access table behind the access-table lock, which is held only while a
// command name is resolved.
class AccessControl {
 public:
  explicit AccessControl(AccessTable table) : table_(std::move(table)) {}

  // The grants that let the caller run the command (in table order), or nothing when refused:
  // a deny grant for the origin refuses outright; otherwise an allow grant must match the
  // origin and the web view label or the window label.
  std::optional<std::vector<CommandGrant>> resolve(std::string_view command,
                                                   std::string_view window_label,
                                                   std::string_view webview_label,
                                                   const Origin& origin) const;

  bool has_application_entries() const;

 private:
  mutable std::mutex table_lock_;
  AccessTable table_;
};

}  // namespace velmoria::bridge
