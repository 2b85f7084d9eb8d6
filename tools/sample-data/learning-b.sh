# Learning B, a section menu (LEARN_B; entries in sample-data/learning-b.vkz):
# counting, the continents map, the magic square, frog arithmetic, sets and
# the clock exercises.
# Folders: gfx\LEARN_B, wav\LEARN_B, gfx\LICZENIE, wav\LICZENIE, gfx\MAPA, wav\MAPA, polish\wav\MAPA,
# english\wav\MAPA, gfx\KWADRAT, wav\KWADRAT, avi\kwadrat, gfx\ZBIORY, wav\ZBIORY, gfx\ZEGAR, wav\ZEGAR,
# avi\zegar, gfx\zaba, wav\zaba.
source "$(dirname "$0")/lib.sh"
section_menu LEARN_B "Learning B" "#8338ec" "Counting" "Continents" "Square" "Frog" "Sets" "Clock"

# A check button's frames: blue, orange when wrong, green when right.
#   check3 PREFIX
check3() {
  local colours=("#1565c0" "#ef6c00" "#2e7d32") f
  for f in 0 1 2; do
    bmp24 "${1}0$f.bmp" -size 70x60 xc:magenta +antialias -fill "${colours[$f]}" -stroke white -strokewidth 3 \
      -draw "roundrectangle 3,3 66,56 12,12" -fill none -strokewidth 6 -stroke white \
      -draw "polyline 18,30 30,42 52,18"
  done
}

# --- counting (LICZENIE) ----------------------------------------------------
# Two exercises in each mode. Typing: two kinds of things to count, the
# fields at (205, 88) and (454, 88) over white boxes of the frame picture.
# Filling: seven elements to drag into the coloured areas of the mask.
dirs gfx/LICZENIE/wpisz gfx/LICZENIE/uzup wav/LICZENIE
bmp24 gfx/LICZENIE/wpisz/back.bmp -size 640x480 gradient:"#fff3b0-#ffd166" -font "$font" -pointsize 22 \
  -fill "#6d4c41" -gravity south -annotate +0+70 "How many are there?"
jpeg gfx/LICZENIE/uzup/back.jpg -size 640x480 gradient:"#caf0f8-#90e0ef"
button3 gfx/LICZENIE/wpisz 290 60 "#f4a261" "Type the number" 24
button3 gfx/LICZENIE/uzupel 290 60 "#2a9d8f" "Fill the picture" 24
say pl wav/LICZENIE/wpisz.wav "Wpisz liczbę"
say_ima pl wav/LICZENIE/uzupelnij.wav "Uzupełnij obrazek"
for i in 0 1; do
  button3 "gfx/LICZENIE/${i}_" 75 60 "#e76f51" "$((i + 1))" 30
  say pl "wav/LICZENIE/0$i.wav" "Zadanie $((i + 1))"
done
check3 gfx/LICZENIE/sprawdz
say pl wav/LICZENIE/dobrze.wav "Dobrze!"
say pl wav/LICZENIE/zle.wav "Źle, policz jeszcze raz"
say_ms pl wav/LICZENIE/wpisz_help.wav "Policz rzeczy i wpisz liczby w okienka."
say pl wav/LICZENIE/uzup_help.wav "Przeciągnij tyle rzeczy, ile trzeba."

# Typing frames (436 x 270 at (102, 74)): things on the left and on the right.
#   count_frame FILE LEFT_N LEFT_COLOUR RIGHT_N RIGHT_COLOUR
count_frame() {
  local draw=() k
  for ((k = 0; k < $2; k++)); do draw+=(-fill "$3" -draw "circle $((40 + 60 * (k % 3))),$((90 + 60 * (k / 3))) $((40 + 60 * (k % 3))),$((68 + 60 * (k / 3)))"); done
  for ((k = 0; k < $4; k++)); do
    local x=$((250 + 60 * (k % 3))) y=$((70 + 60 * (k / 3)))
    draw+=(-fill "$5" -draw "rectangle $x,$y $((x + 40)),$((y + 40))")
  done
  png "$1" -size 436x270 xc:"#fffaf0" +antialias -stroke "#6d4c41" -strokewidth 2 -fill none \
    -draw "rectangle 1,1 434,268" -draw "line 218,0 218,270" -fill white -draw "rectangle 101,12 135,46" \
    -draw "rectangle 350,12 384,46" -stroke none "${draw[@]}"
}
count_frame gfx/LICZENIE/wpisz/frame00.png 3 "#e63946" 5 "#ffb703"
count_frame gfx/LICZENIE/wpisz/frame01.png 4 "#457b9d" 2 "#2a9d8f"
# The number shown once typed right (at the field minus (18, 10); opaque).
for n in 2 3 4 5; do
  bmp8 "gfx/LICZENIE/wpisz/A0$n.bmp" -size 66x50 xc:"#fffaf0" +antialias -fill "#2e7d32" \
    -draw "roundrectangle 2,2 63,47 10,10" -font "$font" -pointsize 36 -fill white -gravity center -annotate +0+0 "$n"
