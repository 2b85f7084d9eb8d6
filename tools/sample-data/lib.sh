# Helpers shared by the area scripts of the sample world. Sourced by
# tools/sample-data/<area>.sh, which make-sample-data.sh runs as
#   bash tools/sample-data/<area>.sh OUT FRAGMENT
# OUT is the world folder; FRAGMENT is the area's generated configuration
# text (appended after sample-data/<area>.vkz). Every helper is deterministic.
set -euo pipefail
# sox dithers with a random generator unless it runs in repeatable mode.
export SOX_OPTS="-R"

out=${1:?usage: <area>.sh OUT FRAGMENT}
frag=${2:?usage: <area>.sh OUT FRAGMENT}
: >"$frag"
font=Liberation-Sans-Bold
mkav=${TROVIK_MKAV:?TROVIK_MKAV names the trovik-mkav tool}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Appends configuration text to the area's fragment.
conf() { printf '%s\n' "$@" >>"$frag"; }

dirs() { for d in "$@"; do mkdir -p "$out/$d"; done; }

# --- pictures -------------------------------------------------------------
# Every picture helper takes the output file first and ImageMagick drawing
# arguments after it (the canvas included), e.g.
#   bmp24 gfx/x/back.bmp -size 640x480 xc:white -draw "circle 5,5 5,1"
bmp24() { local f=$1; shift; convert "$@" -type TrueColor BMP3:"$out/$f"; }
# 8-bit palette BMP.
bmp8() { local f=$1; shift; convert "$@" +dither -colors 200 -type Palette BMP3:"$out/$f"; }
# 8-bit palette BMP, run-length encoded.
bmprle() { local f=$1; shift; convert "$@" +dither -colors 200 -type Palette -compress RLE BMP3:"$out/$f"; }
jpeg() { local f=$1; shift; convert "$@" -strip -quality 92 JPEG:"$out/$f"; }
png() { local f=$1; shift; convert "$@" -strip -define png:exclude-chunks=date,time PNG24:"$out/$f"; }

# A 640 x 480 picture: a gradient of two colours with a centred caption.
#   backdrop FILE COLOUR1 COLOUR2 CAPTION [TEXTCOLOUR [POINTSIZE [GRAVITY]]]
backdrop() {
  bmp24 "$1" -size 640x480 gradient:"$2-$3" -font "$font" -pointsize "${6:-40}" -fill "${5:-white}" \
    -gravity "${7:-north}" -annotate +0+20 "$4"
}

# Three button frames NAME00 .. NAME02 (normal, hover, pressed) on a magenta
# key: a rounded box of the colour with a white, yellow or orange outline.
#   button3 PREFIX WIDTH HEIGHT COLOUR LABEL [POINTSIZE]
button3() {
  local p=$1 w=$2 h=$3 c=$4 label=$5 pt=${6:-20} f
  local strokes=(white yellow "#ff9f1c")
  for f in 0 1 2; do
    bmp24 "${p}0$f.bmp" -size "${w}x$h" xc:magenta +antialias -fill "$c" -stroke "${strokes[$f]}" \
      -strokewidth 4 -draw "roundrectangle 3,3 $((w - 4)),$((h - 4)) 14,14" -stroke none -font "$font" \
      -pointsize "$pt" -fill white -gravity center -annotate +0+0 "$label"
  done
}

# --- sounds ---------------------------------------------------------------
# Speech, 22050 Hz mono 16-bit PCM: say LANG FILE TEXT (LANG pl or en).
say() { espeak-ng -v "$1" -s 160 -w "$scratch/say.wav" "$3" && sox -q "$scratch/say.wav" -r 22050 -c 1 -b 16 "$out/$2"; }
# The same as IMA or MS ADPCM.
say_ima() { espeak-ng -v "$1" -s 160 -w "$scratch/say.wav" "$3" && sox -q "$scratch/say.wav" -r 22050 -c 1 -e ima-adpcm "$out/$2"; }
say_ms() { espeak-ng -v "$1" -s 160 -w "$scratch/say.wav" "$3" && sox -q "$scratch/say.wav" -r 22050 -c 1 -e ms-adpcm "$out/$2"; }
# A tone: tone FILE FREQUENCY SECONDS
tone() { sox -q -n -r 22050 -c 1 -b 16 "$out/$1" synth "$3" sine "$2" fade 0.01 "$3" 0.05 vol 0.5; }
# A click or a noise burst: noise FILE SECONDS
noise() { sox -q -n -r 22050 -c 1 -b 16 "$out/$1" synth "$2" pinknoise fade 0.005 "$2" 0.02 vol 0.4; }
# A melody of notes (sox names like C4 E4 G4), each 0.25 s: melody FILE NOTE...
melody() {
  local parts=() n i=0
  for n in "${@:2}"; do
    sox -q -n -r 22050 -c 1 -b 16 "$scratch/m$i.wav" synth 0.25 pluck "$n" fade 0 0.25 0.08 vol 0.6
    parts+=("$scratch/m$i.wav"); i=$((i + 1))
  done
  sox -q "${parts[@]}" "$out/$1"
}

