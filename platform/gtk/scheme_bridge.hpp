#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace velmoria::platform::gtk {

class GtkBackend;

// Registers the `velmo` and `ipc` schemes on a context; requests go to the platform host.
void register_schemes(GtkBackend& backend, WebKitWebContext* context);

// Serves automation sessions on a context whose automation is allowed.
void connect_automation(GtkBackend& backend, WebKitWebContext* context);

}  // namespace velmoria::platform::gtk
