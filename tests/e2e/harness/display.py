"""A private X display for one test: Xvfb on a free display number, with openbox managing it."""

import os
import select
import subprocess
import tempfile
import time

from .processes import end_process_group, run_tool, start_process_group, wait_until

SCREEN_SIZE = "1920x1080x24"
STARTUP_TIMEOUT = 30.0


def base_environment():
    """The caller's environment without anything that would point a program at another display,
    another session bus or the caller's own home and XDG folders."""
    dropped = {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "HOME", "DBUS_SESSION_BUS_ADDRESS",
               "SESSION_MANAGER", "XDG_SESSION_TYPE"}
    environment = {name: value for name, value in os.environ.items()
                   if name not in dropped and not name.startswith("XDG_")}
    environment.setdefault("PATH", "/usr/local/bin:/usr/bin:/bin")
    # No accessibility bus and no desktop services: nothing outside the test may be started.
    environment["NO_AT_BRIDGE"] = "1"
    environment["GDK_BACKEND"] = "x11"
    environment["GSETTINGS_BACKEND"] = "memory"
    environment["GIO_USE_VFS"] = "local"
    return environment


class DisplaySession:
    """Owns an Xvfb server and an openbox window manager; both end when the session closes.

    Use as a context manager or call start() and close().
    """

    def __init__(self, work_directory=None):
        self._owned_directory = None
        if work_directory is None:
            self._owned_directory = tempfile.TemporaryDirectory(prefix="velmoria-display-")
            work_directory = self._owned_directory.name
        self.work_directory = work_directory
        self.display = None
        self._server = None
        self._window_manager = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exception):
        self.close()

    def environment(self, extra=None):
        """Environment for programs on this display (tools and the window manager)."""
        environment = base_environment()
        environment["DISPLAY"] = self.display
        environment["HOME"] = os.path.join(self.work_directory, "wm-home")
        if extra:
            environment.update(extra)
        return environment

    def start(self):
        try:
            self._start_server()
            self._start_window_manager()
        except BaseException:
            self.close()
            raise

    def _start_server(self):
        read_end, write_end = os.pipe()
        try:
            with open(os.path.join(self.work_directory, "xvfb.log"), "wb") as log:
                self._server = start_process_group(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN_SIZE,
                     "-nolisten", "tcp", "-noreset"],
                    pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                    stderr=log)
            os.close(write_end)
            write_end = None
            self.display = ":" + self._read_display_number(read_end)
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)

    def _read_display_number(self, read_end):
        # Xvfb writes the display number it chose, then a newline, once it accepts connections.
        received = b""
        deadline = time.monotonic() + STARTUP_TIMEOUT
        while not received.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise RuntimeError(f"Xvfb did not report a display within {STARTUP_TIMEOUT:g} s")
            ready, _, _ = select.select([read_end], [], [], remaining)
            if not ready:
                continue
            chunk = os.read(read_end, 64)
            if not chunk:
                raise RuntimeError(f"Xvfb ended before reporting a display (status "
                                   f"{self._server.poll()}); see "
                                   f"{os.path.join(self.work_directory, 'xvfb.log')}")
            received += chunk
        number = received.strip().decode()
        if not number.isdigit():
            raise RuntimeError(f"Xvfb reported an unexpected display: {number!r}")
        return number

    def _start_window_manager(self):
        os.makedirs(os.path.join(self.work_directory, "wm-home"), exist_ok=True)
        with open(os.path.join(self.work_directory, "openbox.log"), "wb") as log:
            self._window_manager = start_process_group(
                ["openbox", "--sm-disable"], env=self.environment(), stdin=subprocess.DEVNULL,
                stdout=log, stderr=subprocess.STDOUT)

        def managed():
            if self._window_manager.poll() is not None:
                raise RuntimeError(f"openbox ended with status {self._window_manager.returncode}")
            return run_tool(["wmctrl", "-m"], self.environment(), check=False).returncode == 0

        wait_until(managed, STARTUP_TIMEOUT, "openbox to manage the display")

    def close(self):
        if self._window_manager is not None:
            end_process_group(self._window_manager)
            self._window_manager = None
        if self._server is not None:
            end_process_group(self._server)
            self._server = None
        if self._owned_directory is not None:
            self._owned_directory.cleanup()
            self._owned_directory = None
