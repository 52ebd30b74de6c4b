/*
 * Sorts a window's start address into the three WindowUrl kinds: absolute URIs by scheme, any
 * other text kept as written as an application page path.
 */
#include "app/settings/window_url.hpp"

#include <boost/url/parse.hpp>
#include <boost/url/scheme.hpp>

namespace velmoria::app {

WindowUrl window_url_from_absolute(boost::urls::url address) {
  const auto scheme = address.scheme_id();
  if (scheme == boost::urls::scheme::http || scheme == boost::urls::scheme::https)
    return ExternalUrl{std::move(address)};
  return CustomSchemeUrl{std::move(address)};
}

WindowUrl classify_window_url(std::string_view text) {
  auto parsed = boost::urls::parse_uri(boost::urls::string_view(text.data(), text.size()));
  // Text without a scheme, such as "index.html", fails parse_uri and becomes a page path.
  if (!parsed) return AppPagePath{std::string(text)};
  return window_url_from_absolute(boost::urls::url(*parsed));
}

}  // namespace velmoria::app
