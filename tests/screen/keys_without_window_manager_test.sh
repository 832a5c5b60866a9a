#!/usr/bin/env bash
# The keyboard works on a display without a window manager (a server's bare
# `xvfb-run`): nobody there gives a window the input focus but the program,
# so each window it activates must take the focus itself. Each program is
# driven from the keyboard alone, never clicked: at its first start the setup
# window, then the main window, the setup window F11 opens, the message box of
# F5, the patient window of F3 and the viewer of F6, each time back to the
# main window when the window closes; at its second start the main window
# itself. Before each key the window it is meant for must hold the focus, and
# the key must have its effect (the window it opens or closes).
#
#   keys_without_window_manager_test.sh <build-folder> <recording.ecg>
#
# A step waits for its window and its focus however long a loaded machine
# takes (it fails as hung after HUNG_AFTER seconds, 300); a program stops at
# its first failed step. The screens of the failed steps are kept.
set -uo pipefail

BUILD=$(realpath "${1:?build folder}")
RECORDING=$(realpath "${2:?recording}")
CHECK="$BUILD/tools/screen_check"
HERE=$(dirname "$(realpath "$0")")
# shellcheck source=own_display.sh
. "$HERE/own_display.sh"
needs keys_without_window_manager_test Xvfb xdotool -- \
  "$CHECK" "$BUILD/Vantrel32" "$BUILD/Vantrel32N" "$BUILD/Vantrel16" "$RECORDING"
# Nothing on the display but the programs: no window manager.
own_display keys_without_window_manager_test
unset QT_QPA_PLATFORM

PROGRAM_PID=""
MAIN_WINDOW=""
MAIN_TITLE=""
NAME=""
STEP=""

# The program's windows on the screen: "<id> <title>", a line each.
windows() { "$CHECK" windows "$PROGRAM_PID" --list 2>/dev/null; }
# The window holding the keyboard focus (nothing while none of ours does).
focused() { xdotool getwindowfocus 2>/dev/null; }

fail() {
  echo "FAIL $NAME, $STEP: $1"
  echo "     windows: $(windows | tr '\n' ';'), focus: $(focused)"
  FAILED=1
  "$CHECK" grab "$WORK/$NAME-$STEP.png"
  return 1
}

# until_true <what> <command...>: waits until the command succeeds.
until_true() {
  local what=$1
  shift
  wait_for "$@" || fail "hung: $what after $HUNG_AFTER s"
}

# The program shows exactly the main window, or it and one window more,
# whose id goes to OPENED.
only_main() { [ "$(windows | cut -d' ' -f1)" = "$MAIN_WINDOW" ]; }
one_more() {
  local list
  list=$(windows)
  [ "$(printf '%s\n' "$list" | grep -c .)" -eq 2 ] && printf '%s\n' "$list" | grep -q "^$MAIN_WINDOW " || return 1
  OPENED=$(printf '%s\n' "$list" | grep -v "^$MAIN_WINDOW " | cut -d' ' -f1)
}
has_focus() { [ "$(focused)" = "$1" ]; }

# opens <step> <key>: the main window has the focus; the key opens one window,
# which takes the focus.
opens() {
  STEP=$1
  until_true "the main window does not get the keyboard focus" has_focus "$MAIN_WINDOW" || return 1
  xdotool key "$2"
  until_true "$2 opens no window" one_more || return 1
  until_true "the window $2 opened does not get the keyboard focus" has_focus "$OPENED" || return 1
  echo "ok   $NAME, $STEP"
}

# closes <step> <key>: the key closes the window the last step opened, and the
# main window takes the focus back.
closes() {
  STEP=$1
  xdotool key "$2"
  until_true "$2 does not close the window" only_main || return 1
  until_true "the main window does not get the keyboard focus back" has_focus "$MAIN_WINDOW" || return 1
  echo "ok   $NAME, $STEP"
}

start_program() {
  "$BUILD/$NAME" >>"$WORK/$NAME.log" 2>&1 &
  PROGRAM_PID=$!
  PIDS+=("$PROGRAM_PID")
}

stop_program() {
  kill "$PROGRAM_PID" 2>/dev/null
  wait "$PROGRAM_PID" 2>/dev/null
}

setup_window() {
  local setup
  setup=$(windows | grep '^[0-9]* .*Setup$' | cut -d' ' -f1)
  [ -n "$setup" ] && has_focus "$setup"
}
# After the first start's setup window: the main window alone, whose title
# goes to MAIN_TITLE. At the second start: the window of that title alone
# (the splash window comes first).
main_window_alone() {
  local list
  list=$(windows)
  [ "$(printf '%s\n' "$list" | grep -c .)" -eq 1 ] && ! printf '%s\n' "$list" | grep -q 'Setup$' || return 1
  MAIN_WINDOW=$(printf '%s\n' "$list" | cut -d' ' -f1)
  MAIN_TITLE=$(printf '%s\n' "$list" | cut -d' ' -f2-)
}
main_window_again() {
  local list
  list=$(windows)
  [ "$(printf '%s\n' "$list" | grep -c .)" -eq 1 ] && [ "$(printf '%s\n' "$list" | cut -d' ' -f2-)" = "$MAIN_TITLE" ] ||
    return 1
  MAIN_WINDOW=$(printf '%s\n' "$list" | cut -d' ' -f1)
}

run_program() {
  NAME=$1
  export VANTREL_PREFIX="$WORK/$NAME-prefix"
  mkdir -p "$VANTREL_PREFIX/c/Vantrel32"
  cp "$RECORDING" "$VANTREL_PREFIX/c/Vantrel32/"

  # The first start's setup window, confirmed with its default button.
  STEP="first start"
  start_program
  until_true "no setup window with the keyboard focus" setup_window || return 1
  xdotool key Return
  until_true "Return leaves the setup window open" main_window_alone || return 1
  echo "ok   $NAME, $STEP"

  opens "F11 (setup window)" F11 || return 1
  closes "setup window, Return" Return || return 1
  opens "F5 (message box)" F5 || return 1
  closes "message box, Escape" Escape || return 1
  opens "F3 (patient window)" F3 || return 1
  xdotool type "Keys"
  closes "patient window, Escape" Escape || return 1
  opens "F6 (viewer)" F6 || return 1
  stop_program

  # The second start shows the main window alone.
  STEP="second start"
  start_program
  until_true "no main window" main_window_again || return 1
  echo "ok   $NAME, $STEP"
  opens "second start, F11" F11 || return 1
  stop_program
}

for program in Vantrel32 Vantrel32N Vantrel16; do
  run_program "$program" || stop_program
done

if [ "$FAILED" -ne 0 ]; then
  echo "The screens of the failed steps are in $WORK"
  exit 1
fi
