/*
 * Unit tests for WindowFactory and the label rules it enforces. The `Factory` fixture wires a fake
 * backend, the two label registries and a script provider that records its calls. `create` is
 * expected to check the label and URL first, then claim the web view label, then the window label,
 * then ask the backend. A refusal or a backend failure must leave both registries and the
 * backend's list of created specs as they were. The tests cover how each kind of URL is resolved
 * against the app base, how page origins are derived, data directories and proxy checks.
 */
#include "shell/window_factory.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/settings/window_url.hpp"
#include "fakes/fake_backend.hpp"
#include "shell/labels.hpp"

namespace velmoria::shell {
namespace {

// Every test builds a fresh Factory, so registries and backend records never carry over between
// cases.
struct Factory {
  // The raw URL goes through `classify_window_url`, so a relative path, a full URL or a data URL
  // reach the factory already sorted by kind.
  app::WindowSettings settings(std::string label, std::string url = "index.html") {
    app::WindowSettings s;
    s.label = std::move(label);
    s.url = app::classify_window_url(url);
    return s;
  }

  testing::FakeBackend backend;
  WindowRegistry windows;
  WebviewRegistry webviews;
  std::vector<std::string> script_calls;
  WindowFactory factory{backend, windows, webviews, boost::urls::url("https://app.velmoria.com/"),
                        [this](std::string_view window, std::string_view webview, bool zoom) {
                          script_calls.push_back(std::string(window) + "/" + std::string(webview) +
                                                 (zoom ? "+zoom" : ""));
                          return std::vector<std::string>{"script"};
                        },
                        {}};
};

TEST(Labels, LettersAndDigitsOfAnyScriptAndFourPunctuationMarks) {
  const std::pair<std::string, bool> cases[] = {
      {"main", true},       {"", true},          {"a-b/c:d_e", true}, {"fenêtre", true}, {"窗口", true},
      {"٣٤", true},          {"with space", false}, {"a.b", false},      {"a#b", false},    {"tab\t", false},
      {"\xff\xfe", false},
  };
  // Streaming the label into the expectation names the failing case; the empty label counts as
  // valid.
  for (const auto& [label, valid] : cases) EXPECT_EQ(is_valid_label(label), valid) << label;
}

TEST(WindowFactory, CreatesAndRegistersTheWindowAndItsWebView) {
  Factory f;
  auto window = f.factory.create(f.settings("main", "https://app.velmoria.com/"));
  ASSERT_TRUE(window) << window.error();
  EXPECT_NE(f.windows.find("main"), nullptr);
  ASSERT_NE(f.webviews.find("main"), nullptr);
  EXPECT_EQ((*window)->webview_labels(), std::vector<std::string>{"main"});
  ASSERT_EQ(f.backend.created_specs.size(), 1u);
  const auto& spec = f.backend.created_specs[0];
  EXPECT_EQ(spec.url, "https://app.velmoria.com/");
  // The origin is scheme plus host with no trailing slash, while the loaded URL keeps its path.
  EXPECT_EQ(spec.page_origin, "https://app.velmoria.com");
  EXPECT_EQ(spec.scripts, std::vector<std::string>{"script"});
  // The script provider ran once, with the window and web view both labelled `main` and zoom off.
  EXPECT_EQ(f.script_calls, std::vector<std::string>{"main/main"});
}

TEST(WindowFactory, RefusalsCreateNothing) {
  struct Case {
    std::string label;
    std::string url;
    std::string error;
  };
  // Each case fails in a different check: the space breaks the label rule, and the data URL is
  // refused because the data URL feature is not enabled.
  const Case cases[] = {
      {"bad label", "index.html",
       "runtime error: Window labels must only include alphanumeric characters, `-`, `/`, `:` and `_`."},
      {"data", "data:text/html,<p>hi</p>",
       "invalid window url: data URLs are not supported without the `webview-data-url` feature."},
  };
  for (const auto& c : cases) {
    Factory f;
    auto window = f.factory.create(f.settings(c.label, c.url));
    ASSERT_FALSE(window) << c.label;
    EXPECT_EQ(window.error(), c.error);
    // A refusal is expected before the backend is reached, so no spec is recorded and no window is
    // registered.
    EXPECT_TRUE(f.backend.created_specs.empty());
    EXPECT_TRUE(f.windows.empty());
  }
}

TEST(WindowFactory, DuplicateLabelsAreRefusedAndLeaveTheFirstWindowAlone) {
  Factory f;
  auto first = f.factory.create(f.settings("main"));
  ASSERT_TRUE(first);
  auto second = f.factory.create(f.settings("main"));
  ASSERT_FALSE(second);
  // The web view is prepared first, so its duplicate is what is reported.
  EXPECT_EQ(second.error(), "a webview with label `main` already exists");
  // The failed second call must not replace or unregister the first window.
  EXPECT_EQ(f.windows.find("main"), *first);

  // Freeing only the web view label lets the next call get past the web view check, so the window
  // duplicate is reached and reported.
  f.webviews.remove("main");
  auto third = f.factory.create(f.settings("main"));
  ASSERT_FALSE(third);
  EXPECT_EQ(third.error(), "a window with label `main` already exists");
  // Neither refused call reached the backend.
  EXPECT_EQ(f.backend.created_specs.size(), 1u);
}

TEST(WindowFactory, ResolvesEachKindOfUrl) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"https://example.com/a?b", "https://example.com/a?b"},
      {"about:blank", std::nullopt},
      {"index.html", "https://app.velmoria.com/index.html"},
      {"pages/settings.html", "https://app.velmoria.com/pages/settings.html"},
      {"velmo://localhost/x", "velmo://localhost/x"},
  };
  for (const auto& [url, loaded] : cases) {
    Factory f;
    ASSERT_TRUE(f.factory.create(f.settings("w", url))) << url;
    EXPECT_EQ(f.backend.created_specs.at(0).url, loaded) << url;
  }
}

