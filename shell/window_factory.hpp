#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/url/url.hpp>
#include <boost/url/url_view.hpp>

#include "app/settings/window_settings.hpp"
#include "platform/backend.hpp"
#include "shell/webview_registry.hpp"
#include "shell/window_registry.hpp"

namespace velmoria::shell {

// The page scripts a new web view gets, for its window and web view labels.
using PageScriptSource = std::function<std::vector<std::string>(std::string_view window_label,
                                                                std::string_view webview_label, bool zoom_hotkeys)>;

// Called on the main thread once a window and its web view are registered.
using WindowCreatedHook = std::function<void(const std::shared_ptr<WindowEntry>& window)>;

// What preparing a web view resolves before anything native is made.
std::expected<platform::WebviewSpec, std::string> prepare_webview(const app::WindowSettings& settings,
                                                                  const boost::urls::url& distribution_url,
                                                                  const WebviewRegistry& webviews,
                                                                  const PageScriptSource& scripts);

// The page origin the local asset scheme answers with: "null" for a data URL or a URL without host.
std::string page_origin_of(boost::urls::url_view url);

// Creates windows and their web views from window settings: labels checked, registries consulted,
// native objects made through the backend, then registered. Main thread only.
class WindowFactory {
 public:
  WindowFactory(platform::Backend& backend, WindowRegistry& windows, WebviewRegistry& webviews,
                boost::urls::url distribution_url, PageScriptSource scripts, WindowCreatedHook on_created);

  std::expected<std::shared_ptr<WindowEntry>, std::string> create(const app::WindowSettings& settings);

 private:
  platform::Backend& backend_;
  WindowRegistry& windows_;
  WebviewRegistry& webviews_;
  boost::urls::url distribution_url_;
  PageScriptSource scripts_;
  WindowCreatedHook on_created_;
};

}  // namespace velmoria::shell
