/*
 * Startup tests for the thread that builds the app context and for the context compiled from
 * built-in texts. The thread test reads its own stack size and name through glibc's pthread
 * extensions. The context tests check key fields of a successful build and expect a failure for a
 * malformed address or version.
 */
#include <pthread.h>

#include <gtest/gtest.h>

#include "app/startup/compiled_context.hpp"
#include "app/startup/context_thread.hpp"

namespace velmoria::app {
namespace {

TEST(ContextThread, RunsWithAnEightMebibyteStackAndItsName) {
  std::size_t stack_size = 0;
  char name[32] = {};
  // The lambda runs on the context thread, so `pthread_self` refers to that thread and not to the
  // test thread. `ran` only reports that it ran.
  auto ran = run_on_context_thread([&] {
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack_size);
    pthread_attr_destroy(&attributes);
    // Linux thread names are limited to 15 characters plus the terminator, and `generated velmo`
    // is exactly 15.
    pthread_getname_np(pthread_self(), name, sizeof name);
  });
  ASSERT_TRUE(ran);
  EXPECT_EQ(stack_size, 8u * 1024 * 1024);
  EXPECT_STREQ(name, "generated velmo");
}

TEST(CompiledContext, BuildsFromTheCompiledInTexts) {
  auto context = build_compiled_context(release_settings_source());
  ASSERT_TRUE(context) << context.error();
  EXPECT_EQ(context->default_window_icon.rgba.size(), 65536u);
  EXPECT_EQ(context->package.package_name, "velmoria-desktop");
  EXPECT_EQ(context->access_table.allowed_commands.size(), 88u);
  EXPECT_FALSE(context->app_icon);
  EXPECT_FALSE(context->global_api_scripts);
}

// Each source is a fresh copy of the release settings with one field broken; the space makes the
// URL unparsable, and a two-part version is expected to fail.
TEST(CompiledContext, FailsOnAnUnparsableAddressOrVersion) {
  auto broken_url = release_settings_source();
  broken_url.main_url = "http://exa mple.com/";
  EXPECT_FALSE(build_compiled_context(broken_url));
  auto broken_version = release_settings_source();
  broken_version.version = "0.1";
  EXPECT_FALSE(build_compiled_context(broken_version));
}

}  // namespace
}  // namespace velmoria::app
