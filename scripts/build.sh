#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/ (or $BUILD_DIR).
# Arguments go to `cmake --build`, e.g. `--target vantrel_tests` (the test
# binaries only); without any, everything is built.
#   JOBS  parallel compile jobs (default: all processors)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
# The libraries build with precompiled headers; ccache caches such compiles only
# when it may ignore the header's defines and time stamps.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}" "$@"
