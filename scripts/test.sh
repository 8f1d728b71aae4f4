#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the layers, builds Quorvane with its tests (warnings as errors) and runs every test.
# A second copy, or run.sh, started meanwhile waits until this one is done.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-lock.sh
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/check-layers.sh
bash scripts/build.sh -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_WERROR=ON
cd "${QUORVANE_BUILD_DIR:-build}"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
