#!/usr/bin/env bash
# Starts a program on a virtual screen with a window manager and a compositor
# (as on a desktop), waits, and saves what the screen shows.
#   scripts/screenshot.sh [program] [out.png] [seconds] [program arguments...]
# Needs the build's tools/screen_check (scripts/build.sh) and xvfb, openbox and
# xcompmgr (scripts/install-deps.sh). The screen is read from the server's
# root window; `xwd -root` would show a program's windows over its own other
# windows black or as the pixels that were there before.
set -euo pipefail
PROGRAM=${1:-build/Vantrel32}
OUT=${2:-screenshot.png}
WAIT=${3:-3}
shift $(( $# < 3 ? $# : 3 ))
OUT=$(realpath -m "$OUT")
CHECK=$(realpath "${BUILD_DIR:-build}/tools/screen_check")
xvfb-run -a -s "-screen 0 1280x1024x24 +extension Composite" bash -c '
  openbox --sm-disable & wm=$!
  xcompmgr & compositor=$!
  sleep 1
  "$0" "${@:4}" & pid=$!
  sleep "$2"
  "$3" grab "$1"
  kill "$pid" "$compositor" "$wm"
' "$PROGRAM" "$OUT" "$WAIT" "$CHECK" "$@"
echo "$OUT"
