#!/usr/bin/env bash
# Builds the program, makes the sample data and runs the program on it.
# Arguments are passed to the program (its command line).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
data=build/sample-data/trovik
tools/make-sample-data.sh "$data"
cd "$data" && exec ../../app/trovik "$@"
