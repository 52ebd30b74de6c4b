#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/gtk/gobject_ptr.hpp"

typedef struct _WebKitWebContext WebKitWebContext;

namespace velmoria::platform::gtk {

class GtkBackend;

// One web context per data directory (web views without one share the default), made on first
// use. Each context gets the `velmo` and `ipc` schemes and a persistent cookie store.
class WebContexts {
 public:
  WebContexts(GtkBackend& backend, std::string app_identifier);

  // The context for a data directory (none: the application's default store), or the shared
  // private context for incognito web views.
  GObjectPtr<WebKitWebContext> context_for(const std::optional<std::string>& data_directory, bool incognito,
                                           const std::optional<std::string>& proxy_url);

  static bool automation_allowed();

 private:
  GObjectPtr<WebKitWebContext> make_context(const std::optional<std::string>& data_directory, bool incognito);

  GtkBackend& backend_;
  std::string app_identifier_;
  std::mutex contexts_lock_;
  std::map<std::string, GObjectPtr<WebKitWebContext>> contexts_;
};

}  // namespace velmoria::platform::gtk
