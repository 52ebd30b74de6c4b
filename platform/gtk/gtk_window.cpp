/*
 * Builds a top-level GTK window that may hold a web view, and turns its GTK signals into the
 * shell's window events. create makes the window and a vertical box, then packs a web view built
 * from the spec. It then applies the settings, connects the signals, shows the window and loads
 * the URL. Each signal handler receives this object as user data and forwards events through
 * report to the backend's host. on_destroy marks the object destroyed and disconnects it, so close
 * and the destructor never destroy the widget twice. replace_webview_for_automation swaps the web
 * view in place and keeps the face the shell already holds.
 */
#include "platform/gtk/gtk_window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>

#include "platform/gtk/gtk_backend.hpp"
#include "shell/placement.hpp"

namespace velmoria::platform::gtk {
namespace {

// Recovers the window object that connect_signals passed as user data to every handler.
GtkNativeWindow* self_of(void* data) { return static_cast<GtkNativeWindow*>(data); }

// Rounds to the nearest integer, with halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int rounded(double logical) { return static_cast<int>(std::lround(logical)); }

// The monitor that contains the given point, or the primary one.
std::optional<shell::MonitorArea> monitor_for(const app::WindowSettings& settings) {
  // The point is used only when both x and y are set; otherwise the primary monitor is tried, then
  // monitor 0. The work area is scaled from logical to physical pixels, so a 1920x1080 area at
  // scale 2 comes back as 3840x2160 with scale 2.0.
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return std::nullopt;
  GdkMonitor* monitor = nullptr;
  if (settings.x && settings.y) monitor = gdk_display_get_monitor_at_point(display, rounded(*settings.x), rounded(*settings.y));
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return std::nullopt;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  int scale = gdk_monitor_get_scale_factor(monitor);
  return shell::MonitorArea{area.x * scale, area.y * scale, area.width * scale, area.height * scale,
                            static_cast<double>(scale)};
}

// An empty icon yields null, so apply sets no icon. Otherwise the bytes are read as RGB with
// alpha, 8 bits per channel and rows of width*4 bytes, so a 32-pixel-wide icon has 128-byte rows.
// The caller owns the returned pixbuf, and the pixbuf holds its own reference to the bytes.
GdkPixbuf* icon_pixbuf(const WindowIcon& icon) {
  if (icon.rgba.empty()) return nullptr;
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height,
                                                icon.width * 4);
  g_bytes_unref(bytes);
  return pixbuf;
}

}  // namespace

GtkNativeWindow::GtkNativeWindow(GtkBackend& backend, std::string label)
    : backend_(backend), label_(std::move(label)) {}

std::expected<std::unique_ptr<NativeWindow>, std::string> GtkNativeWindow::create(
    GtkBackend& backend, const app::WindowSettings& settings, const WebviewSpec* webview) {
  std::unique_ptr<GtkNativeWindow> window(new GtkNativeWindow(backend, settings.label));  // private constructor
  window->window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!window->window_) return std::unexpected("failed to create window");

  GtkWidget* content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  window->content_ = content;
  gtk_container_add(GTK_CONTAINER(window->window_), content);
  if (webview) {
    auto created = GtkWebview::create(backend, *webview, settings.label);
    // On failure the widget is destroyed and window_ cleared, so the destructor finds nothing left
    // to destroy.
    if (!created) {
      gtk_widget_destroy(window->window_);
      window->window_ = nullptr;
      return std::unexpected(created.error());
    }
    window->webview_ = std::move(*created);
    // The spec is kept so replace_webview_for_automation can build a second web view with the same
    // settings.
    window->webview_spec_ = *webview;
    gtk_box_pack_end(GTK_BOX(content), window->webview_->widget(), TRUE, TRUE, 0);
    if (settings.background_color) {
      const auto& c = *settings.background_color;
      // Channels in 0–255 map to GDK's 0–1 range, so 128 becomes about 0.502.
      GdkRGBA rgba{c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0};
      webkit_web_view_set_background_color(window->webview_->view(), &rgba);
    }
  }
  // Size, position and hints are set before the window is first shown.
  window->apply(settings);
  window->connect_signals();
  // Only a window with a web view is offered to the backend as the automation window, and only
  // when automation is allowed.
  if (window->webview_ && WebContexts::automation_allowed()) backend.set_automation_window(window.get());

  if (settings.visible) gtk_widget_show_all(window->window_);
  if (window->webview_) {
    // The page loads only after the web view is packed and the window's signals are connected.
    window->webview_->load(webview->url);
    // The web view takes the keyboard focus and the application comes to the front.
    gtk_widget_grab_focus(window->webview_->widget());
    if (settings.visible && settings.focus) gtk_window_present(GTK_WINDOW(window->window_));
  }
  return std::unique_ptr<NativeWindow>(std::move(window));
}

