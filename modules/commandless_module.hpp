#pragma once

#include <string>
#include <utility>
#include <vector>

#include "modules/module.hpp"

namespace velmoria::modules {

// A module that is registered, in its place in the order, with its page scripts but no commands
// yet: every command of it is answered as not found.
class CommandlessModule final : public Module {
 public:
  CommandlessModule(std::string name, std::vector<std::string> scripts)
      : name_(std::move(name)), scripts_(std::move(scripts)) {}

  std::string_view name() const override { return name_; }
  std::vector<std::string> page_scripts() const override { return scripts_; }
  const Command* find(std::string_view) const override { return nullptr; }

 private:
  std::string name_;
  std::vector<std::string> scripts_;
};

}  // namespace velmoria::modules
