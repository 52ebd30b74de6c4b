#!/usr/bin/env python3
"""Runs one end-to-end test module of the shell under a private X display.

    python3 tests/e2e/run.py <name> --build <build directory>
    python3 tests/e2e/run.py <name> --test-shell PATH [--dev PATH] [--bad-context PATH] ...
    python3 tests/e2e/run.py --list

<name> is a test module in this directory without its `test_` prefix (for example
`window_close` runs test_window_close.py). With --build, the programs are looked up by name in
the build tree; explicit paths win. Exit status: 0 passed, 1 failed, 77 skipped (a required
tool or program is missing).
"""

import argparse
import importlib
import os
import shutil
import sys
import unittest

E2E_DIRECTORY = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, E2E_DIRECTORY)

from harness.case import ARTIFACTS_VARIABLE, PROGRAM_VARIABLES  # noqa: E402
from harness.build_tree import find_in_build  # noqa: E402

SKIPPED = 77
REQUIRED_TOOLS = ("Xvfb", "openbox", "xdotool", "wmctrl", "xwininfo", "xprop", "xev", "import")

# Where each program is built, by target name.
PROGRAM_NAMES = {
    "test_shell": "velmoria-test-shell",
    "dev": "velmoria-dev",
    "bad_context": "velmoria-test-bad-context",
    "drag_source": "e2e_drag_source",
}


def available_tests():
    return sorted(name[len("test_"):-len(".py")] for name in os.listdir(E2E_DIRECTORY)
                  if name.startswith("test_") and name.endswith(".py"))


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("name", nargs="?", help="test to run (see --list)")
    parser.add_argument("--list", action="store_true", help="list the tests and exit")
    parser.add_argument("--build", help="build directory to find the programs in")
    for kind in PROGRAM_NAMES:
        parser.add_argument("--" + kind.replace("_", "-"), dest=kind,
                            help=f"path of {PROGRAM_NAMES[kind]}")
    parser.add_argument("--artifacts",
                        help="directory for the record of failed tests (screenshot, output, "
                             "server log); default: <build>/e2e-artifacts when --build is given")
    parser.add_argument("--filter", help="run only test methods whose name contains this text")
    arguments = parser.parse_args()
    if not arguments.list and not arguments.name:
        parser.error("name a test, or use --list")
    return arguments


def main():
    arguments = parse_arguments()
    tests = available_tests()
    if arguments.list:
        print("\n".join(tests))
        return 0
    if arguments.name not in tests:
        print(f"no such end-to-end test: {arguments.name} (known: {', '.join(tests)})",
              file=sys.stderr)
        return 2

    missing = [tool for tool in REQUIRED_TOOLS if shutil.which(tool) is None]
    if missing:
        print(f"skipped: missing tools: {', '.join(missing)}", file=sys.stderr)
        return SKIPPED

    for kind, variable in PROGRAM_VARIABLES.items():
        path = getattr(arguments, kind)
        if path is None and arguments.build:
            path = find_in_build(arguments.build, PROGRAM_NAMES[kind])
        if path:
            os.environ[variable] = os.path.abspath(path)
        else:
            os.environ.pop(variable, None)
    artifacts = arguments.artifacts or (
        os.path.join(arguments.build, "e2e-artifacts") if arguments.build else None)
    if artifacts:
        os.environ[ARTIFACTS_VARIABLE] = os.path.abspath(artifacts)

    module = importlib.import_module("test_" + arguments.name)
    suite = unittest.defaultTestLoader.loadTestsFromModule(module)
    if arguments.filter:
        suite = unittest.TestSuite(test for test in _flatten(suite)
                                   if arguments.filter in test.id())
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    if not result.wasSuccessful():
        return 1
    if result.testsRun == 0 or len(result.skipped) == result.testsRun:
        return SKIPPED
    return 0


def _flatten(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from _flatten(item)
        else:
            yield item


if __name__ == "__main__":
    sys.exit(main())
