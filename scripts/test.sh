#!/usr/bin/env bash
# Sets up, builds and runs every test. Only the test binaries are built
# (scripts/build.sh builds the programs, tools and benchmarks); the tests run
# beside a private CUPS server of this run, as the invoking user
# (scripts/with-cups.sh). Only the installation of packages needs root.
#   JOBS  parallel compile jobs and tests (default: all processors)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh --target vantrel_tests
BUILD_DIR="${BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
./scripts/with-cups.sh ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "${JOBS:-$(nproc)}"
./scripts/fuzz.sh
