#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests of the core, then the end-to-end tests of the
# real application under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)" -L unit
ctest --test-dir build --output-on-failure -L e2e