void GtkNativeWindow::apply(const app::WindowSettings& settings) {
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_set_title(window, settings.title.c_str());

  // A monitor is looked up only when the placement needs one; otherwise compute_placement gets
  // nullopt.
  auto placement = shell::compute_placement(
      settings, shell::placement_needs_monitor(settings) ? monitor_for(settings) : std::nullopt);
  gtk_window_set_default_size(window, rounded(placement.width), rounded(placement.height));
  if (placement.position) {
    gtk_window_move(window, rounded(placement.position->x), rounded(placement.position->y));
  } else {
    // Without a computed position, the window is centred.
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  }

  GdkGeometry geometry{};
  int hints = 0;
  // A missing bound of a pair defaults to 0 for the minimum and G_MAXSHORT for the maximum, which
  // leaves that dimension effectively unconstrained. Hints are set only when at least one bound is
  // given.
  if (settings.min_width || settings.min_height) {
    geometry.min_width = rounded(settings.min_width.value_or(0));
    geometry.min_height = rounded(settings.min_height.value_or(0));
    hints |= GDK_HINT_MIN_SIZE;
  }
  if (settings.max_width || settings.max_height) {
    geometry.max_width = rounded(settings.max_width.value_or(G_MAXSHORT));
    geometry.max_height = rounded(settings.max_height.value_or(G_MAXSHORT));
    hints |= GDK_HINT_MAX_SIZE;
  }
  if (hints) gtk_window_set_geometry_hints(window, nullptr, &geometry, static_cast<GdkWindowHints>(hints));

  gtk_window_set_resizable(window, settings.resizable);
  gtk_window_set_deletable(window, settings.closable);
  gtk_window_set_decorated(window, settings.decorations);
  gtk_window_set_accept_focus(window, settings.focusable);
  gtk_window_set_focus_on_map(window, settings.focus);
  gtk_window_set_keep_above(window, settings.always_on_top);
  gtk_window_set_keep_below(window, settings.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window, settings.skip_taskbar);
  if (settings.visible_on_all_workspaces) gtk_window_stick(window);
  if (settings.maximized) gtk_window_maximize(window);
  if (settings.fullscreen) gtk_window_fullscreen(window);
  if (GdkPixbuf* icon = icon_pixbuf(backend_.default_icon())) {
    gtk_window_set_icon(window, icon);
    // gtk_window_set_icon keeps its own reference, so the one from icon_pixbuf is dropped here.
    g_object_unref(icon);
  }
}

void GtkNativeWindow::connect_signals() {
  // Every handler gets this object as data, so both the destructor and on_destroy disconnect by
  // data before the object can go away.
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(on_focus_in), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(on_focus_out), this);
  g_signal_connect(window_, "notify::scale-factor", G_CALLBACK(on_scale_changed), this);
}

