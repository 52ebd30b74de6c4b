#pragma once

#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "modules/module.hpp"

namespace velmoria::modules {

// The application's registered modules in registration order, behind one mutex. Modules are
// only ever appended during start-up, so a found module stays valid for the process's life.
class ModuleList {
 public:
  // Sets the module up with its (empty) configuration, then appends it. A failed set-up
  // leaves the list unchanged.
  std::expected<void, std::string> register_module(std::unique_ptr<Module> module);

  Module* find(std::string_view name) const;
  std::vector<std::string> names() const;
  // Page scripts of every module, in registration order.
  std::vector<std::string> page_scripts() const;
  // Hands a run event to every module's hook in order, under the lock.
  void deliver(const app::RunEvent& event) const;

 private:
  mutable std::mutex modules_lock_;
  std::vector<std::unique_ptr<Module>> modules_;
};

}  // namespace velmoria::modules
