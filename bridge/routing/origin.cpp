/*
 * Classifies a page URL as local or remote, using a distribution URL and a list of application
 * schemes that are fixed when the policy is created. create checks the distribution URL and falls
 * back to the local asset URL on localhost when none is given. classify compares only scheme, host
 * and effective port, ignoring case; path and query never matter.
 */
#include "bridge/routing/origin.hpp"

#include <algorithm>
#include <boost/url/parse.hpp>
#include <boost/url/scheme.hpp>

#include "common/reserved_names.hpp"

namespace velmoria::bridge {
namespace {

constexpr std::string_view local_asset_host = "localhost";

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  // Lowers ASCII letters only, so any other byte, including UTF-8 sequences, must match exactly.
  const auto lower = [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

// The port as compared: leading zeros dropped, and the scheme's default counted as no port.
std::optional<std::string> effective_port(boost::urls::url_view url) {
  if (!url.has_port() || url.port().empty()) return std::nullopt;
  std::string_view digits = url.port();
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  const auto default_port = boost::urls::default_port(url.scheme_id());
  if (default_port != 0 && digits == std::to_string(default_port)) return std::nullopt;
  return std::string(digits);
}

bool same_site(boost::urls::url_view page, boost::urls::url_view distribution) {
  // The host type is compared too, so a name host never equals an address host with the same text.
  return equals_ignoring_case(page.scheme(), distribution.scheme()) &&
         page.host_type() == distribution.host_type() &&
         equals_ignoring_case(page.encoded_host(), distribution.encoded_host()) &&
         effective_port(page) == effective_port(distribution);
}

// An address host (`velmo://127.0.0.1`) has no domain and never matches.
bool is_local_asset_url(boost::urls::url_view page) {
  return equals_ignoring_case(page.scheme(), names::local_asset_scheme) &&
         page.host_type() == boost::urls::host_type::name &&
         equals_ignoring_case(page.encoded_host(), local_asset_host);
}

}  // namespace

std::expected<OriginPolicy, std::string> OriginPolicy::create(
    std::optional<std::string_view> distribution_url,
    std::vector<std::string> application_schemes) {
  const std::string fallback =
      std::string(names::local_asset_scheme) + "://" + std::string(local_asset_host) + "/";
  const std::string_view text = distribution_url.value_or(fallback);
  const auto parsed = boost::urls::parse_uri(text);
  if (!parsed) {
    return std::unexpected("distribution URL `" + std::string(text) + "` is not an absolute URL");
  }
  // An absolute URL may still lack a host, or have an empty one; neither can be compared by site.
  if (parsed->host_type() == boost::urls::host_type::none || parsed->encoded_host().empty()) {
    return std::unexpected("distribution URL `" + std::string(text) + "` has no host");
  }
  for (const auto& scheme : application_schemes) {
    if (scheme.empty()) return std::unexpected("an application URL scheme is empty");
  }
  return OriginPolicy(boost::urls::url(*parsed), std::move(application_schemes));
}

Origin OriginPolicy::classify(boost::urls::url_view page_url) const {
  // A relative or empty page URL has no scheme and is always remote.
  if (!page_url.has_scheme()) return RemoteOrigin{boost::urls::url(page_url)};
  // Any one of the three tests is enough, and an application scheme matches whatever the host and
  // port are.
  const bool local = is_local_asset_url(page_url) || same_site(page_url, distribution_url_) ||
                     std::ranges::any_of(application_schemes_, [&](const std::string& scheme) {
                       return equals_ignoring_case(page_url.scheme(), scheme);
                     });
  if (local) return LocalOrigin{};
  return RemoteOrigin{boost::urls::url(page_url)};
}

}  // namespace velmoria::bridge
