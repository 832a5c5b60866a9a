#!/usr/bin/env bash
# The screen test catches a window that never paints: with the setup window
# and the viewer kept from ever reaching the screen (windows_paint_test.sh
# --unpainted: the unchanged programs, the screen keeping what lay under those
# windows), the screen test must fail in each program at the first start's
# setup window, at F11's setup window and at the viewer, each time because a
# window on the screen does not show what it paints.
#
#   unpainted_windows_test.sh <build-folder> <recording.ecg>
set -uo pipefail

HERE=$(dirname "$(realpath "$0")")
# The failed steps' screens are kept where the screen test puts them; they
# are expected here, so they go with this folder.
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-unpainted.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

# The setup window by its title, the viewer (untitled) by its object name. A
# window that never paints fails every check, so a few checks a step do.
SCREEN_CHECKS=3 "$HERE/windows_paint_test.sh" --unpainted Setup --unpainted TViewForm "$@" | tee "$TMPDIR/output"

# "<program>, <step>" of each step at which the screen check found a window
# that does not show what it paints.
caught=$(awk '
  /^FAIL Vantrel[^ ]*, .*:$/ { step = substr($0, 6, length($0) - 6); next }
  /^(ok  |FAIL) Vantrel/ { step = ""; next }
  step != "" && /^FAIL window / { print step; step = "" }
' "$TMPDIR/output" | sort)
expected=$(for program in Vantrel32 Vantrel32N Vantrel16; do
  for step in "first start (setup window)" "F11 (setup window)" "F6 (viewer)"; do
    echo "$program, $step"
  done
done | sort)
missed=$(comm -23 <(printf '%s\n' "$expected") <(printf '%s\n' "$caught"))
if [ -n "$missed" ]; then
  echo "unpainted_windows_test: the screen test did not catch the window that never painted at:"
  printf '  %s\n' "$missed"
  exit 1
fi
echo "unpainted_windows_test: the screen test failed at each window that never painted"
