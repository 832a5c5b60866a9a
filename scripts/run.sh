#!/usr/bin/env bash
# Sets up, builds and starts Vantrel32 (or the program named by $PROGRAM).
# Only that program is built, with the one its buttons start (Vantrel16 starts
# Vantrel32, the others Vantrel16): no tests, tools or benchmarks. Arguments
# go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
PROGRAM="${PROGRAM:-Vantrel32}"
BUILD_DIR="${BUILD_DIR:-build}"
case "$PROGRAM" in
  Vantrel32 | Vantrel32N) SIBLING=Vantrel16 ;;
  Vantrel16) SIBLING=Vantrel32 ;;
  *)
    echo "run.sh: PROGRAM is Vantrel32, Vantrel32N or Vantrel16, not \"$PROGRAM\"." >&2
    exit 2
    ;;
esac

./scripts/install-deps.sh
if [ -x "$BUILD_DIR/$PROGRAM" ]; then
  echo "Building $PROGRAM (only what changed)..."
else
  echo "Building $PROGRAM (first time: several minutes)..."
fi
./scripts/build.sh --target "$PROGRAM" "$SIBLING"
echo "Starting $PROGRAM..."
exec "$BUILD_DIR/$PROGRAM" "$@"
