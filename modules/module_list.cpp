/*
 * Keeps the modules in a vector behind one mutex. Every method holds that lock for its whole body,
 * including while it calls into a module. A module's setup, name, page_scripts and run-event hook
 * therefore must not call back into this list.
 */
#include "modules/module_list.hpp"

namespace velmoria::modules {

std::expected<void, std::string> ModuleList::register_module(std::unique_ptr<Module> module) {
  std::lock_guard lock(modules_lock_);
  // Setup runs before the append. A module whose setup fails is destroyed with the unique_ptr, and
  // its error is returned unchanged.
  if (auto set_up = module->setup(Json::object()); !set_up) return set_up;
  modules_.push_back(std::move(module));
  return {};
}

Module* ModuleList::find(std::string_view name) const {
  std::lock_guard lock(modules_lock_);
  for (const auto& module : modules_) {
    // The first match in registration order wins, so with duplicate names the later module is
    // never found.
    if (module->name() == name) return module.get();
  }
  return nullptr;
}

std::vector<std::string> ModuleList::names() const {
  std::lock_guard lock(modules_lock_);
  std::vector<std::string> result;
  for (const auto& module : modules_) result.emplace_back(module->name());
  return result;
}

std::vector<std::string> ModuleList::page_scripts() const {
  std::lock_guard lock(modules_lock_);
  std::vector<std::string> result;
  for (const auto& module : modules_) {
    for (auto& script : module->page_scripts()) result.push_back(std::move(script));
  }
  return result;
}

void ModuleList::deliver(const app::RunEvent& event) const {
  std::lock_guard lock(modules_lock_);
  for (const auto& module : modules_) module->on_run_event(event);
}

}  // namespace velmoria::modules
