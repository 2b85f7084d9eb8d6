#!/usr/bin/env bash
# Builds the program and runs it on the sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/app/trovik ]; then
  echo "The program itself is not built yet: only the engine libraries and their tests exist." >&2
  exit 1
fi
cd sample-data/trovik && exec ../../build/app/trovik "$@"
