#include "modules/app/app_module.hpp"

#include <gtest/gtest.h>

#include "modules/app/package_kind.hpp"

namespace velmoria::modules {
namespace {

TEST(AppModule, AnswersTheApplicationIdentity) {
  const AppModule module(AppIdentity{"Velmoria", "0.1.2", "com.velmoria.desktop"});
  EXPECT_EQ(module.name(), "app");
  const std::pair<std::string_view, std::string> cases[] = {
      {"version", "\"0.1.2\""},        {"name", "\"Velmoria\""},
      {"velmo_version", "\"2.10.3\""}, {"identifier", "\"com.velmoria.desktop\""},
      {"bundle_type", "\"app\""},
  };
  const bridge::InvokeMessage message{.body = Json::object()};
  for (const auto& [command, answer] : cases) {
    const Command* found = module.find(command);
    ASSERT_NE(found, nullptr) << command;
    EXPECT_EQ(found->kind, CommandKind::direct);
    const auto reply = found->run(
        CommandCall{.command = command, .message = message, .webview = nullptr, .grants = {}});
    ASSERT_TRUE(std::holds_alternative<bridge::JsonReply>(reply)) << command;
    EXPECT_EQ(std::get<bridge::JsonReply>(reply).json_text, answer) << command;
  }
}

TEST(AppModule, KnowsNoOtherCommand) {
  const AppModule module(AppIdentity{"Velmoria", "0.1.2", "com.velmoria.desktop"});
  for (const auto command : {"register_listener", "remove_listener", "app_show", "app_hide",
                             "set_app_theme", "set_dock_visibility", "default_window_icon",
                             "fetch_data_store_identifiers", "remove_data_store", ""}) {
    EXPECT_EQ(module.find(command), nullptr) << command;
  }
}

TEST(AppModulePackageKind, ReadsTheMarker) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"__VELMO_BUNDLE_TYPE_VAR_DEB", "deb"},      {"__VELMO_BUNDLE_TYPE_VAR_RPM", "rpm"},
      {"__VELMO_BUNDLE_TYPE_VAR_APP", "appimage"}, {"__VELMO_BUNDLE_TYPE_VAR_MSI", "msi"},
      {"__VELMO_BUNDLE_TYPE_VAR_NSS", "nsis"},     {"__VELMO_BUNDLE_TYPE_VAR_UNK", "app"},
      {"__VELMO_BUNDLE_TYPE_VAR_DMG", "app"},      {"__VELMO_BUNDLE_TYPE_VAR_deb", "app"},
      {"__VELMO_BUNDLE_TYPE_VAR_DE", "app"},       {"__VELMO_BUNDLE_TYPE_VAR_DEBX", "app"},
      {"__OTHER_BUNDLE_TYPE_VAR_DEB", "app"},      {"", "app"},
  };
  for (const auto& [marker, kind] : cases) {
    EXPECT_EQ(wire_name(package_kind_from_marker(marker)), kind) << marker;
  }
  EXPECT_EQ(installed_package_kind(), PackageKind::app);
  EXPECT_EQ(wire_name(PackageKind::dmg), "dmg");
}

}  // namespace
}  // namespace velmoria::modules
