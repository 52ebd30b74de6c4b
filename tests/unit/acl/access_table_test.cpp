/*
 * Tests the AccessTable that make_access_table builds from the compiled-in access data. Every
 * allowed command is granted exactly once, for local pages, to window main only, with no web view
 * patterns and no scope. Nothing is denied, and the eleven manifests keep their entries and
 * default groups. A fixture builds the table once per test object and stops in SetUp if the build
 * failed. The last test builds from a hand-made compiled::AccessData holding a malformed window
 * pattern and checks the error text.
 */
#include "bridge/acl/access_table.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmoria::bridge {
namespace {

using ::testing::ElementsAreArray;

// The commands that the one capability (core:default for window `main`) grants.
const std::vector<std::string> granted_commands = {
    "plugin:app|bundle_type",
    "plugin:app|identifier",
    "plugin:app|name",
    "plugin:app|register_listener",
    "plugin:app|remove_listener",
    "plugin:app|velmo_version",
    "plugin:app|version",
    "plugin:event|emit",
    "plugin:event|emit_to",
    "plugin:event|listen",
    "plugin:event|unlisten",
    "plugin:image|from_bytes",
    "plugin:image|from_path",
    "plugin:image|new",
    "plugin:image|rgba",
    "plugin:image|size",
    "plugin:menu|append",
    "plugin:menu|create_default",
    "plugin:menu|get",
    "plugin:menu|insert",
    "plugin:menu|is_checked",
    "plugin:menu|is_enabled",
    "plugin:menu|items",
    "plugin:menu|new",
    "plugin:menu|popup",
    "plugin:menu|prepend",
    "plugin:menu|remove",
    "plugin:menu|remove_at",
    "plugin:menu|set_accelerator",
    "plugin:menu|set_as_app_menu",
    "plugin:menu|set_as_help_menu_for_nsapp",
    "plugin:menu|set_as_window_menu",
    "plugin:menu|set_as_windows_menu_for_nsapp",
    "plugin:menu|set_checked",
    "plugin:menu|set_enabled",
    "plugin:menu|set_icon",
    "plugin:menu|set_text",
    "plugin:menu|text",
    "plugin:path|basename",
    "plugin:path|dirname",
    "plugin:path|extname",
    "plugin:path|is_absolute",
    "plugin:path|join",
    "plugin:path|normalize",
    "plugin:path|resolve",
    "plugin:path|resolve_directory",
    "plugin:resources|close",
    "plugin:tray|get_by_id",
    "plugin:tray|new",
    "plugin:tray|remove_by_id",
    "plugin:tray|set_icon",
    "plugin:tray|set_icon_as_template",
    "plugin:tray|set_menu",
    "plugin:tray|set_show_menu_on_left_click",
    "plugin:tray|set_temp_dir_path",
    "plugin:tray|set_title",
    "plugin:tray|set_tooltip",
    "plugin:tray|set_visible",
    "plugin:webview|get_all_webviews",
    "plugin:webview|internal_toggle_devtools",
    "plugin:webview|webview_position",
    "plugin:webview|webview_size",
    "plugin:window|available_monitors",
    "plugin:window|current_monitor",
    "plugin:window|cursor_position",
    "plugin:window|get_all_windows",
    "plugin:window|inner_position",
    "plugin:window|inner_size",
    "plugin:window|internal_toggle_maximize",
    "plugin:window|is_always_on_top",
    "plugin:window|is_closable",
    "plugin:window|is_decorated",
    "plugin:window|is_enabled",
    "plugin:window|is_focused",
    "plugin:window|is_fullscreen",
    "plugin:window|is_maximizable",
    "plugin:window|is_maximized",
    "plugin:window|is_minimizable",
    "plugin:window|is_minimized",
    "plugin:window|is_resizable",
    "plugin:window|is_visible",
    "plugin:window|monitor_from_point",
    "plugin:window|outer_position",
    "plugin:window|outer_size",
    "plugin:window|primary_monitor",
    "plugin:window|scale_factor",
    "plugin:window|theme",
    "plugin:window|title",
};

class AclTable : public ::testing::Test {
 protected:
  // Asserting here ends the test before table() can dereference a failed expected, and the failure
  // shows the build error.
  void SetUp() override { ASSERT_TRUE(made_) << made_.error(); }
  const AccessTable& table() const { return *made_; }

