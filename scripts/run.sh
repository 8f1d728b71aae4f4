#!/usr/bin/env bash
# Installs what is missing, builds Quorvane, installs its desktop entry for the current user and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DQUORVANE_BUILD_TESTS=OFF
if [ -x scripts/install-desktop-entry.sh ]; then
  bash scripts/install-desktop-entry.sh "$(pwd)/build/src/quorvane"
fi
exec ./build/src/quorvane "$@"
