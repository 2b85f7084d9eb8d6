#!/usr/bin/env bash
# Makes the sample data folder: the configuration text from sample-data/ and
# pictures drawn with ImageMagick. Usage: tools/make-sample-data.sh OUT_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: tools/make-sample-data.sh OUT_FOLDER}
mkdir -p "$out/gfx/common" "$out/gfx/menu" "$out/gfx/kolo" "$out/gfx/gwiazda" "$out/gfx/HASLO" "$out/wav/haslo" \
  "$out/gfx/animki/01" "$out/gfx/animki/02" "$out/gfx/color" "$out/gfx/pict"
cp sample-data/trovik.vkz "$out/trovik.vkz"

font=Liberation-Sans-Bold
# Pictures are plain 24-bit BMPs, as the program's data folders hold them.
picture() {  # file, size, background, text, text colour, point size
  convert -size "$2" "$3" -font "$font" -pointsize "$6" -fill "$5" -gravity center \
    -annotate +0+0 "$4" -type TrueColor BMP3:"$1"
}

picture "$out/gfx/common/logo.bmp" 640x480 "gradient:#1d3b8a-#5fb2ff" "Trovik" white 96
picture "$out/gfx/common/credits.bmp" 640x480 "gradient:#3a1d5a-#c77dff" "Made with the Trovik engine" white 32
picture "$out/gfx/common/wait.bmp" 640x480 "xc:#203040" "Please wait..." white 40
picture "$out/gfx/menu/back.bmp" 640x480 "gradient:#0b6e4f-#9ee493" "" white 10

# The pointer: an arrow whose tip (CursorActiveOffset) is at (2, 2), on the
# colour of its top-left pixel, which becomes transparent.
convert -size 32x32 xc:magenta +antialias -fill white -stroke black -strokewidth 2 \
  -draw "polygon 2,2 2,26 9,20 14,30 18,28 13,18 22,18" -type TrueColor BMP3:"$out/gfx/cursor.bmp"

# Menu buttons: frame 0 and the hover/pressed frame ("a"), on a magenta key.
button() {  # name, label, colour
  convert -size 120x120 xc:magenta +antialias -fill "$3" -draw "circle 60,60 60,8" -font "$font" \
    -pointsize 22 -fill white -gravity center -annotate +0+0 "$2" -type TrueColor BMP3:"$out/gfx/menu/$1.bmp"
  convert -size 120x120 xc:magenta +antialias -fill "$3" -stroke yellow -strokewidth 6 -draw "circle 60,60 60,6" \
    -stroke none -font "$font" -pointsize 24 -fill yellow -gravity center -annotate +0+0 "$2" \
    -type TrueColor BMP3:"$out/gfx/menu/${1}a.bmp"
}
button kolo "Circle" "#d1495b"
button gwiazda "Star" "#edae49"
button haslo "Words" "#3a86ff"
button animki "Cards" "#06a77d"
button color "Paint" "#f15bb5"
button pict "Spot" "#8338ec"
button wyjscie "Exit" "#00798c"
# The menu's entries: info screens with a button back to the menu.
picture "$out/gfx/kolo/back.bmp" 640x480 "radial-gradient:#ffe3e3-#d1495b" "A circle: round all the way" "#40121a" 30
picture "$out/gfx/gwiazda/back.bmp" 640x480 "radial-gradient:#fff4d6-#edae49" "A star: five points" "#4a3000" 30
menu_frame() {  # number, outline colour
  convert -size 90x60 xc:magenta +antialias -fill "#00798c" -stroke "$2" -strokewidth 4 \
    -draw "roundrectangle 3,3 86,56 12,12" -stroke none -font "$font" -pointsize 20 -fill white \
    -gravity center -annotate +0+0 "Menu" -type TrueColor BMP3:"$out/gfx/common/men$1.bmp"
}
menu_frame 00 "#00798c"
menu_frame 01 yellow
menu_frame 02 white
# Help button frames ("pom"), drawn like the menu frames.
help_frame() {  # number, outline colour
  convert -size 60x60 xc:magenta +antialias -fill "#6a4c93" -stroke "$2" -strokewidth 4 \
    -draw "circle 30,30 30,4" -stroke none -font "$font" -pointsize 34 -fill white \
    -gravity center -annotate +0+0 "?" -type TrueColor BMP3:"$out/gfx/common/pom$1.bmp"
}
help_frame 00 "#6a4c93"
help_frame 01 yellow
help_frame 02 white

# A short tone as a 16-bit mono WAV: file, frequency, milliseconds.
tone() {
  python3 - "$@" <<'PY'
import math, struct, sys, wave
name, freq, ms = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
rate = 22050
n = rate * ms // 1000
with wave.open(name, "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate)
    w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * freq * i / rate)
                                                   * min(1, (n - i) / 800))) for i in range(n)))
