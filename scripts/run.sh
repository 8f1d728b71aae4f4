#!/usr/bin/env bash
# Installs what is missing, builds Quorvane, installs its desktop entry for the current user and starts it.
# A second copy, or test.sh, started meanwhile waits until the build is done.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-lock.sh
bash scripts/install-deps.sh
bash scripts/build.sh -DQUORVANE_BUILD_TESTS=OFF
if [ -x scripts/install-desktop-entry.sh ]; then
  bash scripts/install-desktop-entry.sh "$(pwd)/build/src/quorvane"
fi
# The build is done: another run.sh or test.sh may go on while the program runs.
exec 9>&-
exec ./build/src/quorvane "$@"