done

# Filling frames (436 x 280 at (101, 76)) and their masks: a basket (one
# area); two ponds (two areas). Elements: apples, fish (40 x 40).
bmprle gfx/LICZENIE/uzup/frame00.bmp -size 436x280 xc:"#f1faee" +antialias -fill "#a0522d" \
  -draw "roundrectangle 98,60 338,240 30,30" -fill "#deb887" -draw "roundrectangle 113,75 323,225 24,24" \
  -font "$font" -pointsize 22 -fill "#6d4c41" -gravity north -annotate +0+14 "3 apples in the basket"
bmp24 gfx/LICZENIE/uzup/mask00.bmp -size 436x280 xc:black -fill "#ff0000" -draw "rectangle 113,75 323,225"
bmprle gfx/LICZENIE/uzup/frame01.bmp -size 436x280 xc:"#f1faee" +antialias -fill "#48cae4" \
  -draw "ellipse 110,150 90,70 0,360" -draw "ellipse 326,150 90,70 0,360" \
  -font "$font" -pointsize 22 -fill "#023e8a" -gravity north -annotate +0+14 "5 fish in the ponds"
bmp24 gfx/LICZENIE/uzup/mask01.bmp -size 436x280 xc:black -fill "#00ff00" -draw "ellipse 110,150 90,70 0,360" \
  -fill "#0000ff" -draw "ellipse 326,150 90,70 0,360"
bmp8 gfx/LICZENIE/uzup/00.bmp -size 40x40 xc:magenta +antialias -fill "#e63946" -draw "circle 20,22 20,4" \
  -fill "#2d6a4f" -draw "rectangle 18,0 22,8"
bmp8 gfx/LICZENIE/uzup/01.bmp -size 40x40 xc:magenta +antialias -fill "#fb8500" -draw "ellipse 17,20 15,10 0,360" \
  -draw "polygon 30,20 39,10 39,30"

# --- continents map (MAPA) --------------------------------------------------
# Seven continents (keyed pictures at kontynentyPos), seven name buttons on
# the right; the names are spoken in the language chosen (polish\ and
# english\ folders), each continent has a sound of its own.
dirs gfx/MAPA/przyciski gfx/MAPA/kontynenty wav/MAPA polish/wav/MAPA english/wav/MAPA
jpeg gfx/MAPA/back.jpg -size 640x480 gradient:"#0077b6-#00b4d8" +antialias -fill "#023e8a" \
  -draw "rectangle 505,0 640,400" -font "$font" -pointsize 26 -fill white -annotate +20+32 "Find the continent"
