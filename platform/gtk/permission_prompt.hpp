#pragma once

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPermissionRequest WebKitPermissionRequest;
typedef struct _WebKitFileChooserRequest WebKitFileChooserRequest;

namespace velmoria::platform::gtk {

// Camera and microphone: Linux has no system consent prompt, so the user is asked.
void ask_media_permission(WebKitWebView* view, WebKitPermissionRequest* request);

// A file input: the native chooser with the input's own multiple-selection and type filters.
void run_file_chooser(WebKitWebView* view, WebKitFileChooserRequest* request);

}  // namespace velmoria::platform::gtk
