"""The base class of the end-to-end tests: a display, the page server and launched programs, all
set up per test and all ended afterwards, with a record of what happened kept for failures."""

import os
import shutil
import tempfile
import unittest

from .app import AppProcess, AppProfile
from .display import DisplaySession
from .processes import wait_until
from .server import PageServer
from .windows import Windows

PAGES_DIRECTORY = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pages")

# The programs under test, named by run.py through these environment variables.
PROGRAM_VARIABLES = {
    "test_shell": "VELMORIA_E2E_TEST_SHELL",
    "dev": "VELMORIA_E2E_DEV",
    "bad_context": "VELMORIA_E2E_BAD_CONTEXT",
    "drag_source": "VELMORIA_E2E_DRAG_SOURCE",
}
ARTIFACTS_VARIABLE = "VELMORIA_E2E_ARTIFACTS"

# Generous limits for a slow, shared machine. They bound waits for conditions; nothing is timed.
START_TIMEOUT = 60.0
PAGE_TIMEOUT = 60.0
EXIT_TIMEOUT = 30.0
# How long a property that must not change (a title, the window count) is watched.
STEADY_PERIOD = 3.0


def program(kind):
    """Path of a program under test; fails the test clearly when run.py was not told of it."""
    variable = PROGRAM_VARIABLES[kind]
    path = os.environ.get(variable)
    if not path:
        raise unittest.SkipTest(f"{variable} is not set: the {kind} program is not available")
    if not os.access(path, os.X_OK):
        raise AssertionError(f"{variable}={path} is not an executable program")
    return path


class EndToEndCase(unittest.TestCase):
    """Each test gets its own X display with a window manager, the page server serving
    `root_page` at `/`, and a scratch directory. Programs started through launch() are ended
    when the test ends."""

    root_page = "index.html"

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="velmoria-e2e-")
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self._launched = []
        self.display = DisplaySession(os.path.join(self.scratch, "display"))
        os.makedirs(self.display.work_directory)
        self.display.start()
        self.addCleanup(self.display.close)
        self.windows = Windows(self.display.environment())
        self.server = PageServer(PAGES_DIRECTORY, self.root_page)
        self.server.start()
        self.addCleanup(self.server.close)
        # Runs first among the cleanups: while the display and the programs still exist.
        self.addCleanup(self._record_and_end_programs)

    def new_profile(self):
        return AppProfile(self.scratch)

    def launch(self, binary, profile=None, arguments=(), extra_environment=None):
        """Starts a program on the test display with a private home (a new one unless given)."""
        profile = profile or self.new_profile()
        launched = AppProcess(binary, profile, self.display.environment(), arguments,
                              extra_environment)
        self._launched.append(launched)
        return launched

    def start_app(self, kind="test_shell", profile=None):
        """Launches a shell program and waits until it is up: for the test shell its `ready` run
        event, then its window, then the page's `loaded` report. Returns (process, window id,
        loaded report)."""
        reports_before = self.server.report_count()
        launched = self.launch(program(kind), profile)
        if kind == "test_shell":
            launched.wait_for_run_event("ready", START_TIMEOUT)
        window = wait_until(lambda: self._window_while_running(launched), START_TIMEOUT,
                            f"a window of {os.path.basename(launched.binary)}")
        loaded = self.server.wait_for_report("loaded", PAGE_TIMEOUT, after=reports_before)
        return launched, window, loaded

    def _window_while_running(self, launched):
        windows = self.windows.managed_windows(launched.pid)
        if windows:
            return windows[0]
        if not launched.running():
            raise AssertionError(f"{os.path.basename(launched.binary)} ended before showing a "
                                 f"window:\n{launched.describe()}")
        return None

    def wait_for_heartbeat_after(self, document, moment, timeout=PAGE_TIMEOUT):
        """Waits for a heartbeat of `document` received after `moment` (monotonic clock): proof
        that this document still runs in the web view then."""
        return self.server.wait_for_report(
            "heartbeat", timeout,
            matching=lambda report: report["document"] == document
            and report["received_at"] > moment)

    def _record_and_end_programs(self):
        failed = self._has_failed()
        artifacts = self._artifact_directory() if failed else None
        if artifacts:
            self.windows.screenshot(os.path.join(artifacts, "screen.png"))
        for launched in self._launched:
            launched.close()
        if not failed:
            return
        descriptions = [launched.describe() for launched in self._launched]
        server_log = self.server.describe()
        print(f"\n--- record of the failed test {self.id()}")
        for number, description in enumerate(descriptions, start=1):
            print(f"--- program {number}: {description}")
        print("--- page server (heartbeats left out)")
        print("\n".join(line for line in server_log.splitlines()
                        if '"heartbeat"' not in line and not line.endswith("POST /report")))
        if artifacts:
            for number, description in enumerate(descriptions, start=1):
                with open(os.path.join(artifacts, f"program-{number}.log"), "w") as log:
                    log.write(description + "\n")
            with open(os.path.join(artifacts, "server.log"), "w") as log:
                log.write(server_log + "\n")
            for name in ("xvfb.log", "openbox.log"):
                source = os.path.join(self.display.work_directory, name)
                if os.path.exists(source):
                    shutil.copy(source, artifacts)
            print(f"--- screenshot and logs kept in {artifacts}")

    def _has_failed(self):
        # unittest offers no public way to ask this during clean-up; the result object has
        # recorded every failure and error so far (those of subtests name this test as theirs).
        result = getattr(getattr(self, "_outcome", None), "result", None)
        if result is None:
            return True
        return any(getattr(test, "test_case", test) is self
                   for test, _ in [*result.failures, *result.errors])

    def _artifact_directory(self):
        base = os.environ.get(ARTIFACTS_VARIABLE)
        if not base:
            return None
        directory = os.path.join(base, self.id().rsplit(".", 2)[-2] + "." + self._testMethodName)
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        return directory