continents=("Europe" "Asia" "Africa" "North America" "South America" "Australia" "Antarctica")
continents_pl=("Europa" "Azja" "Afryka" "Ameryka Północna" "Ameryka Południowa" "Australia" "Antarktyda")
# Size and shape of each (an ellipse of the size, or a polygon).
shapes=("70x50" "150x120" "90x120" "130x110" "80x120" "80x60" "320x40")
for i in 0 1 2 3 4 5 6; do
  e=$(printf %02d "$i")
  w=${shapes[$i]%x*} h=${shapes[$i]#*x}
  for f in 0 1; do
    fill=("#52b788" "#ffd60a")
    png "gfx/MAPA/kontynenty/kont_${e}_0$f.png" -size "${w}x$h" xc:magenta +antialias -fill "${fill[$f]}" \
      -stroke "#1b4332" -strokewidth 2 -draw "ellipse $((w / 2)),$((h / 2)) $((w / 2 - 2)),$((h / 2 - 2)) 0,360"
  done
  bmp8 "gfx/MAPA/przyciski/${e}_00.bmp" -size 120x46 xc:magenta +antialias -fill "#03045e" -stroke white \
    -strokewidth 2 -draw "roundrectangle 2,2 117,43 10,10" -stroke none -font "$font" -pointsize 15 -fill white \
    -gravity center -annotate +0+0 "${continents[$i]}"
  bmp8 "gfx/MAPA/przyciski/${e}_01.bmp" -size 120x46 xc:magenta +antialias -fill "#ffb703" -stroke white \
    -strokewidth 2 -draw "roundrectangle 2,2 117,43 10,10" -stroke none -font "$font" -pointsize 15 -fill "#03045e" \
    -gravity center -annotate +0+0 "${continents[$i]}"
  say pl "polish/wav/MAPA/kont$e.wav" "${continents_pl[$i]}"
  say en "english/wav/MAPA/kont$e.wav" "${continents[$i]}"
  # The continent's own sound is named without an extension.
  tone "wav/MAPA/kont_$e.wav" $((330 + 55 * i)) 0.2 && mv "$out/wav/MAPA/kont_$e.wav" "$out/wav/MAPA/kont_$e"
done
say_ima pl polish/wav/MAPA/powita.wav "Znajdź kontynenty na mapie"
say_ima en english/wav/MAPA/powita.wav "Find the continents on the map"
say pl polish/wav/MAPA/help.wav "Wybierz nazwę, a potem kliknij kontynent."
say en english/wav/MAPA/help.wav "Choose a name, then click its continent."

# --- magic square (KWADRAT) ---------------------------------------------------
# Three boards (the classic square of 1..9, then more cells to fill, then
# the square doubled); given numbers are drawn on the board picture, the
# cells to fill are dark. The help film (Cinepak with a soundtrack) plays
# at the start. The help sound "kwadrat\help.wav" lies in wav\KWADRAT (one
# folder for both spellings: the archive's names are upper-cased).
dirs gfx/KWADRAT/liczby wav/KWADRAT avi/kwadrat
bmp24 gfx/KWADRAT/back.bmp -size 640x480 gradient:"#3c096c-#9d4edd" -font "$font" -pointsize 22 -fill white \
  -gravity south -annotate +70+62 "The same sum in every line"
check3 gfx/KWADRAT/sprawdz
button3 gfx/KWADRAT/znak_ 120 80 "#ff9e00" "Film" 26
say pl wav/KWADRAT/znak.wav "Zobacz film"
kinds=("I" "II" "III")
for k in 1 2 3; do
  button3 "gfx/KWADRAT/a${kinds[$((k - 1))]}_" 120 80 "#5a189a" "${kinds[$((k - 1))]}" 34
  say pl "wav/KWADRAT/kwadrat0$k.wav" "Kwadrat $k"
done
say pl wav/KWADRAT/dobrze.wav "Brawo, kwadrat jest magiczny!"
say pl wav/KWADRAT/zle.wav "Sumy się nie zgadzają"
say_ms pl wav/KWADRAT/help.wav "Wpisz liczby tak, aby każdy wiersz, kolumna i przekątna miały tę samą sumę."
# A board: 3 x 3 cells of 94 x 92 from (6, 12); -1 is a cell to fill.
#   board FILE NUMBER...
board() {
  local f=$1 draw=() i c r v
  shift
  local cells=("$@")
  for ((i = 0; i < 9; i++)); do
    c=$((i % 3)) r=$((i / 3)) v=${cells[$i]}
    local x=$((6 + 94 * c)) y=$((12 + 92 * r))
    if [ "$v" = -1 ]; then
      draw+=(-fill "#10002b" -draw "rectangle $((x + 4)),$((y + 4)) $((x + 90)),$((y + 88))")
    else
      draw+=(-fill "#e0aaff" -draw "rectangle $((x + 4)),$((y + 4)) $((x + 90)),$((y + 88))" -fill "#240046"
        -annotate "+$((x + (v > 9 ? 20 : 32)))+$((y + 62))" "$v")
    fi
  done
  bmp8 "$f" -size 294x290 xc:"#ff9e00" -font "$font" -pointsize 44 +antialias "${draw[@]}"
}
board gfx/KWADRAT/kwadr01.bmp 2 7 6 9 -1 1 4 3 -1
board gfx/KWADRAT/kwadr02.bmp -1 7 -1 9 -1 -1 -1 3 8
board gfx/KWADRAT/kwadr03.bmp -1 14 -1 -1 10 -1 8 -1 -1
# A solved cell's number (at the cell minus (18, 23), keyed).
for n in $(seq 1 18); do
  png "gfx/KWADRAT/liczby/a$(printf %02d "$n").png" -size 86x86 xc:magenta +antialias -fill "#ffd60a" \
    -draw "circle 43,43 43,4" -font "$font" -pointsize 40 -fill "#3c096c" -gravity center -annotate +0+0 "$n"
done
# The help film: a square filling in, 16 frames of 320 x 240 at 8 per second.
espeak-ng -v pl -s 170 -w "$scratch/kw.wav" "Każda suma jest taka sama." &&
  sox -q "$scratch/kw.wav" -r 22050 -c 1 -b 16 "$scratch/kwadrat-help.wav"
frames=()
square=(2 7 6 9 5 1 4 3 8)
for i in $(seq 0 15); do
  draw=()
  for ((k = 0; k < 9 && k <= i * 9 / 15; k++)); do
    draw+=(-annotate "+$((70 + 70 * (k % 3)))+$((80 + 60 * (k / 3)))" "${square[$k]}")
  done
  convert -size 320x240 xc:"#fff0f3" +antialias -stroke "#5a189a" -strokewidth 3 -fill none \
    -draw "rectangle 50,30 260,210" -stroke none -fill "#5a189a" -font "$font" -pointsize 40 "${draw[@]}" \
    -type TrueColor BMP3:"$scratch/kw$i.bmp"
  frames+=("$scratch/kw$i.bmp")
done
film avi/kwadrat/help.av cinepak 8 --wav "$scratch/kwadrat-help.wav" "${frames[@]}"

# --- sets (ZBIORY) ------------------------------------------------------------
# Exercise 0: fruit into the red set, fish into the blue one. Exercise 1:
# circles, squares and triangles into three sets. The masks lie at
# MaskPos (40, 60); the elements wait in a row below. The help sounds
# "zbiory\helpNN.wav" lie in wav\ZBIORY (one folder for both spellings).
dirs gfx/ZBIORY/00 gfx/ZBIORY/01 wav/ZBIORY
for i in 0 1; do
  button3 "gfx/ZBIORY/${i}_" 80 56 "#bc4749" "$((i + 1))" 28
  say pl "wav/ZBIORY/0$i.wav" "Zadanie $((i + 1))"
done
check3 gfx/ZBIORY/sprawdz
say pl wav/ZBIORY/dobrze.wav "Dobrze, zbiory są poprawne!"
say pl wav/ZBIORY/zle.wav "Nie, spróbuj jeszcze raz"
say pl wav/ZBIORY/help00.wav "Owoce do czerwonego zbioru, ryby do niebieskiego."
say_ima pl wav/ZBIORY/help01.wav "Koła, kwadraty i trójkąty: każde do swojego zbioru."
jpeg gfx/ZBIORY/00/back.jpg -size 640x480 gradient:"#f2e8cf-#a7c957" +antialias -stroke "#6a994e" -strokewidth 4 \
  -fill "#ffccd5" -draw "ellipse 180,210 130,140 0,360" -fill "#caf0f8" -draw "ellipse 460,210 130,140 0,360" \
  -stroke none -font "$font" -pointsize 24 -fill "#386641" -annotate +250+40 "Fruit | Fish"
bmp24 gfx/ZBIORY/00/mask.bmp -size 560x300 xc:black -fill "#ff0000" -draw "ellipse 140,150 128,138 0,360" \
  -fill "#0000ff" -draw "ellipse 420,150 128,138 0,360"
bmp8 gfx/ZBIORY/00/el1.bmp -size 40x40 xc:magenta +antialias -fill "#e63946" -draw "circle 20,22 20,4" \
  -fill "#2d6a4f" -draw "rectangle 18,0 22,8"
bmp8 gfx/ZBIORY/00/el2.bmp -size 40x40 xc:magenta +antialias -fill "#fb8500" -draw "ellipse 17,20 15,10 0,360" \
  -draw "polygon 30,20 39,10 39,30"
bmprle gfx/ZBIORY/01/back.bmp -size 640x480 gradient:"#e0fbfc-#98c1d9" +antialias -stroke "#3d5a80" -strokewidth 4 \
  -fill "#ffd6a5" -draw "circle 140,210 140,125" -fill "#caffbf" -draw "circle 320,210 320,125" \
  -fill "#bdb2ff" -draw "circle 500,210 500,125" -stroke none -font "$font" -pointsize 24 -fill "#293241" \
  -annotate +200+40 "Same shapes together"
bmp24 gfx/ZBIORY/01/mask.bmp -size 560x300 xc:black -fill "#ff0000" -draw "circle 100,150 100,67" \
  -fill "#00ff00" -draw "circle 280,150 280,67" -fill "#0000ff" -draw "circle 460,150 460,67"
png gfx/ZBIORY/01/shape1.png -size 40x40 xc:magenta +antialias -fill "#d62828" -draw "circle 20,20 20,3"
png gfx/ZBIORY/01/shape2.png -size 40x40 xc:magenta +antialias -fill "#2a9d8f" -draw "rectangle 4,4 35,35"
png gfx/ZBIORY/01/shape3.png -size 40x40 xc:magenta +antialias -fill "#5e60ce" -draw "polygon 20,3 37,36 3,36"

# --- clock exercises (ZEGAR) --------------------------------------------------
# Learning: two lessons, each a still clock and a film (MS Video 1, a
# Polish and an English soundtrack) that leaves its last picture. Test:
# three clocks (3, 15 and 12 o'clock) with their hours and minutes fields;
# a right time shows the time written out ("a": the afternoon form). The
# help sounds "zegar\..." lie in wav\ZEGAR, the films in avi\zegar.
dirs gfx/ZEGAR/nauka gfx/ZEGAR/test wav/ZEGAR avi/zegar/nauka
# A clock face: clock_face OUT.bmp SIZE HOUR MINUTE (a picture outside the world).
clock_face() {
  local s=$2 h=$3 m=$4 c=$(($2 / 2))
  local ha hx hy mx my
  ha=$(((h % 12) * 30 + m / 2))
  hx=$(awk -v c="$c" -v a="$ha" -v r="$((s * 26 / 100))" 'BEGIN { printf "%d", c + r * sin(a * 3.14159265 / 180) }')
  hy=$(awk -v c="$c" -v a="$ha" -v r="$((s * 26 / 100))" 'BEGIN { printf "%d", c - r * cos(a * 3.14159265 / 180) }')
  mx=$(awk -v c="$c" -v a="$((m * 6))" -v r="$((s * 40 / 100))" 'BEGIN { printf "%d", c + r * sin(a * 3.14159265 / 180) }')
  my=$(awk -v c="$c" -v a="$((m * 6))" -v r="$((s * 40 / 100))" 'BEGIN { printf "%d", c - r * cos(a * 3.14159265 / 180) }')
  convert -size "${s}x$s" xc:"#023047" +antialias -fill white -stroke "#ffb703" -strokewidth 4 \
    -draw "circle $c,$c $c,4" -stroke "#023047" -strokewidth $((s / 30 + 2)) -draw "line $c,$c $hx,$hy" \
    -strokewidth $((s / 60 + 1)) -draw "line $c,$c $mx,$my" -stroke none -fill "#d62828" \
    -draw "circle $c,$c $((c + 4)),$c" -type TrueColor BMP3:"$1"
}
bmp24 gfx/ZEGAR/nauka/back.bmp -size 640x480 gradient:"#8ecae6-#219ebc" -font "$font" -pointsize 26 -fill white \
  -annotate +140+40 "Learn the clock"
clock_face "$scratch/t3.bmp" 90 3 0
clock_face "$scratch/t15.bmp" 90 15 0
clock_face "$scratch/t12.bmp" 90 12 0
# The test background: the clocks, dark boxes under the fields (46 x 22).
bmp24 gfx/ZEGAR/test/back.bmp -size 640x480 gradient:"#ffb703-#fb8500" \
  "$scratch/t3.bmp" -geometry +140+56 -composite "$scratch/t15.bmp" -geometry +140+166 -composite \
  "$scratch/t12.bmp" -geometry +140+276 -composite -fill "#023047" \
  -draw "rectangle 248,88 298,114" -draw "rectangle 302,88 352,114" -draw "rectangle 248,198 298,224" \
  -draw "rectangle 302,198 352,224" -draw "rectangle 248,308 298,334" -draw "rectangle 302,308 352,334" \
  -font "$font" -pointsize 26 -fill "#023047" -annotate +140+40 "What time is it?" -pointsize 24 \
  -annotate +298+110 ":" -annotate +298+220 ":" -annotate +298+330 ":"
button3 gfx/ZEGAR/przycg 100 80 "#126782" "Learn" 22
button3 gfx/ZEGAR/przycd 100 80 "#d62828" "Test" 22
say pl wav/ZEGAR/nauka.wav "Nauka"
say pl wav/ZEGAR/test.wav "Sprawdzian"
say_ima pl wav/ZEGAR/powita.wav "Poznaj zegar!"
say pl wav/ZEGAR/dobrze.wav "Dobrze!"
say pl wav/ZEGAR/zle.wav "Nie, popatrz jeszcze raz"
say pl wav/ZEGAR/nauka_help.wav "Wybierz lekcję i obejrzyj film."
say pl wav/ZEGAR/test_help.wav "Wpisz godzinę i minuty, potem naciśnij Enter."
# The answers (at the hours field minus (13, 11)).
forms=("00" "00a" "01" "01a" "02" "02a")
texts=("3:00 three o'clock" "15:00 three p.m." "3:00 three p.m." "15:00 fifteen" "0:00 midnight" "12:00 noon")
for k in 0 1 2 3 4 5; do
  bmp8 "gfx/ZEGAR/test/${forms[$k]}.bmp" -size 240x48 xc:"#2a9d8f" -font "$font" -pointsize 24 -fill white \
    -gravity center -annotate +0+0 "${texts[$k]}"
done
# Lessons: buttons a and b, still clocks, films and their last pictures.
lesson_hours=(3 9)
lesson_words_pl=("Jest godzina trzecia." "Jest godzina dziewiąta.")
lesson_words_en=("It is three o'clock." "It is nine o'clock.")
for n in 0 1; do
  letter=$(printf "\\x$(printf %x $((97 + n)))")
  button3 "gfx/ZEGAR/nauka/$letter" 100 60 "#023047" "Lesson $((n + 1))" 18
  clock_face "$scratch/still$n.bmp" 160 "${lesson_hours[$n]}" 0
  png "gfx/ZEGAR/nauka/0$n.png" "$scratch/still$n.bmp"
  jpeg "gfx/ZEGAR/nauka/frame0$n.jpg" -size 300x240 xc:"#fefae0" -font "$font" -pointsize 30 -fill "#023047" \
    -gravity center -annotate +0+0 "${lesson_words_en[$n]}"
  espeak-ng -v pl -s 160 -w "$scratch/lpl.wav" "${lesson_words_pl[$n]}" && sox -q "$scratch/lpl.wav" -r 22050 -c 1 -b 16 "$scratch/lesson-pl$n.wav"
  espeak-ng -v en -s 160 -w "$scratch/len.wav" "${lesson_words_en[$n]}" && sox -q "$scratch/len.wav" -r 22050 -c 1 -b 16 "$scratch/lesson-en$n.wav"
  frames=()
  for i in $(seq 0 11); do
    clock_face "$scratch/lf.bmp" 200 "${lesson_hours[$n]}" $((i * 5))
    convert -size 300x240 xc:"#fefae0" "$scratch/lf.bmp" -geometry +50+20 -composite -type TrueColor BMP3:"$scratch/lesson$i.bmp"
    frames+=("$scratch/lesson$i.bmp")
  done
  film "avi/zegar/nauka/0$n.av" msvideo1 8 --wav "$scratch/lesson-pl$n.wav" --wav "$scratch/lesson-en$n.wav" "${frames[@]}"
done
# The intro film beside the lessons: a small clock going round (raw).
frames=()
for i in $(seq 0 11); do
  clock_face "$scratch/intro$i.bmp" 140 "$i" 0
  frames+=("$scratch/intro$i.bmp")
done
espeak-ng -v pl -s 160 -w "$scratch/ipl.wav" "Tik tak" && sox -q "$scratch/ipl.wav" -r 22050 -c 1 -b 16 "$scratch/intro-pl.wav"
film avi/zegar/zegar.av raw 8 --wav "$scratch/intro-pl.wav" "${frames[@]}"

# --- frog arithmetic (ZABA) ---------------------------------------------------
# Addition behind a level menu of two levels. The frog starts on a moving
# lily pad at the top and jumps down a row at a time: the first number, the
# plus bridge, the second number, then the result. Level 1: every number 0
# (Zakres_1=1) on rows that stand still and overlap, so every jump lands and
# 0 + 0 = 0; only the start moves, and a frog carried off the edge dies
# (UmieraniePotwora_1). Level 2: numbers 0..9 on moving rows, logs (some
# sinking) above the first number, dragonflies about.
dirs gfx/zaba/levmenu gfx/zaba/liczby/znak gfx/zaba/inne gfx/zaba/statki gfx/zaba/score wav/zaba/znak \
  wav/zaba/levmenu
# The level menu: two previews drawn on its background, hover and pressed frames.
convert -size 640x480 gradient:"#b7e4c7-#40916c" +antialias -fill "#1b4332" \
  -draw "roundrectangle 80,120 300,300 16,16" -draw "roundrectangle 340,120 560,300 16,16" \
  -fill "#48cae4" -draw "rectangle 96,150 284,270" -draw "rectangle 356,150 544,270" -fill "#95d5b2" \
  -draw "ellipse 190,210 30,18 0,360" -draw "ellipse 450,210 30,18 0,360" -font "$font" -pointsize 40 -fill white \
  -annotate +175+290 "1" -annotate +435+290 "2" -pointsize 34 -fill "#081c15" -annotate +150+70 "Frog arithmetic" \
  -pointsize 24 -annotate +210+350 "Choose a level" -type TrueColor BMP3:"$out/gfx/zaba/levmenu/back.bmp"
for f in 1 2; do
  colour=(x yellow "#ff9f1c")
  bmp24 "gfx/zaba/levmenu/frame0$f.bmp" -size 220x180 xc:magenta +antialias -fill none -stroke "${colour[$f]}" \
    -strokewidth 8 -draw "roundrectangle 4,4 215,175 16,16"
done
bmp24 gfx/zaba/levmenu/help.bmp -size 640x480 xc:"#d8f3dc" -font "$font" -pointsize 28 -fill "#1b4332" \
  -gravity center -annotate +0+0 "Click a picture to play its level."
say pl wav/zaba/levmenu/help.wav "Wybierz poziom i kliknij obrazek."
# The board: a river, a band at the top for the level, the sum, the lives
# and the score; the bar at the bottom.
jpeg gfx/zaba/tlo.jpg -size 640x480 gradient:"#48cae4-#0077b6" +antialias -fill "#2d6a4f" \
  -draw "rectangle 0,0 640,44" -fill "#52b788" -draw "rectangle 0,44 640,48"
bmp24 gfx/zaba/pasek.bmp -size 640x60 xc:"#1b4332" +antialias -fill "#2d6a4f" -draw "rectangle 0,4 640,60"
bmp24 gfx/zaba/score/back.bmp -size 640x480 gradient:"#3c096c-#7b2cbf" -font "$font" -pointsize 34 \
  -fill white -gravity northeast -annotate +60+30 "Best frogs"
# Digits 0..9 and a blank (frame 10), 20 x 28: the sum, the score, the level.
for n in 0 1 2 3 4 5 6 7 8 9; do
  bmp8 "gfx/zaba/liczby/cyfra_0$n.bmp" -size 20x28 xc:magenta +antialias -fill "#ffd60a" \
    -draw "roundrectangle 0,0 19,27 5,5" -font "$font" -pointsize 24 -fill "#081c15" -gravity center \
    -annotate +0+1 "$n"
done
bmp8 gfx/zaba/liczby/cyfra_10.bmp -size 20x28 xc:magenta
# The sign (frame 1 shown, 2 hidden) and the equals (0 right, 1 wrong, 2 hidden).
for f in 0 1 2; do
  if [ "$f" = 2 ]; then
    bmp8 "gfx/zaba/liczby/znak/plus_00_0$f.bmp" -size 30x28 xc:magenta
    bmp8 "gfx/zaba/liczby/eq_0$f.bmp" -size 30x28 xc:magenta
    continue
  fi
  eq=("#2e7d32" "#d62828")
  bmp8 "gfx/zaba/liczby/znak/plus_00_0$f.bmp" -size 30x28 xc:magenta +antialias -fill white \
    -draw "rectangle 12,3 17,24" -draw "rectangle 4,11 25,16"
  bmp8 "gfx/zaba/liczby/eq_0$f.bmp" -size 30x28 xc:magenta +antialias -fill "${eq[$f]}" \
    -draw "roundrectangle 0,0 29,27 5,5" -fill white -draw "rectangle 6,8 23,11" -draw "rectangle 6,16 23,19"
done
# The lives: a green frog, grey once lost.
for f in 0 1; do
  c=("#6c757d" "#70e000")
  png "gfx/zaba/inne/ludzik_0$f.png" -size 24x20 xc:magenta +antialias -fill "${c[$f]}" \
    -draw "ellipse 12,12 11,7 0,360" -draw "circle 6,5 6,1" -draw "circle 18,5 18,1"
done
# The start: a lily pad with its word; the plus bridge across the river.
bmp8 gfx/zaba/start.bmp -size 100x40 xc:magenta +antialias -fill "#2d6a4f" -draw "ellipse 50,20 49,19 0,360" \
  -fill "#40916c" -draw "ellipse 50,20 44,15 0,360"
bmp8 gfx/zaba/start_znak.bmp -size 60x18 xc:magenta -font "$font" -pointsize 15 -fill white -gravity center \
  -annotate +0+0 "START"
bmprle gfx/zaba/plus_00.bmp -size 640x40 xc:magenta +antialias -fill "#7f4f24" -draw "rectangle 0,6 639,33" \
  -fill "#936639" -draw "rectangle 0,10 639,29"
bmp8 gfx/zaba/plus_znak_00.bmp -size 40x36 xc:magenta +antialias -fill "#ffd60a" -draw "circle 20,18 20,1" \
  -fill "#081c15" -draw "rectangle 17,6 23,30" -draw "rectangle 8,15 32,21"
# Number carriers (100 x 50 ships, 100 x 60 result pads) and their digits.
#   carrier BASE HULL PANEL_X PANEL_Y PANEL_W PANEL_H [HEIGHT]
carrier() {
  local h=${7:-50}
  bmp24 "gfx/zaba/statki/${1}podstawa.bmp" -size "100x$h" xc:magenta +antialias -fill "$2" \
    -draw "roundrectangle 2,$((h - 22)) 97,$((h - 2)) 10,10" -fill white -stroke "#081c15" -strokewidth 2 \
    -draw "roundrectangle $3,$4 $(($3 + $5)),$(($4 + $6)) 5,5"
}
carrier lewo_ "#bc4749" 20 10 48 34
carrier prawo_ "#6a4c93" 6 0 48 32
carrier wynik_ "#2d6a4f" 2 28 52 31 60
for b in lewo_ prawo_ wynik_; do
  for n in 0 1 2 3 4 5 6 7 8 9; do
    bmp8 "gfx/zaba/statki/${b}0$n.bmp" -size 20x28 xc:magenta -font "$font" -pointsize 26 -fill "#081c15" \
      -gravity center -annotate +0+1 "$n"
  done
done
# Logs and sinking logs (four frames, going under).
bmp8 gfx/zaba/logl.bmp -size 120x36 xc:magenta +antialias -fill "#7f4f24" -draw "roundrectangle 0,4 119,31 14,14"
bmp8 gfx/zaba/logp.bmp -size 120x36 xc:magenta +antialias -fill "#99582a" -draw "roundrectangle 0,4 119,31 14,14"
for f in 0 1 2 3; do
  for side in l p; do
    png "gfx/zaba/znik${side}0$f.png" -size 120x36 xc:magenta +antialias -fill "#582f0e" \
      -draw "roundrectangle $((f * 12)),$((4 + f * 3)) $((119 - f * 12)),$((31 - f * 3)) 14,14"
  done
done
# Dragonflies flying about.
for k in 1 2; do
  c=("" "#ff006e" "#fb5607")
  bmp8 "gfx/zaba/mucha0$k.bmp" -size 28x16 xc:magenta +antialias -fill "${c[$k]}" -draw "rectangle 4,7 24,9" \
    -fill "#caf0f8" -draw "ellipse 10,4 5,3 0,360" -draw "ellipse 18,4 5,3 0,360"
done
# The frog (36 x 32 on a magenta key): standing, flying off, and the jump
# (raw) and fall (MS Video 1) clips.
frog() {  # OUT.bmp COLOUR SQUASH
  convert -size 36x32 xc:magenta +antialias -fill "$2" -draw "ellipse 18,$((18 + $3)) 16,$((11 - $3)) 0,360" \
    -draw "circle 9,8 9,3" -draw "circle 27,8 27,3" -fill black -draw "circle 9,7 9,5" -draw "circle 27,7 27,5" \
    -type TrueColor BMP3:"$1"
}
frog "$scratch/frog.bmp" "#38b000" 0
png gfx/zaba/zaba00.png "$scratch/frog.bmp"
frog "$scratch/frogfly.bmp" "#9ef01a" 0
bmp24 gfx/zaba/zaba03.bmp "$scratch/frogfly.bmp" -flip
frames=()
for i in 0 1 2 3; do
  frog "$scratch/jump$i.bmp" "#38b000" $(((i % 2) * 3))
  frames+=("$scratch/jump$i.bmp")
done
film gfx/zaba/zaba01.av raw 10 "${frames[@]}"
frames=()
for i in 0 1 2 3 4 5; do
  convert -size 36x32 xc:magenta +antialias -fill "#0096c7" -draw "ellipse 18,22 $((6 + 2 * i)),$((2 + i)) 0,360" \
    -fill "#38b000" -draw "ellipse 18,$((14 + i)) $((14 - 2 * i)),$((10 - i)) 0,360" -type TrueColor BMP3:"$scratch/fall$i.bmp"
  frames+=("$scratch/fall$i.bmp")
done
film gfx/zaba/zaba02.av msvideo1 10 "${frames[@]}"
# Sounds: the jump, the fall, the warning, the numbers 0..18, the sign, praise.
sox -q -n -r 22050 -c 1 -b 16 "$out/wav/zaba/zaba.wav" synth 0.15 sine 300-900 fade 0.01 0.15 0.05 vol 0.5
sox -q -n -r 22050 -c 1 -b 16 "$out/wav/zaba/uuu.wav" synth 0.5 sine 700-150 fade 0.01 0.5 0.1 vol 0.5
say_ima pl wav/zaba/uwaga.wav "Uwaga! Nie daj się znieść z ekranu."
for n in $(seq 0 18); do say pl "wav/zaba/$(printf %03d "$n").wav" "$n"; done
say pl wav/zaba/znak/znak00.wav "plus"
say pl wav/zaba/rownasie.wav "równa się"
say_ms pl wav/zaba/dobrze01.wav "Dobrze!"
say pl wav/zaba/poprawka01.wav "Popraw wynik"
say pl wav/zaba/help.wav "Skacz strzałkami albo klikaj: liczba, plus, liczba i wynik."
tone wav/zaba/next.wav 660 0.15
tone wav/zaba/prev.wav 440 0.15
# Level 1's rows: ships of 100 every 80 pixels (the frog always fits on one).
row_of() {  # KIND DX COUNT
  local list="" k
  for ((k = 0; k < $3; k++)); do list="$list{$1,$2,0},"; done
  printf '{%s}' "${list%,}"
}
conf '[\TROVIK\ZABA]' \
  "Rzad2Statki_1=$(row_of 0 0 9)" "Rzad4Statki_1=$(row_of 0 0 9)" "Rzad5Statki_1=$(row_of 5 0 9)" \
  "Rzad3Statki_2=$(row_of 0 -2 5)" "Rzad5Statki_2=$(row_of 0 3 5)" "Rzad6Statki_2=$(row_of 5 -2 5)"
