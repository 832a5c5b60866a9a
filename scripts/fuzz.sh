#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) from the few sources they need, and runs each
# for a short while. Any crash, hang or sanitizer report fails the script; an
# input counts as hung only after 300 s (HUNG_AFTER), far above what any
# input takes on a loaded machine.
#   FUZZ_TIME   seconds for the formula evaluator (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD_DIR="${BUILD_DIR:-build}"
OUT="$BUILD_DIR/fuzz"
FUZZ_TIME="${FUZZ_TIME:-10}"
HUNG_AFTER=300
CXX_FUZZ="${CXX_FUZZ:-clang++}"

if ! command -v "$CXX_FUZZ" >/dev/null; then
  echo "fuzz.sh: $CXX_FUZZ not found (scripts/install-deps.sh installs clang)" >&2
  exit 1
fi

mkdir -p "$OUT"
FLAGS=(-std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Wall -Wextra -I"$ROOT")
read -r -a QT_CFLAGS <<<"$(pkg-config --cflags Qt6Core)"
read -r -a QT_LIBS <<<"$(pkg-config --libs Qt6Core)"

"$CXX_FUZZ" "${FLAGS[@]}" "${QT_CFLAGS[@]}" \
  fuzz/formula_fuzzer.cpp analysis/formula_evaluator.cpp \
  "${QT_LIBS[@]}" -o "$OUT/formula_fuzzer"
"$CXX_FUZZ" "${FLAGS[@]}" "${QT_CFLAGS[@]}" \
  fuzz/measurement_fuzzer.cpp analysis/measurements.cpp core/program_profile.cpp \
  "${QT_LIBS[@]}" -o "$OUT/measurement_fuzzer"

# A few well-formed formulas give the mutations a head start.
SEEDS="$OUT/formula_seeds"
mkdir -p "$SEEDS" "$OUT/formula_corpus" "$OUT/measurement_corpus"
printf '%s' '(R10>270)OR(R10+S7>400)' >"$SEEDS/1"
printf '%s' '((R1>10)AND(S1<2))OR((Q1>3)AND(T1>1))' >"$SEEDS/2"
printf '%s' '(ST2>1)AND(ST3>1)AND(Q12>0-1)AND(R1%30<AR)OR(RR>0)' >"$SEEDS/3"
printf '%s' 'r1 > 10' >"$SEEDS/4"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$OUT"
./formula_fuzzer -max_total_time="$FUZZ_TIME" -timeout="$HUNG_AFTER" -rss_limit_mb=2048 \
  -dict="$ROOT/fuzz/formula.dict" -print_final_stats=1 \
  formula_corpus formula_seeds 2>formula_fuzzer.log \
  || { tail -60 formula_fuzzer.log >&2; exit 1; }
grep -E "stat::number_of_executed_units|Done" formula_fuzzer.log || true
./measurement_fuzzer -max_total_time=5 -timeout="$HUNG_AFTER" -print_final_stats=1 \
  measurement_corpus 2>measurement_fuzzer.log \
  || { tail -60 measurement_fuzzer.log >&2; exit 1; }
grep -E "stat::number_of_executed_units|Done" measurement_fuzzer.log || true
echo "fuzz.sh: no crash, hang or sanitizer report"
