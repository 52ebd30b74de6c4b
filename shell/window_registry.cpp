/*
 * Holds live windows by label, each entry owning its native window, the labels of its web views,
 * its resources and its event listeners. Web view labels and listeners each have their own mutex;
 * the registry map has a third. notify calls listeners while holding the listener lock, so a
 * listener must not add a listener to the same entry; a std::mutex cannot be locked twice by one
 * thread.
 */
#include "shell/window_registry.hpp"

namespace velmoria::shell {

WindowEntry::WindowEntry(std::string label, std::unique_ptr<platform::NativeWindow> native)
    : label_(std::move(label)), native_(std::move(native)) {}

// Returns a copy, so callers can iterate over it without holding the lock.
std::vector<std::string> WindowEntry::webview_labels() const {
  std::lock_guard lock(webviews_lock_);
  return webview_labels_;
}

void WindowEntry::add_webview_label(std::string label) {
  std::lock_guard lock(webviews_lock_);
  webview_labels_.push_back(std::move(label));
}

void WindowEntry::add_listener(WindowListener listener) {
  std::lock_guard lock(listeners_lock_);
  listeners_.push_back(std::move(listener));
}

void WindowEntry::notify(const platform::WindowEvent& event, app::ReplyChannel* reply) const {
  std::lock_guard lock(listeners_lock_);
  // Listeners run in the order they were added, each getting the same reply channel, which may be
  // null.
  for (const auto& listener : listeners_) listener(event, reply);
}

bool WindowRegistry::contains(std::string_view label) const {
  std::lock_guard lock(windows_lock_);
  return windows_.contains(label);
}

// The key is the window's own label, read at insertion.
bool WindowRegistry::insert(std::shared_ptr<WindowEntry> window) {
  std::lock_guard lock(windows_lock_);
  auto label = window->label();
  return windows_.emplace(std::move(label), std::move(window)).second;
}

// The entry comes back to the caller, who decides when the window is finally dropped; null means
// the label was unknown.
std::shared_ptr<WindowEntry> WindowRegistry::remove(std::string_view label) {
  std::lock_guard lock(windows_lock_);
  auto it = windows_.find(label);
  if (it == windows_.end()) return nullptr;
  auto window = std::move(it->second);
  windows_.erase(it);
  return window;
}

std::shared_ptr<WindowEntry> WindowRegistry::find(std::string_view label) const {
  std::lock_guard lock(windows_lock_);
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second;
}

// A snapshot in label order, unaffected by later inserts or removals.
std::vector<std::shared_ptr<WindowEntry>> WindowRegistry::all() const {
  std::lock_guard lock(windows_lock_);
  std::vector<std::shared_ptr<WindowEntry>> result;
  for (const auto& [label, window] : windows_) result.push_back(window);
  return result;
}

bool WindowRegistry::empty() const {
  std::lock_guard lock(windows_lock_);
  return windows_.empty();
}

}  // namespace velmoria::shell
