/*
 * Runs a GTK main loop and lets other threads hand work to it. post queues work in a mutex-guarded
 * deque and wakes the default main context, where drain_posted_work runs the queued items in
 * order. run installs signal handling and the launch callback, blocks in the loop, then refuses
 * further posts and drops whatever is still queued. quit, the end of run and the destructor each
 * clear accepting_posts_, after which post fails with send_failed_message.
 */
#include "platform/gtk/gtk_backend.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "platform/gtk/gtk_window.hpp"

namespace velmoria::platform::gtk {

std::expected<std::unique_ptr<GtkBackend>, std::string> GtkBackend::create(std::string app_identifier,
                                                                          WindowIcon default_icon) {
  // The engine's DMA-BUF renderer shows blank windows on the NVIDIA driver under X11. Set before
  // any other thread exists, and only when the user has not chosen.
  if (std::filesystem::exists("/proc/driver/nvidia/version")) setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected("failed to initialise GTK: cannot open display");
  return std::unique_ptr<GtkBackend>(new GtkBackend(std::move(app_identifier), std::move(default_icon)));  // private constructor
}

GtkBackend::GtkBackend(std::string app_identifier, WindowIcon default_icon)
    : default_icon_(std::move(default_icon)),
      web_contexts_(std::make_unique<WebContexts>(*this, std::move(app_identifier))) {}

GtkBackend::~GtkBackend() {
  accepting_posts_ = false;
  discard_posted_work();
  if (loop_) g_main_loop_unref(loop_);
}

void GtkBackend::discard_posted_work() {
  std::deque<std::move_only_function<void()>> dropped;
  // dropped is declared before the lock, so the work items are destroyed only after the lock is
  // released.
  std::lock_guard lock(posted_lock_);
  dropped.swap(posted_);
}

int GtkBackend::drain_posted_work(void* data) {
  auto* self = static_cast<GtkBackend*>(data);
  while (true) {
    std::move_only_function<void()> work;
    {
      std::lock_guard lock(self->posted_lock_);
      if (self->posted_.empty()) break;
      // Each item is taken out under the lock and run without it, so it can post more work without
      // deadlocking. The loop stops only when it finds the queue empty.
      work = std::move(self->posted_.front());
      self->posted_.pop_front();
    }
    work();
  }
  return G_SOURCE_REMOVE;
}

// On Linux, the main thread's thread id equals the process id.
bool GtkBackend::is_main_thread() const { return ::syscall(SYS_gettid) == ::getpid(); }

std::expected<void, std::string> GtkBackend::post(std::move_only_function<void()> work) {
  if (!accepting_posts_) return std::unexpected(std::string(send_failed_message));
  // On the main thread, the work runs at once instead of being queued.
  if (is_main_thread()) {
    work();
    return {};
  }
  {
    std::lock_guard lock(posted_lock_);
    posted_.push_back(std::move(work));
  }
  // Work runs in posting order, whichever wake-up gets to it first.
  g_main_context_invoke(nullptr, drain_posted_work, this);
  return {};
}

std::expected<void, std::string> GtkBackend::run(PlatformHost& host) {
  if (!is_main_thread()) return std::unexpected("the run loop must run on the main thread");
  host_ = &host;
  loop_ = g_main_loop_new(nullptr, FALSE);

  // GLib delivers the signal as a main-loop callback, so on_terminate runs on the main thread.
  // Returning CONTINUE handles a repeated signal as well.
  auto on_signal = [](gpointer data) -> gboolean {
    static_cast<GtkBackend*>(data)->host_->on_terminate();
    return G_SOURCE_CONTINUE;
  };
  guint sigterm = g_unix_signal_add(SIGTERM, on_signal, this);
  guint sigint = g_unix_signal_add(SIGINT, on_signal, this);

  // Launch finished is the first thing the loop does.
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer data) -> gboolean {
        static_cast<GtkBackend*>(data)->host_->on_launched();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);

  g_main_loop_run(loop_);

  g_source_remove(sigterm);
  g_source_remove(sigint);
  accepting_posts_ = false;
  discard_posted_work();
  // Clearing host_ makes later callbacks that check host() skip their report.
  host_ = nullptr;
  return {};
}

void GtkBackend::when_idle(std::move_only_function<void()> work) {
  using Work = std::move_only_function<void()>;
  g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer data) -> gboolean {
        (*static_cast<Work*>(data))();
        return G_SOURCE_REMOVE;
      },
      std::make_unique<Work>(std::move(work)).release(),
      [](gpointer data) { std::unique_ptr<Work>(static_cast<Work*>(data)).reset(); });
}

void GtkBackend::quit() {
  // Posts are refused before the loop is told to stop, so no new work queues behind a loop that is
  // ending.
  accepting_posts_ = false;
  if (loop_) g_main_loop_quit(loop_);
}

std::expected<std::unique_ptr<NativeWindow>, std::string> GtkBackend::create_window(
    const app::WindowSettings& settings, const WebviewSpec* webview) {
  return GtkNativeWindow::create(*this, settings, webview);
}

}  // namespace velmoria::platform::gtk
