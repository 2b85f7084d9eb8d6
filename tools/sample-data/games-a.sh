# Games A, behind the story menu (BAJKI_MENU, its seven entries in
# sample-data/games-a.vkz): memory cards (with a level menu, the difficulty
# switches and the score table) and spot the difference.
# Folders: gfx\BAJKI_MENU, wav\bajki_menu, gfx\animki, wav\animki, gfx\pict, wav\pict.
source "$(dirname "$0")/lib.sh"
dirs gfx/BAJKI_MENU wav/bajki_menu gfx/animki/01 gfx/animki/02 gfx/animki/levmenu gfx/animki/score wav/animki \
  gfx/pict wav/pict

# The story menu: seven entries of a fixed layout, the exit and its question.
m=gfx/BAJKI_MENU
backdrop $m/back.bmp "#5a189a" "#ffd6ff" "Games A" white 40 south
names=(chin edyt anim pict pieces lab scenki)
labels=("Board" "Dress" "Cards" "Spot" "Pieces" "Maze" "Scenes")
spoken=("Gra planszowa" "Przebieranki" "Karty" "Różnice" "Obrazki" "Labirynt" "Scenki")
for i in 0 1 2 3 4 5 6; do
  button3 "$m/${names[$i]}" 88 70 "#7b2cbf" "${labels[$i]}" 16
  say pl "wav/bajki_menu/0$i.wav" "${spoken[$i]}"
done
button3 $m/wyj 90 60 "#c62828" "Exit" 20
button3 $m/yes 140 80 "#2e7d32" "Yes" 26
button3 $m/no 140 80 "#c62828" "No" 26
bmp24 $m/doyou01.bmp -size 232x80 xc:magenta -fill white -draw "roundrectangle 2,2 229,77 16,16" \
  -font "$font" -pointsize 24 -fill black -gravity center -annotate +0+0 "Leave the games?"
say pl wav/bajki_menu/powitanie.wav "Wybierz grę"
say pl wav/bajki_menu/exit.wav "Koniec"
say_ima pl wav/bajki_menu/askexit.wav "Czy chcesz wyjść?"
say pl wav/bajki_menu/tak.wav "Tak"
say pl wav/bajki_menu/nie.wav "Nie"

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
# The level menu: two previews drawn on its background.
a="$out/gfx/animki"
convert -size 640x480 gradient:"#ffd6e0-#c1e1ff" +antialias -fill "#5e60ce" -draw "roundrectangle 80,120 300,300 16,16" \
  -draw "roundrectangle 340,120 560,300 16,16" -font "$font" -pointsize 40 -fill white \
  -annotate +150+225 "1" -annotate +410+225 "2" -pointsize 30 -fill "#3c096c" -annotate +230+380 "Choose a level" \
  -type TrueColor BMP3:"$a/levmenu/back.bmp"
for f in 1 2; do
  colour=(x yellow "#ff9f1c")
  convert -size 220x180 xc:magenta +antialias -fill none -stroke "${colour[$f]}" -strokewidth 8 \
    -draw "roundrectangle 4,4 215,175 16,16" -type TrueColor BMP3:"$a/levmenu/frame0$f.bmp"
done
# The score table's background.
convert -size 640x480 gradient:"#3c096c-#7b2cbf" -font "$font" -pointsize 34 -fill white -gravity north \
  -annotate +0+40 "Best times" -type TrueColor BMP3:"$a/score/back.bmp"
say pl wav/animki/ok.wav "Para!"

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
for i in 01 02 03; do say pl "wav/pict/bingo$i.wav" "Jest!"; done
say pl wav/pict/help.wav "Znajdź trzy różnice między obrazkami."
tone wav/pict/next.wav 660 0.15
tone wav/pict/prev.wav 440 0.15
