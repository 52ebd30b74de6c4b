/*
 * Checks AssetTable path lookup with its fallbacks and the response an empty table gives.
 */
#include "shell/asset_table.hpp"

#include <gtest/gtest.h>

namespace velmoria::shell {
namespace {

TEST(AssetTable, LooksUpWithFallbacksInOrder) {
  // Cases show the fallbacks: "/app.js" matches exactly, "/about" finds about.html, "/docs" finds
  // docs/index.html and "/missing" falls back to index.html.
  AssetTable table({{"about.html", {"text/html", "about"}},
                    {"docs/index.html", {"text/html", "docs"}},
                    {"index.html", {"text/html", "home"}},
                    {"app.js", {"text/javascript", "js"}}});
  const std::pair<std::string, std::string> cases[] = {
      {"/app.js", "js"}, {"/about", "about"}, {"/docs", "docs"}, {"/missing", "home"}};
  for (const auto& [path, content] : cases) {
    auto asset = table.lookup(path);
    ASSERT_TRUE(asset) << path;
    EXPECT_EQ(asset->content, content) << path;
  }
}

TEST(AssetTable, AnEmptyTableAnswersNotFoundWithThePageOrigin) {
  // Even a not-found answer echoes the page origin in the CORS header.
  auto response = AssetTable().respond("/index.html", "https://app.velmoria.com");
  EXPECT_EQ(response.status, 404);
  EXPECT_EQ(find_header(response.headers, "access-control-allow-origin"), "https://app.velmoria.com");
}

}  // namespace
}  // namespace velmoria::shell