 private:
  // The member initializer runs each time a test object is made, so every TEST_F gets a freshly
  // built table.
  std::expected<AccessTable, std::string> made_ = make_access_table();
};

TEST_F(AclTable, AllowsExactlyTheDefaultCommandsToWindowMainForLocalPages) {
  // Pins the reference list itself, so adding or dropping a name by accident fails here rather
  // than silently changing what is compared.
  ASSERT_EQ(granted_commands.size(), 88u);
  std::vector<std::string> keys;
  // The keys are collected in the map's own iteration order, so the comparison below checks both
  // the set of keys and their order.
  for (const auto& [command, grants] : table().allowed_commands) {
    keys.push_back(command);
    ASSERT_EQ(grants.size(), 1u) << command;
    const CommandGrant& grant = grants.front();
    EXPECT_TRUE(std::holds_alternative<LocalContext>(grant.origin_context)) << command;
    ASSERT_EQ(grant.window_patterns.size(), 1u) << command;
    EXPECT_EQ(grant.window_patterns.front().text(), "main");
    EXPECT_TRUE(grant.window_patterns.front().matches("main"));
    // `main2` failing shows that the pattern is not a prefix match.
    EXPECT_FALSE(grant.window_patterns.front().matches("main2"));
    EXPECT_TRUE(grant.webview_patterns.empty()) << command;
    EXPECT_FALSE(grant.scope_id) << command;
  }
  EXPECT_THAT(keys, ElementsAreArray(granted_commands));  // also checks byte-wise key order
}

TEST_F(AclTable, DeniesNothingAndHasNoScopesOrApplicationEntries) {
  EXPECT_TRUE(table().denied_commands.empty());
  EXPECT_TRUE(table().command_scopes.empty());
  EXPECT_TRUE(table().global_scopes.empty());
  EXPECT_FALSE(table().has_application_entries);
  // These commands exist in the manifests but are outside the default groups, so they stay
  // ungranted.
  EXPECT_FALSE(table().allowed_commands.contains("plugin:window|set_title"));
  EXPECT_FALSE(table().allowed_commands.contains("plugin:webview|print"));
  EXPECT_FALSE(table().allowed_commands.contains("plugin:log|log"));
  EXPECT_FALSE(table().allowed_commands.contains("plugin:__VELMO_CHANNEL__|fetch"));
  // tray's set_title is granted while window's set_title is not, so the module part of the key
  // separates the two.
  EXPECT_TRUE(table().allowed_commands.contains("plugin:tray|set_title"));
}

// Entry counts are twice the command counts, one allow and one deny per command. For example,
// core:window has 152 entries, which is 76 commands, and core:menu has 44 entries for 22 commands.
// `core` has no entries of its own; its default group lists other groups.
TEST_F(AclTable, KeepsTheElevenManifests) {
  // Manifest key, number of entries (an allow and a deny per command), size of `default`.
  const std::tuple<std::string, std::size_t, std::size_t> expected[] = {
      {"core", 0, 9},           {"core:app", 28, 7},   {"core:event", 8, 4},
      {"core:image", 10, 5},    {"core:menu", 44, 22}, {"core:path", 16, 8},
      {"core:resources", 2, 1}, {"core:tray", 22, 11}, {"core:webview", 36, 4},
      {"core:window", 152, 26}, {"log", 2, 1},
  };
  // Requiring the exact size rules out any extra manifest that the loop below would not visit.
  ASSERT_EQ(table().manifests.size(), std::size(expected));
  for (const auto& [key, entries, members] : expected) {
    const auto manifest = table().manifests.find(key);
    ASSERT_NE(manifest, table().manifests.end()) << key;
    EXPECT_EQ(manifest->second.entries.size(), entries) << key;
    ASSERT_TRUE(manifest->second.default_group) << key;
    EXPECT_EQ(manifest->second.default_group->identifier, "default");
    EXPECT_EQ(manifest->second.default_group->members.size(), members) << key;
    EXPECT_TRUE(manifest->second.groups.empty());
  }
  const auto& app = table().manifests.find("core:app")->second;
  // Entry ids spell the command with hyphens after allow- or deny-, as velmo_version and
  // allow-velmo-version show. Each such entry lists the command under one side only.
  const auto& allow = app.entries.find("allow-velmo-version")->second;
  EXPECT_EQ(allow.allowed_commands, std::vector<std::string>{"velmo_version"});
  EXPECT_TRUE(allow.denied_commands.empty());
  const auto& deny = app.entries.find("deny-set-app-theme")->second;
  EXPECT_TRUE(deny.allowed_commands.empty());
  EXPECT_EQ(deny.denied_commands, std::vector<std::string>{"set_app_theme"});
  // Members of the core default group are full references that carry the manifest key, such as
  // `core:path:default`.
  EXPECT_EQ(table().manifests.find("core")->second.default_group->members.front(),
            "core:path:default");
}

// The pattern error is wrapped with the name of the command whose grant held it.
TEST(AclTableBuild, RefusesAGrantWhosePatternDoesNotParse) {
  constexpr std::string_view bad_windows[] = {"main["};
  const compiled::Grant grants[] = {{"plugin:window|title", bad_windows, {}}};
  const compiled::AccessData data{{}, grants, {}, false};
  const auto table = make_access_table(data);
  ASSERT_FALSE(table);
  EXPECT_EQ(table.error(),
            "invalid grant of `plugin:window|title`: unclosed character set in label pattern "
            "`main[`");
}

}  // namespace
}  // namespace velmoria::bridge
