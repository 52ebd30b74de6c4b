#!/usr/bin/env python3
"""Start-up benchmark: velmoria-dev against a bare WebKitGTK window (the floor).

    python3 bench/startup.py --build <build directory> [--runs 10]

Launches the two programs alternately, each run with a fresh home, on a private Xvfb display
with openbox, against the same local page served on 127.0.0.1:3036. For every launch it measures:

  time to first load   from just before the process is started until the page's `load` report
                       reaches the local server (server-side timestamp, same method for both);
  peak RSS, UI         VmHWM of the UI process, read from /proc just before it gets SIGTERM;
  peak RSS, tree       the sum of VmHWM over the UI process and its descendants (the WebKit web
                       and network processes).

Then it prints a Markdown table (median, min and max per metric, and the ratio of the medians to
the floor's) and the exact command. Exit status 0 on success, 1 when a launch fails.
"""

import argparse
import os
import shlex
import signal
import statistics
import sys
import time

BENCH_DIRECTORY = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(BENCH_DIRECTORY)
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "e2e"))

from harness.app import AppProcess, AppProfile  # noqa: E402
from harness.build_tree import program_from_arguments  # noqa: E402
from harness.display import DisplaySession  # noqa: E402
from harness.server import PageServer  # noqa: E402

PAGE_URL = "http://localhost:3036/"
EXIT_TIMEOUT = 30.0


class Program:
    def __init__(self, label, binary, arguments):
        self.label = label
        self.binary = binary
        self.arguments = arguments
        self.samples = []  # (seconds to first load, UI peak kB, tree peak kB)


def peak_resident_kilobytes(pid):
    """VmHWM of one process in kB, or None when it is gone or has no memory of its own."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return None


def process_tree(root_pid):
    """The root process and all its descendants, from the parent links in /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                # The command name may hold spaces and parentheses; fields resume after the last ')'.
                fields = stat.read().rsplit(")", 1)[1].split()
        except (FileNotFoundError, ProcessLookupError, IndexError):
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    tree, pending = [], [root_pid]
    while pending:
        pid = pending.pop()
        tree.append(pid)
        pending.extend(children.get(pid, []))
    return tree


def measure_launch(program, display, server, page_timeout, settle):
    profile = AppProfile()
    launched = None
    try:
        reports_before = server.report_count()
        launched = AppProcess(program.binary, profile, display.environment(), program.arguments)
        report = server.wait_for_report("load", page_timeout, after=reports_before)
        seconds_to_load = report["received_at"] - launched.started_at
        # Let the processes reach their working size after the load before the peaks are read.
        time.sleep(settle)
        if not launched.running():
            raise RuntimeError(f"{program.label} ended on its own:\n{launched.describe()}")
        ui_peak = peak_resident_kilobytes(launched.pid)
        tree_peak = sum(filter(None, map(peak_resident_kilobytes, process_tree(launched.pid))))
        launched.send_signal(signal.SIGTERM)
        status = launched.wait_exit(EXIT_TIMEOUT)
        if status != 0:
            print(f"note: {program.label} exited with status {status} after SIGTERM",
                  file=sys.stderr)
        return seconds_to_load, ui_peak, tree_peak
    finally:
        if launched is not None:
            launched.close()
        profile.remove()


def summary_rows(programs, floor):
    metrics = (("time to first load (ms)", 0, 1000.0), ("peak RSS, UI process (MiB)", 1, 1 / 1024),
               ("peak RSS, process tree (MiB)", 2, 1 / 1024))
    rows = []
    for title, index, scale in metrics:
        floor_median = statistics.median(sample[index] for sample in floor.samples)
        for program in programs:
            values = [sample[index] * scale for sample in program.samples]
            median = statistics.median(values)
            ratio = median / (floor_median * scale) if floor_median else float("nan")
            rows.append(f"| {title} | {program.label} | {median:.1f} | {min(values):.1f} | "
                        f"{max(values):.1f} | {ratio:.2f} |")
    return rows


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", help="build directory to find velmoria-dev and bare_webview in")
    parser.add_argument("--dev", help="path of velmoria-dev")
    parser.add_argument("--bare", help="path of bare_webview (the floor)")
    parser.add_argument("--runs", type=int, default=10, help="launches of each program (10)")
    parser.add_argument("--page-timeout", type=float, default=60.0,
                        help="seconds to wait for a launch's page load before giving up (60)")
    parser.add_argument("--settle", type=float, default=1.0,
                        help="seconds between the page load and reading the peaks (1)")
    arguments = parser.parse_args()
    if arguments.runs < 1:
        parser.error("--runs must be at least 1")
    if arguments.page_timeout <= 0 or arguments.settle < 0:
        parser.error("--page-timeout must be positive and --settle not negative")
    for option, name in (("dev", "velmoria-dev"), ("bare", "bare_webview")):
        setattr(arguments, option, program_from_arguments(
            parser, getattr(arguments, option), arguments.build, name, option))
    return arguments


def main():
    arguments = parse_arguments()
    shell = Program("velmoria-dev", arguments.dev, [])
    floor = Program("bare_webview (floor)", arguments.bare, [PAGE_URL])
    programs = (shell, floor)

    with DisplaySession() as display, PageServer(os.path.join(BENCH_DIRECTORY, "pages")) as server:
        for run in range(1, arguments.runs + 1):
            for program in programs:
                try:
                    sample = measure_launch(program, display, server, arguments.page_timeout,
                                            arguments.settle)
                except (AssertionError, RuntimeError) as failure:
                    print(f"run {run}: {program.label} failed: {failure}", file=sys.stderr)
                    return 1
                program.samples.append(sample)
                print(f"run {run}: {program.label}: {sample[0] * 1000:.0f} ms, "
                      f"UI {sample[1]} kB, tree {sample[2]} kB", file=sys.stderr)

    print(f"Start-up of velmoria-dev against a bare WebKitGTK window, {arguments.runs} launches "
          f"each, alternating, fresh home per launch, Xvfb + openbox, {os.cpu_count()} CPUs.\n")
    print("| Metric | Program | Median | Min | Max | Ratio to floor (median) |")
    print("|---|---|---|---|---|---|")
    print("\n".join(summary_rows(programs, floor)))
    print("\nCommand:\n")
    print("    " + shlex.join([sys.executable, os.path.abspath(sys.argv[0]), *sys.argv[1:]]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
