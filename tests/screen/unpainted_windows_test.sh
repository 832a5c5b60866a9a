#!/usr/bin/env bash
# The screen test catches a window that never paints: with the setup window
# and the viewer kept from ever painting (windows_paint_test.sh --unpainted:
# the unchanged programs, the screen keeping what lay under those windows, the
# programs' own renderings of them left as the fill they start from), the
# screen test must fail in each program at the first start's setup window, at
# F11's setup window, at the viewer and at the multi-window view (whose
# windows include a viewer), each time on every check and because a window on
# the screen does not show what it paints.
#
#   unpainted_windows_test.sh <build-folder> <recording.ecg>
set -uo pipefail

HERE=$(dirname "$(realpath "$0")")
# shellcheck source=failed_steps.sh
. "$HERE/failed_steps.sh"
# The failed steps' screens are kept where the screen test puts them; they
# are expected here, so they go with this folder.
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-unpainted.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

# The setup window by its title, the viewer (untitled) by its object name. A
# step fails only when every check of it fails, so a few checks a step show
# that a window that never paints fails every one.
SCREEN_CHECKS=3 "$HERE/windows_paint_test.sh" --unpainted Setup --unpainted TViewForm "$@" | tee "$TMPDIR/output"

caught=$(failed_steps "$TMPDIR/output" "differ from what it paints")
expected=$(in_each_program "first start (setup window)" "F11 (setup window)" "F6 (viewer)" \
  "Multi (multi-window view)")
missed=$(comm -23 <(printf '%s\n' "$expected") <(printf '%s\n' "$caught"))
if [ -n "$missed" ]; then
  echo "unpainted_windows_test: the screen test did not catch the window that never painted at:"
  printf '%s\n' "$missed" | sed 's/^/  /'
  exit 1
fi
echo "unpainted_windows_test: the screen test failed at each window that never painted"
