/*
 * Turns the parsed manifests.json and capability.json into the resolved access table.
 * read_manifests builds, for each manifest key, an `allow-` and a `deny-` entry per command plus
 * an optional default group, and read_capability checks the capability's shape. resolve_access
 * then runs an Expansion over the capability's references: it follows groups recursively through
 * the shared manifest map and collects each entry once, in first-reached order. It finally files
 * one grant per command of each reached entry under its full `plugin:module|command` name. Every
 * function stops at the first problem and returns it as an error string.
 */
#include "bridge/acl/generator/permission_resolver.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace velmoria::bridge::access_build {
namespace {

constexpr std::string_view allow_prefix = "allow-";
constexpr std::string_view deny_prefix = "deny-";
constexpr std::string_view builtin_manifest_prefix = "core:";
constexpr std::string_view default_group_name = "default";

std::string in_backquotes(std::string_view text) { return "`" + std::string(text) + "`"; }

// Only lowercase ASCII letters, digits and `_` pass, and the empty name fails; since `-` can never
// appear, kebab_case maps distinct commands to distinct permission names.
bool is_command_name(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// `set_title` -> `set-title`, the form permission names use.
std::string kebab_case(std::string_view command) {
  std::string result(command);
  std::ranges::replace(result, '_', '-');
  return result;
}

// `core:window` + `title` -> `plugin:window|title`.
std::string full_command_name(std::string_view manifest_key, std::string_view command) {
  // Only the `core:` prefix is stripped: `core:window` gives module `window`, while a key such as
  // `core` or `log` stays whole, so `log` + `write` gives `plugin:log|write`.
  std::string_view module = manifest_key;
  if (module.starts_with(builtin_manifest_prefix))
    module.remove_prefix(builtin_manifest_prefix.size());
  return "plugin:" + std::string(module) + "|" + std::string(command);
}

// Only rejects keys outside `known`; a required key that is absent passes here and is caught by
// the reader that needs it.
std::expected<void, std::string> check_keys(const Json& object, std::string_view what,
                                            std::initializer_list<std::string_view> known) {
  if (!object.is_object()) return std::unexpected(std::string(what) + " must be a JSON object");
  for (const auto& [key, value] : object.items()) {
    if (std::ranges::find(known, key) == known.end()) {
      return std::unexpected("unknown key " + in_backquotes(key) + " in " + std::string(what));
    }
  }
  return {};
}

// Fails when the key is absent, is not an array, or holds any non-string; an empty array is
// accepted and gives an empty list.
std::expected<std::vector<std::string>, std::string> read_text_list(const Json& object,
                                                                    std::string_view key,
                                                                    std::string_view what) {
  const auto member = object.find(key);
  if (member == object.end()) {
    return std::unexpected(std::string(what) + " lacks " + in_backquotes(key));
  }
  if (!member->is_array()) {
    return std::unexpected(in_backquotes(key) + " of " + std::string(what) + " must be an array");
  }
  std::vector<std::string> result;
  for (const auto& item : *member) {
    if (!item.is_string()) {
      return std::unexpected(in_backquotes(key) + " of " + std::string(what) +
                             " must hold strings");
    }
    result.push_back(item.get<std::string>());
  }
  return result;
}

// With `allow-` the command goes into allowed_commands, with any other prefix into
// denied_commands: `set_title` with `deny-` gives entry `deny-set-title` denying `set_title`.
PermissionEntry make_entry(std::string_view prefix, const std::string& command) {
  PermissionEntry entry{.identifier = std::string(prefix) + kebab_case(command)};
  (prefix == allow_prefix ? entry.allowed_commands : entry.denied_commands).push_back(command);
  return entry;
}

// A reference as written: `core:app:default` names manifest `core:app`; `allow-version` has
// no manifest key and belongs to the manifest of the group that lists it.
struct Reference {
  std::optional<std::string_view> manifest_key;
  std::string_view name;
};

Reference split_reference(std::string_view reference) {
  // Splitting at the last colon lets the manifest key itself contain colons: `core:app:default`
  // gives key `core:app` and name `default`.
  const auto colon = reference.rfind(':');
  if (colon == std::string_view::npos) return {std::nullopt, reference};
  return {reference.substr(0, colon), reference.substr(colon + 1)};
}

class Expansion {
 public:
  explicit Expansion(const ManifestMap& manifests) : manifests_(manifests) {}

  // An explicit manifest key wins over the context manifest, which is the manifest of the group
  // being expanded (none at the top level). A name is tried first as a group, then as an entry;
  // group members are expanded depth first, in order, with the group's own manifest as context.
  std::expected<void, std::string> expand(std::string_view reference,
                                          std::optional<std::string_view> context_manifest) {
    const auto [manifest_key, name] = split_reference(reference);
    const auto key = manifest_key ? manifest_key : context_manifest;
    if (!key)
      return std::unexpected("permission reference " + in_backquotes(reference) +
                             " names no manifest");
    const auto manifest = manifests_.find(*key);
    if (manifest == manifests_.end()) {
      return std::unexpected("permission reference " + in_backquotes(reference) +
                             " names the unknown manifest " + in_backquotes(*key));
    }
    const std::string qualified = std::string(*key) + ":" + std::string(name);

    const PermissionGroup* group = nullptr;
    // `default` means the default group only when the manifest has one; otherwise the name falls
    // through to the named groups and then to the entries.
    if (name == default_group_name && manifest->second.default_group) {
      group = &*manifest->second.default_group;
    } else if (const auto named = manifest->second.groups.find(name);
               named != manifest->second.groups.end()) {
      group = &named->second;
    }
    if (group) {
      // expanding_ holds the groups on the current recursion path, keyed as `manifest:name`, so
      // meeting one again means a cycle, such as group `a` listing `b` which lists `a`. The key is
      // erased once the group is done, so the same group reached later from another path expands
      // normally.
      if (!expanding_.insert(qualified).second) {
        return std::unexpected("permission group " + in_backquotes(qualified) + " includes itself");
      }
      for (const auto& member : group->members) {
        if (auto expanded = expand(member, manifest->first); !expanded) return expanded;
      }
      expanding_.erase(qualified);
      return {};
    }

    const auto entry = manifest->second.entries.find(name);
    if (entry == manifest->second.entries.end()) {
      return std::unexpected("unknown permission " + in_backquotes(name) + " in manifest " +
                             in_backquotes(*key));
    }
    // A permission reached twice grants once.
    if (seen_.insert(qualified).second) reached_.emplace_back(manifest->first, &entry->second);
    return {};
  }

  // Each pair holds a view of the manifest key and a pointer to the entry, both into the map given
  // to the constructor, so they stay valid only while that map is alive and unchanged.
  const std::vector<std::pair<std::string_view, const PermissionEntry*>>& reached() const {
    return reached_;
  }

 private:
  const ManifestMap& manifests_;
  std::set<std::string, std::less<>> expanding_;
  std::set<std::string, std::less<>> seen_;
  // Entries in first-reach order; this becomes the order of the grant rows of each command.
  std::vector<std::pair<std::string_view, const PermissionEntry*>> reached_;
};

}  // namespace

std::expected<ManifestMap, std::string> read_manifests(const Json& document) {
  if (!document.is_object()) return std::unexpected("the manifests must be a JSON object");
  ManifestMap manifests;
  for (const auto& [key, source] : document.items()) {
    const std::string what = "manifest " + in_backquotes(key);
    // `|` separates module and command in full command names, so keeping it out of keys makes
    // `plugin:key|command` unambiguous.
    if (key.empty() || key.find('|') != std::string::npos) {
      return std::unexpected("invalid manifest key " + in_backquotes(key));
    }
    if (auto checked = check_keys(source, what, {"commands", "default"}); !checked) {
      return std::unexpected(checked.error());
    }
    auto commands = read_text_list(source, "commands", what);
    if (!commands) return std::unexpected(commands.error());

    PermissionManifest manifest;
    for (const auto& command : *commands) {
      if (!is_command_name(command)) {
        return std::unexpected("invalid command name " + in_backquotes(command) + " in " + what);
      }
      // Both entries of a command are named from the command itself, so a command listed twice
      // already fails on its `allow-` insert.
      for (const auto prefix : {allow_prefix, deny_prefix}) {
        auto entry = make_entry(prefix, command);
        const std::string identifier = entry.identifier;
        if (!manifest.entries.emplace(identifier, std::move(entry)).second) {
          return std::unexpected("command " + in_backquotes(command) + " listed twice in " + what);
        }
      }
    }
    // Checked with contains first because read_text_list treats a missing key as an error, while
    // `default` is optional.
    if (source.contains("default")) {
      auto members = read_text_list(source, "default", what);
      if (!members) return std::unexpected(members.error());
      manifest.default_group = PermissionGroup{.identifier = std::string(default_group_name),
                                               .description = {},
                                               .members = std::move(*members)};
    }
    manifests.emplace(key, std::move(manifest));
  }
  return manifests;
}

std::expected<Capability, std::string> read_capability(const Json& document) {
  constexpr std::string_view what = "the capability";
  if (auto checked = check_keys(document, what, {"local", "windows", "webviews", "permissions"});
      !checked) {
    return std::unexpected(checked.error());
  }
  const auto local = document.find("local");
  // `local` must be present and boolean, and `false` is rejected right after, so only local
  // capabilities reach the result.
  if (local == document.end() || !local->is_boolean()) {
    return std::unexpected("the capability needs a boolean `local`");
  }
  if (!local->get<bool>()) {
    return std::unexpected("capabilities for remote origins are not supported");
  }
  Capability capability;
  const std::array<std::pair<std::string_view, std::vector<std::string>*>, 3> lists{{
      {"windows", &capability.windows},
      {"webviews", &capability.webviews},
      {"permissions", &capability.permissions},
  }};
  for (const auto& [key, target] : lists) {
    auto list = read_text_list(document, key, what);
    if (!list) return std::unexpected(list.error());
    *target = std::move(*list);
  }
  // One of the two lists may be empty, not both; an empty `permissions` list passes and yields no
  // grants.
  if (capability.windows.empty() && capability.webviews.empty()) {
    return std::unexpected("the capability covers no window and no web view");
  }
  return capability;
}

std::expected<ResolvedAccess, std::string> resolve_access(ManifestMap manifests,
                                                          const Capability& capability) {
  Expansion expansion(manifests);
  for (const auto& reference : capability.permissions) {
    // Top-level references have no context manifest, so each must carry its own key, as in
    // `core:app:default`.
    if (auto expanded = expansion.expand(reference, std::nullopt); !expanded) {
      return std::unexpected(expanded.error());
    }
  }

  ResolvedAccess access;
  // Every grant row carries the capability's windows and web views as unparsed pattern text; one
  // copy is pushed per command.
  const ResolvedGrant grant{capability.windows, capability.webviews};
  for (const auto& [manifest_key, entry] : expansion.reached()) {
    for (const auto& command : entry->allowed_commands) {
      access.allowed[full_command_name(manifest_key, command)].push_back(grant);
    }
    for (const auto& command : entry->denied_commands) {
      access.denied[full_command_name(manifest_key, command)].push_back(grant);
    }
  }
  // Moved only after the loop, because the reached pairs point into `manifests`.
  access.manifests = std::move(manifests);
  return access;
}

}  // namespace velmoria::bridge::access_build
