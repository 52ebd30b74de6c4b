/*
 * Intercepts GTK drag-and-drop on a widget and turns it into enter, over, drop and leave events
 * for a listener. Paths arrive asynchronously: the motion and drop handlers ask GTK for the
 * uri-list data and record in waiting_ why they asked, and the data handler turns the answer into
 * the event. Leave is deferred to an idle callback because GTK also sends it just before a drop; a
 * following motion or drop cancels it. Each handler answers or stops its signal itself, so the
 * engine never sees the drag.
 */
#include "platform/gtk/drag_capture.hpp"

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/gtk/gobject_ptr.hpp"

namespace velmoria::platform::gtk {
namespace {

DragCapture* self_of(gpointer data) { return static_cast<DragCapture*>(data); }

std::vector<std::string> paths_of(GtkSelectionData* data) {
  std::vector<std::string> paths;
  gchar** uris = gtk_selection_data_get_uris(data);
  if (!uris) return paths;
  for (gchar** uri = uris; *uri; ++uri) {
    // A URI that is not a local file yields null and is skipped, so the list may be shorter than
    // the drag's URI list, or empty.
    GCharPtr path(g_filename_from_uri(*uri, nullptr, nullptr));
    if (path) paths.emplace_back(path.get());
  }
  g_strfreev(uris);
  return paths;
}

}  // namespace

DragCapture::DragCapture(GtkWidget* widget, Listener listener) : widget_(widget), listener_(std::move(listener)) {
  // Replace the engine's drop targets with file lists only; the handlers below answer every
  // drag themselves, so the engine's own drag handling never runs.
  GtkTargetEntry uri_list{const_cast<gchar*>("text/uri-list"), 0, 0};
  // With no default flags, GTK neither answers nor finishes the drag by itself. That is why the
  // motion handler calls gdk_drag_status and the data handler calls gtk_drag_finish.
  gtk_drag_dest_set(widget_, static_cast<GtkDestDefaults>(0), &uri_list, 1,
                    static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
  g_signal_connect(widget_, "drag-motion", G_CALLBACK(on_motion), this);
  g_signal_connect(widget_, "drag-leave", G_CALLBACK(on_leave), this);
  g_signal_connect(widget_, "drag-drop", G_CALLBACK(on_drop), this);
  g_signal_connect(widget_, "drag-data-received", G_CALLBACK(on_data), this);
}

DragCapture::~DragCapture() {
  // A pending leave callback would otherwise run with a pointer to this destroyed object.
  if (leave_source_) g_source_remove(leave_source_);
  g_signal_handlers_disconnect_by_data(widget_, this);
}

PhysicalPosition DragCapture::physical(int x, int y) const {
  int scale = gtk_widget_get_scale_factor(widget_);
  // GTK reports logical coordinates; with scale factor 2, the point (10, 20) becomes (20, 40).
  return PhysicalPosition{x * scale, y * scale};
}

void DragCapture::request_paths(GdkDragContext* context, unsigned time, Waiting why) {
  waiting_ = why;
  gtk_drag_get_data(widget_, context, gdk_atom_intern_static_string("text/uri-list"), time);
}

int DragCapture::on_motion(GtkWidget*, GdkDragContext* context, int x, int y, unsigned time, gpointer data) {
  DragCapture* self = self_of(data);
  if (self->leave_source_) {  // a leave followed at once by motion: still the same drag
    g_source_remove(self->leave_source_);
    self->leave_source_ = 0;
  }
  self->position_ = self->physical(x, y);
  // The first motion of a drag only asks for paths. Enter is reported once they arrive, and over
  // events are held back until then.
  if (!self->inside_) {
    self->inside_ = true;
    self->request_paths(context, time, Waiting::enter_paths);
  } else if (self->waiting_ == Waiting::nothing) {
    self->listener_(DragOver{self->position_});
  }
  // Every motion accepts the drag as a copy, and returning TRUE keeps the engine's motion handler
  // from running.
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

void DragCapture::on_leave(GtkWidget* widget, GdkDragContext*, unsigned, gpointer data) {
  DragCapture* self = self_of(data);
  g_signal_stop_emission_by_name(widget, "drag-leave");
  // GTK sends leave just before a drop as well; report it only when no drop follows.
  if (self->inside_ && !self->leave_source_) self->leave_source_ = g_idle_add(emit_pending_leave, self);
}

int DragCapture::emit_pending_leave(gpointer data) {
  DragCapture* self = self_of(data);
  self->leave_source_ = 0;
  // A drop still waiting for its paths wins over the leave. A leave while enter paths are pending
  // resets waiting_, so their late arrival is then ignored.
  if (self->inside_ && self->waiting_ != Waiting::drop_paths) {
    self->inside_ = false;
    self->waiting_ = Waiting::nothing;
    self->listener_(DragLeave{});
  }
  return G_SOURCE_REMOVE;
}

int DragCapture::on_drop(GtkWidget*, GdkDragContext* context, int x, int y, unsigned time, gpointer data) {
  DragCapture* self = self_of(data);
  if (self->leave_source_) {
    g_source_remove(self->leave_source_);
    self->leave_source_ = 0;
  }
  self->position_ = self->physical(x, y);
  self->request_paths(context, time, Waiting::drop_paths);
  return TRUE;
}

void DragCapture::on_data(GtkWidget* widget, GdkDragContext* context, int, int, GtkSelectionData* selection,
                          unsigned, unsigned time, gpointer data) {
  DragCapture* self = self_of(data);
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  auto paths = paths_of(selection);
  // Data that arrives with nothing waiting is dropped without an event.
  Waiting why = std::exchange(self->waiting_, Waiting::nothing);
  if (why == Waiting::enter_paths) {
    self->listener_(DragEnter{std::move(paths), self->position_});
  } else if (why == Waiting::drop_paths) {
    self->inside_ = false;
    // Reports success without asking the source to delete the data, and does so before the drop
    // event reaches the listener.
    gtk_drag_finish(context, TRUE, FALSE, time);
    self->listener_(DragDrop{std::move(paths), self->position_});
  }
}

}  // namespace velmoria::platform::gtk
