#!/usr/bin/env bash
# Starts the program on the sample world under an X server of its own, waits
# for the main menu and prints the share of one core the program uses while
# it rests there for ten seconds.
# Usage: tools/idle-cpu.sh [BUILD_FOLDER]   (default build; built if needed)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=10
if [ ! -x "$build/app/trovik" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)" --target trovik
fi
data="$build/sample-data/trovik"
[ -f "$data/gfx/menu/back.bmp" ] || tools/make-sample-data.sh "$data" >/dev/null

work=$(mktemp -d)
xvfb=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display and writes its number to the pipe.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
xvfb=$!
read -r -t 10 number <&"$fd" || { echo "idle-cpu: Xvfb did not start" >&2; exit 1; }
exec {fd}>&-
export DISPLAY=":$number"

# A registry, state and documents of its own, so nothing of the user's is touched.
export TROVIK_DATA_DIR="$work/data" TROVIK_STATE_DIR="$work/state" TROVIK_DOCUMENTS_DIR="$work/docs"
export TROVIK_START_EVENT="trovik-idle-cpu-$$"
(cd "$data" && exec "$OLDPWD/$build/app/trovik") >"$work/log" 2>&1 &
program=$!

# The main menu is there when the window's top-left corner shows the menu's
# green background (the logo before it is blue).
ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
menu=""
for _ in $(seq 100); do
  kill -0 "$program" 2>/dev/null || { echo "idle-cpu: the program ended" >&2; cat "$work/log" >&2; exit 1; }
  id=$(xdotool search --name '^Trovik$' 2>/dev/null | head -n 1 || true)
  if [ -n "$id" ]; then
    pixel=$(import -display "$DISPLAY" -window "$id" -crop 1x1+4+4 -depth 8 rgb:- 2>/dev/null | od -An -tu1 || true)
    read -r r g b <<<"$pixel" || true
    if [ -n "${b:-}" ] && [ "$g" -gt "$r" ] && [ "$g" -gt "$b" ]; then
      menu=yes
      break
    fi
  fi
  sleep 0.2
done
[ -n "$menu" ] || { echo "idle-cpu: no main menu within 20 s" >&2; exit 1; }
sleep 1

hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle cpu: %.1f %% of one core over %d s on the main menu\n", 100 * t / hz / s, s }'
