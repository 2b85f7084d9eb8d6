#!/usr/bin/env bash
# Makes the sample data folder: the configuration text from sample-data/ and
# pictures drawn with ImageMagick. Usage: tools/make-sample-data.sh OUT_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: tools/make-sample-data.sh OUT_FOLDER}
mkdir -p "$out/gfx/common" "$out/gfx/menu" "$out/gfx/kolo" "$out/gfx/gwiazda"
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
echo "sample data in $out" >&2
