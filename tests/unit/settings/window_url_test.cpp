/*
 * Checks that classify_window_url sorts a text into an external URL, a custom scheme URL or an app
 * page path, and keeps the text unchanged in each case.
 */
#include "app/settings/window_url.hpp"

#include <gtest/gtest.h>

namespace velmoria::app {
namespace {

TEST(SettingsWindowUrl, ClassifiesByScheme) {
  // One value per alternative of the WindowUrl variant, so the switch can check both the kind and
  // the stored text.
  enum class Kind { external, custom_scheme, app_page };
  struct Case {
    std::string_view text;
    Kind kind;
  };
  // http and https in any case count as external, any other scheme as custom, and text without a
  // scheme, including an absolute path or an empty string, as an app page.
  const Case cases[] = {
      {"https://app.velmoria.com/", Kind::external},
      {"http://localhost:3036/page?x=1#top", Kind::external},
      {"HTTPS://example.com", Kind::external},
      {"velmo://localhost/index.html", Kind::custom_scheme},
      {"mailto:someone@example.com", Kind::custom_scheme},
      {"index.html", Kind::app_page},
      {"pages/settings.html", Kind::app_page},
      {"/absolute/path.html", Kind::app_page},
      {"", Kind::app_page},
  };
  for (const auto& [text, kind] : cases) {
    const auto url = classify_window_url(text);
    switch (kind) {
      case Kind::external:
        ASSERT_TRUE(std::holds_alternative<ExternalUrl>(url)) << text;
        // The stored buffer must equal the input, so "HTTPS" is not lowercased.
        EXPECT_EQ(std::get<ExternalUrl>(url).address.buffer(), text);
        break;
      case Kind::custom_scheme:
        ASSERT_TRUE(std::holds_alternative<CustomSchemeUrl>(url)) << text;
        EXPECT_EQ(std::get<CustomSchemeUrl>(url).address.buffer(), text);
        break;
      case Kind::app_page:
        ASSERT_TRUE(std::holds_alternative<AppPagePath>(url)) << text;
        EXPECT_EQ(std::get<AppPagePath>(url).path, text);
        break;
    }
  }
}

}  // namespace
}  // namespace velmoria::app
