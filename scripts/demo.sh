#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the demo program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
quidlet_ensure_packages
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target quidlet_demo
exec ./build/demo/quidlet_demo "$@"
