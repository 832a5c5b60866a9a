#!/usr/bin/env bash
# Every window of the three programs paints on a desktop: a virtual screen
# with a window manager and a compositor (focus, activation and painting as on
# most desktops), each program driven from the keyboard and the mouse, and the
# screen read as a person sees it (tools/screen_check: the server's own image
# of the root window, never `xwd -root`, which misses windows of a program
# over its own other windows).
#
#   windows_paint_test.sh [--unpainted <name>]... [--covered <step>]... <build-folder> <recording.ecg>
#
# For each program: the first start's setup window, the main window, F11, F6
# on a recording, a message box (F5 on the only recording, answered No), the
# Trace menu and the multi-window view. Each step waits for the window it
# opens, then every window of the program must show on the screen,
# where it is in view, what it paints: the program's own rendering of the
# window, which the module tools/paint_probe (loaded into the unchanged
# program) makes on request from no pixel of the screen, starting from a fill
# no window paints. A window's own image on the server would not do: for a
# window that never painted it holds the same pixels the screen shows, what
# lay under it. A window mostly in view must also show its controls (not one
# flat colour), and the window the step opened and activated must be in view,
# at least in part. The screens and renderings of a failed step are kept and
# named.
#
# --unpainted <name>: windows whose title contains <name>, or whose object
# name is <name>, never paint (the module swallows their expose, update and
# paint events), so the screen keeps what lay under them; their steps must
# then fail. --covered <step>: at that step (one after the first start) the
# main window is kept above the others, as the window manager's "always on
# top" keeps it, so a window the step opens under it is wholly covered; the
# step must then fail. (The window manager keeps a tenth of any window on the
# screen, whatever a program or a tool asks, so a window is taken out of view
# by covering it.)
#
# Every wait is for what it waits for (wait_for), however long a loaded
# machine takes; only after HUNG_AFTER seconds (300) does it fail, as hung. A
# step's windows are checked until they pass, the same; a step meant to fail
# (a --covered step, and every step with --unpainted, whose test judges only
# the steps where it must fail) is checked SCREEN_CHECKS times (default 25,
# 0.2 s apart), which no speed of the machine changes: what it checks stays.
set -uo pipefail

UNPAINTED=""
COVERED=()
while true; do
  case "${1:-}" in
    --unpainted) UNPAINTED+="${2:?name}"$'\n' ;;
    --covered) COVERED+=("${2:?step}") ;;
    *) break ;;
  esac
  shift 2
done
BUILD=$(realpath "${1:?build folder}")
RECORDING=$(realpath "${2:?recording}")
CHECK="$BUILD/tools/screen_check"
PROBE="$BUILD/tools/libpaint_probe.so"
HERE=$(dirname "$(realpath "$0")")
# shellcheck source=own_display.sh
. "$HERE/own_display.sh"
needs windows_paint_test Xvfb openbox xcompmgr xdotool wmctrl -- \
  "$CHECK" "$PROBE" "$BUILD/Vantrel32" "$BUILD/Vantrel32N" "$BUILD/Vantrel16" "$RECORDING"
own_display windows_paint_test +extension Composite
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)
xcompmgr >"$WORK/xcompmgr.log" 2>&1 &
PIDS+=($!)
# The window manager answers, and the compositor has its window.
desktop_ready() { wmctrl -m >/dev/null 2>&1 && xwininfo -root -tree | grep -q '"xcompmgr"'; }
if ! wait_for desktop_ready; then
  echo "windows_paint_test: the window manager or the compositor hung: not there after $HUNG_AFTER s" >&2
  exit 1
fi
unset QT_QPA_PLATFORM

PROGRAM_PID=""
PAINTED=""
MAIN_WINDOW=""
STEP_WINDOWS=()

# The program's windows on the screen: "<id> <title>", a line each.
windows() { "$CHECK" windows "$PROGRAM_PID" --list 2>/dev/null; }
window_ids() { windows | cut -d' ' -f1; }

fail() {
  echo "FAIL $NAME, $1"
  FAILED=1
  "$CHECK" windows "$PROGRAM_PID" --painted "$PAINTED" --save "$WORK/$NAME-$STEP" >/dev/null
  "$CHECK" grab "$WORK/$NAME-$STEP.png"
}

# step <name> <windows it opens> <action...>: runs the action, waits until that
# many windows of the program are there that were not before (and, for framed
# windows, one of them is active: keys go to the active window), then until
# every window of the program passes the check, the active new one in view.
step() {
  STEP=$1
  local opens=$2
  shift 2
  local before new="" active="" count=0 output=""
  before=$(window_ids)
  "$@"
  opened_all() {
    new=$(window_ids | grep -vxF -e "${before:-none}")
    count=$(printf '%s' "$new" | grep -c .)
    [ "$count" -ge "$opens" ]
  }
  if ! wait_for opened_all; then
    fail "$STEP: hung: $count new windows after $HUNG_AFTER s, expected $opens"
    return
  fi
  mapfile -t STEP_WINDOWS <<<"$new"
  # Of new windows the window manager frames, one becomes active; a popup
  # (a menu) never does.
  new_active() {
    active=$(xdotool getactivewindow 2>/dev/null)
    printf '%s\n' "$new" | grep -qxF "$active" && return 0
    active=""
    return 1
  }
  local id framed=0
  for id in "${STEP_WINDOWS[@]}"; do
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: no' && framed=1
  done
  [ "$framed" -eq 1 ] && wait_for new_active
  # The new window a person is to work in must be in view; others the step
  # opened (a splash under the first setup window) may be covered.
  local opened=()
  [ -n "$active" ] && opened=(--opened "$active")
  covered && keep_above add
  local passed=0
  passes() { output=$("$CHECK" windows "$PROGRAM_PID" --painted "$PAINTED" "${opened[@]}"); }
  if meant_to_fail; then
    for _ in $(seq "${SCREEN_CHECKS:-25}"); do
      passes && { passed=1; break; }
      sleep 0.2
    done
  elif wait_for passes; then
    passed=1
  fi
  if [ "$passed" -eq 1 ]; then
    echo "ok   $NAME, $STEP"
  else
    fail "$STEP:"$'\n'"$output"
  fi
  covered && keep_above remove
}

