#include "app/run.hpp"

// A build whose compiled-in address cannot be parsed: start-up must fail before any window.
int main() {
  auto settings = velmoria::app::development_settings_source();
  settings.main_url = "http://exa mple.com:notaport/";
  return velmoria::app::run_application(velmoria::app::RunOptions{.settings = settings});
}
