#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them; each compares the suite with a named peer.
# Peers that come from Debian packages are installed here, never by the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh libcereal-dev
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRATA_TESTS=OFF -DSTRATA_BENCH=ON >/dev/null
cmake --build build/bench
for b in build/bench/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
