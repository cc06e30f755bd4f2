#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTRATA_SANITIZE=ON >/dev/null
# Some sanitized test programs take over 3 GB to compile: run at most one compiler per 3 GB of
# available memory (and no more than the cores), so a smaller machine never runs out.
mem_gb=$(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo 2>/dev/null || echo 0)
jobs=$(( mem_gb / 3 ))
[ "$jobs" -gt "$(nproc)" ] && jobs=$(nproc)
[ "$jobs" -lt 1 ] && jobs=1
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan -j"$(nproc)" --output-on-failure

# ---- ThreadSanitizer: the concurrency layer and the task library ---------------------------
# A small separate build of just the platform layer and the task library, with only the
# platform's thread, MVar, STM, IORef and on-demand-cell tests beside the task library's own,
# run once under ThreadSanitizer; any report fails the run.
tsan_tests='/platform/tests/(thread|thread_ioref|thread_classes|mvar|stm|lazy)_test\.cpp$|/tasklet/tests/'
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTRATA_TSAN=ON -DSTRATA_EXAMPLES=OFF \
  "-DSTRATA_TEST_FILTER=$tsan_tests" >/dev/null
cmake --build build/tsan -j "$jobs" --target platform_tests tasklet_tests
# The recursive some/many test is left out here: each level of its race starts threads, and
# under the sanitizer's slow thread start the losing side recurses thousands of levels deep
# before the cancellation reaches it, exhausting the sanitizer's memory; it runs in the main
# build above. So does the replicate of a huge count, whose levels race its failing action
# in the same way.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build/tsan -j"$(nproc)" --output-on-failure \
  -E 'ConcurrentlyWrapper\.SomeAndMany|Traversals\.AHugeReplicateCountEndsWithTheActionsException'

# ---- end of the ThreadSanitizer run ----------------------------------------------------------

# ---- Consumer check: the installed package, as an application outside the build uses it ----
# Builds the libraries optimised without sanitizers, installs them into a temporary prefix and
# builds tests/consumer against it through find_package(Strata): every public header compiles
# on its own, and the tour links every Strata::<library> target and runs.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRATA_TESTS=OFF >/dev/null
cmake --build build/release -j "$jobs"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/release --prefix "$prefix" >/dev/null
rm -rf build/consumer
cmake -S tests/consumer -B build/consumer -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build build/consumer -j "$jobs"
build/consumer/consumer_tour >/dev/null
echo "consumer check passed: every installed header compiles on its own; the tour links every library"
