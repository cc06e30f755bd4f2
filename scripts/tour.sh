#!/usr/bin/env bash
# Builds the suite optimised and runs the tour of its libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRATA_TESTS=OFF >/dev/null
cmake --build build/release --target tour
build/release/bin/tour
