/*
 * Decides whether a page may run a command by looking it up in the access table under a mutex.
 * Deny grants are consulted first and refuse on origin alone. Allow grants must then match the
 * origin and either label list, and every matching grant is returned in table order.
 */
#include "bridge/acl/access_control.hpp"

#include <algorithm>

namespace velmoria::bridge {
namespace {

// Remote grants would need URL-pattern matching against the page URL. No table holds any (the
// build refuses remote capabilities), so they match nothing rather than everything.
bool context_matches(const OriginContext& context, const Origin& origin) {
  // Only a local grant with a local origin matches. Every other pairing is false.
  return std::holds_alternative<LocalContext>(context) &&
         std::holds_alternative<LocalOrigin>(origin);
}

// An empty pattern list matches no label, because any_of over nothing is false.
bool any_matches(const std::vector<LabelPattern>& patterns, std::string_view label) {
  return std::ranges::any_of(
      patterns, [label](const LabelPattern& pattern) { return pattern.matches(label); });
}

}  // namespace

std::optional<std::vector<CommandGrant>> AccessControl::resolve(std::string_view command,
                                                                std::string_view window_label,
                                                                std::string_view webview_label,
                                                                const Origin& origin) const {
  std::lock_guard lock(table_lock_);
  // Deny grants are checked on origin only, so a matching deny refuses the command in every window
  // and web view whatever its patterns.
  if (const auto denied = table_.denied_commands.find(command);
      denied != table_.denied_commands.end() &&
      std::ranges::any_of(denied->second, [&](const CommandGrant& grant) {
        return context_matches(grant.origin_context, origin);
      })) {
    return std::nullopt;
  }
  const auto allowed = table_.allowed_commands.find(command);
  // A command with no allow entry is refused. Nothing is allowed by default.
  if (allowed == table_.allowed_commands.end()) return std::nullopt;

  std::vector<CommandGrant> matched;
  for (const auto& grant : allowed->second) {
    // For a grant with window pattern "main" and no web view patterns, a call from window "main"
    // in web view "x" matches through the window list.
    if (context_matches(grant.origin_context, origin) &&
        (any_matches(grant.webview_patterns, webview_label) ||
         any_matches(grant.window_patterns, window_label))) {
      // Copied, so the result stays valid after the lock is released.
      matched.push_back(grant);
    }
  }
  // Returns nullopt rather than an empty vector, so callers see a single form of refusal.
  if (matched.empty()) return std::nullopt;
  return matched;
}

bool AccessControl::has_application_entries() const {
  std::lock_guard lock(table_lock_);
  return table_.has_application_entries;
}

}  // namespace velmoria::bridge
