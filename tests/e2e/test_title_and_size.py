"""The window keeps its own title whatever the page calls itself, and the web view area is
1200 by 800."""

from harness.case import PAGE_TIMEOUT, STEADY_PERIOD, EndToEndCase
from harness.processes import holds_throughout

WINDOW_TITLE = "Velmoria"
WEB_VIEW_WIDTH, WEB_VIEW_HEIGHT = 1200, 800


class TitleAndSize(EndToEndCase):
    root_page = "title.html"

    def test_title_does_not_follow_the_page(self):
        _, window, loaded = self.start_app()
        # The page did retitle itself; the window must not have followed.
        self.assertEqual(loaded["title"], "Title Changed By Script")
        self.assertEqual(self.windows.title(window), WINDOW_TITLE)
        self.assertTrue(holds_throughout(lambda: self.windows.title(window) == WINDOW_TITLE,
                                         STEADY_PERIOD),
                        f"the window title became {self.windows.title(window)!r}")

    def test_web_view_area_is_1200_by_800(self):
        _, window, _ = self.start_app()
        # The page reports its viewport on load and on every resize; the final size may come
        # after the first layout.
        try:
            self.server.wait_for_report(
                None, PAGE_TIMEOUT,
                matching=lambda report: report["name"] in ("loaded", "resized")
                and (report["innerWidth"], report["innerHeight"])
                == (WEB_VIEW_WIDTH, WEB_VIEW_HEIGHT))
        except AssertionError:
            sizes = [(report["innerWidth"], report["innerHeight"])
                     for report in self.server.reports() if "innerWidth" in report]
            self.fail(f"the page never saw a {WEB_VIEW_WIDTH}x{WEB_VIEW_HEIGHT} viewport; "
                      f"it saw {sizes}")
        # The window's client area holds the web view, and the menu bar above it.
        geometry = self.windows.geometry(window)
        self.assertEqual(geometry.width, WEB_VIEW_WIDTH, f"window client area {geometry}")
        self.assertGreaterEqual(geometry.height, WEB_VIEW_HEIGHT, f"window client area {geometry}")