PY
}

# The password game: a dinosaur before a guard; the eighth answer ("Dino") wins.
h="$out/gfx/HASLO"
convert -size 640x480 gradient:"#87ceeb-#e0f7ff" +antialias \
  -fill "#6ab04c" -draw "rectangle 0,400 640,480" \
  -fill "#8d6e63" -draw "rectangle 470,60 630,330" -fill "#5d4037" -draw "rectangle 520,230 580,330" \
  -fill "#ffcc80" -draw "circle 550,110 550,80" -fill "#3949ab" -draw "rectangle 515,140 585,230" \
  -fill "#4caf50" -draw "ellipse 110,370 70,40 0,360" -draw "circle 150,315 150,290" \
  -draw "rectangle 60,370 80,400" -draw "rectangle 135,370 155,400" \
  -fill white -draw "circle 158,310 158,304" -fill black -draw "circle 160,310 160,307" \
  -fill magenta -draw "point 0,0" -type TrueColor BMP3:"$h/back.bmp"
bubble() {  # file, size, text, colour
  convert -size "$2" xc:magenta +antialias -fill white -stroke "$4" -strokewidth 4 \
    -draw "roundrectangle 3,3 $(( ${2%x*} - 4 )),$(( ${2#*x} - 4 )) 20,20" -stroke none \
    -font "$font" -pointsize 26 -fill "$4" -gravity center -annotate +0+0 "$3" \
    -type TrueColor BMP3:"$1"
}
words=(Apple Banana Cat Dog Egg Fish Grape Dino)
for i in 0 1 2 3 4 5 6 7; do
  bubble "$h/tekst_0$i.bmp" 200x90 "${words[$i]}?" "#2e7d32"
done
bubble "$h/tekst_08.bmp" 200x90 "Let me in!" "#2e7d32"
bubble "$h/nie_00.bmp" 240x80 "No! Wrong word." "#c62828"
bubble "$h/nie_01.bmp" 240x80 "The password?" "#1565c0"
answer_colours=("#e63946" "#f4a261" "#2a9d8f" "#457b9d" "#e76f51" "#8ab17d" "#9b5de5" "#00b4d8")
for i in 0 1 2 3 4 5 6 7; do
  n=$(printf %02d $((i + 1)))
  for f in 0 1 2; do
    stroke=("${answer_colours[$i]}" yellow white)
    convert -size 96x44 xc:magenta +antialias -fill "${answer_colours[$i]}" -stroke "${stroke[$f]}" \
      -strokewidth 4 -draw "roundrectangle 3,3 92,40 12,12" -stroke none -font "$font" -pointsize 20 \
      -fill white -gravity center -annotate +0+0 "${words[$i]}" -type TrueColor BMP3:"$h/${n}_0$f.bmp"
  done
done
tone "$out/wav/haslo/no.wav" 220 1500
# Step buttons of the common bar ("next", "prev").
step_frames() {  # name, arrow polygon
  for f in 0 1 2; do
    stroke=("#f77f00" yellow white)
    convert -size 70x60 xc:magenta +antialias -fill "#f77f00" -stroke "${stroke[$f]}" -strokewidth 4 \
      -draw "roundrectangle 3,3 66,56 12,12" -stroke none -fill white -draw "polygon $2" \
      -type TrueColor BMP3:"$out/gfx/common/${1}0$f.bmp"
  done
}
step_frames next "22,15 50,30 22,45"
step_frames prev "48,15 20,30 48,45"

# Memory cards: 4 x 3 cards of 120 x 110 from (80, 40); the closed cards are
# drawn on the background, an open card shows its face under "frame2".
a="$out/gfx/animki"
draw=""
for c in 0 1 2 3; do for r in 0 1 2; do
  x=$((80 + 120 * c + 6)); y=$((40 + 110 * r + 6))
  draw="$draw roundrectangle $x,$y $((x + 107)),$((y + 97)) 14,14"
done; done
convert -size 640x480 gradient:"#ffd6e0-#c1e1ff" +antialias -fill "#5e60ce" -stroke white -strokewidth 3 \
  -draw "$draw" -stroke none -font "$font" -pointsize 44 -fill white \
  $(for c in 0 1 2 3; do for r in 0 1 2; do echo "-annotate +$((80 + 120 * c + 46))+$((40 + 110 * r + 72)) ?"; done; done) \
  -type TrueColor BMP3:"$a/back.bmp"
