"""The local web server that stands in for the hosted application during end-to-end tests.

It serves the test pages on 127.0.0.1:3036 (the address the development builds load), lets each
test choose which page `/` serves, collects the JSON reports that pages POST to /report, logs every
requested path, and serves /download.bin as an attachment.
"""

import http.server
import json
import os
import sys
import threading
import time
import urllib.parse

HOST = "127.0.0.1"
PORT = 3036
MAX_REPORT_BYTES = 1 << 20

# The body of /download.bin: recognisable, so a saved copy can be found by content as well as name.
DOWNLOAD_NAME = "download.bin"
DOWNLOAD_BODY = b"velmoria-e2e-download\n" * 4096

_CONTENT_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
}


class RequestRecord:
    """One request as the server saw it."""

    def __init__(self, method, path, cookie, received_at):
        self.method = method
        self.path = path
        self.cookie = cookie
        self.received_at = received_at

    def __repr__(self):
        return f"{self.method} {self.path}"


class Report(dict):
    """A page's report: its JSON object, plus `received_at`, the server's monotonic clock when
    the report arrived (the one clock that the page and the launcher share)."""


class PageServer:
    """Serves one pages directory; use as a context manager or call start() and close()."""

    def __init__(self, pages_directory, root_page="index.html", host=HOST, port=PORT):
        self.pages_directory = os.path.realpath(pages_directory)
        self.host = host
        self.port = port
        self._root_page = root_page
        self._reports = []
        self._requests = []
        # Guards the reports, the request log and the root page choice; notified on every change.
        self._state_condition = threading.Condition()
        self._server = None
        self._thread = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exception):
        self.close()

    @property
    def origin(self):
        return f"http://localhost:{self.port}"

    def start(self):
        handler = _make_handler(self)
        try:
            self._server = _ReusableServer((self.host, self.port), handler)
        except OSError as error:
            raise RuntimeError(f"cannot serve the test pages on {self.host}:{self.port} "
                               f"(another server there?): {error}") from error
        self._thread = threading.Thread(target=self._server.serve_forever,
                                        kwargs={"poll_interval": 0.2},
                                        name="e2e page server", daemon=True)
        self._thread.start()

    def close(self):
        if self._server is not None:
            self._server.shutdown()
            self._server.server_close()
            self._thread.join(timeout=10)
            self._server = None

    def serve_at_root(self, page_name):
        """Chooses the page that `/` serves from now on."""
        self._check_page(page_name)
        with self._state_condition:
            self._root_page = page_name

    def root_page(self):
        with self._state_condition:
            return self._root_page

    def _check_page(self, page_name):
        if self.page_path(page_name) is None:
            raise ValueError(f"no such test page: {page_name}")

    def page_path(self, page_name):
        """The file for a page name, or None: only plain files directly in the pages directory."""
        if not page_name or "/" in page_name or "\\" in page_name or page_name.startswith("."):
            return None
        path = os.path.join(self.pages_directory, page_name)
        return path if os.path.isfile(path) else None

    # Reports and the request log.

    def add_report(self, report):
        with self._state_condition:
            self._reports.append(report)
            self._state_condition.notify_all()

    def add_request(self, record):
        with self._state_condition:
            self._requests.append(record)
            self._state_condition.notify_all()

    def reports(self, name=None):
        with self._state_condition:
            return [report for report in self._reports if name is None or report["name"] == name]

    def requests(self):
        with self._state_condition:
            return list(self._requests)

    def requested_paths(self):
        return [record.path for record in self.requests()]

    def wait_for_report(self, name, timeout, matching=None, after=0):
        """Waits for a report called `name` (any name if None) and satisfying `matching` (if
        given) among the reports with index `after` or later; returns it. Fails the test after
        `timeout` seconds."""
        def wanted(report):
            return ((name is None or report["name"] == name)
                    and (matching is None or matching(report)))

        def find():
            return next((report for report in self._reports[after:] if wanted(report)), None)
        return self._wait(find, timeout, f"a {name!r} report from the page")

    def wait_for_request(self, path, timeout):
        """Waits until `path` (without query) has been requested; returns its first record."""
        def find():
            for record in self._requests:
                if urllib.parse.urlsplit(record.path).path == path:
                    return record
            return None
        return self._wait(find, timeout, f"a request for {path}")

    def report_count(self):
        with self._state_condition:
            return len(self._reports)

    def _wait(self, find, timeout, description):
        deadline = time.monotonic() + timeout
        with self._state_condition:
            while True:
                found = find()
                if found is not None:
                    return found
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise AssertionError(f"timed out after {timeout:g} s waiting for {description}; "
                                         f"requests so far: {self._requests}; "
                                         f"reports so far: {[r['name'] for r in self._reports]}")
                self._state_condition.wait(remaining)

    def describe(self):
        """The request log and the reports, for the record of a failed test."""
        with self._state_condition:
            lines = [f"{record.received_at:.3f} {record.method} {record.path}"
                     f"{' cookie=' + record.cookie if record.cookie else ''}"
                     for record in self._requests]
            lines += [f"{report['received_at']:.3f} report {json.dumps(report)}"
                      for report in self._reports]
        return "\n".join(lines)


