#!/usr/bin/env bash
# Sets up, builds and runs every test. The test binaries (with the programs
# they start) and the developer tools are built, not the benchmarks
# (scripts/build.sh builds everything); the tools take half a minute more and
# are then ready for the README's developer notes, and a change that breaks one
# fails here. The tests run beside a private CUPS server of this run, as the
# invoking user (scripts/with-cups.sh). Only the installation of packages
# needs root.
#   JOBS  parallel compile jobs and tests (default: all processors)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh --target vantrel_tests render_view recorder_sim parallel_window
BUILD_DIR="${BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
./scripts/with-cups.sh ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "${JOBS:-$(nproc)}"
./scripts/fuzz.sh