card_frame() {  # file, colour
  convert -size 120x110 xc:magenta +antialias -fill none -stroke "$2" -strokewidth 6 \
    -draw "roundrectangle 6,6 113,103 14,14" -type TrueColor BMP3:"$1"
}
card_frame "$a/frame1.bmp" yellow
card_frame "$a/frame2.bmp" "#ff9f1c"
face() {  # file, draw colour, draw primitive
  convert -size 120x110 xc:"#c1e1ff" +antialias -fill white -draw "roundrectangle 6,6 113,103 14,14" \
    -fill "$2" -draw "$3" -type TrueColor BMP3:"$1"
}
face "$a/01/k-1.bmp" "#e63946" "circle 60,55 60,25"
face "$a/01/k-2.bmp" "#ffb703" "polygon 60,20 69,45 96,45 74,61 82,88 60,72 38,88 46,61 24,45 51,45"
face "$a/01/k-3.bmp" "#2a9d8f" "polygon 60,22 95,88 25,88"
face "$a/01/k-4.bmp" "#457b9d" "rectangle 30,25 90,85"
face "$a/01/k-5.bmp" "#9b5de5" "polygon 60,20 95,55 60,90 25,55"
face "$a/01/k-6.bmp" "#f77f00" "ellipse 60,55 38,22 0,360"
numbers=("#e63946" "#ffb703" "#2a9d8f" "#457b9d" "#9b5de5" "#f77f00")
for i in 1 2 3 4 5 6; do
  convert -size 120x110 xc:"#c1e1ff" +antialias -fill white -draw "roundrectangle 6,6 113,103 14,14" \
    -font "$font" -pointsize 64 -fill "${numbers[$((i - 1))]}" -gravity center -annotate +0+0 "$i" \
    -type TrueColor BMP3:"$a/02/k-$i.bmp"
done
# The colouring book (the fixed panel edition): pages of black outlines on
# white, a panel of 10 x 4 colours ("Colors2" in the configuration, row by
# row) and a swatch "row-column" showing the chosen one.
c="$out/gfx/color"
convert -size 640x480 gradient:"#fff3b0-#ffd6a5" -type TrueColor BMP3:"$c/back.bmp"
line="-fill none -stroke black -strokewidth 4"
convert -size 420x390 xc:white +antialias $line -draw "rectangle 2,2 417,387" \
  -draw "rectangle 90,180 290,340" -draw "polygon 70,180 190,80 310,180" \
  -draw "rectangle 160,260 220,340" -draw "rectangle 110,200 150,240" -draw "rectangle 230,200 270,240" \
  -draw "circle 350,70 350,35" -draw "line 2,340 417,340" -type TrueColor BMP3:"$c/01.bmp"
convert -size 420x390 xc:white +antialias $line -draw "rectangle 2,2 417,387" \
  -draw "ellipse 190,190 120,70 0,360" -draw "polygon 310,190 390,120 390,260" \
  -draw "circle 120,170 120,155" -draw "ellipse 200,150 40,20 0,360" -draw "ellipse 200,230 40,20 0,360" \
  -draw "circle 60,330 60,310" -draw "circle 110,350 110,336" -type TrueColor BMP3:"$c/02.bmp"
colours=(
  "230,57,70" "244,162,97" "255,183,3" "255,230,109"
  "42,157,143" "106,176,76" "138,201,38" "183,228,199"
  "69,123,157" "58,134,255" "0,180,216" "144,224,239"
  "155,93,229" "199,125,255" "241,91,181" "255,175,204"
  "141,110,99" "93,64,55" "188,108,37" "221,161,94"
  "255,255,255" "200,200,200" "120,120,120" "40,40,40"
  "214,40,40" "247,127,0" "252,191,73" "234,226,183"
  "0,48,73" "0,121,140" "6,167,125" "46,196,182"
  "114,9,183" "86,11,173" "72,12,168" "58,12,163"
  "255,0,110" "251,86,7" "255,190,11" "131,56,236")
draw=()
list=""
for i in "${!colours[@]}"; do
  r=$((i / 4)); k=$((i % 4))
  draw+=(-fill "rgb(${colours[$i]})" -draw "roundrectangle $((k * 35 + 3)),$((r * 35 + 3)) $((k * 35 + 31)),$((r * 35 + 31)) 6,6")
  list="$list{${colours[$i]}},"
  convert -size 90x45 xc:"rgb(${colours[$i]})" -fill none -stroke black -strokewidth 3 \
    -draw "rectangle 1,1 88,43" -type TrueColor BMP3:"$c/$((r + 1))-$((k + 1)).bmp"
