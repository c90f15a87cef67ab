#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs every test: as a Release build, as a Release
# build with Extended computed in software (the arm64/MSVC path, its run-time
# library compiled -pedantic-errors), and under AddressSanitizer +
# UndefinedBehaviorSanitizer. Pass --quick to skip the last.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
quidlet_ensure_packages

jobs=$(nproc 2>/dev/null || echo 2)
quick=0
[ "${1:-}" = "--quick" ] && quick=1

# A compiler cache, where the machine has one, makes the second build and
# later runs cheap.
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DQUIDLET_WERROR=ON "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

echo "== Release build and tests"
run_suite build
echo "== Software Extended build and tests"
run_suite build-soft -DQUIDLET_SOFT_EXTENDED=ON -DQUIDLET_BUILD_BENCH=OFF
if [ "$quick" -eq 0 ]; then
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
  run_suite build-asan -DQUIDLET_SANITIZE=ON -DQUIDLET_BUILD_BENCH=OFF
fi
