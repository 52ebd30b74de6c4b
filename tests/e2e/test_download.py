"""A navigation to a file download saves nothing and leaves the page where it was."""

import os

from harness.case import EXIT_TIMEOUT, PAGE_TIMEOUT, EndToEndCase
from harness.processes import holds_throughout
from harness.server import DOWNLOAD_BODY, DOWNLOAD_NAME

# How long the home is watched for a saved download after the request. A bare web view, which
# does download, takes about 3.5 s here to write the file; the watch is well beyond that, and the
# home is looked at again once the shell has ended.
DOWNLOAD_WATCH_PERIOD = 10.0


def saved_downloads(profile):
    """Files under the home that look like the download, by name or by content."""
    stem = os.path.splitext(DOWNLOAD_NAME)[0]
    found = []
    for path in profile.files():
        if stem in os.path.basename(path):
            found.append(path)
            continue
        try:
            if os.path.getsize(path) == len(DOWNLOAD_BODY):
                with open(path, "rb") as candidate:
                    if candidate.read() == DOWNLOAD_BODY:
                        found.append(path)
        except OSError:
            pass  # A file the engine removed while we looked.
    return found


class Download(EndToEndCase):
    root_page = "download.html"

    def test_download_saves_nothing_and_page_stays(self):
        profile = self.new_profile()
        shell, window, loaded = self.start_app(profile=profile)
        request = self.server.wait_for_request("/" + DOWNLOAD_NAME, PAGE_TIMEOUT)

        self.assertTrue(holds_throughout(lambda: not saved_downloads(profile),
                                         DOWNLOAD_WATCH_PERIOD),
                        f"download saved as {saved_downloads(profile)}")
        heartbeat = self.wait_for_heartbeat_after(loaded["document"],
                                                  request.received_at + DOWNLOAD_WATCH_PERIOD)
        self.assertEqual(heartbeat["href"], loaded["href"])

        self.windows.close(window)
        self.assertEqual(shell.wait_exit(EXIT_TIMEOUT), 0)
        self.assertEqual(saved_downloads(profile), [])
