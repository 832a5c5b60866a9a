# Sourced by the screen tests (it is no test of its own): what each needs
# before it starts a program.

# Every wait is for what it waits for, however long a loaded machine takes;
# only after HUNG_AFTER seconds (300) does it fail, as hung.
HUNG_AFTER=${HUNG_AFTER:-300}

# wait_for <command...>: runs the command every 0.1 s until it succeeds;
# status 1 once HUNG_AFTER seconds have passed first.
wait_for() {
  local end=$((SECONDS + HUNG_AFTER))
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}

# needs <test> <tool>... -- <file>...: stops the test, saying which, when a
# tool is not installed or a file is missing.
needs() {
  local test=$1
  shift
  while [ "$#" -gt 0 ] && [ "$1" != -- ]; do
    if ! command -v "$1" >/dev/null; then
      echo "$test: $1 is missing (scripts/install-deps.sh installs it)" >&2
      exit 1
    fi
    shift
  done
  [ "$#" -gt 0 ] && shift
  for file in "$@"; do
    if [ ! -e "$file" ]; then
      echo "$test: $file is missing" >&2
      exit 1
    fi
  done
}

# own_display <test> [<Xvfb option>...]: a work folder WORK, kept when the
# test has set FAILED to 1 and else removed at exit, where the processes in
# PIDS are ended; and a 1280 × 1024 display of the test's own (Xvfb picks a
# free number and writes it to fd 3), exported as DISPLAY.
own_display() {
  local test=$1
  shift
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-screen.XXXXXX")
  PIDS=()
  FAILED=0
  trap own_display_cleanup EXIT
  trap 'exit 130' INT TERM
  Xvfb -displayfd 3 -screen 0 1280x1024x24 "$@" -nolisten tcp >"$WORK/xvfb.log" 2>&1 3>"$WORK/display" &
  XVFB_PID=$!
  PIDS+=("$XVFB_PID")
  if ! wait_for own_display_known || [ ! -s "$WORK/display" ]; then
    echo "$test: Xvfb did not start (or hung)" >&2
    cat "$WORK/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(head -1 "$WORK/display")"
}

# The display's number is written, or Xvfb has ended.
own_display_known() { [ -s "$WORK/display" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; }

own_display_cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  if [ "$FAILED" -eq 0 ]; then rm -rf "$WORK"; fi
}
