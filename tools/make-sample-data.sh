#!/usr/bin/env bash
# Makes the sample world: runs every area script of tools/sample-data/ (in
# parallel) into OUT, joins the configuration fragments into OUT/trovik.vkz
# and packs the world into OUT.pak for the "Mount" run.
# Usage: tools/make-sample-data.sh OUT_FOLDER
# The tools come from TROVIK_MKAV / TROVIK_PACK, else from build/tools.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: tools/make-sample-data.sh OUT_FOLDER}
mkdir -p "$out"
out=$(cd "$out" && pwd)

find_tool() {  # variable, name
  local given=${!1:-}
  if [ -z "$given" ]; then given=$(ls "$root"/build*/tools/"$2" 2>/dev/null | head -n 1 || true); fi
  [ -n "$given" ] && [ -x "$given" ] || { echo "make-sample-data: build $2 first (ninja -C build $2)" >&2; exit 1; }
  realpath "$given"
}
TROVIK_MKAV=$(find_tool TROVIK_MKAV trovik-mkav)
TROVIK_PACK=$(find_tool TROVIK_PACK trovik-pack)
export TROVIK_MKAV

# The areas, in the order their fragments are joined. Each writes only its
# own folders (tools/sample-data/README.md lists them).
areas=(common main games-a games-b creative music learning-a learning-b)

# Only a world folder (or an empty one) is remade.
if [ -n "$(ls -A "$out")" ] && [ ! -f "$out/trovik.vkz" ] && [ ! -d "$out/gfx" ]; then
  echo "make-sample-data: $out is not a sample world; not touching it" >&2; exit 1
fi
rm -rf "$out" && mkdir -p "$out"
fragments=$(mktemp -d)
trap 'rm -rf "$fragments"' EXIT
pids=()
for a in "${areas[@]}"; do
  bash "$root/tools/sample-data/$a.sh" "$out" "$fragments/$a.vkz" >"$fragments/$a.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!areas[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "make-sample-data: ${areas[$i]}.sh failed:" >&2
    cat "$fragments/${areas[$i]}.log" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1

{
  cat "$root/sample-data/trovik.vkz"
  for a in "${areas[@]}"; do
    if [ -f "$root/sample-data/$a.vkz" ]; then printf '\n'; cat "$root/sample-data/$a.vkz"; fi
    if [ -s "$fragments/$a.vkz" ]; then printf '\n'; cat "$fragments/$a.vkz"; fi
  done
} >"$out/trovik.vkz"

rm -f "$out.pak"
"$TROVIK_PACK" "$out" "$out.pak" >/dev/null
echo "sample data in $out (archive $out.pak)" >&2
