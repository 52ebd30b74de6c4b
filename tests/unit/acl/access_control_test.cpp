/*
 * Tests AccessControl::resolve against a small hand-built AccessTable. A table of cases checks
 * that deny grants are applied first, then the origin context, then the window and web view label
 * patterns. The grants that match come back in table order and are identified by their scope ids.
 * A second test checks that a deny grant for a remote context does not refuse a local caller.
 */
#include "bridge/acl/access_control.hpp"

#include <gtest/gtest.h>

namespace velmoria::bridge {
namespace {

// Each parse result is dereferenced unchecked, so callers pass only well-formed patterns.
std::vector<LabelPattern> patterns(std::initializer_list<std::string_view> texts) {
  std::vector<LabelPattern> result;
  for (const auto text : texts) result.push_back(*LabelPattern::parse(text));
  return result;
}

// By default a grant has no web view patterns and no scope id.
CommandGrant local_grant(std::initializer_list<std::string_view> windows,
                         std::initializer_list<std::string_view> webviews = {},
                         std::optional<std::uint64_t> scope = std::nullopt) {
  return {LocalContext{}, patterns(windows), patterns(webviews), scope};
}

// The URL is parsed with Boost.URL.
RemoteOrigin remote(std::string_view url) { return {boost::urls::url(url)}; }

// A small table: `title` for window main or web view `pane-*`, `close` denied to local pages,
// `print` granted only remotely.
AccessTable sample_table() {
  AccessTable table;
  // The two title grants carry scope ids 1 and 2. The first matches by window, the second by web
  // view, so the returned ids show which grant matched.
  table.allowed_commands["plugin:window|title"] = {local_grant({"main"}, {}, 1),
                                                   local_grant({}, {"pane-*"}, 2)};
  table.allowed_commands["plugin:window|close"] = {local_grant({"*"})};
  // This deny names only window `other`. The case table expects it to refuse a caller in window
  // main all the same.
  table.denied_commands["plugin:window|close"] = {local_grant({"other"})};
  table.allowed_commands["plugin:webview|print"] = {
      {RemoteContext{"https://*.example.com/*"}, patterns({"main"}), {}, std::nullopt}};
  return table;
}

struct ResolveCase {
  std::string_view name;
  std::string_view command;
  std::string_view window;
  std::string_view webview;
  Origin origin;
  std::vector<std::uint64_t> granted_scopes;  // empty: refused
};

// Traced cases: window tools with web view pane-left fails the window pattern `main` but passes
// `pane-*`, giving {2}. Window main with web view pane-x passes both grants, giving {1, 2}. Window
// main2 fails `main`, because patterns match the whole label.
TEST(AclResolve, ChecksDenyThenContextThenLabels) {
  const AccessControl access(sample_table());
  const ResolveCase cases[] = {
      {"window pattern matches", "plugin:window|title", "main", "main", LocalOrigin{}, {1}},
      {"web view pattern matches", "plugin:window|title", "tools", "pane-left", LocalOrigin{}, {2}},
      {"both grants match, in table order",
       "plugin:window|title",
       "main",
       "pane-x",
       LocalOrigin{},
       {1, 2}},
      {"another window", "plugin:window|title", "main2", "main2", LocalOrigin{}, {}},
      {"remote page", "plugin:window|title", "main", "main", remote("https://evil.test/"), {}},
      {"not in table", "plugin:window|set_title", "main", "main", LocalOrigin{}, {}},
      // The deny grant names another window, yet it refuses every local caller.
      {"denied first", "plugin:window|close", "main", "main", LocalOrigin{}, {}},
      // Remote grants are never matched (no URL pattern support), and local callers never get them.
      {"remote grant, remote page",
       "plugin:webview|print",
       "main",
       "main",
       remote("https://a.example.com/x"),
       {}},
      {"remote grant, local page", "plugin:webview|print", "main", "main", LocalOrigin{}, {}},
  };
  for (const auto& test : cases) {
    const auto grants = access.resolve(test.command, test.window, test.webview, test.origin);
    if (test.granted_scopes.empty()) {
      EXPECT_FALSE(grants) << test.name;
      continue;
    }
    ASSERT_TRUE(grants) << test.name;
    std::vector<std::uint64_t> scopes;
    // The scope id is dereferenced unchecked. Every case expecting a grant uses the title grants,
    // and both of those carry a scope.
    for (const auto& grant : *grants) scopes.push_back(*grant.scope_id);
    EXPECT_EQ(scopes, test.granted_scopes) << test.name;
  }
}

// The deny's RemoteContext does not apply to a LocalOrigin, so the local allow for window main
// still resolves.
TEST(AclResolve, DenyForAnotherContextDoesNotRefuse) {
  AccessTable table;
  table.allowed_commands["plugin:window|close"] = {local_grant({"main"})};
  table.denied_commands["plugin:window|close"] = {
      {RemoteContext{"https://*"}, patterns({"main"}), {}, std::nullopt}};
  const AccessControl access(std::move(table));
  EXPECT_TRUE(access.resolve("plugin:window|close", "main", "main", LocalOrigin{}));
}

}  // namespace
}  // namespace velmoria::bridge
