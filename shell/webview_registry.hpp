#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "modules/resources/resource_registry.hpp"
#include "shell/webview_ref.hpp"

namespace velmoria::shell {

// Label to web view, behind its own lock. The bridge resolves a request's web view here.
class WebviewRegistry {
 public:
  bool contains(std::string_view label) const;
  // False when the label is taken.
  bool insert(std::shared_ptr<WebviewRef> webview);
  void remove(std::string_view label);
  std::shared_ptr<WebviewRef> find(std::string_view label) const;
  std::vector<std::shared_ptr<WebviewRef>> all() const;
  // The resources pages of that web view hold, or null for an unknown label.
  std::shared_ptr<modules::ResourceRegistry> resources(std::string_view label) const;
  std::vector<std::shared_ptr<modules::ResourceRegistry>> all_resources() const;
  void clear();

 private:
  struct Entry {
    std::shared_ptr<WebviewRef> webview;
    std::shared_ptr<modules::ResourceRegistry> resources;
  };
  mutable std::mutex webviews_lock_;
  std::map<std::string, Entry, std::less<>> webviews_;
};

}  // namespace velmoria::shell
