/*
 * Serves the app module's fixed, read-only commands. A table pairs each command name with a
 * function that reads the stored identity, the constructor turns each entry into a direct Command,
 * and find looks commands up by name.
 */
#include "modules/app/app_module.hpp"

#include <array>
#include <utility>

#include "common/reserved_names.hpp"
#include "modules/app/package_kind.hpp"

namespace velmoria::modules {
namespace {

using Answer = bridge::Reply (*)(const AppIdentity&);

// Captureless lambdas convert to plain function pointers, which lets this table be constexpr.
// bundle_type reads the package marker each time it is called.
constexpr std::array<std::pair<std::string_view, Answer>, 5> answers{{
    {"version", [](const AppIdentity& identity) { return bridge::reply_json(identity.version); }},
    {"name", [](const AppIdentity& identity) { return bridge::reply_json(identity.name); }},
    {names::platform_version_command,
     [](const AppIdentity&) { return bridge::reply_json(names::platform_version); }},
    {"identifier",
     [](const AppIdentity& identity) { return bridge::reply_json(identity.identifier); }},
    {"bundle_type",
     [](const AppIdentity&) { return bridge::reply_json(wire_name(installed_package_kind())); }},
}};

}  // namespace

AppModule::AppModule(AppIdentity identity) : identity_(std::move(identity)) {
  for (const auto& [command, answer] : answers) {
    commands_.emplace(
        command, Command{.kind = CommandKind::direct,
                         .run = [this, answer](const CommandCall&) { return answer(identity_); }});
  }
}

const Command* AppModule::find(std::string_view command) const {
  // The transparent std::less<> lets a string_view be looked up without building a string; an
  // unknown command gives nullptr.
  const auto found = commands_.find(command);
  return found == commands_.end() ? nullptr : &found->second;
}

}  // namespace velmoria::modules
