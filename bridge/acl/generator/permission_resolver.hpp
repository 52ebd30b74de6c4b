#pragma once

#include <expected>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bridge/acl/permission_manifest.hpp"
#include "common/json.hpp"

// Build-time resolution of the capability against the permission manifests.
namespace velmoria::bridge::access_build {

using ManifestMap = std::map<std::string, PermissionManifest, std::less<>>;

// The capability: which windows and web views it covers (label patterns, unparsed) and the
// permission references it grants. Only local capabilities exist.
struct Capability {
  std::vector<std::string> windows;
  std::vector<std::string> webviews;
  std::vector<std::string> permissions;
};

struct ResolvedGrant {
  std::vector<std::string> windows;
  std::vector<std::string> webviews;
};

using GrantMap = std::map<std::string, std::vector<ResolvedGrant>, std::less<>>;

struct ResolvedAccess {
  ManifestMap manifests;
  GrantMap allowed;
  GrantMap denied;
};

// Reads manifests.json: an object from manifest key to {"commands": [...], "default": [...]}.
// Each command yields an `allow-` and a `deny-` entry; "default" lists the default group.
std::expected<ManifestMap, std::string> read_manifests(const Json& document);

// Reads capability.json: {"local": true, "windows": [...], "webviews": [...],
// "permissions": [...]}.
std::expected<Capability, std::string> read_capability(const Json& document);

// Expands the capability's references (groups recursively, in member order) and files one grant
// per command of every entry reached: allow entries into `allowed`, deny entries into `denied`.
std::expected<ResolvedAccess, std::string> resolve_access(ManifestMap manifests,
                                                          const Capability& capability);

}  // namespace velmoria::bridge::access_build
