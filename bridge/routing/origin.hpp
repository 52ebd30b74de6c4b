#pragma once

#include <boost/url/url.hpp>
#include <boost/url/url_view.hpp>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmoria::bridge {

// A page of the application itself.
struct LocalOrigin {};

// A page of any other origin, with its URL.
struct RemoteOrigin {
  boost::urls::url page_url;
};

using Origin = std::variant<LocalOrigin, RemoteOrigin>;

// Decides whether a request's page URL is one of the application's own pages: the local asset
// scheme on `localhost`, the distribution address's scheme, host and port, or a scheme the
// application registered itself.
class OriginPolicy {
 public:
  // Without a distribution URL the local asset URL takes its place. The URL must be absolute
  // and have a host.
  static std::expected<OriginPolicy, std::string> create(
      std::optional<std::string_view> distribution_url,
      std::vector<std::string> application_schemes = {});

  Origin classify(boost::urls::url_view page_url) const;

 private:
  OriginPolicy(boost::urls::url distribution_url, std::vector<std::string> application_schemes)
      : distribution_url_(std::move(distribution_url)),
        application_schemes_(std::move(application_schemes)) {}

  boost::urls::url distribution_url_;
  std::vector<std::string> application_schemes_;
};

}  // namespace velmoria::bridge
