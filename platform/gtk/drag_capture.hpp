#pragma once

#include <functional>
#include <optional>

#include "platform/window_event.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkDragContext GdkDragContext;
typedef struct _GtkSelectionData GtkSelectionData;

namespace velmoria::platform::gtk {

// Takes every drag over a widget away from the engine and reports it as enter, over, drop and
// leave with the file paths and the pointer position in physical pixels. A dropped file therefore
// never makes the web view navigate to it.
class DragCapture {
 public:
  using Listener = std::function<void(const DragEvent&)>;

  DragCapture(GtkWidget* widget, Listener listener);
  ~DragCapture();
  DragCapture(const DragCapture&) = delete;
  DragCapture& operator=(const DragCapture&) = delete;

 private:
  enum class Waiting { nothing, enter_paths, drop_paths };

  static int on_motion(GtkWidget*, GdkDragContext*, int x, int y, unsigned time, void* self);
  static void on_leave(GtkWidget*, GdkDragContext*, unsigned time, void* self);
  static int on_drop(GtkWidget*, GdkDragContext*, int x, int y, unsigned time, void* self);
  static void on_data(GtkWidget*, GdkDragContext*, int x, int y, GtkSelectionData*, unsigned info, unsigned time,
                      void* self);
  static int emit_pending_leave(void* self);

  PhysicalPosition physical(int x, int y) const;
  void request_paths(GdkDragContext* context, unsigned time, Waiting why);

  GtkWidget* widget_;
  Listener listener_;
  bool inside_ = false;
  Waiting waiting_ = Waiting::nothing;
  PhysicalPosition position_;
  unsigned leave_source_ = 0;
};

}  // namespace velmoria::platform::gtk
