"""Finding, inspecting and driving the windows on a test display with the X command-line tools."""

import re
import subprocess
import threading
import time

from .processes import run_tool, wait_until

# Pause between pointer steps of a drag: motion is paced like a hand's, so the source and the
# target exchange their drag messages for each position.
DRAG_STEP_PAUSE = 0.05


class WindowGeometry:
    """Position of the client area's top-left corner on the screen and its size, in pixels."""

    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def __repr__(self):
        return f"{self.width}x{self.height}+{self.x}+{self.y}"


class Windows:
    """The window helpers for one display; `environment` must name that display."""

    def __init__(self, environment):
        self.environment = environment

    def _run(self, *arguments, check=True):
        return run_tool(list(arguments), self.environment, check=check)

    def managed_windows(self, pid=None):
        """Ids of the top-level windows the window manager manages (mapped client windows),
        optionally only those of one process (by their _NET_WM_PID)."""
        listing = self._run("wmctrl", "-lp").stdout
        windows = []
        for line in listing.splitlines():
            fields = line.split(None, 4)
            if len(fields) < 3:
                continue
            if pid is None or fields[2] == str(pid):
                windows.append(int(fields[0], 16))
        return windows

    def wait_for_window(self, pid, timeout):
        """Waits until the process has a managed window and returns the first one's id."""
        windows = wait_until(lambda: self.managed_windows(pid), timeout,
                             f"a window of pid {pid}")
        return windows[0]

    def title(self, window):
        output = self._run("xprop", "-id", hex(window), "-notype", "_NET_WM_NAME", "WM_NAME").stdout
        titles = {}
        for line in output.splitlines():
            match = re.match(r'^(\w+) = "(.*)"$', line)
            if match:
                titles[match.group(1)] = _unescape_xprop_text(match.group(2))
        return titles.get("_NET_WM_NAME", titles.get("WM_NAME"))

    def geometry(self, window):
        output = self._run("xwininfo", "-id", hex(window)).stdout
        values = {}
        for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                           ("width", "Width"), ("height", "Height")):
            match = re.search(rf"^\s*{label}:\s+(-?\d+)", output, re.MULTILINE)
            if not match:
                raise RuntimeError(f"xwininfo gave no {label} for window {hex(window)}:\n{output}")
            values[key] = int(match.group(1))
        return WindowGeometry(**values)

    def close(self, window):
        """Asks the window manager to close the window, as its close button does."""
        self._run("wmctrl", "-i", "-c", hex(window))

    def activate(self, window):
        self._run("xdotool", "windowactivate", "--sync", str(window), check=False)

    def move(self, window, x, y):
        self._run("xdotool", "windowmove", "--sync", str(window), str(x), str(y))

    def click(self, x, y, button=1):
        self._run("xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button))

    def pointer_to(self, x, y, sync=True):
        """Moves the pointer. With `sync`, waits until the server reports it there; during a
        drag the source holds the pointer grab and that wait only slows things down."""
        self._run("xdotool", "mousemove", *(["--sync"] if sync else []), str(x), str(y))

    def button_down(self, button=1):
        self._run("xdotool", "mousedown", str(button))

    def button_up(self, button=1):
        self._run("xdotool", "mouseup", str(button))

    def drag(self, start, end, wait_started, wait_over_target, steps=20):
        """Drags with the left button from `start` to `end` (screen points) as a hand would: press,
        nudge past the drag threshold, glide in small steps, hover, release.

        `wait_started(timeout)` must return true once the source has begun the drag;
        `wait_over_target(timeout)` true once the target has taken the drag in. Both are polled
        with short timeouts while the pointer keeps moving, since a drag advances only on motion.
        """
        start_x, start_y = start
        end_x, end_y = end
        self.pointer_to(start_x, start_y)
        self.button_down()
        try:
            nudge = 0
            while not wait_started(0.3):
                nudge += 1
                if nudge > 40:
                    raise AssertionError("the drag did not start at the source")
                self.pointer_to(start_x + 4 * min(nudge, 10), start_y + (nudge % 2), sync=False)
            glide_x, glide_y = start_x + 40, start_y
            for step in range(1, steps + 1):
                self.pointer_to(glide_x + (end_x - glide_x) * step // steps,
                                glide_y + (end_y - glide_y) * step // steps, sync=False)
                time.sleep(DRAG_STEP_PAUSE)
            hover = 0
            while not wait_over_target(0.3):
                hover += 1
                if hover > 40:
                    raise AssertionError("the drag target never took the drag in")
                self.pointer_to(end_x + (hover % 5), end_y, sync=False)
        finally:
            self.button_up()

    def screenshot(self, path, window=None):
        """Saves the screen (or one window) as an image; returns whether it worked."""
        target = "root" if window is None else hex(window)
        return self._run("import", "-window", target, path, check=False).returncode == 0


def _unescape_xprop_text(text):
    return re.sub(r"\\(.)", r"\1", text)


class MapRecorder:
    """Records every window mapped on the display while it runs (xev watching the root window's
    children). Only windows mapped after start() returns are recorded."""

    _MARK_ATOM = "_VELMORIA_E2E_RECORDER_MARK"

    def __init__(self, environment):
        self.environment = environment
        self._lines = []
        # Guards the lines; notified on each new one.
        self._lines_condition = threading.Condition()
        self._process = None
        self._thread = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exception):
        self.close()

    def start(self, timeout=20.0):
        self._process = subprocess.Popen(
            ["xev", "-root", "-event", "substructure", "-event", "property"],
            env=self.environment, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self._thread = threading.Thread(target=self._read, name="xev reader", daemon=True)
        self._thread.start()
        # xev prints nothing on its own and gives no sign when it starts listening. A property
        # change on the root window that it reports shows that it listens, so nothing mapped
        # from then on can be missed; the mark is set again until one is seen.
        def listening():
            run_tool(["xprop", "-root", "-f", self._MARK_ATOM, "8s", "-set", self._MARK_ATOM,
                      "1"], self.environment)
            with self._lines_condition:
                return self._lines_condition.wait_for(
                    lambda: any(self._MARK_ATOM in line for line in self._lines), 0.5)

        wait_until(listening, timeout, "xev to listen on the root window")

    def _read(self):
        for line in self._process.stdout:
            with self._lines_condition:
                self._lines.append(line.rstrip("\n"))
                self._lines_condition.notify_all()

    def mapped_windows(self):
        """Ids of the windows mapped so far (frames of managed windows and unmanaged windows)."""
        with self._lines_condition:
            text = "\n".join(self._lines)
        return [int(match, 16) for match in
                re.findall(r"MapNotify event,.*?\n\s*event 0x[0-9a-f]+, window (0x[0-9a-f]+)", text)]

    def close(self):
        if self._process is not None:
            self._process.terminate()
            try:
                self._process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
            self._thread.join(5)
            self._process = None
