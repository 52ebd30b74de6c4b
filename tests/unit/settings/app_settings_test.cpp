/*
 * Checks that make_app_settings turns the release and development settings sources into a settings
 * value, and that a spoiled source field yields an error naming that field and its text. The
 * release test pins each checked field, the single main window and the package identity derived
 * from the settings. The development test checks only that the distribution URL and the main
 * window point at the local server. The failure test copies the release source, spoils one field
 * with a lambda and compares only the start of the error.
 */
#include "app/settings/app_settings.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "app/settings/package_identity.hpp"

namespace velmoria::app {
namespace {

TEST(SettingsAppSettings, ReleaseSettingsLoadTheHostedApplication) {
  auto settings = make_app_settings(release_settings_source());
  ASSERT_TRUE(settings) << settings.error();
  EXPECT_EQ(settings->product_name, "Velmoria");
  EXPECT_EQ(settings->version_text, "0.1.2");
  EXPECT_EQ(settings->version, (SemanticVersion{0, 1, 2, "", ""}));
  EXPECT_EQ(settings->identifier, "com.velmoria.desktop");
  EXPECT_EQ(settings->build.distribution_url.buffer(), "https://app.velmoria.com/");
  EXPECT_EQ(settings->build.development_url.buffer(), "http://localhost:3036/");
  EXPECT_FALSE(settings->global_api_enabled);
  EXPECT_EQ(settings->security.invoke_pattern, InvokePattern::brownfield);
  // Each of these must be empty or false, since the || lets one expectation cover both.
  EXPECT_FALSE(settings->security.freeze_prototype || settings->security.content_security_policy);
  EXPECT_TRUE(settings->module_config.empty());
  EXPECT_FALSE(settings->packaging.publisher || settings->packaging.copyright);

  ASSERT_EQ(settings->windows.size(), 1u);
  // Only four fields are overridden, so every other window field must still equal its
  // WindowSettings default for the comparison to pass.
  auto expected_main = WindowSettings{};
  expected_main.url = ExternalUrl{boost::urls::url("https://app.velmoria.com/")};
  expected_main.width = 1200;
  expected_main.height = 800;
  expected_main.title = "Velmoria";
  EXPECT_EQ(settings->windows[0], expected_main);

  // The identity is computed from the loaded settings, so a change to the product name or version
  // shows up here too.
  EXPECT_EQ(make_package_identity(*settings),
            (PackageIdentity{"Velmoria", {0, 1, 2, "", ""}, "Velmoria", "Velmoria desktop app", "velmoria-desktop"}));
}

TEST(SettingsAppSettings, DevelopmentSettingsLoadTheDevelopmentServer) {
  auto settings = make_app_settings(development_settings_source());
  ASSERT_TRUE(settings) << settings.error();
  EXPECT_EQ(settings->build.distribution_url.buffer(), "http://localhost:3036/");
  // The window URL must be an ExternalUrl with the same local address, not an app page path.
  EXPECT_EQ(settings->windows.at(0).url, WindowUrl{ExternalUrl{boost::urls::url("http://localhost:3036/")}});
}

TEST(SettingsAppSettings, BrokenSourceTextsNameWhatFailed) {
  struct Case {
    std::function<void(SettingsSource&)> spoil;
    std::string_view error_start;
  };
  // The error is matched by prefix because the parser's own message follows it, e.g. "0.1" gives
  // "invalid version `0.1`: expected major.minor.patch, found `1.0`"-style text from
  // parse_semantic_version.
  const Case cases[] = {
      {[](auto& source) { source.main_url = "app.velmoria.com"; }, "invalid main window URL `app.velmoria.com`"},
      {[](auto& source) { source.distribution_url = "https://bad host/"; },
       "invalid distribution URL `https://bad host/`"},
      {[](auto& source) { source.development_url = ""; }, "invalid development URL ``"},
      {[](auto& source) { source.version = "0.1"; }, "invalid version `0.1`: expected major.minor.patch"},
      {[](auto& source) { source.version = "v0.1.2"; }, "invalid version `v0.1.2`: invalid character"},
  };
  for (const auto& [spoil, error_start] : cases) {
    // A fresh release source per case keeps one spoiled field from leaking into the next case.
    auto source = release_settings_source();
    spoil(source);
    auto settings = make_app_settings(source);
    ASSERT_FALSE(settings) << error_start;
    EXPECT_TRUE(settings.error().starts_with(error_start)) << settings.error();
  }
}

}  // namespace
}  // namespace velmoria::app
