/*
 * Checks compute_placement, which turns window settings and an optional monitor work area into a
 * position and size. It covers system placement, explicit positions, centring with integer
 * halving, shrinking to the work area under prevent-overflow at a scale of 2, and size limits.
 */
#include "shell/placement.hpp"

#include <gtest/gtest.h>

namespace velmoria::shell {
namespace {

// A window with only its size set, so other settings keep their defaults.
app::WindowSettings sized(double width, double height) {
  app::WindowSettings settings;
  settings.width = width;
  settings.height = height;
  return settings;
}

TEST(Placement, WithoutPositionOrCentringTheSystemPlacesTheWindow) {
  // Without a position or centring, no position is returned even when a monitor is known.
  auto placement = compute_placement(sized(1200, 800), MonitorArea{0, 0, 1920, 1050, 1});
  EXPECT_EQ(placement, (Placement{std::nullopt, 1200, 800}));
  auto settings = sized(1200, 800);
  settings.x = 10;
  settings.y = 20;
  // An explicit x and y are used without any monitor.
  EXPECT_EQ(compute_placement(settings, std::nullopt), (Placement{LogicalPoint{10, 20}, 1200, 800}));
}

TEST(Placement, CentresInTheWorkAreaWithIntegerHalving) {
  auto settings = sized(1201, 800);
  settings.center = true;
  // Work area starting below a 30-pixel panel.
  auto placement = compute_placement(settings, MonitorArea{0, 30, 1920, 1050, 1});
  // x is 0 + (1920 - 1201) / 2 = 359 in integer halving, and y is 30 + (1050 - 800) / 2 = 155.
  EXPECT_EQ(placement, (Placement{LogicalPoint{359, 155}, 1201, 800}));
}

TEST(Placement, PreventOverflowShrinksToTheWorkAreaLessTheMargin) {
  auto settings = sized(3000, 2000);
  settings.prevent_overflow = app::OverflowMargin{100, 50};
  settings.center = true;
  // A scale of 2: sizes and margin are doubled to physical pixels, and the result halved back.
  auto placement = compute_placement(settings, MonitorArea{0, 0, 3840, 2100, 2});
  // Physical area 3840 by 2100 less the doubled margin 200 by 100 gives 3640 by 2000, halved back
  // to 1820 by 1000; centring leaves 100 and 50 physical pixels, i.e. 50 and 25.
  EXPECT_EQ(placement.width, 1820);
  EXPECT_EQ(placement.height, 1000);
  EXPECT_EQ(placement.position, (LogicalPoint{50, 25}));

  // false turns overflow prevention off, so the oversized width is kept.
  settings.prevent_overflow = false;
  EXPECT_EQ(compute_placement(settings, MonitorArea{0, 0, 3840, 2100, 2}).width, 3000);
}

TEST(Placement, SizeLimitsApplyBeforeOverflow) {
  auto settings = sized(500, 300);
  settings.min_width = 600;
  settings.max_height = 200;
  settings.prevent_overflow = true;
  auto placement = compute_placement(settings, MonitorArea{0, 0, 1920, 1080, 1});
  // The minimum raises 500 to 600 and the maximum lowers 300 to 200, and both fit the work area,
  // so overflow prevention changes nothing.
  EXPECT_EQ(placement.width, 600);
  EXPECT_EQ(placement.height, 200);
}

}  // namespace
}  // namespace velmoria::shell
