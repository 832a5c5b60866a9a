# Sourced by the tests that show the screen test failing (it is no test of
# its own): reads the screen test's output.

# failed_steps <output> [<reason>]: "<program>, <step>" of each step the
# screen test failed at its window check, a line each, sorted; with <reason>
# (an awk pattern), only steps whose check named a failed window for it.
failed_steps() {
  awk -v reason="${2:-}" '
    /^FAIL Vantrel[^ ]*, .*:$/ { step = substr($0, 6, length($0) - 6); next }
    /^(ok  |FAIL) Vantrel/ { step = ""; next }
    step != "" && /^FAIL window / && $0 ~ reason { print step; step = "" }
  ' "$1" | sort
}

# in_each_program <step>...: "<program>, <step>" for the three programs, a
# line each, sorted.
in_each_program() {
  local program step
  for program in Vantrel32 Vantrel32N Vantrel16; do
    for step in "$@"; do echo "$program, $step"; done
  done | sort
}
