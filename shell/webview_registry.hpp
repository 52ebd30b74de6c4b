#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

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
  void clear();

 private:
  mutable std::mutex webviews_lock_;
  std::map<std::string, std::shared_ptr<WebviewRef>, std::less<>> webviews_;
};

}  // namespace velmoria::shell
