#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang 16, AddressSanitizer and UndefinedBehaviorSanitizer,
# against the project's own sources (into build-fuzz/), then runs each for the given time.
#
#   fuzz/run.sh [seconds per harness] [harness ...]
#
# Defaults: 60 seconds, every harness. FUZZ_JOBS=N runs N harnesses at a time (default 1). Each harness
# keeps its corpus in build-fuzz/corpus/<harness> (seeded from fuzz/seeds/<harness>), writes crashing
# inputs to build-fuzz/artifacts/<harness>/ and its log to build-fuzz/logs/<harness>.log, and the last
# lines printed give the executions and findings of each. Debian 12's clang 14 cannot compile the project
# (libstdc++ 12's <source_location>), hence clang 16 (with its libFuzzer runtime and OpenMP, which the
# project's CMake asks for), installed here when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
all=(RtfReaderFuzzer RtfWriterFuzzer ColorCodeFuzzer UrlFuzzer LinkPageFuzzer HistoryMetadataFuzzer CopyClassifierFuzzer)
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then harnesses=("${all[@]}"); fi
jobs=${FUZZ_JOBS:-1}

bash scripts/install-deps.sh
missing=()
for p in clang-16 libclang-rt-16-dev libomp-16-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build=build-fuzz
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_C_FLAGS="$sanitizers -fno-omit-frame-pointer" -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_FUZZERS=ON -DQUORVANE_WERROR=OFF >/dev/null
cmake --build "$build" --target fuzzers --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# Larger inputs where the parsers' costs grow with size.
max_len() {
  case "$1" in
    RtfReaderFuzzer|RtfWriterFuzzer|LinkPageFuzzer) echo 65536 ;;
    CopyClassifierFuzzer) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local name=$1
  local corpus=$build/corpus/$name artifacts=$build/artifacts/$name/ log=$build/logs/$name.log
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  local extra=()
  if [ -d "fuzz/seeds/$name" ]; then extra+=("fuzz/seeds/$name"); fi
  if [ -f "fuzz/dictionaries/$name.dict" ]; then extra=("-dict=fuzz/dictionaries/$name.dict" "${extra[@]}"); fi
  local status=0
  "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len="$(max_len "$name")" \
    -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "${extra[@]}" >"$log" 2>&1 || status=$?
  local executions
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
  local findings
  findings=$(find "$artifacts" -type f | wc -l)
  printf '%-24s executions %-12s findings %s (exit %s)\n' "$name" "$executions" "$findings" "$status"
}

pids=()
for name in "${harnesses[@]}"; do
  run_one "$name" &
  pids+=($!)
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done
wait
