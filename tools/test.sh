#!/usr/bin/env bash
# Builds the project and runs every test.
#   tools/test.sh          g++ build in build/, all tests
#   tools/test.sh asan     clang with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/
#   tools/test.sh tsan     clang with ThreadSanitizer in build-tsan/, the threaded suites only
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-plain}
bash tools/install-deps.sh >/dev/null

jobs=$(nproc)
args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROVIK_WERROR=ON)
ctest_args=(--output-on-failure -j "$jobs" --timeout 300)
case "$mode" in
  plain) dir=build ;;
  asan)
    dir=build-asan
    args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTROVIK_SANITIZE=address,undefined -DTROVIK_BENCH=OFF)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  tsan)
    dir=build-tsan
    args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTROVIK_SANITIZE=thread -DTROVIK_BENCH=OFF)
    ctest_args+=(-L threads --no-tests=ignore)
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    ;;
  *) echo "usage: tools/test.sh [plain|asan|tsan]" >&2; exit 2 ;;
esac
# Compiler results are cached across build trees and clones when ccache is there.
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
  args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B "$dir" "${args[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" "${ctest_args[@]}"
