#!/usr/bin/env bash
# Starts a program on a virtual screen with a window manager and a compositor
# (as on a desktop), waits, and saves what the screen shows:
#   scripts/screenshot.sh [program] [out.png] [seconds] [program arguments...]
# Or saves what a screen that is already running shows, such as the one
# `xvfb-run -a ... ./scripts/run.sh` started:
#   scripts/screenshot.sh --display :99 [out.png]
# That server only lets in who has its authority file: the one it was
# started with (`-auth`; xvfb-run makes /tmp/xvfb-run.XXXXXX/Xauthority) when
# this user may read it, else $XAUTHORITY (a desktop's file names only the
# desktop's display).
# Needs the build's tools/screen_check (scripts/build.sh) and xvfb, openbox and
# xcompmgr (scripts/install-deps.sh). The screen is read from the server's
# root window; `xwd -root` would show a program's windows over its own other
# windows black or as the pixels that were there before.
set -euo pipefail
# The build folder, as scripts/build.sh names it, is in the source tree.
CHECK=$(cd "$(dirname "$0")/.." && realpath -m "${BUILD_DIR:-build}/tools/screen_check")
if [ ! -x "$CHECK" ]; then
  echo "screenshot.sh: $CHECK is not built (./scripts/build.sh --target screen_check)" >&2
  exit 1
fi

# The authority file named by the command line of the X server of display $1
# (":99"), if one of this machine's processes is that server.
server_authority() {
  local cmdline args i found auth
  for cmdline in /proc/[0-9]*/cmdline; do
    mapfile -d '' -t args 2>/dev/null <"$cmdline" || continue
    case "${args[0]:-}" in */Xvfb | Xvfb | */Xorg | Xorg) ;; *) continue ;; esac
    found="" auth=""
    for ((i = 1; i < ${#args[@]}; i++)); do
      if [ "${args[i]}" = "$1" ]; then found=1; fi
      if [ "${args[i]}" = "-auth" ] && [ $((i + 1)) -lt ${#args[@]} ]; then auth="${args[i + 1]}"; fi
    done
    if [ -n "$found" ]; then
      echo "$auth"
      return
    fi
  done
}

if [ "${1:-}" = "--display" ]; then
  if [ "$#" -lt 2 ] || [ "$#" -gt 3 ]; then
    echo "usage: $0 --display :N [out.png]" >&2
    exit 2
  fi
  export DISPLAY="$2"
  OUT=$(realpath -m "${3:-screenshot.png}")
  AUTH=$(server_authority "$DISPLAY")
  if [ -n "$AUTH" ] && [ -r "$AUTH" ]; then export XAUTHORITY="$AUTH"; fi
  "$CHECK" grab "$OUT"
  echo "$OUT"
  exit 0
fi

PROGRAM=${1:-build/Vantrel32}
OUT=${2:-screenshot.png}
WAIT=${3:-3}
shift $(( $# < 3 ? $# : 3 ))
OUT=$(realpath -m "$OUT")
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
