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
# platform's thread, MVar, STM, IORef, on-demand-cell and stack-bound tests beside the task
# library's own, run once under ThreadSanitizer; any report fails the run.
tsan_tests='/platform/tests/(thread|thread_ioref|thread_classes|mvar|stm|lazy|stack_bound)_test\.cpp$|/tasklet/tests/'
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTRATA_TSAN=ON -DSTRATA_EXAMPLES=OFF \
  "-DSTRATA_TEST_FILTER=$tsan_tests" >/dev/null
cmake --build build/tsan -j "$jobs" --target platform_tests tasklet_tests
# The recursive some/many test is left out here: each level of its race starts threads, and
# under the sanitizer's slow thread start the losing side recurses thousands of levels deep
# before the cancellation reaches it, exhausting the sanitizer's memory; it runs in the main
# build above. So does the replicate of a huge count, whose levels race its failing action
# in the same way. Of the stack-bound tests only the threaded one and the shallow ones run
# here: the sanitizer records at most 65536 frames of a stack, and the others recurse deeper.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build/tsan -j"$(nproc)" --output-on-failure \
  -E 'ConcurrentlyWrapper\.SomeAndMany|Traversals\.AHugeReplicateCountEndsWithTheActionsException|StackBound\.(Runaway|CellsOnTheWay|NoBudget)'

# ---- end of the ThreadSanitizer run ----------------------------------------------------------

# ---- Consumer check: the installed package, as an application outside the build uses it ----
# Builds the libraries optimised without sanitizers, installs them into a temporary prefix and
# builds tests/consumer against it through find_package(Strata): every public header compiles
# on its own, and the tour links every Strata::<library> target and runs. Then checks the
# installed files as a system package has them: every library is libstrata-<name>.so.<version>
# with a versioned SONAME and the libstrata-<name>.so link beside it, no RUNPATH names a
# directory outside the prefix, every library has its strata-<name>.pc, and a program built
# with plain g++ and pkg-config (tests/consumer/pkgconfig_main.cpp) links and runs.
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

libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' build/release/CMakeCache.txt)
case "$libdir" in /*) ;; *) libdir="$prefix/$libdir" ;; esac
version=$(sed -n 's/^project(Strata VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
libraries=$(sed -n 's/^add_subdirectory(\([a-z]*\))$/\1/p' CMakeLists.txt | grep -vx -e examples -e bench)
package_fail() { echo "consumer check failed: $*" >&2; exit 1; }
for f in "$libdir"/*.so "$libdir"/*.so.*; do
  [ -e "$f" ] || continue
  case "$(basename "$f")" in libstrata-*) ;; *) package_fail "$f lacks the libstrata- prefix" ;; esac
done
abi=""
for lib in $libraries; do
  file="$libdir/libstrata-$lib.so"
  [ -L "$file" ] || package_fail "$file (the development link) is missing"
  [ -f "$file.$version" ] && [ ! -L "$file.$version" ] || package_fail "$file.$version is missing"
  soname=$(readelf -d "$file.$version" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [[ "$soname" =~ ^libstrata-$lib\.so\.([0-9]+(\.[0-9]+)*)$ ]] || package_fail "$file has the SONAME '$soname'"
  [ -z "$abi" ] && abi=${BASH_REMATCH[1]}
  [ "${BASH_REMATCH[1]}" = "$abi" ] || package_fail "$soname differs from the ABI version $abi of the others"
  [ "$(readlink -f "$libdir/$soname")" = "$(readlink -f "$file.$version")" ] &&
    [ "$(readlink -f "$file")" = "$(readlink -f "$file.$version")" ] || package_fail "$file's links do not lead to $file.$version"
  runpath=$(readelf -d "$file.$version" | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]/\1/p')
  for dir in ${runpath//:/ }; do
    case "$dir" in '$ORIGIN' | '$ORIGIN'/*) ;; *) package_fail "$file has the RUNPATH entry $dir" ;; esac
  done
  [ -f "$libdir/pkgconfig/strata-$lib.pc" ] || package_fail "strata-$lib.pc is missing"
done
export PKG_CONFIG_PATH="$libdir/pkgconfig"
for lib in $libraries; do
  pkg-config --exists --print-errors "strata-$lib" || package_fail "pkg-config cannot use strata-$lib.pc"
done
# Plain g++ with pkg-config's flags only; the program finds the libraries at run time through
# LD_LIBRARY_PATH, as it would find them in a system directory without it.
g++ tests/consumer/pkgconfig_main.cpp $(pkg-config --cflags --libs strata-horolo strata-trievo) \
  -o build/consumer/pkgconfig_main
readelf -d build/consumer/pkgconfig_main | grep "(NEEDED).*\[libstrata-horolo\.so\.$abi\]" >/dev/null ||
  package_fail "the program does not record the SONAME libstrata-horolo.so.$abi"
LD_LIBRARY_PATH="$libdir" build/consumer/pkgconfig_main >/dev/null
echo "consumer check passed: every installed header compiles on its own; the tour links every library;"
echo "  every library is libstrata-<name>.so.$abi with its strata-<name>.pc; the pkg-config program runs"
