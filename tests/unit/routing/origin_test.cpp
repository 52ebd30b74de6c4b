#include "bridge/routing/origin.hpp"

#include <gtest/gtest.h>

#include <span>

namespace velmoria::bridge {
namespace {

struct OriginCase {
  std::string_view page_url;
  bool local;
};

void expect_classification(const OriginPolicy& policy, std::span<const OriginCase> cases) {
  for (const auto& [page_url, local] : cases) {
    const auto origin = policy.classify(boost::urls::url(page_url));
    EXPECT_EQ(std::holds_alternative<LocalOrigin>(origin), local) << page_url;
    if (const auto* remote = std::get_if<RemoteOrigin>(&origin)) {
      EXPECT_EQ(remote->page_url.buffer(), page_url);
    }
  }
}

TEST(RoutingOrigin, HostedApplicationIsLocal) {
  const auto policy = OriginPolicy::create("https://app.velmoria.com/");
  ASSERT_TRUE(policy) << policy.error();
  const OriginCase cases[] = {
      {"https://app.velmoria.com", true},
      {"https://app.velmoria.com/", true},
      {"https://app.velmoria.com:443/", true},
      {"https://app.velmoria.com:0443/", true},
      {"https://APP.Velmoria.com/settings?tab=1#top", true},
      {"https://user:secret@app.velmoria.com/deep/path", true},
      {"https://app.velmoria.com:8443/", false},
      {"http://app.velmoria.com/", false},
      {"http://app.velmoria.com:443/", false},
      {"https://velmoria.com/", false},
      {"https://app.velmoria.com.evil.test/", false},
      {"https://evil.test/app.velmoria.com", false},
      {"velmo://localhost/", true},
      {"velmo://localhost/index.html", true},
      {"velmo://LOCALHOST/", true},
      {"velmo://127.0.0.1/", false},
      {"velmo://[::1]/", false},
      {"velmo://other/", false},
      {"ipc://localhost/", false},
      {"about:blank", false},
      {"", false},
  };
  expect_classification(*policy, cases);
}

TEST(RoutingOrigin, DevelopmentAddressIsLocal) {
  const auto policy = OriginPolicy::create("http://localhost:3036/");
  ASSERT_TRUE(policy) << policy.error();
  const OriginCase cases[] = {
      {"http://localhost:3036", true},   {"http://localhost:3036/page", true},
      {"http://localhost/", false},      {"http://localhost:80/", false},
      {"http://localhost:3037/", false}, {"https://localhost:3036/", false},
      {"http://127.0.0.1:3036/", false}, {"https://app.velmoria.com/", false},
      {"velmo://localhost/", true},
  };
  expect_classification(*policy, cases);
}

TEST(RoutingOrigin, WithoutDistributionAddressOnlyLocalAssetsAndOwnSchemesAreLocal) {
  const auto policy = OriginPolicy::create(std::nullopt, {"velmoria-files"});
  ASSERT_TRUE(policy) << policy.error();
  const OriginCase cases[] = {
      {"velmo://localhost/", true},
      {"velmoria-files://anything/x", true},
      {"https://app.velmoria.com/", false},
  };
  expect_classification(*policy, cases);
}

TEST(RoutingOrigin, RefusesUnusableDistributionAddress) {
  const std::pair<std::optional<std::string_view>, std::string> cases[] = {
      {"app.velmoria.com", "distribution URL `app.velmoria.com` is not an absolute URL"},
      {"mailto:someone@velmoria.com", "distribution URL `mailto:someone@velmoria.com` has no host"},
  };
  for (const auto& [url, error] : cases) {
    const auto policy = OriginPolicy::create(url);
    ASSERT_FALSE(policy) << error;
    EXPECT_EQ(policy.error(), error);
  }
  const auto empty_scheme = OriginPolicy::create(std::nullopt, {""});
  ASSERT_FALSE(empty_scheme);
  EXPECT_EQ(empty_scheme.error(), "an application URL scheme is empty");
}

}  // namespace
}  // namespace velmoria::bridge
