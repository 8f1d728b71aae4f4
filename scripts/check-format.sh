#!/usr/bin/env bash
# Fails, listing the files, when a C++ file of the project differs from what .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/quorvane-format.$$; then
  grep -oE '^[^:]+:[0-9]+:[0-9]+: (error|warning)' /tmp/quorvane-format.$$ | cut -d: -f1 | sort -u | sed 's/^/  needs clang-format: /' >&2
  rm -f /tmp/quorvane-format.$$
  echo "Run: clang-format -i <file> (the committed .clang-format applies)" >&2
  exit 1
fi
rm -f /tmp/quorvane-format.$$
