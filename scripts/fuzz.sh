#!/usr/bin/env bash
# Builds the fuzz targets (every <deliverable>/tests/fuzz/*.cpp) with clang's libFuzzer and
# runs each for a given time, starting from the inputs kept in <deliverable>/tests/data/.
# The libraries are built unsanitised with clang into build/fuzz; each target is compiled
# with -fsanitize=fuzzer,address,undefined. The compiler comes from Debian's packages
# through the setup script (never installed by the test command).
# Usage: scripts/fuzz.sh [seconds-per-target] [target-name...]   (default 60 s, all targets)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
bash scripts/setup.sh clang-16 libclang-rt-16-dev
export CC=clang-16 CXX=clang++-16
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRATA_TESTS=OFF -DSTRATA_EXAMPLES=OFF \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 >/dev/null
jobs=$(( $(nproc) < 3 ? $(nproc) : 3 ))
cmake --build build/fuzz -j"$jobs"
lib=build/fuzz/lib
mkdir -p build/fuzz/targets
# Every library of the suite (libstrata-<name>.so), by name: -lstrata-<name>.
links=$(ls "$lib"/libstrata-*.so | sed -e 's|.*/lib\(.*\)\.so|-l\1|' | tr '\n' ' ')
status=0
for src in */tests/fuzz/*.cpp; do
  name=$(basename "$src" .cpp)
  if [ $# -gt 0 ] && [[ ! " $* " == *" $name "* ]]; then continue; fi
  deliverable=${src%%/*}
  bin=build/fuzz/targets/$name
  echo "== $name ($deliverable)"
  if ! clang++-16 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. "$src" -L"$lib" \
    -Wl,--no-as-needed $links -ltinfo -Wl,-rpath,"$PWD/$lib" -o "$bin"; then
    echo "   failed to build"
    status=1
    continue
  fi
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [ -d "$deliverable/tests/data" ] && seeds+=("$deliverable/tests/data")
  if ! "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$corpus" "${seeds[@]}" \
      > "build/fuzz/targets/$name.log" 2>&1; then
    echo "   failed: see build/fuzz/targets/$name.log"
    status=1
  else
    tail -n 1 "build/fuzz/targets/$name.log"
  fi
done
exit $status
