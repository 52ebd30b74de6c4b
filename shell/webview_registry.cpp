/*
 * Maps labels to web views under a single mutex, pairing each web view with its own resource
 * registry. Each method takes the lock for its whole body and hands back shared pointers or copied
 * vectors, so the results stay usable after the lock is released and after later removals.
 */
#include "shell/webview_registry.hpp"

namespace velmoria::shell {

bool WebviewRegistry::contains(std::string_view label) const {
  std::lock_guard lock(webviews_lock_);
  return webviews_.contains(label);
}

bool WebviewRegistry::insert(std::shared_ptr<WebviewRef> webview) {
  std::lock_guard lock(webviews_lock_);
  // The label is read once at insertion and the web view is filed under it.
  auto label = webview->label();
  // Each new label gets a fresh, empty resource registry; when the label is taken the existing
  // entry is kept and false is returned.
  return webviews_.emplace(std::move(label), Entry{std::move(webview), std::make_shared<modules::ResourceRegistry>()})
      .second;
}

void WebviewRegistry::remove(std::string_view label) {
  std::lock_guard lock(webviews_lock_);
  // An unknown label is ignored.
  if (auto it = webviews_.find(label); it != webviews_.end()) webviews_.erase(it);
}

std::shared_ptr<WebviewRef> WebviewRegistry::find(std::string_view label) const {
  std::lock_guard lock(webviews_lock_);
  auto it = webviews_.find(label);
  return it == webviews_.end() ? nullptr : it->second.webview;
}

// Returned as a shared pointer, so the resources outlive the entry's removal while any caller
// still holds them.
std::shared_ptr<modules::ResourceRegistry> WebviewRegistry::resources(std::string_view label) const {
  std::lock_guard lock(webviews_lock_);
  auto it = webviews_.find(label);
  return it == webviews_.end() ? nullptr : it->second.resources;
}

// A snapshot taken in label order; entries added or removed later do not show in it.
std::vector<std::shared_ptr<modules::ResourceRegistry>> WebviewRegistry::all_resources() const {
  std::lock_guard lock(webviews_lock_);
  std::vector<std::shared_ptr<modules::ResourceRegistry>> result;
  for (const auto& [label, entry] : webviews_) result.push_back(entry.resources);
  return result;
}

std::vector<std::shared_ptr<WebviewRef>> WebviewRegistry::all() const {
  std::lock_guard lock(webviews_lock_);
  std::vector<std::shared_ptr<WebviewRef>> result;
  for (const auto& [label, entry] : webviews_) result.push_back(entry.webview);
  return result;
}

void WebviewRegistry::clear() {
  std::lock_guard lock(webviews_lock_);
  webviews_.clear();
}

}  // namespace velmoria::shell
