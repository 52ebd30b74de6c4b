"""Browsing data survives a restart: localStorage and a cookie with an expiry written in one run
are there in the next run with the same home."""

from harness.case import EXIT_TIMEOUT, PAGE_TIMEOUT, EndToEndCase


class Persistence(EndToEndCase):
    root_page = "persistence.html"

    def test_local_storage_and_cookie_survive_a_restart(self):
        profile = self.new_profile()

        first, window, _ = self.start_app(profile=profile)
        found = self.server.wait_for_report("found", PAGE_TIMEOUT)
        self.assertIsNone(found["storage"], "a fresh home already had local storage")
        self.assertIsNone(found["cookie"], "a fresh home already had the cookie")
        written = self.server.wait_for_report("written", PAGE_TIMEOUT)
        token = written["token"]
        self.assertEqual((written["storage"], written["cookie"]), (token, token),
                         "the page could not store its values")
        # One more round trip from the page before the window is closed the usual way.
        self.wait_for_heartbeat_after(written["document"], written["received_at"])
        self.windows.close(window)
        self.assertEqual(first.wait_exit(EXIT_TIMEOUT), 0)

        reports_before = self.server.report_count()
        requests_before = len(self.server.requests())
        self.start_app(profile=profile)
        found_again = self.server.wait_for_report("found", PAGE_TIMEOUT,
                                                     after=reports_before)
        self.assertEqual(found_again["storage"], token, "local storage was not kept")
        self.assertEqual(found_again["cookie"], token, "the cookie was not kept")
        page_requests = [record for record in self.server.requests()[requests_before:]
                         if record.path == "/"]
        self.assertTrue(page_requests, "the second run did not request the page")
        self.assertIn(f"velmoria_e2e={token}", page_requests[0].cookie,
                      "the second run did not send the cookie with the page request")
