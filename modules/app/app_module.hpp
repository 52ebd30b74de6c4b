#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "modules/app/app_identity.hpp"
#include "modules/module.hpp"

namespace velmoria::modules {

// `plugin:app|...`: what the application is (name, version, identifier, package kind) and the
// version of the shell's bridge. All its commands run directly.
class AppModule final : public Module {
 public:
  explicit AppModule(AppIdentity identity);
  // Commands refer back to the identity held here.
  AppModule(const AppModule&) = delete;
  AppModule& operator=(const AppModule&) = delete;

  std::string_view name() const override { return "app"; }
  const Command* find(std::string_view command) const override;

 private:
  AppIdentity identity_;
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace velmoria::modules
