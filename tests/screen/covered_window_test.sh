#!/usr/bin/env bash
# The screen test catches a window a person cannot see: with the main window
# kept above the others at F6 (windows_paint_test.sh --covered), the viewer
# that F6 opens and activates lies wholly under it, and the screen test must
# fail in each program at that step because the window just opened has no
# part in view, and for that reason at no other step. (It judges only that
# reason, so it may run beside other tests.)
#
#   covered_window_test.sh <build-folder> <recording.ecg>
set -uo pipefail

HERE=$(dirname "$(realpath "$0")")
# shellcheck source=failed_steps.sh
. "$HERE/failed_steps.sh"
# The failed steps' screens are kept where the screen test puts them; they
# are expected here, so they go with this folder.
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-covered.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

SCREEN_CHECKS=3 "$HERE/windows_paint_test.sh" --covered "F6 (viewer)" "$@" | tee "$TMPDIR/output"

expected=$(in_each_program "F6 (viewer)")
caught=$(failed_steps "$TMPDIR/output" "just opened, yet no part of it is in view")
if [ "$caught" != "$expected" ]; then
  echo "covered_window_test: expected the screen test to fail for a new window out of view at exactly:"
  printf '%s\n' "$expected" | sed 's/^/  /'
  echo "it did at:"
  printf '%s\n' "$caught" | sed 's/^/  /'
  exit 1
fi
echo "covered_window_test: the screen test failed where the new window was covered, and only there"