class _ReusableServer(http.server.ThreadingHTTPServer):
    # A test right after another must be able to bind the fixed port again.
    allow_reuse_address = True
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A web view that goes away mid-request (a test ending the shell) is normal here.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


def _make_handler(page_server):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, format, *arguments):
            pass  # The request log is kept in the server; the console stays quiet.

        def _record(self):
            page_server.add_request(RequestRecord(self.command, self.path,
                                                  self.headers.get("Cookie", ""),
                                                  time.monotonic()))

        def do_GET(self):
            self._record()
            path = urllib.parse.urlsplit(self.path).path
            if path == "/" + DOWNLOAD_NAME:
                self._send(200, DOWNLOAD_BODY, "application/octet-stream",
                           {"Content-Disposition": f'attachment; filename="{DOWNLOAD_NAME}"'})
                return
            page_name = page_server.root_page() if path == "/" else path.lstrip("/")
            file_path = page_server.page_path(page_name)
            if file_path is None:
                self._send(404, b"not found\n", "text/plain; charset=utf-8")
                return
            with open(file_path, "rb") as page_file:
                body = page_file.read()
            content_type = _CONTENT_TYPES.get(os.path.splitext(file_path)[1],
                                              "application/octet-stream")
            self._send(200, body, content_type)

        def do_POST(self):
            self._record()
            if urllib.parse.urlsplit(self.path).path != "/report":
                self._send(404, b"not found\n", "text/plain; charset=utf-8")
                return
            try:
                length = int(self.headers.get("Content-Length", "0"))
            except ValueError:
                length = -1
            if length < 0 or length > MAX_REPORT_BYTES:
                self._send(400, b"bad length\n", "text/plain; charset=utf-8")
                return
            received_at = time.monotonic()
            try:
                content = json.loads(self.rfile.read(length))
            except ValueError:
                self._send(400, b"report is not JSON\n", "text/plain; charset=utf-8")
                return
            if not isinstance(content, dict) or not isinstance(content.get("name"), str):
                self._send(400, b"report needs a name\n", "text/plain; charset=utf-8")
                return
            report = Report(content, received_at=received_at)
            page_server.add_report(report)
            self._send(204, b"", None)

        def _send(self, status, body, content_type, headers=None):
            self.send_response(status)
            if content_type:
                self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            # Every load must reach the server, so the request log shows what the page did.
            self.send_header("Cache-Control", "no-store")
            for name, value in (headers or {}).items():
                self.send_header(name, value)
            self.end_headers()
            if body:
                self.wfile.write(body)

    return Handler
