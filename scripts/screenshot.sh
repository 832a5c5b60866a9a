#!/usr/bin/env bash
# Starts a program under a virtual X server, waits, and saves a screenshot.
#   scripts/screenshot.sh [program] [out.png] [seconds] [program arguments...]
# Needs xvfb, x11-apps (xwd) and netpbm (scripts/install-deps.sh).
set -euo pipefail
PROGRAM=${1:-build/Vantrel32}
OUT=${2:-screenshot.png}
WAIT=${3:-3}
shift $(( $# < 3 ? $# : 3 ))
OUT=$(realpath -m "$OUT")
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$0" "${@:3}" & pid=$!
  sleep "$2"
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$1"
  kill "$pid"
' "$PROGRAM" "$OUT" "$WAIT" "$@"
echo "$OUT"
