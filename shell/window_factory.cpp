/*
 * Turns window settings into a native window with its web view, then registers both.
 * prepare_webview does everything that needs no native object: it checks the label, resolves the
 * URL and page origin, gathers page scripts, checks the proxy, and creates the data directory
 * last. WindowFactory::create runs it, checks the window label, asks the backend for the native
 * window, records the window in the window registry and any web view in the web view registry, and
 * then calls the creation hook. Each failure returns a message string.
 */
#include "shell/window_factory.hpp"

#include <glib.h>

#include <array>
#include <filesystem>
#include <system_error>

#include <boost/url/parse.hpp>

#include "shell/labels.hpp"

namespace velmoria::shell {
namespace {

constexpr std::string_view data_url_error =
    "invalid window url: data URLs are not supported without the `webview-data-url` feature.";

// Returns an error, no URL at all (for about:blank), or the URL text to load.
std::expected<std::optional<std::string>, std::string> resolve_url(const app::WindowUrl& url,
                                                                   const boost::urls::url& distribution_url) {
  // External URLs are used exactly as written.
  if (const auto* external = std::get_if<app::ExternalUrl>(&url)) return std::string(external->address.buffer());
  if (const auto* custom = std::get_if<app::CustomSchemeUrl>(&url)) {
    if (custom->address.scheme() == "data") return std::unexpected(std::string(data_url_error));
    if (custom->address.buffer() == "about:blank") return std::optional<std::string>{};
    return std::string(custom->address.buffer());
  }
  // Any other form is a page path inside the app.
  const auto& page = std::get<app::AppPagePath>(url);
  // A data URL with characters a strict URL parser rejects still is one.
  if (page.path.size() >= 5 && g_ascii_strncasecmp(page.path.c_str(), "data:", 5) == 0) {
    return std::unexpected(std::string(data_url_error));
  }
  auto reference = boost::urls::parse_uri_reference(page.path);
  if (!reference) return std::unexpected("invalid window url: " + reference.error().message());
  boost::urls::url resolved;
  // A path is resolved against the distribution URL the way a relative link is resolved in a page:
  // a relative path joins the base path, and an absolute one replaces it.
  if (auto result = boost::urls::resolve(distribution_url, *reference, resolved); !result) {
    return std::unexpected("invalid window url: " + result.error().message());
  }
  return std::string(resolved.buffer());
}

// Needs one of the five listed schemes, an authority and a non-empty host.
bool usable_proxy(const boost::urls::url& proxy) {
  static constexpr std::array<std::string_view, 5> schemes{"http", "https", "socks", "socks4", "socks5"};
  return proxy.has_authority() && !proxy.host().empty() &&
         std::ranges::find(schemes, std::string_view(proxy.scheme())) != schemes.end();
}

// No data directory yields no folder, which later means the default store.
std::expected<std::optional<std::string>, std::string> ensure_data_directory(const app::WindowSettings& settings) {
  if (!settings.data_directory) return std::optional<std::string>{};
  std::filesystem::path folder = *settings.data_directory;
  // A relative folder goes under the user config directory, inside a subfolder named by the window
  // label.
  if (folder.is_relative()) folder = std::filesystem::path(g_get_user_config_dir()) / settings.label / folder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A failure to create the folder is returned as the system error's message text.
  if (error) return std::unexpected(error.message());
  return folder.string();
}

}  // namespace

std::string page_origin_of(boost::urls::url_view url) {
  if (url.scheme() == "data" || !url.has_authority() || url.host().empty()) return "null";
  std::string origin = std::string(url.scheme()) + "://" + std::string(url.encoded_host());
  if (url.has_port()) origin += ":" + std::string(url.port());
  return origin;
}

std::expected<platform::WebviewSpec, std::string> prepare_webview(const app::WindowSettings& settings,
                                                                  const boost::urls::url& distribution_url,
                                                                  const WebviewRegistry& webviews,
                                                                  const PageScriptSource& scripts) {
  // The label is checked before the URL, so a bad label is reported even when the URL is also bad.
  if (!is_valid_label(settings.label)) return std::unexpected(runtime_error_text(invalid_label_message));
  if (webviews.contains(settings.label)) return std::unexpected(duplicate_webview_text(settings.label));

  auto url = resolve_url(settings.url, distribution_url);
  if (!url) return std::unexpected(url.error());

  platform::WebviewSpec spec{
      .label = settings.label,
      .url = *url,
      .user_agent = settings.user_agent,
      .drag_drop_enabled = settings.drag_drop_enabled,
      .incognito = settings.incognito,
      .javascript_disabled = settings.javascript_disabled,
  };
  // No URL, or text that does not parse as an absolute URI, gives the origin "null".
  if (*url) {
    auto parsed = boost::urls::parse_uri(**url);
    spec.page_origin = parsed ? page_origin_of(*parsed) : "null";
  } else {
    spec.page_origin = "null";
  }
  // The settings label is passed as both the window label and the web view label.
  spec.scripts = scripts(settings.label, settings.label, settings.zoom_hotkeys_enabled);
  if (settings.proxy_url) {
    if (!usable_proxy(*settings.proxy_url)) return std::unexpected(runtime_error_text("Invalid proxy url"));
    spec.proxy_url = std::string(settings.proxy_url->buffer());
  }
  // Runs last, so every earlier failure returns before any folder is created on disk.
  auto folder = ensure_data_directory(settings);
  if (!folder) return std::unexpected(folder.error());
  spec.data_directory = *folder;
  return spec;
}

WindowFactory::WindowFactory(platform::Backend& backend, WindowRegistry& windows, WebviewRegistry& webviews,
                             boost::urls::url distribution_url, PageScriptSource scripts,
                             WindowCreatedHook on_created)
    : backend_(backend),
      windows_(windows),
      webviews_(webviews),
      distribution_url_(std::move(distribution_url)),
      scripts_(std::move(scripts)),
      on_created_(std::move(on_created)) {}

std::expected<std::shared_ptr<WindowEntry>, std::string> WindowFactory::create(const app::WindowSettings& settings) {
  // The web view is prepared first: its failures end creation before the window label is looked at.
  auto spec = prepare_webview(settings, distribution_url_, webviews_, scripts_);
  if (!spec) return std::unexpected(spec.error());
  // Both label checks run after prepare_webview, so a web view error wins over a window error.
  if (!is_valid_label(settings.label)) return std::unexpected(runtime_error_text(invalid_label_message));
  if (windows_.contains(settings.label)) return std::unexpected(duplicate_window_text(settings.label));

  // spec is passed by address and still belongs to this function.
  auto native = backend_.create_window(settings, &*spec);
  if (!native) return std::unexpected(runtime_error_text(native.error()));

  // Taken before the native window moves into the entry.
  auto webview = (*native)->webview();
  auto window = std::make_shared<WindowEntry>(settings.label, std::move(*native));
  if (!windows_.insert(window)) return std::unexpected(duplicate_window_text(settings.label));
  // The web view's label is added to the window before the web view is registered.
  if (webview) {
    window->add_webview_label(webview->label());
    webviews_.insert(webview);
  }
  // Runs only after both registries have been updated.
  if (on_created_) on_created_(window);
  return window;
}

}  // namespace velmoria::shell
