"""What the page-bridge tests add to the harness: their own pages folder (pages/bridge, with the
shared files of pages/ still reachable), response headers chosen per page (a page that forbids
the `ipc` scheme through its Content-Security-Policy), and the line the shell prints when it
refuses a request with a wrong invoke key.

The server is the harness's own, with its request handler extended rather than copied."""

import os
import threading
import urllib.parse

from .case import PAGES_DIRECTORY, EndToEndCase
from .server import PageServer, _make_handler, _ReusableServer

BRIDGE_PAGES_DIRECTORY = os.path.join(PAGES_DIRECTORY, "bridge")

# The development origin is local; the same server under its address is another origin.
LOCAL_ORIGIN = "http://localhost:3036"
REMOTE_ORIGIN = "http://127.0.0.1:3036"

# Extra response headers, by page name.
PAGE_HEADERS = {
    # Lets the page fetch only its own origin, so requests to the ipc scheme are refused.
    "fallback.html": {"Content-Security-Policy": "connect-src 'self'"},
}

# Both parts of the line the shell writes to standard error for a request with a wrong key.
KEY_MISMATCH_WORDS = ("invoke key", "did not match")


def is_key_mismatch_line(line):
    return all(words in line for words in KEY_MISMATCH_WORDS)


class BridgePageServer(PageServer):
    """The page server for the bridge pages: names resolve in pages/bridge first, then in pages/
    (for report.js), and PAGE_HEADERS are added to the responses of their pages."""

    def __init__(self, root_page):
        super().__init__(BRIDGE_PAGES_DIRECTORY, root_page)
        self.shared_directory = os.path.realpath(PAGES_DIRECTORY)

    def page_path(self, page_name):
        own = super().page_path(page_name)
        if own is not None or not page_name or "/" in page_name or page_name.startswith("."):
            return own
        path = os.path.join(self.shared_directory, page_name)
        return path if os.path.isfile(path) else None

    def start(self):
        base_handler = _make_handler(self)
        server = self

        class Handler(base_handler):
            def _send(self, status, body, content_type, headers=None):
                path = urllib.parse.urlsplit(self.path).path
                page_name = server.root_page() if path == "/" else path.lstrip("/")
                merged = dict(PAGE_HEADERS.get(page_name, {})) if status == 200 else {}
                merged.update(headers or {})
                super()._send(status, body, content_type, merged)

        try:
            self._server = _ReusableServer((self.host, self.port), Handler)
        except OSError as error:
            raise RuntimeError(f"cannot serve the test pages on {self.host}:{self.port} "
                               f"(another server there?): {error}") from error
        self._thread = threading.Thread(target=self._server.serve_forever,
                                        kwargs={"poll_interval": 0.2},
                                        name="e2e bridge page server", daemon=True)
        self._thread.start()


class BridgeCase(EndToEndCase):
    """An end-to-end case whose page server serves the bridge pages."""

    def setUp(self):
        # Registered before the base case's clean-ups, so it runs after them: the server stays up
        # while the programs are ended and a failure is recorded.
        self.addCleanup(self._close_bridge_server)
        super().setUp()
        # The base case serves pages/; the port is taken over by the bridge pages' server.
        self.server.close()
        self._bridge_server = BridgePageServer(self.root_page)
        self._bridge_server.start()
        self.server = self._bridge_server

    def _close_bridge_server(self):
        server = getattr(self, "_bridge_server", None)
        if server is not None:
            server.close()

    def key_mismatch_lines(self, launched):
        return [line for line in launched.stderr.lines() if is_key_mismatch_line(line)]
