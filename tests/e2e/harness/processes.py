"""Starting and ending the helper processes of a test, and waiting on conditions."""

import os
import signal
import subprocess
import time

# How often conditions are polled. Short enough to be prompt, long enough to stay cheap.
POLL_INTERVAL = 0.1


class WaitTimeout(AssertionError):
    """A condition did not hold within its time limit; a test failure, not a harness error."""


def wait_until(condition, timeout, description):
    """Polls `condition` until it returns a true value, which is returned.

    Fails with WaitTimeout naming `description` when `timeout` seconds pass first.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise WaitTimeout(f"timed out after {timeout:g} s waiting for {description}")
        time.sleep(POLL_INTERVAL)


def holds_throughout(condition, duration):
    """Checks that `condition` stays true for `duration` seconds; returns False at the first lapse.

    For properties that must not change (a title that must not follow the page, a window that must
    not appear), there is no event to wait for, so they are watched over a bounded period.
    """
    deadline = time.monotonic() + duration
    while True:
        if not condition():
            return False
        if time.monotonic() >= deadline:
            return True
        time.sleep(POLL_INTERVAL)


def start_process_group(arguments, **options):
    """Starts a process as the leader of a new process group, so that it and every process it
    starts can be ended together by its own group id."""
    return subprocess.Popen(arguments, start_new_session=True, **options)


def end_process_group(process, grace=5.0):
    """Ends a process started by start_process_group and everything in its group.

    SIGTERM first, SIGKILL after `grace` seconds. Returns the exit status of the leader.
    """
    if process.poll() is None:
        _signal_group(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            pass
    # The leader may be gone while children of its group still run.
    _signal_group(process.pid, signal.SIGKILL)
    try:
        return process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        return None


def _signal_group(group_id, signal_number):
    try:
        os.killpg(group_id, signal_number)
    except (ProcessLookupError, PermissionError):
        pass


def run_tool(arguments, env, timeout=20.0, check=True):
    """Runs a short command-line tool (xdotool, wmctrl, xprop...) and returns its output."""
    try:
        completed = subprocess.run(arguments, env=env, capture_output=True, text=True,
                                   timeout=timeout, check=False)
    except subprocess.TimeoutExpired as timeout_error:
        raise WaitTimeout(f"{arguments[0]} did not finish within {timeout:g} s: "
                          f"{' '.join(arguments)}") from timeout_error
    if check and completed.returncode != 0:
        raise RuntimeError(f"{' '.join(arguments)} failed with status {completed.returncode}: "
                           f"{completed.stderr.strip()}")
    return completed
