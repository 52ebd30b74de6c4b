"""Launching an application binary with a private home, and following its output and exit."""

import os
import shutil
import subprocess
import tempfile
import threading
import time

from .processes import end_process_group, start_process_group

RUN_EVENT_PREFIX = "run-event: "


class AppProfile:
    """A fresh home for the application: HOME with the XDG data, cache, config and runtime folders
    inside it. One profile can serve several launches, so browsing data persists between them."""

    def __init__(self, parent_directory=None):
        self.root = tempfile.mkdtemp(prefix="velmoria-home-", dir=parent_directory)
        self.home = os.path.realpath(self.root)
        self.data = os.path.join(self.home, ".local", "share")
        self.cache = os.path.join(self.home, ".cache")
        self.config = os.path.join(self.home, ".config")
        self.runtime = os.path.join(self.home, ".runtime")
        for folder in (self.data, self.cache, self.config):
            os.makedirs(folder, exist_ok=True)
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)

    def environment(self, display_environment):
        environment = dict(display_environment)
        environment.update({
            "HOME": self.home,
            "XDG_DATA_HOME": self.data,
            "XDG_CACHE_HOME": self.cache,
            "XDG_CONFIG_HOME": self.config,
            "XDG_RUNTIME_DIR": self.runtime,
        })
        return environment

    def files(self):
        """Every regular file under the home, as absolute paths."""
        found = []
        for directory, _, names in os.walk(self.home):
            found.extend(os.path.join(directory, name) for name in names)
        return found

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class OutputLog:
    """The lines of one output stream of a process, collected by a thread as they arrive."""

    def __init__(self, stream, name):
        self._lines = []
        self._arrival_times = []
        # Guards the lines and the closed flag; notified on every new line and at end of stream.
        self._lines_condition = threading.Condition()
        self._closed = False
        self._thread = threading.Thread(target=self._read, args=(stream,), name=name, daemon=True)
        self._thread.start()

    def _read(self, stream):
        with stream:
            for raw_line in stream:
                line = raw_line.decode("utf-8", "replace").rstrip("\n")
                with self._lines_condition:
                    self._lines.append(line)
                    self._arrival_times.append(time.monotonic())
                    self._lines_condition.notify_all()
        with self._lines_condition:
            self._closed = True
            self._lines_condition.notify_all()

    def lines(self):
        with self._lines_condition:
            return list(self._lines)

    def arrival_time(self, index):
        """When line `index` was read, on the clock of time.monotonic()."""
        with self._lines_condition:
            return self._arrival_times[index]

    def text(self):
        return "\n".join(self.lines())

    def wait_for(self, matching, timeout, description, after=0):
        """Waits for the first line at index `after` or later for which `matching` is true."""
        deadline = time.monotonic() + timeout
        with self._lines_condition:
            while True:
                for index in range(after, len(self._lines)):
                    if matching(self._lines[index]):
                        return index, self._lines[index]
                if self._closed:
                    raise AssertionError(f"stream ended without {description}")
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise AssertionError(f"timed out after {timeout:g} s waiting for {description}")
                self._lines_condition.wait(remaining)

    def join(self, timeout):
        self._thread.join(timeout)


class AppProcess:
    """A launched application. Its standard output and error are collected line by line; closing
    it ends the process (and the web engine processes it started) if it still runs."""

    def __init__(self, binary, profile, display_environment, arguments=(), extra_environment=None):
        if not os.access(binary, os.X_OK):
            raise FileNotFoundError(f"not an executable program: {binary}")
        self.binary = binary
        self.profile = profile
        environment = profile.environment(display_environment)
        if extra_environment:
            environment.update(extra_environment)
        self.started_at = time.monotonic()
        self._process = start_process_group([binary, *arguments], env=environment,
                                            cwd=profile.home, stdin=subprocess.DEVNULL,
                                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.ended_by_harness = False
        self.stdout = OutputLog(self._process.stdout, f"stdout of {os.path.basename(binary)}")
        self.stderr = OutputLog(self._process.stderr, f"stderr of {os.path.basename(binary)}")

    @property
    def pid(self):
        return self._process.pid

    def running(self):
        return self._process.poll() is None

    def send_signal(self, signal_number):
        self._process.send_signal(signal_number)

    def wait_exit(self, timeout):
        """Waits for the process to end and returns its exit status. On timeout the process group
        is killed and the test fails."""
        try:
            status = self._process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            end_process_group(self._process)
            raise AssertionError(f"{os.path.basename(self.binary)} (pid {self.pid}) did not exit "
                                 f"within {timeout:g} s and was killed")
        self.stdout.join(10)
        self.stderr.join(10)
        return status

    def close(self):
        """Ends the process and its group, if anything of it still runs."""
        if self.running():
            self.ended_by_harness = True
        end_process_group(self._process)
        self.stdout.join(10)
        self.stderr.join(10)

    # The run-event trace of the test shell.

    def run_events(self):
        """The run events printed so far, without the prefix, in order."""
        return [line[len(RUN_EVENT_PREFIX):] for line in self.stdout.lines()
                if line.startswith(RUN_EVENT_PREFIX)]

    def wait_for_run_event(self, matching, timeout, after=0):
        """Waits for a run event (text without the prefix) equal to `matching`, or for which
        `matching` is true when it is callable. Returns (line index, event text)."""
        def wanted(line):
            if not line.startswith(RUN_EVENT_PREFIX):
                return False
            event = line[len(RUN_EVENT_PREFIX):]
            return matching(event) if callable(matching) else event == matching
        index, line = self.stdout.wait_for(wanted, timeout, f"run event {matching!r}", after)
        return index, line[len(RUN_EVENT_PREFIX):]

    def describe(self):
        status = self._process.poll()
        if status is None:
            state = "running"
        elif self.ended_by_harness:
            state = f"still running at the end of the test, ended by the harness ({status})"
        else:
            state = f"exit status {status}"
        return (f"{self.binary} pid {self.pid}, {state}\n"
                f"--- stdout\n{self.stdout.text()}\n--- stderr\n{self.stderr.text()}")

