#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/run_loop/run_loop.hpp"
#include "app/settings/app_settings.hpp"
#include "bridge/acl/access_table.hpp"
#include "bridge/transport/channel_data_queue.hpp"
#include "modules/module.hpp"

namespace velmoria::app {

// What extra modules may share with the built-in ones.
struct ModuleContext {
  std::shared_ptr<bridge::ChannelDataQueue> channel_data;
};

// How one program is put together. The shipped programs use the compiled-in settings and nothing
// else; test programs add a run-event trace and test-only modules with their grants.
struct RunOptions {
  SettingsSource settings;
  RunHandler run_handler;
  std::function<std::vector<std::unique_ptr<modules::Module>>(const ModuleContext&)> extra_modules;
  std::function<void(bridge::AccessTable&)> extend_access_table;
  // Extra schemes and message channels on the backend (benchmarks' native floors).
  std::function<void(platform::Backend&)> customize_backend;
};

// Starts the shell, runs it and returns the process's exit status: 0 for a normal end, 101 for a
// failed start-up or a failure inside the run loop (its report is on standard error).
int run_application(RunOptions options);

// The settings texts this executable was built with (release or development).
SettingsSource compiled_settings_source();

// The program: assembles the shell from compiled-in data, hands the main thread to the run loop
// and ends the process with its exit status. Never returns.
[[noreturn]] void run();

}  // namespace velmoria::app
