#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/reply_channel.hpp"
#include "modules/resources/resource_registry.hpp"
#include "platform/backend.hpp"

namespace velmoria::shell {

// Hears a window's events; for a close request `reply` lets it keep the window open.
using WindowListener = std::function<void(const platform::WindowEvent& event, app::ReplyChannel* reply)>;

// One live window: its native window (main thread only), its web views, its resources and listeners.
class WindowEntry {
 public:
  WindowEntry(std::string label, std::unique_ptr<platform::NativeWindow> native);

  const std::string& label() const { return label_; }
  platform::NativeWindow* native() const { return native_.get(); }
  // Drops the native window object (after the window system destroyed it).
  std::unique_ptr<platform::NativeWindow> release_native() { return std::move(native_); }
  std::vector<std::string> webview_labels() const;
  void add_webview_label(std::string label);
  modules::ResourceRegistry& resources() { return resources_; }

  void add_listener(WindowListener listener);
  // Calls every listener in turn, under the listener lock.
  void notify(const platform::WindowEvent& event, app::ReplyChannel* reply) const;

 private:
  const std::string label_;
  std::unique_ptr<platform::NativeWindow> native_;
  mutable std::mutex webviews_lock_;
  std::vector<std::string> webview_labels_;
  modules::ResourceRegistry resources_;
  mutable std::mutex listeners_lock_;
  std::vector<WindowListener> listeners_;
};

// Label to window, behind its own lock.
class WindowRegistry {
 public:
  bool contains(std::string_view label) const;
  // False when the label is taken.
  bool insert(std::shared_ptr<WindowEntry> window);
  std::shared_ptr<WindowEntry> remove(std::string_view label);
  std::shared_ptr<WindowEntry> find(std::string_view label) const;
  std::vector<std::shared_ptr<WindowEntry>> all() const;
  bool empty() const;

 private:
  mutable std::mutex windows_lock_;
  std::map<std::string, std::shared_ptr<WindowEntry>, std::less<>> windows_;
};

}  // namespace velmoria::shell