# --- films ----------------------------------------------------------------
# A film of numbered frames: film FILE CODEC FPS [--wav SOUND]... FRAME.bmp...
# (frames and sounds are paths outside the world, e.g. in $scratch).
film() { local f=$1 codec=$2 fps=$3; shift 3; "$mkav" "$out/$f" --codec "$codec" --fps "$fps" "$@" >/dev/null; }

# A small looping clip of a pulsing disc on a magenta key (its top-left
# pixel): clip FILE CODEC SIZE COLOUR [FRAMES]
clip() {
  local f=$1 codec=$2 s=$3 c=$4 n=${5:-6} i frames=()
  for ((i = 0; i < n; i++)); do
    local r=$((s / 4 + (s / 4) * i / n))
    convert -size "${s}x$s" xc:magenta +antialias -fill "$c" -draw "circle $((s / 2)),$((s / 2)) $((s / 2)),$((s / 2 - r))" \
      -type TrueColor BMP3:"$scratch/clip$i.bmp"
    frames+=("$scratch/clip$i.bmp")
  done
  film "$f" "$codec" 8 "${frames[@]}"
}

# --- menus ----------------------------------------------------------------
# A section menu (factory id 50) of the section NAME: the intro frames slide
# up into place, then the entries (one per label) appear, the last element
# being the exit with its question. Writes gfx\NAME, wav\NAME and the
# section's MotionSprites and layout keys; the entries' "Modules" list is
# the area's own (sample-data/<area>.vkz), entry i leading to module i.
#   section_menu NAME TITLE COLOUR LABEL...
section_menu() {
  local s=$1 title=$2 colour=$3 i n x y list=""
  shift 3
  local labels=("$@")
  n=${#labels[@]}
  dirs "gfx/$s" "wav/$s"
  backdrop "gfx/$s/back.bmp" "$colour" "#ffffff" "$title"
  backdrop "gfx/$s/back2.bmp" "$colour" "#fff8e1" "$title"
  for ((i = 0; i < n; i++)); do
    x=$((40 + 150 * (i % 4))); y=$((150 + 120 * (i / 4)))
    local e; e=$(printf %02d "$i")
    button3 "gfx/$s/${e}_" 130 90 "$colour" "${labels[$i]}" 18
    cp "$out/gfx/$s/${e}_00.bmp" "$out/gfx/$s/ramk$e.bmp"
    say pl "wav/$s/$e.wav" "${labels[$i]}"
    list="$list{{$x,$((y + 480))},{$x,$y},{0,-40},{$x,$y},{$((i == 0))}},"
  done
  # The exit, last of the elements.
  e=$(printf %02d "$n")
  button3 "gfx/$s/wyj" 130 90 "#c62828" "Exit" 22
  cp "$out/gfx/$s/wyj00.bmp" "$out/gfx/$s/ramk$e.bmp"
  list="$list{{490,870},{490,390},{0,-40},{490,390},{0}}"
  button3 "gfx/$s/yes" 140 80 "#2e7d32" "Yes" 26
  button3 "gfx/$s/no" 140 80 "#c62828" "No" 26
  bmp24 "gfx/$s/doyou01.bmp" -size 232x80 xc:magenta -fill white -draw "roundrectangle 2,2 229,77 16,16" \
    -font "$font" -pointsize 24 -fill black -gravity center -annotate +0+0 "Leave the menu?"
  say pl "wav/$s/powitanie.wav" "$title"
  say pl "wav/$s/exit.wav" "Koniec"
  say_ima pl "wav/$s/askexit.wav" "Czy chcesz wyjść?"
  say pl "wav/$s/tak.wav" "Tak"
  say pl "wav/$s/nie.wav" "Nie"
  conf "[\\TROVIK\\$s]" "TitlePos={520,10}" "ExitMenuButton=1" "MenuUpPosition={20,400}" "MotionSprites={$list}"
}
