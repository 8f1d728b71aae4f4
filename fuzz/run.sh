#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang 16, AddressSanitizer and UndefinedBehaviorSanitizer,
# against the project's own sources (into build-fuzz/, or $QUORVANE_FUZZ_BUILD_DIR), then runs each for the
# given time.
#
#   fuzz/run.sh [seconds per harness] [harness ...]
#
# Defaults: 60 seconds, every harness. FUZZ_JOBS=N runs N harnesses at a time (default 1);
# QUORVANE_BUILD_JOBS=N builds with N jobs (default: one per processor). Each harness keeps its corpus in
# build-fuzz/corpus/<harness> (seeded from fuzz/seeds/<harness>), writes crashing inputs to
# build-fuzz/artifacts/<harness>/ and its log to build-fuzz/logs/<harness>.log, and the last lines printed
# give the executions and findings of each. Fails when a harness does not build, or when one found something
# or ended otherwise than by running out of time. (clang 16 and its runtimes come from scripts/install-deps.sh.)
# With QUORVANE_FUZZ_BUILT=1 it builds nothing and runs the harnesses another script built into
# $QUORVANE_FUZZ_BUILD_DIR (scripts/test-sanitized.sh builds them beside the tests).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
# Every harness: fuzz/<Name>Fuzzer.cpp.
all=()
for source in fuzz/*Fuzzer.cpp; do all+=("$(basename "$source" .cpp)"); done
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then harnesses=("${all[@]}"); fi
jobs=${FUZZ_JOBS:-1}

bash scripts/install-deps.sh

build=${QUORVANE_FUZZ_BUILD_DIR:-build-fuzz}
if [ "${QUORVANE_FUZZ_BUILT:-0}" != 1 ]; then
  sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
    -DCMAKE_C_FLAGS="$sanitizers -fno-omit-frame-pointer" -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_FUZZERS=ON -DQUORVANE_WERROR=OFF >/dev/null
  cmake --build "$build" --target fuzzers --parallel "${QUORVANE_BUILD_JOBS:-$(nproc)}"
fi

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-16/bin/llvm-symbolizer}

# Larger inputs where the parsers' costs grow with size.
max_len() {
  case "$1" in
    RtfReaderFuzzer|RtfWriterFuzzer|LinkPageFuzzer|HtmlTextFuzzer) echo 65536 ;;
    CopyClassifierFuzzer) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local name=$1
  local corpus=$build/corpus/$name artifacts=$build/artifacts/$name/ log=$build/logs/$name.log
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  # Findings of earlier runs stay in the artifacts folder; only this run's count.
  local started=$build/logs/$name.started
  touch "$started"
  local extra=()
  if [ -d "fuzz/seeds/$name" ]; then extra+=("fuzz/seeds/$name"); fi
  if [ -f "fuzz/dictionaries/$name.dict" ]; then extra=("-dict=fuzz/dictionaries/$name.dict" "${extra[@]}"); fi
  local status=0
  "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len="$(max_len "$name")" \
    -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "${extra[@]}" >"$log" 2>&1 || status=$?
  local executions
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
  local findings
  findings=$(find "$artifacts" -type f -newer "$started" | wc -l)
  printf '%-24s executions %-12s findings %s (exit %s)\n' "$name" "$executions" "$findings" "$status"
  [ "$status" -eq 0 ] && [ "$findings" -eq 0 ]
}

pids=()
for name in "${harnesses[@]}"; do
  run_one "$name" &
  pids+=($!)
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
if [ "$failed" -ne 0 ]; then
  echo "A harness found a fault: see the logs and the inputs under $build/logs and $build/artifacts." >&2
  exit 1
fi
