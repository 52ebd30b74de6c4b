/*
 * Asks the user through GTK dialogs about two WebKit requests, camera or microphone permission and
 * file inputs, and answers each request when its dialog responds. Both functions return as soon as
 * the dialog is shown. A reference taken on the request keeps it alive until the response handler
 * adopts that reference and releases it after allowing, denying, selecting or cancelling.
 */
#include "platform/gtk/permission_prompt.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "platform/gtk/gobject_ptr.hpp"

namespace velmoria::platform::gtk {
namespace {

// Dialogs are parented to the view's top-level window, or to none when the view is not inside a
// GtkWindow.
GtkWindow* window_of(WebKitWebView* view) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

std::string media_question(WebKitUserMediaPermissionRequest* request, const char* origin) {
  bool audio = webkit_user_media_permission_is_for_audio_device(request);
  bool video = webkit_user_media_permission_is_for_video_device(request);
  // Both devices ask about camera and microphone, and video alone asks about the camera. Every
  // other case, including neither, asks about the microphone.
  const char* what = audio && video ? "your camera and microphone" : video ? "your camera" : "your microphone";
  // The page URI stands for the origin; with no URI the text says "This page".
  return std::string(origin ? origin : "This page") + " wants to use " + what + ".";
}

}  // namespace

void ask_media_permission(WebKitWebView* view, WebKitPermissionRequest* request) {
  auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
  const char* uri = webkit_web_view_get_uri(view);
  // Passing the text through "%s" keeps any percent sign in the URI from being read as a format
  // directive.
  GtkWidget* dialog = gtk_message_dialog_new(window_of(view), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                             GTK_BUTTONS_NONE, "%s", media_question(media, uri).c_str());
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Deny", GTK_RESPONSE_REJECT, "_Allow", GTK_RESPONSE_ACCEPT, nullptr);
  // Only an Allow response grants access; any other response, including closing the dialog, denies
  // it.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_REJECT);
  // Matched by the adopt in the response handler, which releases this reference after answering.
  g_object_ref(request);
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* dialog, int response, gpointer data) {
                     auto request = GObjectPtr<WebKitPermissionRequest>::adopt(WEBKIT_PERMISSION_REQUEST(data));
                     if (response == GTK_RESPONSE_ACCEPT) {
                       webkit_permission_request_allow(request.get());
                     } else {
                       webkit_permission_request_deny(request.get());
                     }
                     // The dialog answers once and is then destroyed.
                     gtk_widget_destroy(GTK_WIDGET(dialog));
                   }),
                   request);
  gtk_widget_show(dialog);
}

void run_file_chooser(WebKitWebView* view, WebKitFileChooserRequest* request) {
  bool multiple = webkit_file_chooser_request_get_select_multiple(request);
  // The creation reference is released when chooser goes out of scope at the end of this function,
  // so the extra reference taken before showing keeps the dialog alive.
  auto chooser = GObjectPtr<GtkFileChooserNative>::adopt(
      gtk_file_chooser_native_new(multiple ? "Open Files" : "Open File", window_of(view),
                                  GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel"));
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser.get()), multiple);
  // The filter comes from the input's accepted types and is null when the input names none.
  if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request)) {
    gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(chooser.get()), filter);
  }
  g_object_ref(request);
  g_signal_connect(chooser.get(), "response", G_CALLBACK(+[](GtkNativeDialog* dialog, int response, gpointer data) {
                     auto request = GObjectPtr<WebKitFileChooserRequest>::adopt(WEBKIT_FILE_CHOOSER_REQUEST(data));
                     if (response != GTK_RESPONSE_ACCEPT) {
                       webkit_file_chooser_request_cancel(request.get());
                     } else {
                       GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
                       std::vector<const char*> paths;
                       // The paths borrow the strings in files, which are freed only after
                       // select_files. The trailing null ends the array for WebKit.
                       for (GSList* item = files; item; item = item->next) paths.push_back(static_cast<char*>(item->data));
                       paths.push_back(nullptr);
                       webkit_file_chooser_request_select_files(request.get(), paths.data());
                       g_slist_free_full(files, g_free);
                     }
                     g_object_unref(dialog);  // the reference taken when it was shown
                   }),
                   request);
  g_object_ref(chooser.get());  // kept alive until its response
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser.get()));
}

}  // namespace velmoria::platform::gtk
