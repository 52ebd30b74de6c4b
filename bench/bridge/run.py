#!/usr/bin/env python3
"""Bridge benchmark: the page bridge's transports against bare native floors in the same web view.

    python3 bench/bridge/run.py --build <build directory> [--rounds 6] [--sequential 1000] ...

Starts bridge_bench (the development shell plus a `floor` scheme and a `floor` message channel
that only answer) on a private Xvfb display with openbox, serves bench.html on 127.0.0.1:3036 (the
development address), and lets the page time, in one run and one web view:

  ipc scheme           `invoke` of plugin:app|version, answered over the ipc scheme;
  message channel      the same invoke sent as the bridge sends it once the scheme has failed
                       (built by the page with the captured invoke key and transformCallback);
  floor                the same request or message to the bare handler, which answers "0.1.2" at
                       once without parsing anything;

each sequentially (mean round trip), with 64 calls in flight (calls per second), and with a 1 MiB
JSON argument (sequential mean). Three more rows send the bridge's ipc request by hand (real key,
same headers) without the page's invoke script, which separates the native side's cost from the
page's. Every measurement alternates bridge and floor for --rounds rounds, the side that goes
first changing every round (the first of a pair runs slower: it pays for the garbage of the one
before), and keeps the median. Prints a Markdown table (row, bridge, floor, ratio of the bridge's cost to
the floor's) and the exact command. Exit status 0 on success, 1 when the run fails.
"""

import argparse
import json
import os
import shlex
import shutil
import sys
import tempfile

BENCH_DIRECTORY = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(BENCH_DIRECTORY))
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "e2e"))

from harness.app import AppProcess, AppProfile  # noqa: E402
from harness.build_tree import program_from_arguments  # noqa: E402
from harness.display import DisplaySession  # noqa: E402
from harness.server import PageServer  # noqa: E402

PROGRAM_NAME = "bridge_bench"
PAGE_NAME = "bench.html"
EXIT_TIMEOUT = 30.0


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", help="build directory to find bridge_bench in")
    parser.add_argument("--program", help="path of bridge_bench")
    parser.add_argument("--rounds", type=int, default=6,
                        help="alternating bridge/floor rounds per row, each side going first in "
                             "every other round; the median is kept (6)")
    parser.add_argument("--sequential", type=int, default=1000,
                        help="calls per sequential measurement (1000)")
    parser.add_argument("--in-flight", type=int, default=4000,
                        help="calls per in-flight measurement (4000)")
    parser.add_argument("--width", type=int, default=64, help="calls kept in flight (64)")
    parser.add_argument("--big", type=int, default=30,
                        help="calls per 1 MiB argument measurement (30)")
    parser.add_argument("--warm-up", type=int, default=50,
                        help="calls before each measurement, not timed (50)")
    parser.add_argument("--only", default="",
                        help="run only the rows whose name contains this text (all)")
    parser.add_argument("--wrap", default="",
                        help="command put before the program, for a profiler, e.g. "
                             "'perf record -g -o bridge.perf --' (none)")
    parser.add_argument("--timeout", type=float, default=900.0,
                        help="seconds to wait for the page's results (900)")
    arguments = parser.parse_args()
    for name in ("rounds", "sequential", "in_flight", "width", "big"):
        if getattr(arguments, name) < 1:
            parser.error(f"--{name.replace('_', '-')} must be at least 1")
    if arguments.warm_up < 0 or arguments.timeout <= 0:
        parser.error("--warm-up must not be negative and --timeout must be positive")
    arguments.program = program_from_arguments(parser, arguments.program, arguments.build,
                                               PROGRAM_NAME, "program")
    return arguments


def page_settings(arguments):
    return {
        "rounds": arguments.rounds,
        "sequentialCalls": arguments.sequential,
        "inFlightCalls": arguments.in_flight,
        "width": arguments.width,
        "bigArgumentCalls": arguments.big,
        "bigArgumentBytes": 1 << 20,
        "warmUp": arguments.warm_up,
        "only": arguments.only,
    }


def prepare_pages(directory, arguments):
    """The page and its settings script, in a folder of their own for the page server."""
    shutil.copy(os.path.join(BENCH_DIRECTORY, PAGE_NAME), directory)
    with open(os.path.join(directory, "settings.js"), "w") as settings:
        settings.write(f"window.benchSettings = {json.dumps(page_settings(arguments))};\n")


def run_page(arguments):
    """Runs the program until the page reports; returns the results report."""
    with tempfile.TemporaryDirectory(prefix="velmoria-bridge-bench-") as pages, \
            DisplaySession() as display:
        prepare_pages(pages, arguments)
        profile = AppProfile()
        launched = None
        try:
            with PageServer(pages, PAGE_NAME) as server:
                command = [*shlex.split(arguments.wrap), arguments.program]
                launched = AppProcess(shutil.which(command[0]) or command[0], profile,
                                      display.environment(), command[1:])
                report = server.wait_for_report(
                    None, arguments.timeout,
                    matching=lambda report: report["name"] in ("results", "failed"))
                if report["name"] == "failed":
                    raise RuntimeError(f"the page failed: {report['error']}\n{report.get('stack')}")
                return report
        except (AssertionError, RuntimeError) as failure:
            if launched is not None:
                print(launched.describe(), file=sys.stderr)
            raise RuntimeError(str(failure)) from failure
        finally:
            if launched is not None:
                launched.close()
            profile.remove()


def ratio(row):
    """The bridge's cost relative to the floor's: above 1 means the bridge is slower."""
    if row["lowerIsBetter"]:
        return row["bridge"] / row["floor"]
    return row["floor"] / row["bridge"]


def table(rows):
    lines = ["| Row | Bridge | Floor | Ratio (bridge cost / floor cost) |", "|---|---|---|---|"]
    for row in rows:
        digits = 3 if row["lowerIsBetter"] else 0
        lines.append(f"| {row['row']} ({row['unit']}) | {row['bridge']:.{digits}f} | "
                     f"{row['floor']:.{digits}f} | {ratio(row):.2f} |")
    return "\n".join(lines)


def main():
    arguments = parse_arguments()
    try:
        report = run_page(arguments)
    except RuntimeError as failure:
        print(f"bridge benchmark failed: {failure}", file=sys.stderr)
        return 1
    settings = page_settings(arguments)
    print(f"Bridge transports against bare native floors, one run of {PROGRAM_NAME}, one web view, "
          f"Xvfb + openbox, {os.cpu_count()} CPUs; median of {settings['rounds']} alternating "
          f"rounds; {settings['sequentialCalls']} sequential calls, {settings['inFlightCalls']} "
          f"calls at {settings['width']} in flight, {settings['bigArgumentCalls']} calls with a "
          f"1 MiB argument, {settings['warmUp']} warm-up calls each.\n")
    print(table(report["rows"]))
    print("\nRounds (bridge | floor):\n")
    for row in report["rows"]:
        rounds = ", ".join(f"{value:.3f}" for value in row["bridgeRounds"])
        floors = ", ".join(f"{value:.3f}" for value in row["floorRounds"])
        print(f"- {row['row']}: {rounds} | {floors}")
    print(f"\nEngine: {report['userAgent']}")
    print("\nCommand:\n")
    print("    " + shlex.join([sys.executable, os.path.abspath(sys.argv[0]), *sys.argv[1:]]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
