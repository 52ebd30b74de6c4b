#include <cstdio>
#include <string>

#include "app/run.hpp"
#include "bridge/acl/label_pattern.hpp"
#include "tests/support/channel_probe_module.hpp"

// The development build plus a trace of every run event on standard output, and a module that
// drives channels from the native side so that tests can watch them arrive in a real page.
int main() {
  using namespace velmoria;
  app::RunOptions options{.settings = app::development_settings_source()};
  options.run_handler = [](const app::RunEvent& event) {
    if (std::holds_alternative<app::MainEventsClearedEvent>(event)) return;
    std::printf("run-event: %s\n", app::run_event_name(event).c_str());
    std::fflush(stdout);
  };
  options.extra_modules = [](const app::ModuleContext& context) {
    std::vector<std::unique_ptr<modules::Module>> extra;
    extra.push_back(std::make_unique<test_support::ChannelProbeModule>(context.channel_data));
    return extra;
  };
  options.extend_access_table = [](bridge::AccessTable& table) {
    bridge::CommandGrant grant;
    grant.window_patterns.push_back(*bridge::LabelPattern::parse("main"));
    table.allowed_commands["plugin:channel_probe|send"].push_back(std::move(grant));
  };
  return app::run_application(std::move(options));
}
