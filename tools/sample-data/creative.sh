# Creative, a section menu (CREATIVE; entries in sample-data/creative.vkz):
# the colouring book.
# Folders: gfx\CREATIVE, wav\CREATIVE, gfx\color, wav\color.
source "$(dirname "$0")/lib.sh"
dirs gfx/color wav/color
section_menu CREATIVE "Creative" "#f15bb5" "Colour" "Pattern" "Mixing" "Web page" "Timetable"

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
conf "[\\TROVIK\\COLOR]" "Colors2={${list%,}}"
# The brush pointer over the page, keyed on its top-left pixel.
bmp24 gfx/color/cbrush.bmp -size 32x32 xc:magenta +antialias -fill "#8d6e63" -draw "polygon 20,2 30,12 14,24 8,18" \
  -fill black -draw "polygon 8,18 14,24 4,30 2,28"
tone wav/color/next.wav 660 0.15
tone wav/color/prev.wav 440 0.15
say pl wav/color/help.wav "Wybierz kolor i kliknij obrazek."
# The help overlay.
bmp24 gfx/color/help.bmp -size 640x480 xc:magenta -fill "#fffbe6" -draw "roundrectangle 120,140 520,300 20,20" \
  -font "$font" -pointsize 26 -fill black -gravity center -annotate +0-20 "Pick a colour,\nthen click the page."
