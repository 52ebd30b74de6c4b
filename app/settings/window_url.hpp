#pragma once

#include <boost/url/url.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace velmoria::app {

// An absolute http or https address, loaded directly.
struct ExternalUrl {
  boost::urls::url address;
  bool operator==(const ExternalUrl&) const = default;
};

// An absolute address on any other scheme.
struct CustomSchemeUrl {
  boost::urls::url address;
  bool operator==(const CustomSchemeUrl&) const = default;
};

// A path of the application's own pages, resolved against the distribution address.
struct AppPagePath {
  std::string path;
  bool operator==(const AppPagePath&) const = default;
};

// The first address a window's web view loads.
using WindowUrl = std::variant<ExternalUrl, CustomSchemeUrl, AppPagePath>;

// External for http and https, a custom-scheme address for any other scheme.
WindowUrl window_url_from_absolute(boost::urls::url address);

// An absolute URL is classified by its scheme; any other text is an application page path.
WindowUrl classify_window_url(std::string_view text);

}  // namespace velmoria::app