# Whether the step may fail by what the options did to the windows: every
# check of it is then made SCREEN_CHECKS times, not until it passes.
meant_to_fail() { [ -n "$UNPAINTED" ] || covered; }

# Whether the step is one that --covered names.
covered() {
  local step
  for step in "${COVERED[@]}"; do
    [ "$step" = "$STEP" ] && [ -n "$MAIN_WINDOW" ] && return 0
  done
  return 1
}

# keep_above add|remove: the main window kept above the program's other
# windows or not; with add, waits until it is the topmost (the list is
# bottom to top).
keep_above() {
  wmctrl -i -r "$MAIN_WINDOW" -b "$1,above"
  [ "$1" = add ] || return 0
  main_on_top() { [ "$(window_ids | tail -1)" = "$MAIN_WINDOW" ]; }
  wait_for main_on_top || fail "hung: the main window is not the topmost after $HUNG_AFTER s"
}

key() { xdotool key "$@"; }

# Closes the windows the last step opened (the keys given, or the title bar's
# close box: the window manager asks the window to close) and waits until the
# main window is the program's only window again.
close_step() {
  if [ "$1" = close-box ]; then
    wmctrl -i -c "${STEP_WINDOWS[0]}"
  else
    key "$@"
  fi
  main_alone() { [ "$(window_ids)" = "$MAIN_WINDOW" ]; }
  wait_for main_alone && return
  STEP="$STEP, closed"
  fail "after $*: hung: the main window is not the only window after $HUNG_AFTER s: $(windows | tr '\n' ';')"
}

# Starts the program with the module that renders its windows on request; its
# first start shows the setup window (over the main window), whose OK keeps
# what it shows. A program built with AddressSanitizer needs its runtime first
# among the preloaded libraries.
start_program() {
  local preload
  preload=$(ldd "$BUILD/$NAME" | awk '/libasan/ { printf "%s:", $3 }')
  PAINTED="$WORK/$NAME-painted"
  mkdir -p "$PAINTED"
  LD_PRELOAD="$preload$PROBE" PAINT_PROBE_DIR="$PAINTED" PAINT_PROBE_UNPAINTED="$UNPAINTED" \
    VANTREL_PREFIX="$1" "$BUILD/$NAME" >"$WORK/$NAME.log" 2>&1 &
  PROGRAM_PID=$!
  PIDS+=("$PROGRAM_PID")
  local setup=""
  setup_active() {
    setup=$(windows | grep '^[0-9]* .*Setup$' | cut -d' ' -f1)
    [ -n "$setup" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$setup" ]
  }
  wait_for setup_active
}

# After the first start's setup window: the main window, alone.
wait_main_window() {
  local list=""
  main_window_alone() {
    list=$(windows)
    [ "$(printf '%s' "$list" | grep -c .)" -eq 1 ] && ! printf '%s' "$list" | grep -q 'Setup$'
  }
  if wait_for main_window_alone; then
    MAIN_WINDOW=$(printf '%s' "$list" | cut -d' ' -f1)
    return
  fi
  STEP="after the first setup window"
  fail "hung: the main window is not the only window after $HUNG_AFTER s: $(printf '%s' "$list" | tr '\n' ';')"
}

# run_program <program> <the Multi button's place on the screen>
run_program() {
  NAME=$1
  local multi_x=$2 multi_y=$3
  local prefix="$WORK/$NAME-prefix"
  mkdir -p "$prefix/c/Vantrel32"
  cp "$RECORDING" "$prefix/c/Vantrel32/"

  step "first start (setup window)" 1 start_program "$prefix"
  key Return
  wait_main_window
  step "main window" 0 true

  step "F11 (setup window)" 1 key F11
  close_step close-box
  step "F6 (viewer)" 1 key F6
  close_step close-box
  step "F5 (message box)" 1 key F5
  close_step Escape
  step "Trace menu" 1 key alt+t
  close_step Escape
  step "Multi (multi-window view)" 3 xdotool mousemove "$multi_x" "$multi_y" click 1

  kill "$PROGRAM_PID" 2>/dev/null
  wait "$PROGRAM_PID" 2>/dev/null
}

# The main window fills the screen inside its frame (1 px left, 20 px title).
run_program Vantrel32 636 56
run_program Vantrel32N 636 56
run_program Vantrel16 168 58

if [ "$FAILED" -ne 0 ]; then
  echo "The screens of the failed steps are in $WORK"
  exit 1
fi
