#!/usr/bin/env bash
# The checks an optimised build cannot make. Builds Quorvane, its tests and its fuzz harnesses with clang 16 in
# Debug (Qt's and the program's assertions live), with AddressSanitizer (leak checking on),
# UndefinedBehaviorSanitizer and the fuzzers' coverage, into build-sanitized/ (or $QUORVANE_SANITIZED_BUILD_DIR);
# runs every test, the X11 ones too, so the real program runs sanitized under them; then runs each fuzz harness
# for a short while over its seeds (fuzz/run.sh). Fails when something does not build, when a test fails, when
# any process of the run reported a fault (the reports are printed at the end), or when a harness finds
# something. -O1 keeps the assertions and the debug information and makes the sanitized tests several times
# faster than -O0, where the hostile-input tests run out of time.
#
#   scripts/test-sanitized.sh [ctest arguments, e.g. -R AsyncRowCache]
#
# scripts/test.sh (the one test command, which CI runs) ends with it unless QUORVANE_SANITIZED=0; a developer
# may run it alone.
# QUORVANE_BUILD_JOBS=N builds with N jobs (default: one per processor); QUORVANE_FUZZ_SECONDS is the time
# of each harness (default 20). A second copy started meanwhile waits until this one is done.
set -euo pipefail
cd "$(dirname "$0")/.."
export QUORVANE_BUILD_DIR=${QUORVANE_SANITIZED_BUILD_DIR:-build-sanitized}
source scripts/build-lock.sh
bash scripts/install-deps.sh

build=$QUORVANE_BUILD_DIR
sanitizers="-O1 -fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
source scripts/compiler-cache.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_BUILD_BENCH=OFF -DQUORVANE_BUILD_FUZZERS=ON -DQUORVANE_WERROR=ON >/dev/null
cmake --build "$build" --parallel "${QUORVANE_BUILD_JOBS:-$(nproc)}"

# Every sanitized process of the run, the program started by the X11 tests included, writes its reports
# into this folder (a file per process, named after its pid), so a report fails the run even when the
# process that made it was not the test itself.
suppressions=$(realpath scripts/lsan-suppressions.txt)
reports=$(realpath "$build")/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
status=0
(
  cd "$build"
  export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:log_path=$reports/asan"
  export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-16/bin/llvm-symbolizer
  ctest --output-on-failure --parallel "$(nproc)" --timeout 900 "$@"
) || status=$?
if compgen -G "$reports/*" >/dev/null; then
  for report in "$reports"/*; do
    echo "==== $report" >&2
    cat "$report" >&2
  done
  echo "The sanitizers reported faults (above)." >&2
  status=1
fi
if [ "$status" -ne 0 ]; then exit "$status"; fi

QUORVANE_FUZZ_BUILD_DIR=$build QUORVANE_FUZZ_BUILT=1 bash fuzz/run.sh "${QUORVANE_FUZZ_SECONDS:-20}"
