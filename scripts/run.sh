#!/usr/bin/env bash
# Sets up, builds and starts Vantrel32 (or the program named by $PROGRAM).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
exec "$BUILD_DIR/${PROGRAM:-Vantrel32}" "$@"
