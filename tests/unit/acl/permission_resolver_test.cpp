/*
 * Tests the build-time access resolver. read_manifests and read_capability parse JSON documents.
 * resolve_access expands the capability's permission references through manifest groups into maps
 * of allowed and denied commands keyed "plugin:module|command". The local helper runs the three
 * steps in that order and returns the first error. One test checks recursive expansion and
 * deduplication; the other checks the error texts for cyclic groups, unknown permissions and
 * manifests, and malformed capability and manifest documents.
 */
#include "bridge/acl/generator/permission_resolver.hpp"

#include <gtest/gtest.h>

namespace velmoria::bridge::access_build {
namespace {

// Stops at the first failing step. The parsed manifests are moved into resolve_access.
std::expected<ResolvedAccess, std::string> resolve(const Json& manifests_document,
                                                   const Json& capability_document) {
  auto manifests = read_manifests(manifests_document);
  if (!manifests) return std::unexpected(manifests.error());
  auto capability = read_capability(capability_document);
  if (!capability) return std::unexpected(capability.error());
  return resolve_access(std::move(*manifests), *capability);
}

// Supplies the four keys that read_capability requires, as the error cases below show, with two
// window patterns and one web view so each grant's label lists can be checked.
Json capability_granting(std::vector<std::string> permissions) {
  return {{"local", true},
          {"windows", {"main", "tool-*"}},
          {"webviews", {"pane"}},
          {"permissions", permissions}};
}

// Traced expansion: core:default reaches core:window:default, which allows title and denies
// set_title. It also reaches core:path:default, which allows join and, through extra:allow-sum,
// the sum command of manifest extra. That gives three allowed commands and one denied command.
TEST(AclResolver, ExpandsGroupsRecursivelyIntoAllowAndDenyMaps) {
  const Json manifests = {
      {"core",
       {{"commands", Json::array()}, {"default", {"core:window:default", "core:path:default"}}}},
      {"core:window",
       {{"commands", {"title", "set_title"}}, {"default", {"allow-title", "deny-set-title"}}}},
      // A manifest without the `core:` prefix names its module by its whole key.
      {"core:path", {{"commands", {"join"}}, {"default", {"allow-join", "extra:allow-sum"}}}},
      {"extra", {{"commands", {"sum"}}}},
  };
  // `core:window:allow-title` is reached twice and still grants once.
  const auto access =
      resolve(manifests, capability_granting({"core:default", "core:window:allow-title"}));
  ASSERT_TRUE(access) << access.error();

  std::vector<std::string> allowed;
  // Each command holds a single grant that copies the capability's window and web view lists
  // unchanged.
  for (const auto& [command, grants] : access->allowed) {
    allowed.push_back(command);
    ASSERT_EQ(grants.size(), 1u) << command;
    EXPECT_EQ(grants.front().windows, (std::vector<std::string>{"main", "tool-*"}));
    EXPECT_EQ(grants.front().webviews, std::vector<std::string>{"pane"});
  }
  // The keys come back sorted. The module part is the manifest key with `core:` removed, so
  // core:path becomes path and extra stays extra.
  EXPECT_EQ(allowed, (std::vector<std::string>{"plugin:extra|sum", "plugin:path|join",
                                               "plugin:window|title"}));
  ASSERT_EQ(access->denied.size(), 1u);
  EXPECT_TRUE(access->denied.contains("plugin:window|set_title"));
  // All four manifests are kept. extra has no `default` key, so it has no default group.
  EXPECT_EQ(access->manifests.size(), 4u);
  EXPECT_FALSE(access->manifests.at("extra").default_group);
}

// core:default includes core:loop:default, which includes core:default again, and that cycle is
// reported as including itself. `allow-titel` names no entry of core:window.
TEST(AclResolver, ReportsBadInput) {
  const Json manifests = {
      {"core", {{"commands", Json::array()}, {"default", {"core:loop:default"}}}},
      {"core:loop", {{"commands", {"spin"}}, {"default", {"core:default"}}}},
      {"core:window", {{"commands", {"title"}}, {"default", {"allow-titel"}}}},
  };
  const std::pair<Json, std::string> capability_cases[] = {
      {capability_granting({"core:default"}), "permission group `core:default` includes itself"},
      {capability_granting({"core:window:default"}),
       "unknown permission `allow-titel` in manifest `core:window`"},
      {capability_granting({"core:tray:default"}),
       "permission reference `core:tray:default` names the unknown manifest `core:tray`"},
      {capability_granting({"allow-title"}),
       "permission reference `allow-title` names no manifest"},
      {{{"local", false},
        {"windows", {"main"}},
        {"webviews", Json::array()},
        {"permissions", Json::array()}},
       "capabilities for remote origins are not supported"},
      {{{"local", true}, {"windows", {"main"}}, {"permissions", Json::array()}},
       "the capability lacks `webviews`"},
      {{{"local", true},
        {"windows", {"main"}},
        {"webviews", Json::array()},
        {"permissions", Json::array()},
        {"name", "x"}},
       "unknown key `name` in the capability"},
  };
  for (const auto& [capability, error] : capability_cases) {
    const auto access = resolve(manifests, capability);
    ASSERT_FALSE(access) << capability.dump();
    EXPECT_EQ(access.error(), error);
  }

  // Manifest documents are checked on reading alone. Each case breaks one rule: an upper-case and
  // hyphenated command name, a duplicate command, `commands` that is not an array, and `commands`
  // missing.
  const std::pair<Json, std::string> manifest_cases[] = {
      {{{"core:x", {{"commands", {"Set-Title"}}}}},
       "invalid command name `Set-Title` in manifest `core:x`"},
      {{{"core:x", {{"commands", {"a", "a"}}}}}, "command `a` listed twice in manifest `core:x`"},
      {{{"core:x", {{"commands", "a"}}}}, "`commands` of manifest `core:x` must be an array"},
      {{{"core:x", {{"default", Json::array()}}}}, "manifest `core:x` lacks `commands`"},
  };
  for (const auto& [document, error] : manifest_cases) {
    const auto read = read_manifests(document);
    ASSERT_FALSE(read) << document.dump();
    EXPECT_EQ(read.error(), error);
  }
}

}  // namespace
}  // namespace velmoria::bridge::access_build
