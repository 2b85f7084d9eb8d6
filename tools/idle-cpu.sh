#!/usr/bin/env bash
# Starts the program on the sample world under an X server of its own, goes
# through the logos and the language choice as a child would, and prints the
# share of one core the program uses while it rests on the animated main menu
# for ten seconds.
# Usage: tools/idle-cpu.sh [BUILD_FOLDER]   (default build; built if needed)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -x "$build/app/trovik" ] || [ ! -x "$build/tools/trovik-mkav" ] || [ ! -x "$build/tools/trovik-pack" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)" --target trovik trovik-mkav trovik-pack
fi
world="$build/sample-data/trovik"
TROVIK_MKAV="$build/tools/trovik-mkav" TROVIK_PACK="$build/tools/trovik-pack" \
  tools/make-sample-data.sh "$world" >/dev/null 2>&1

export TROVIK_E2E_PROGRAM="$build/app/trovik" TROVIK_E2E_WORLD="$world"
export TROVIK_E2E_SCREENSHOTS="$build/e2e-screenshots" PYTHONDONTWRITEBYTECODE=1
exec python3 - <<'PY'
import os, sys, time
sys.path.insert(0, os.path.join(os.getcwd(), "tests", "e2e"))
import trovik_e2e as e

SECONDS = 10
with e.Session("idle_cpu") as s:
    e.to_main_menu(s)
    s.move(630, 470)  # the pointer rests in a corner
    time.sleep(1)
    pid = s.program_process.pid
    hz = os.sysconf("SC_CLK_TCK")

    def ticks():
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    before = ticks()
    time.sleep(SECONDS)
    used = ticks() - before
print("idle cpu: %.1f %% of one core over %d s on the main menu" % (100.0 * used / hz / SECONDS, SECONDS))
PY
