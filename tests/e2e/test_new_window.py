"""Requests for new windows are refused silently: window.open returns null, and a link with
target _blank does nothing (no second window, the target is never requested)."""

from harness.case import STEADY_PERIOD, EndToEndCase
from harness.processes import holds_throughout

OPENED_PATHS = ("/opened-by-window-open.html", "/opened-by-blank-link.html")
CLICK_ATTEMPTS = 3
CLICK_REPORT_TIMEOUT = 15.0


class NewWindow(EndToEndCase):
    root_page = "new_window.html"

    def click_until_reported(self, point, report_name):
        """Clicks `point` until the page reports `report_name` (a click into a window that is not
        yet active may only activate it). Returns the report."""
        for attempt in range(1, CLICK_ATTEMPTS + 1):
            reports_before = self.server.report_count()
            self.windows.click(*point)
            try:
                return self.server.wait_for_report(report_name, CLICK_REPORT_TIMEOUT,
                                                   after=reports_before)
            except AssertionError:
                if attempt == CLICK_ATTEMPTS:
                    raise
        return None

    def test_window_open_and_blank_links_open_nothing(self):
        shell, window, loaded = self.start_app()
        self.windows.activate(window)
        # The web view fills the client area below the menu bar: its top half is the
        # window.open button, its bottom half the target=_blank link.
        geometry = self.windows.geometry(window)
        web_view_height = loaded["innerHeight"]
        web_view_top = geometry.y + geometry.height - web_view_height
        centre_x = geometry.x + geometry.width // 2
        button = (centre_x, web_view_top + web_view_height // 4)
        link = (centre_x, web_view_top + 3 * web_view_height // 4)

        opened = self.click_until_reported(button, "window-open")
        self.assertEqual(opened["result"], "null", f"window.open gave {opened}")

        clicked = self.click_until_reported(link, "link-clicked")
        self.assertTrue(holds_throughout(
            lambda: len(self.windows.managed_windows(shell.pid)) == 1, STEADY_PERIOD),
            f"windows of the shell: {self.windows.managed_windows(shell.pid)}")
        # The page itself stayed, and neither target was ever loaded.
        self.wait_for_heartbeat_after(loaded["document"], clicked["received_at"] + STEADY_PERIOD)
        for path in OPENED_PATHS:
            self.assertNotIn(path, self.server.requested_paths())
