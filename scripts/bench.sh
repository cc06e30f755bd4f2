#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them; each compares the suite with a named peer.
# Peers that come from Debian packages are installed here, never by the test command.
# Every measure with a goal is gathered into one table printed at the end.
# Usage: scripts/bench.sh [benchmark-name-filter] [google-benchmark flags...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh libcereal-dev libutfcpp-dev uuid-dev libboost-dev libabsl-dev
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRATA_TESTS=OFF -DSTRATA_BENCH=ON >/dev/null
cmake --build build/bench
only=""
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then only="$1"; shift; fi
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
export STRATA_BENCH_SUMMARY="$summary"
for b in build/bench/bin/bench_*; do
  [ -x "$b" ] || continue
  [ -n "$only" ] && [[ "$(basename "$b")" != *"$only"* ]] && continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
echo
echo "== goals (ours / peer; met when at most the goal)"
if [ -s "$summary" ]; then
  awk -F'\t' '{ printf "  %-60s %8.2fx  goal %6.2fx  %s\n", $1, $2, $3, $4 }' "$summary"
  awk -F'\t' '$4 != "met" { n++ } END { printf "  %d of %d goals met\n", NR - n, NR }' "$summary"
else
  echo "  (no measure with a goal ran)"
fi