done
convert -size 140x350 xc:magenta +antialias -stroke black -strokewidth 2 "${draw[@]}" -type TrueColor BMP3:"$c/pal.bmp"
# Spot the difference: two pictures of 249 x 300 side by side, and a mask of
# the left one, black but for one colour per difference.
d="$out/gfx/pict"
convert -size 640x480 gradient:"#caf0f8-#90e0ef" +antialias -fill "#023e8a" \
  -draw "roundrectangle 58,46 322,362 12,12" -draw "roundrectangle 317,46 581,362 12,12" \
  -font "$font" -pointsize 26 -fill "#023e8a" -annotate +150+32 "Find the differences" \
  -type TrueColor BMP3:"$d/back.bmp"
scene1=(-fill "#8ecae6" -draw "rectangle 0,0 248,210" -fill "#80b918" -draw "rectangle 0,210 248,299"
  -fill "#7f4f24" -draw "rectangle 50,150 70,230" -fill "#2d6a4f" -draw "circle 60,130 60,90"
  -fill "#e76f51" -draw "polygon 120,170 175,120 230,170" -fill "#f4a261" -draw "rectangle 130,170 220,250"
  -fill "#6d4c41" -draw "rectangle 160,205 190,250")
convert -size 249x300 xc:white +antialias "${scene1[@]}" -fill "#ffd60a" -draw "circle 200,50 200,25" \
  -fill "#48cae4" -draw "rectangle 140,180 156,196" -type TrueColor BMP3:"$d/01.bmp"
convert -size 249x300 xc:white +antialias "${scene1[@]}" -fill "#ff5d8f" -draw "circle 200,50 200,25" \
  -fill "#f15bb5" -draw "circle 40,270 40,258" -fill "#ffd60a" -draw "circle 40,270 40,264" \
  -type TrueColor BMP3:"$d/01A.bmp"
convert -size 249x300 xc:black +antialias -fill "rgb(255,0,0)" -draw "circle 200,50 200,18" \
  -fill "rgb(0,255,0)" -draw "circle 40,270 40,248" -fill "rgb(0,0,255)" -draw "rectangle 132,172 164,204" \
  -type TrueColor BMP3:"$d/01-M.bmp"
scene2=(-fill "#bde0fe" -draw "rectangle 0,0 248,299" -fill white -draw "ellipse 70,50 40,18 0,360"
  -stroke "#555555" -strokewidth 2 -draw "line 60,160 120,270" -draw "line 180,150 120,270"
  -draw "line 125,110 120,270" -stroke none -fill "#e63946" -draw "ellipse 60,130 28,34 0,360"
  -fill "#3a86ff" -draw "ellipse 125,85 28,34 0,360")
convert -size 249x300 xc:white +antialias "${scene2[@]}" -fill "#ffbe0b" -draw "ellipse 180,120 28,34 0,360" \
  -fill white -draw "ellipse 200,30 30,14 0,360" -type TrueColor BMP3:"$d/02.bmp"
convert -size 249x300 xc:white +antialias "${scene2[@]}" -fill "#8ac926" -draw "ellipse 180,120 28,34 0,360" \
  -fill "#ffbe0b" -draw "polygon 40,230 46,246 62,246 49,256 54,272 40,262 26,272 31,256 18,246 34,246" \
  -type TrueColor BMP3:"$d/02A.bmp"
convert -size 249x300 xc:black +antialias -fill "rgb(255,0,0)" -draw "ellipse 180,120 36,42 0,360" \
  -fill "rgb(0,255,0)" -draw "ellipse 200,30 40,24 0,360" -fill "rgb(0,0,255)" -draw "circle 40,252 40,222" \
  -type TrueColor BMP3:"$d/02-M.bmp"
# The "found" mark is a short film (30 x 30, keyed on its top-left pixel),
# made when the trovik-mkav tool has been built (TROVIK_MKAV or a build tree).
mkav=${TROVIK_MKAV:-$(ls build*/tools/trovik-mkav 2>/dev/null | head -n 1 || true)}
if [ -n "$mkav" ] && [ -x "$mkav" ]; then
  tmp=$(mktemp -d)
  for f in 1 2 3 4; do
    convert -size 30x30 xc:magenta +antialias -fill none -stroke "#2b9348" -strokewidth 4 \
      -draw "circle 15,15 15,$((15 - 3 * f - 1))" -type TrueColor BMP3:"$tmp/b$f.bmp"
  done
  "$mkav" "$d/bingo.av" --fps 12 "$tmp"/b1.bmp "$tmp"/b2.bmp "$tmp"/b3.bmp "$tmp"/b4.bmp >/dev/null
  rm -rf "$tmp"
fi
# The colour list goes into the configuration copy, whose last section is
# "\TROVIK\COLOR".
printf 'Colors2={%s}\n' "${list%,}" >>"$out/trovik.vkz"
echo "sample data in $out" >&2