GtkNativeWindow::~GtkNativeWindow() {
  // When GTK has already destroyed the widget, on_destroy has set destroyed_ and there is nothing
  // left to do. Disconnecting first keeps on_destroy from running during this destruction.
  if (window_ && !destroyed_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
}

WebKitWebView* GtkNativeWindow::replace_webview_for_automation() {
  // Returns null, with the old web view left in place, when there is no web view or spec, the
  // window is gone, or creation fails.
  if (!webview_ || !webview_spec_ || destroyed_) return nullptr;
  auto replacement = GtkWebview::create(backend_, *webview_spec_, label_, webview_->ref(), true);
  if (!replacement) return nullptr;
  gtk_container_remove(GTK_CONTAINER(content_), webview_->widget());
  webview_ = std::move(*replacement);
  // The reused face now points at the new web view, so the shell's existing handle follows the
  // swap.
  webview_->ref()->attach(webview_);
  gtk_box_pack_end(GTK_BOX(content_), webview_->widget(), TRUE, TRUE, 0);
  // gtk_widget_show_all ran earlier only on the old widget, so the new one must be shown on its
  // own.
  gtk_widget_show(webview_->widget());
  gtk_widget_grab_focus(webview_->widget());
  return webview_->view();
}

void GtkNativeWindow::close() {
  // Destroying the widget fires on_destroy, which reports WindowDestroyed.
  if (window_ && !destroyed_) gtk_widget_destroy(window_);
}

std::shared_ptr<shell::WebviewRef> GtkNativeWindow::webview() const {
  return webview_ ? webview_->ref() : nullptr;
}

void GtkNativeWindow::report(const WindowEvent& event) {
  // A copy: handling the event may destroy this window object.
  std::string label = label_;
  // Without a host the event is dropped.
  if (PlatformHost* host = backend_.host()) host->on_window_event(label, event);
}

int GtkNativeWindow::on_delete(GtkWidget*, void*, void* data) {
  // The close-request protocol decides; the window stays until the shell closes it.
  self_of(data)->report(WindowCloseRequested{});
  // Returning TRUE stops GTK's default handler from destroying the window.
  return TRUE;
}

void GtkNativeWindow::on_destroy(GtkWidget*, void* data) {
  GtkNativeWindow* self = self_of(data);
  // Set first, so close and the destructor skip a second destroy.
  self->destroyed_ = true;
  self->backend_.forget_automation_window(self);
  g_signal_handlers_disconnect_by_data(self->window_, self);
  // The web view is released before the event is reported.
  self->webview_.reset();
  // The host may drop this object while handling the event: nothing touches `self` after it.
  self->report(WindowDestroyed{});
}

int GtkNativeWindow::on_configure(GtkWidget* widget, void* event_data, void* data) {
  GtkNativeWindow* self = self_of(data);
  auto* event = static_cast<GdkEventConfigure*>(event_data);
  int scale = gtk_widget_get_scale_factor(widget);
  // Configure sizes are logical and scaled to physical here: 800x600 at scale 2 is reported as
  // 1600x1200.
  PhysicalSize size{static_cast<unsigned>(event->width * scale), static_cast<unsigned>(event->height * scale)};
  PhysicalPosition position{event->x * scale, event->y * scale};
  // The first configure reports both a resize and a move, even if the values equal the zero
  // defaults.
  bool first = !self->configured_;
  self->configured_ = true;
  bool resized = first || size.width != self->last_size_.width || size.height != self->last_size_.height;
  bool moved = first || position.x != self->last_position_.x || position.y != self->last_position_.y;
  self->last_size_ = size;
  self->last_position_ = position;
  if (resized) self->report(WindowResized{size});
  if (moved) self->report(WindowMoved{position});
  // FALSE lets GTK's other handlers see the event too.
  return FALSE;
}

int GtkNativeWindow::on_focus_in(GtkWidget*, void*, void* data) {
  self_of(data)->report(WindowFocused{true});
  return FALSE;
}

int GtkNativeWindow::on_focus_out(GtkWidget*, void*, void* data) {
  self_of(data)->report(WindowFocused{false});
  return FALSE;
}

void GtkNativeWindow::on_scale_changed(GtkWidget* widget, void*, void* data) {
  GtkNativeWindow* self = self_of(data);
  int scale = gtk_widget_get_scale_factor(widget);
  int width = 0;
  int height = 0;
  // The size is read from the window because the scale notification carries no geometry.
  gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
  self->report(WindowScaleFactorChanged{static_cast<double>(scale),
                                        PhysicalSize{static_cast<unsigned>(width * scale),
                                                     static_cast<unsigned>(height * scale)}});
}

}  // namespace velmoria::platform::gtk
