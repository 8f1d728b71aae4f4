#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the layers, builds Quorvane with its tests (warnings as
# errors) and runs every test. With QUORVANE_SANITIZED=1 it then runs scripts/test-sanitized.sh: every test
# again in a clang 16 Debug build with AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz harness
# briefly over its seeds.
# A second copy, or run.sh, started meanwhile waits until this one is done.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-lock.sh
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/check-layers.sh
bash scripts/build.sh -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_WERROR=ON
(
  cd "${QUORVANE_BUILD_DIR:-build}"
  ctest --output-on-failure --parallel "$(nproc)" --timeout 900
)
if [ "${QUORVANE_SANITIZED:-0}" != 1 ]; then
  exit 0
fi
# Into its own build folder (build-sanitized/), whatever QUORVANE_BUILD_DIR says.
bash scripts/test-sanitized.sh
