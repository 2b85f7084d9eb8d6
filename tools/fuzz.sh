#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   tools/fuzz.sh [seconds per target, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-20}
bash tools/install-deps.sh >/dev/null
dir=build-fuzz
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTROVIK_FUZZ=ON -DTROVIK_TESTS=OFF -DTROVIK_BENCH=OFF -DTROVIK_WERROR=ON >/dev/null
cmake --build "$dir" -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
root=$(pwd)
# One target: its seeds copied into a scratch folder, run for the time given.
run_one() {
  bin=$1
  name=$(basename "$bin")
  parser=${name#fuzz_}
  work=$(mktemp -d)
  mkdir -p "$work/corpus"
  [ -d "fuzz/corpus/$parser" ] && cp -r "fuzz/corpus/$parser/." "$work/corpus/"
  if ! (cd "$work" && "$root/$bin" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
        -malloc_limit_mb=1024 corpus >"$work/log" 2>&1); then
    tail -n 60 "$work/log"
    echo "$name failed; the crashing input is kept in $work" >&2
    return 1
  fi
  echo "== $name for ${secs}s: $(tail -n 1 "$work/log")"
  rm -rf "$work"
}
export -f run_one
export root secs

# Targets run side by side, a few at a time.
targets=()
for bin in "$dir"/fuzz/fuzz_*; do
  [ -x "$bin" ] && targets+=("$bin")
done
parallel=$(( $(nproc) / 2 ))
[ "$parallel" -ge 1 ] || parallel=1
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$1"' _ {}
echo "fuzz: ${#targets[@]} targets ran clean"
