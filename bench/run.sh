#!/usr/bin/env bash
# Builds Quorvane in Release (build-release/) and prints the goal table: ours at 10,000 and 100,000
# histories beside the peer at 10,000 items, measured in one run. Options go to bench/bench.py
# (--sizes, --copies, --images, --idle-secs, --peer run|last|none).
# QUORVANE_BUILD_JOBS=N builds with N jobs (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF \
  -DQUORVANE_BUILD_BENCH=ON "${launcher[@]}" >/dev/null
cmake --build build-release --parallel "${QUORVANE_BUILD_JOBS:-$(nproc)}" --target quorvane bench_populate capture_bench >&2
for tool in Xvfb openbox dbus-daemon xclip xdpyinfo xdotool xmessage; do
  command -v "$tool" >/dev/null || { echo "bench/run.sh needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done
exec python3 bench/bench.py --build build-release "$@"
