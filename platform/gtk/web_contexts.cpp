/*
 * Keeps one WebKit web context per storage location and builds each on first request. context_for
 * picks a map key (the incognito key or the data directory), makes the context through
 * make_context when the key is new, and then applies any proxy to that context's data manager.
 * make_context chooses an ephemeral or on-disk data manager, turns on SQLite cookie storage for
 * on-disk stores, marks the two app schemes as secure and CORS-enabled, hands the context to
 * register_schemes, and cancels every download. The map and its mutex are the only shared state; a
 * context lives as long as the map or any caller holds it.
 */
#include "platform/gtk/web_contexts.hpp"

#include <webkit2/webkit2.h>

#include <cstdlib>
#include <filesystem>

#include "common/reserved_names.hpp"
#include "platform/gtk/gtk_backend.hpp"
#include "platform/gtk/gtk_webview.hpp"
#include "platform/gtk/scheme_bridge.hpp"

namespace velmoria::platform::gtk {
namespace {

// Map key for the single ephemeral context, so all incognito web views share one context whatever
// data directory they name.
constexpr const char* incognito_key = "\x01incognito";

// Connected to "download-started" on every context this file makes.
void cancel_download(WebKitWebContext*, WebKitDownload* download, gpointer) {
  // Nothing is ever saved: the page gets no file and no prompt.
  webkit_download_cancel(download);
}

}  // namespace

WebContexts::WebContexts(GtkBackend& backend, std::string app_identifier)
    : backend_(backend), app_identifier_(std::move(app_identifier)) {}

bool WebContexts::automation_allowed() {
  // The variable's name comes from names::automation_variable and is read again each time a
  // context is made.
  const char* value = std::getenv(std::string(names::automation_variable).c_str());
  // Only the exact value "true" enables automation; an unset variable, "1" or "TRUE" leave it off.
  return value && std::string_view(value) == "true";
}

GObjectPtr<WebKitWebContext> WebContexts::context_for(const std::optional<std::string>& data_directory,
                                                      bool incognito,
                                                      const std::optional<std::string>& proxy_url) {
  // The lock is held through make_context, so two threads asking for a new key build only one
  // context.
  std::lock_guard lock(contexts_lock_);
  // Without a data directory the key is the empty string, so every such web view shares the
  // application's default store.
  std::string key = incognito ? incognito_key : data_directory.value_or("");
  auto it = contexts_.find(key);
  if (it == contexts_.end()) it = contexts_.emplace(key, make_context(data_directory, incognito)).first;
  // The setting goes on the context's shared data manager, so it reaches every web view on that
  // context; a later call with no proxy leaves an earlier one in place.
  if (proxy_url) {
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(it->second.get());
    WebKitNetworkProxySettings* proxy = webkit_network_proxy_settings_new(proxy_url->c_str(), nullptr);
    webkit_website_data_manager_set_network_proxy_settings(manager, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
    webkit_network_proxy_settings_free(proxy);
  }
  return it->second;
}

GObjectPtr<WebKitWebContext> WebContexts::make_context(const std::optional<std::string>& data_directory,
                                                       bool incognito) {
  GObjectPtr<WebKitWebsiteDataManager> manager;
  std::optional<std::filesystem::path> cookie_folder;
  if (incognito) {
    manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new_ephemeral());
  } else {
    // With no data directory, data and cache sit in the user's XDG data and cache folders under
    // app_identifier_; with one, the cache is that directory's "cache" subfolder.
    std::filesystem::path data = data_directory ? std::filesystem::path(*data_directory)
                                                : std::filesystem::path(g_get_user_data_dir()) / app_identifier_;
    std::filesystem::path cache = data_directory ? data / "cache"
                                                 : std::filesystem::path(g_get_user_cache_dir()) / app_identifier_;
    manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
    cookie_folder = data;
  }

  auto context = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
  if (cookie_folder) {
    // Without this the engine keeps cookies in memory only.
    std::error_code ignored;
    // Errors here are dropped: cookie storage is still pointed at the folder.
    std::filesystem::create_directories(*cookie_folder, ignored);
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager.get()),
                                                 (*cookie_folder / "cookies.sqlite").c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  }

  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context.get());
  for (std::string_view scheme : {names::local_asset_scheme, names::ipc_scheme}) {
    std::string name(scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
    webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
  }
  // Runs after the security registration, so the schemes are already secure and CORS-enabled when
  // requests can start arriving.
  register_schemes(backend_, context.get());

  g_signal_connect(context.get(), "download-started", G_CALLBACK(cancel_download), nullptr);
  // Automation is turned on per context, only when the environment allows it at the moment the
  // context is made.
  if (automation_allowed()) {
    webkit_web_context_set_automation_allowed(context.get(), TRUE);
    connect_automation(backend_, context.get());
  }
  return context;
}

}  // namespace velmoria::platform::gtk
