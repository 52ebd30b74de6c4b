/*
 * Picks the development or release settings when compiled, then runs the application and ends the
 * process with its status.
 */
#include "app/run.hpp"

#include <cstdlib>

namespace velmoria::app {

SettingsSource compiled_settings_source() {
#ifdef VELMORIA_DEVELOPMENT_BUILD
  return development_settings_source();
#else
  return release_settings_source();
#endif
}

void run() { std::exit(run_application(RunOptions{.settings = compiled_settings_source()})); }

}  // namespace velmoria::app
