#!/usr/bin/env bash
# Builds the test binaries with AddressSanitizer and UndefinedBehaviorSanitizer
# into a build folder of their own and runs every test there: any invalid
# memory access or undefined behaviour fails its test. That folder builds
# without unity batches and precompiled headers: each source is compiled on
# its own, so one that uses a header it does not include fails to build.
#   SANITIZE_BUILD_DIR  the build folder (default build-sanitize)
#   JOBS                parallel compile jobs and tests (default: all processors)
# Arguments go to ctest, e.g. `-R 'Vantrel16AveragePage'`.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD_DIR="${SANITIZE_BUILD_DIR:-build-sanitize}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$SANITIZE" -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE" \
  -DVANTREL_BUILD_BENCHMARKS=OFF -DVANTREL_UNITY_BUILD=OFF -DVANTREL_PCH=OFF >/dev/null
cmake --build "$BUILD_DIR" --parallel ${JOBS:+"$JOBS"} --target vantrel_tests

export QT_QPA_PLATFORM=offscreen
# strict_string_checks wants every string a string function reads to end in a
# zero byte, also where strndup is given the length of one that does not:
# libxkbcommon-x11 copies the X server's atom names that way as a program
# connects to a screen (the programs on a desktop, tests/screen). So a string
# function's report is dropped when that library is on its call stack; every
# other report stands.
SUPPRESSIONS="$(realpath "$BUILD_DIR")/asan-suppressions.txt"
echo "interceptor_via_lib:libxkbcommon-x11.so" >"$SUPPRESSIONS"
# Qt and the font and printing libraries keep some allocations until the
# process ends; leaks are not what this run looks for.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$SUPPRESSIONS"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
./scripts/with-cups.sh ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "${JOBS:-$(nproc)}" \
  --timeout 600 "$@"
