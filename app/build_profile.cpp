#include "app/run.hpp"

namespace velmoria::app {

SettingsSource compiled_settings_source() {
#ifdef VELMORIA_DEVELOPMENT_BUILD
  return development_settings_source();
#else
  return release_settings_source();
#endif
}

}  // namespace velmoria::app