TEST(WindowFactory, PageOrigins) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://app.velmoria.com/x", "https://app.velmoria.com"},
      {"http://localhost:3036/", "http://localhost:3036"},
      {"data:text/plain,x", "null"},
      {"mailto:someone@example.com", "null"},
  };
  for (const auto& [url, origin] : cases) {
    boost::urls::url parsed(url);
    EXPECT_EQ(page_origin_of(parsed), origin) << url;
  }
}

TEST(WindowFactory, CreatesADataDirectoryAndRefusesAnUnusableProxy) {
  Factory f;
  auto folder = std::filesystem::temp_directory_path() / "velmoria-factory-test" / "nested" / "store";
  // Removing the test root two levels up clears any earlier run, so `create` has to make all three
  // nested folders itself.
  std::filesystem::remove_all(folder.parent_path().parent_path());
  auto settings = f.settings("stored");
  settings.data_directory = folder;
  ASSERT_TRUE(f.factory.create(settings));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(f.backend.created_specs.at(0).data_directory, folder.string());

  auto proxied = f.settings("proxied");
  // An ftp proxy is refused at creation time, before the backend is asked.
  proxied.proxy_url = boost::urls::url("ftp://proxy.example:21");
  auto refused = f.factory.create(proxied);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "runtime error: Invalid proxy url");
  std::filesystem::remove_all(folder.parent_path().parent_path());
}

TEST(WindowFactory, NativeFailureIsARuntimeError) {
  Factory f;
  // The fake backend reports failure. The web view label claimed earlier in `create` must be
  // released again, so both registries end empty.
  f.backend.fail_creation = true;
  auto window = f.factory.create(f.settings("main"));
  ASSERT_FALSE(window);
  EXPECT_EQ(window.error(), "runtime error: failed to create window");
  EXPECT_TRUE(f.windows.empty());
  EXPECT_EQ(f.webviews.find("main"), nullptr);
}

}  // namespace
}  // namespace velmoria::shell
