# Games A, behind the story menu (BAJKI_MENU, its seven entries in
# sample-data/games-a.vkz): memory cards, spot the difference, the
# labyrinth and the broken picture, each in two editions behind a section
# menu of its own, dress-up, the scenes and the board game.
# Folders: gfx\BAJKI_MENU, wav\bajki_menu, gfx\animki, gfx\animkiHi, wav\animki, gfx\pict, wav\pict,
# gfx\Lab, avi\Lab, wav\Lab, and the games' own menus gfx\ANIMKI_MENU, wav\ANIMKI_MENU,
# gfx\PICT_MENU, wav\PICT_MENU, gfx\LAB_MENU, wav\LAB_MENU, gfx\pieces, avi\pieces, wav\pieces,
# gfx\PIECES_MENU, wav\PIECES_MENU, gfx\szafa, wav\szafa, gfx\scenki, wav\scenki, wav\gfx\scenki, gfx\chinol, wav\chinol; of the shared folders gfx\common\lista, latwe00, mistrz00,
# clear and wav\common\score.wav.
source "$(dirname "$0")/lib.sh"
dirs gfx/BAJKI_MENU wav/bajki_menu gfx/animki wav/animki gfx/pict wav/pict gfx/common wav/common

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

# Memory cards, in two editions behind a menu of their own (ANIMKI_MENU):
# 4 x 3 cards of 120 x 110 from (80, 40). The closed cards are drawn on the
# background; an open card shows its face under "frame2". Every face carries
# a band of its own colour across its top (a test reads it at (60, 22)).
section_menu ANIMKI_MENU "Memory cards" "#5e60ce" "Cards" "Cards 2"
cards_back() {  # file, top colour, bottom colour, card colour, mark
  local draw="" c r x y
  for c in 0 1 2 3; do for r in 0 1 2; do
    x=$((80 + 120 * c + 6)); y=$((40 + 110 * r + 6))
    draw="$draw roundrectangle $x,$y $((x + 107)),$((y + 97)) 14,14"
  done; done
  convert -size 640x480 gradient:"$2-$3" +antialias -fill "$4" -stroke white -strokewidth 3 \
    -draw "$draw" -stroke none -font "$font" -pointsize 44 -fill white \
    $(for c in 0 1 2 3; do for r in 0 1 2; do echo "-annotate +$((80 + 120 * c + 46))+$((40 + 110 * r + 72)) $5"; done; done) \
    -type TrueColor BMP3:"$out/$1"
}
card_frame() {  # file, colour
  convert -size 120x110 xc:magenta +antialias -fill none -stroke "$2" -strokewidth 6 \
    -draw "roundrectangle 6,6 113,103 14,14" -type TrueColor BMP3:"$out/$1"
}
face() {  # file, colour, ImageMagick drawing arguments...
  local f=$1 c=$2; shift 2
  convert -size 120x110 xc:white +antialias -fill "$c" -draw "rectangle 14,14 105,30" "$@" -type TrueColor BMP3:"$out/$f"
}
easy=("#e63946" "#ffb703" "#2a9d8f" "#457b9d" "#9b5de5" "#f77f00")
shapes=("circle 60,68 60,42" "polygon 60,36 68,58 92,58 72,72 80,96 60,82 40,96 48,72 28,58 52,58"
  "polygon 60,36 92,96 28,96" "rectangle 32,40 88,96" "polygon 60,36 92,66 60,98 28,66" "ellipse 60,68 38,24 0,360")
hard=("#d00000" "#06d6a0" "#118ab2" "#ffd166" "#8338ec" "#fb5607")
dirs gfx/animki/01 gfx/animki/02 gfx/animkiHi/01 gfx/animkiHi/02 gfx/animki/levmenu/00 gfx/animki/levmenu/01 \
  gfx/animki/levmenu/02 gfx/animki/score gfx/animki/00/score wav/animki/levmenu
# The first edition: shapes (level 1) and numbers (level 2); the hard variant
# ("Master") on dark cards, letters on both levels.
cards_back gfx/animki/back.bmp "#ffd6e0" "#c1e1ff" "#5e60ce" "?"
card_frame gfx/animki/frame1.bmp yellow
card_frame gfx/animki/frame2.bmp "#ff9f1c"
cards_back gfx/animkiHi/back.bmp "#0b132b" "#3a506b" "#1c2541" "!"
card_frame gfx/animkiHi/frame1.bmp "#6fffe9"
card_frame gfx/animkiHi/frame2.bmp "#ff006e"
letters=(A B C D E F)
for i in 1 2 3 4 5 6; do
  face "gfx/animki/01/k-$i.bmp" "${easy[$((i - 1))]}" -fill "${easy[$((i - 1))]}" -draw "${shapes[$((i - 1))]}"
  face "gfx/animki/02/k-$i.bmp" "${easy[$((i - 1))]}" -font "$font" -pointsize 60 -fill "${easy[$((i - 1))]}" \
    -gravity center -annotate +0+12 "$i"
  for l in 01 02; do
    face "gfx/animkiHi/$l/a0$i.bmp" "${hard[$((i - 1))]}" -font "$font" -pointsize 60 -fill "${hard[$((i - 1))]}" \
      -gravity center -annotate +0+12 "${letters[$((i - 1))]}$((10#$l))"
  done
done
# The level menu: two previews drawn on its background; the switches above.
preview_back() {  # file, caption, first level
  convert -size 640x480 gradient:"#ffd6e0-#c1e1ff" +antialias -fill "#5e60ce" -draw "roundrectangle 80,120 300,300 16,16" \
    -draw "roundrectangle 340,120 560,300 16,16" -font "$font" -pointsize 40 -fill white \
    -annotate +165+225 "$3" -annotate +425+225 "$(($3 + 1))" -pointsize 30 -fill "#3c096c" -annotate +200+345 "$2" \
    -type TrueColor BMP3:"$out/$1"
}
preview_back gfx/animki/levmenu/back.bmp "Choose a level" 1
for f in 1 2; do
  colour=(x yellow "#ff9f1c")
  convert -size 220x180 xc:magenta +antialias -fill none -stroke "${colour[$f]}" -strokewidth 8 \
    -draw "roundrectangle 4,4 215,175 16,16" -type TrueColor BMP3:"$out/gfx/animki/levmenu/frame0$f.bmp"
done
# The second edition's level choice: three sets of two levels, a button each.
for s in 0 1 2; do
  preview_back "gfx/animki/levmenu/0$s/back.bmp" "Cards 2: set $((s + 1))" $((2 * s + 1))
  button3 "gfx/animki/levmenu/button_0${s}_" 70 50 "#f15bb5" "$((s + 1))" 24
  say pl "wav/animki/levmenu/0$s.wav" "Zestaw $((s + 1))"
done
say pl wav/animki/levmenu/help.wav "Wybierz poziom i kliknij obrazek."
# Its faces: level n from gfx\animki\SS\PP (set (n - 1) / 5, picture (n - 1) % 5 + 1),
# the pictures of the first edition again.
for n in 1 2 3 4 5 6; do
  # (dirs uses the name d itself.)
  easyat=$(printf "gfx/animki/%02d/%02d" $(((n - 1) / 5)) $(((n - 1) % 5 + 1)))
  hardat=${easyat/animki/animkiHi}
  dirs "$easyat" "$hardat"
  for i in 1 2 3 4 5 6; do
    cp "$out/gfx/animki/0$((2 - n % 2))/k-$i.bmp" "$out/$easyat/k-$i.bmp"
    cp "$out/gfx/animkiHi/0$((2 - n % 2))/a0$i.bmp" "$out/$hardat/a0$i.bmp"
  done
done
# The score tables' backgrounds (the second edition's under animki\00).
for f in gfx/animki/score/back.bmp gfx/animki/00/score/back.bmp; do
  convert -size 640x480 gradient:"#3c096c-#7b2cbf" -font "$font" -pointsize 34 -fill white -gravity northeast \
    -annotate +60+30 "Best times" -type TrueColor BMP3:"$out/$f"
done
say pl wav/animki/ok.wav "Para!"
tone wav/animki/next.wav 660 0.15
tone wav/animki/prev.wav 440 0.15
say pl wav/animki/help.wav "Odwróć dwie karty. Znajdź wszystkie pary."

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
# The "found" mark is a short film (30 x 30, keyed on its top-left pixel).
for f in 1 2 3 4; do
  convert -size 30x30 xc:magenta +antialias -fill none -stroke "#2b9348" -strokewidth 4 \
    -draw "circle 15,15 15,$((15 - 3 * f - 1))" -type TrueColor BMP3:"$scratch/b$f.bmp"
done
film gfx/pict/bingo.av raw 12 "$scratch"/b{1,2,3,4}.bmp
# Three apples stand for the wrong clicks allowed; a wrong click eats one
# (a film of 6 frames, its first frame the whole apple).
for f in 0 1 2 3 4 5; do
  convert -size 36x36 xc:magenta +antialias -fill "#d62828" -draw "circle 18,20 18,5" -fill "#2d6a4f" \
    -draw "ellipse 22,5 6,3 0,360" -fill magenta -draw "circle 36,$((20 - 2 * f)) 36,$((20 - 2 * f - 6 * f))" \
    -type TrueColor BMP3:"$scratch/apple$f.bmp"
done
film gfx/pict/japko.av raw 12 "$scratch"/apple{0,1,2,3,4,5}.bmp
noise wav/pict/jablko01.wav 0.2
# The second edition, behind a set-based level choice: the same pictures in
# set 00 as 8-bit palette BMPs on a JPEG background of its own; it ends by
# itself when the last difference is found (NoHura).
section_menu PICT_MENU "Spot the difference" "#0077b6" "Spot" "Spot 2"
dirs gfx/pict/00 gfx/pict/levmenu/00 gfx/pict/levmenu/01 gfx/pict/levmenu/02 wav/pict/levmenu
jpeg gfx/pict/00/back.jpg -size 640x480 gradient:"#ffe5ec-#ffc2d1" +antialias -fill "#9d0208" \
  -draw "roundrectangle 58,46 322,362 12,12" -draw "roundrectangle 317,46 581,362 12,12" \
  -font "$font" -pointsize 26 -fill "#9d0208" -annotate +130+32 "Spot 2: find them all"
for p in 01 02; do
  bmp8 "gfx/pict/00/$p.bmp" "$out/gfx/pict/$p.bmp"
  bmp8 "gfx/pict/00/${p}A.bmp" "$out/gfx/pict/${p}A.bmp"
  cp "$out/gfx/pict/$p-M.bmp" "$out/gfx/pict/00/$p-M.bmp"
done
cp "$out/gfx/pict/japko.av" "$out/gfx/pict/00/japko.av"
for s in 0 1 2; do
  bmp24 "gfx/pict/levmenu/0$s/back.bmp" -size 640x480 gradient:"#ffe5ec-#ffc2d1" +antialias -fill "#9d0208" \
    -draw "roundrectangle 80,120 300,300 16,16" -draw "roundrectangle 340,120 560,300 16,16" -font "$font" \
    -pointsize 40 -fill white -annotate +165+225 "$((2 * s + 1))" -annotate +425+225 "$((2 * s + 2))" \
    -pointsize 30 -fill "#9d0208" -annotate +200+345 "Spot 2: set $((s + 1))"
  button3 "gfx/pict/levmenu/button_0${s}_" 70 50 "#0077b6" "$((s + 1))" 24
  say pl "wav/pict/levmenu/0$s.wav" "Zestaw $((s + 1))"
done
for f in 1 2; do
  colour=(x yellow "#ff9f1c")
  bmp24 "gfx/pict/levmenu/frame0$f.bmp" -size 220x180 xc:magenta +antialias -fill none -stroke "${colour[$f]}" \
    -strokewidth 8 -draw "roundrectangle 4,4 215,175 16,16"
done
say pl wav/pict/levmenu/help.wav "Wybierz obrazek."
for i in 01 02 03; do say pl "wav/pict/bingo$i.wav" "Jest!"; done
say pl wav/pict/help.wav "Znajdź trzy różnice między obrazkami."
tone wav/pict/next.wav 660 0.15
tone wav/pict/prev.wav 440 0.15

# Labyrinths: a board of 8 x 6 cells (640 x 440) seen in a mild perspective
# (the far edge narrower); walls are blocks, and every free cell has a
# flower in its lower right corner: the mask (walls and flowers on magenta)
# takes the clicks there and covers the ball where walls stand before it.
# The first edition behind its level menu (gfx\Lab), the second (sets of
# five, gfx\Lab\00) behind the set-based level choice.
dirs gfx/Lab/00 gfx/Lab/levmenu/00 gfx/Lab/levmenu/01 gfx/Lab/levmenu/02 avi/Lab avi/Lab/00 wav/Lab \
  wav/Lab/00 wav/Lab/levmenu
maze() {  # folder, number, rows...
  local at=$1 n=$2; shift 2
  { echo "8 6"; printf '%s\n' "$@"; } >"$out/$at/lab$n.txt"
  local draws
  draws=$(python3 - "$@" <<'EOF'
import sys
rows = sys.argv[1:]
W, H, C, R = 640, 440, 8, 6
def m(x, y):  # the board trapezoid (40,0) (600,0) (0,440) (640,440)
    ax = 40 + 560 * x // W
    bx = 640 * x // W
    return ax + (bx - ax) * y // H, y
def cell(c, r, inset=0):
    x0, y0, x1, y1 = W * c // C + inset, H * r // R + inset, W * (c + 1) // C - inset, H * (r + 1) // R - inset
    return " ".join("%d,%d" % m(x, y) for x, y in ((x0, y0), (x1, y0), (x1, y1), (x0, y1)))
floor, walls, tops, flowers = [], [], [], []
for r, row in enumerate(rows):
    for c, ch in enumerate(row.lower()):
        if ch == "x":
            walls.append("polygon " + cell(c, r))
            tops.append("polygon " + cell(c, r, 8))
        else:
            floor.append("polygon " + cell(c, r))
            x, y = m(W * (c + 1) // C - 14, H * (r + 1) // R - 13)
            flowers.append("circle %d,%d %d,%d" % (x, y, x, y - 7))
print("|".join([" ".join(floor), " ".join(walls), " ".join(tops), " ".join(flowers)]))
EOF
)
  IFS='|' read -r floor walls tops flowers <<<"$draws"
  local pieces=(-fill "#6d4c41" -draw "$walls" -fill "#a1887f" -draw "$tops" -fill "#ff4d6d" -draw "$flowers")
  convert -size 640x440 xc:"#1b4332" +antialias -fill "#b7e4c7" -draw "$floor" "${pieces[@]}" \
    -type TrueColor BMP3:"$out/$at/lab$n.bmp"
  convert -size 640x440 xc:magenta +antialias "${pieces[@]}" -type TrueColor BMP3:"$out/$at/mask$n.bmp"
}
maze1=(xxxxxxxx xs..x..x xxx.x.xx xg.....x x.xxxxkx xxxxxxxx)
maze2=(xxxxxxxx xs.x...x x..x.x.x xx...x.x xg.xxxkx xxxxxxxx)
maze gfx/Lab 01 "${maze1[@]}"
maze gfx/Lab 02 "${maze2[@]}"
maze gfx/Lab/00 01 "${maze2[@]}"
maze gfx/Lab/00 02 "${maze1[@]}"
for at in gfx/Lab gfx/Lab/00; do
  bmp24 "$at/back.bmp" -size 640x40 gradient:"#2d6a4f-#1b4332"
  # Gerda and Kai: figures on a magenta key, 8-bit RLE.
  bmprle "$at/gerda.bmp" -size 30x50 xc:magenta +antialias -fill "#f28482" -draw "polygon 15,18 3,49 27,49" \
    -fill "#ffcdb2" -draw "circle 15,11 15,3" -fill "#6d597a" -draw "rectangle 8,2 22,6"
  bmprle "$at/kai.bmp" -size 30x50 xc:magenta +antialias -fill "#4361ee" -draw "rectangle 6,18 24,49" \
    -fill "#ffcdb2" -draw "circle 15,11 15,3" -fill "#ffb703" -draw "rectangle 8,1 22,5"
  bmp24 "$at/frame.bmp" -size 300x220 xc:"#ffd60a" +antialias -fill magenta -draw "rectangle 10,10 289,209" \
    -fill magenta -draw "point 0,0"
done
# The ball rolls through four frames of a film each way (raw, keyed by its
# corner); the finish is a Cinepak film with its soundtrack.
for f in 0 1 2 3; do
  convert -size 26x26 xc:magenta +antialias -fill "#7209b7" -draw "circle 13,13 13,1" -fill white \
    -draw "circle $((7 + 4 * f)),10 $((7 + 4 * f)),7" -type TrueColor BMP3:"$scratch/kula$f.bmp"
  convert -size 26x26 xc:magenta +antialias -fill "#7209b7" -draw "circle 13,13 13,1" -fill white \
    -draw "circle 10,$((7 + 4 * f)) 10,$((4 + 4 * f))" -type TrueColor BMP3:"$scratch/kulb$f.bmp"
done
for f in 0 1 2 3 4 5 6 7; do
  convert -size 280x200 xc:"#caf0f8" +antialias -fill "#ffb703" -draw "circle 140,100 140,$((90 - 8 * f))" \
    -font "$font" -pointsize 30 -fill "#9d0208" -gravity south -annotate +0+10 "Kai is found!" \
    -type TrueColor BMP3:"$scratch/fin$f.bmp"
done
espeak-ng -v pl -s 160 -w "$scratch/fin.wav" "Brawo! Kula doturlała się do Kaja."
sox -q "$scratch/fin.wav" -r 22050 -c 1 -b 16 "$scratch/fin22.wav"
for at in Lab Lab/00; do
  film "avi/$at/kula.av" raw 8 "$scratch"/kula{0,1,2,3}.bmp
  film "avi/$at/kula2.av" raw 8 "$scratch"/kulb{0,1,2,3}.bmp
  film "avi/$at/finish.av" cinepak 4 --wav "$scratch/fin22.wav" "$scratch"/fin{0,1,2,3,4,5,6,7}.bmp
  noise "wav/$at/kula.wav" 0.6
done
png gfx/Lab/help.png -size 640x440 xc:"#fefae0" -font "$font" -pointsize 28 -fill "#283618" -gravity center \
  -annotate +0+0 "Click a flower:\nthe ball rolls there.\nBring it to Kai!"
say pl wav/Lab/help.wav "Kliknij kwiatek, a kula potoczy się do niego. Doprowadź ją do Kaja."
tone wav/Lab/next.wav 660 0.15
tone wav/Lab/prev.wav 440 0.15
# The level menus: previews of the two mazes (the first edition), and three
# sets (the second).
lab_previews() {  # file, caption, first level, folder of its mazes
  convert -size 640x480 gradient:"#d8f3dc-#95d5b2" +antialias \
    \( "$out/$4/lab01.bmp" -resize 220x151! \) -geometry +80+134 -composite \
    \( "$out/$4/lab02.bmp" -resize 220x151! \) -geometry +340+134 -composite \
    -font "$font" -pointsize 30 -fill "#1b4332" -annotate +165+125 "$3" -annotate +425+125 "$(($3 + 1))" \
    -annotate +200+345 "$2" -type TrueColor BMP3:"$out/$1"
}
lab_previews gfx/Lab/levmenu/back.bmp "Choose a maze" 1 gfx/Lab
for s in 0 1 2; do
  lab_previews "gfx/Lab/levmenu/0$s/back.bmp" "Maze 2: set $((s + 1))" $((2 * s + 1)) gfx/Lab/00
  button3 "gfx/Lab/levmenu/button_0${s}_" 70 50 "#2d6a4f" "$((s + 1))" 24
  say pl "wav/Lab/levmenu/0$s.wav" "Zestaw $((s + 1))"
done
for f in 1 2; do
  colour=(x yellow "#ff9f1c")
  bmp24 "gfx/Lab/levmenu/frame0$f.bmp" -size 220x180 xc:magenta +antialias -fill none -stroke "${colour[$f]}" \
    -strokewidth 8 -draw "roundrectangle 4,4 215,175 16,16"
done
say pl wav/Lab/levmenu/help.wav "Wybierz labirynt."
section_menu LAB_MENU "Mazes" "#2d6a4f" "Maze" "Maze 2"

# Broken picture: the whole picture (280 x 330 at (44, 30)) cracks into
# rectangular pieces that scatter in the window (356, 29)-(602, 200); every
# piece carries a dot of its own colour at its centre (a test finds the
# pieces by it). The first edition (gfx\pieces\NN) behind its level menu,
# the second (set 00: gfx\pieces\00\NN) behind the set-based level choice.
# The pieces are keyed magenta; the outline "broken" is magenta but for its
# cracks, so that the pieces placed under it show.
dirs gfx/pieces/00 gfx/pieces/01 gfx/pieces/02 gfx/pieces/levmenu/00 gfx/pieces/levmenu/01 gfx/pieces/levmenu/02 \
  avi/pieces wav/pieces/00 wav/pieces/levmenu
dots=("#ff0000" "#0000ff" "#ffff00" "#00ffff" "#ff8000" "#8000ff")
house=(-fill "#bde0fe" -draw "rectangle 0,0 279,200" -fill "#a7c957" -draw "rectangle 0,200 279,329"
  -fill "#f4a261" -draw "circle 230,50 230,25" -fill "#bc4749" -draw "polygon 50,140 120,80 190,140"
  -fill "#f2e8cf" -draw "rectangle 62,140 178,250" -fill "#6a4c93" -draw "rectangle 105,190 135,250"
  -fill "#386641" -draw "circle 235,190 235,140" -fill "#7f5539" -draw "rectangle 228,220 242,280")
boat=(-fill "#caf0f8" -draw "rectangle 0,0 279,180" -fill "#0096c7" -draw "rectangle 0,180 279,329"
  -fill "#ffffff" -draw "ellipse 70,50 40,16 0,360" -fill "#e5e5e5" -draw "polygon 140,40 140,170 215,170"
  -fill "#9d0208" -draw "polygon 50,180 230,180 205,225 75,225" -fill "#6c584c" -draw "rectangle 137,40 143,180"
  -fill "#48cae4" -draw "ellipse 60,290 40,8 0,360" -draw "ellipse 200,265 50,8 0,360")
# pieces_picture FOLDER COLUMNS ROWS SCENE...: pict.bmp, broken.bmp and the
# pieces 01.bmp ... in 24-bit (the first edition's form).
pieces_picture() {
  local at=$1 cols=$2 rows=$3 w h i=0 c r dots_draw=() cracks=""
  shift 3
  w=$((280 / cols)); h=$((330 / rows))
  for ((r = 0; r < rows; r++)); do for ((c = 0; c < cols; c++)); do
    dots_draw+=(-fill "${dots[$i]}" -draw "circle $((c * w + w / 2)),$((r * h + h / 2)) $((c * w + w / 2)),$((r * h + h / 2 - 10))")
    i=$((i + 1))
  done; done
  convert -size 280x330 xc:white +antialias "$@" "${dots_draw[@]}" -type TrueColor BMP3:"$out/$at/pict.bmp"
  for ((c = 1; c < cols; c++)); do cracks="$cracks line $((c * w)),4 $((c * w)),325"; done
  for ((r = 1; r < rows; r++)); do cracks="$cracks line 4,$((r * h)) 275,$((r * h))"; done
  convert -size 280x330 xc:magenta +antialias -fill none -stroke "#3d405b" -strokewidth 3 \
    -draw "rectangle 2,2 277,327 $cracks" -type TrueColor BMP3:"$out/$at/broken.bmp"
  i=0
  for ((r = 0; r < rows; r++)); do for ((c = 0; c < cols; c++)); do
    i=$((i + 1))
    convert "$out/$at/pict.bmp" -crop "${w}x$h+$((c * w))+$((r * h))" +repage \
      -type TrueColor BMP3:"$out/$at/$(printf %02d $i).bmp"
  done; done
}
pieces_picture gfx/pieces/01 2 2 "${house[@]}"
pieces_picture gfx/pieces/02 2 3 "${boat[@]}"
bmp24 gfx/pieces/back.bmp -size 640x480 gradient:"#fff1e6-#fde2e4" +antialias -fill "#eddcd2" \
  -draw "roundrectangle 36,22 332,368 10,10" -fill "#f8edeb" -draw "roundrectangle 350,23 608,206 10,10" \
  -fill "#d8e2dc" -draw "rectangle 45,397 602,415"
png gfx/pieces/01/jajo.png -size 240x170 xc:"#ffe5d9" +antialias -fill "#ffcad4" -draw "ellipse 120,85 60,75 0,360" \
  -font "$font" -pointsize 22 -fill "#9d8189" -gravity center -annotate +0+0 "Put me\ntogether!"
bmp8 gfx/pieces/02/jajo.bmp -size 240x170 xc:"#e0fbfc" +antialias -fill "#98c1d9" -draw "ellipse 120,85 60,75 0,360" \
  -font "$font" -pointsize 22 -fill "#3d5a80" -gravity center -annotate +0+0 "Mend\nthe boat!"
# The success films at JajoPos: a star that grows, with a spoken praise
# (Cinepak for the first picture, MS Video 1 for the second).
for f in 0 1 2 3 4 5 6 7; do
  convert -size 240x168 xc:"#fff3b0" +antialias -fill "#ffb703" -draw "polygon $(python3 -c "
import math
r=20+8*$f
print(' '.join('%d,%d' % (120+(r if k%2==0 else r/2.5)*math.sin(k*math.pi/5), 84-(r if k%2==0 else r/2.5)*math.cos(k*math.pi/5)) for k in range(10)))")" \
    -font "$font" -pointsize 26 -fill "#9d0208" -gravity south -annotate +0+6 "Well done!" \
    -type TrueColor BMP3:"$scratch/star$f.bmp"
done
espeak-ng -v pl -s 160 -w "$scratch/star.wav" "Obrazek jest cały!"
sox -q "$scratch/star.wav" -r 22050 -c 1 -b 16 "$scratch/star22.wav"
film avi/pieces/01.av cinepak 8 --wav "$scratch/star22.wav" "$scratch"/star{0,1,2,3,4,5,6,7}.bmp
film avi/pieces/02.av msvideo1 8 --wav "$scratch/star22.wav" "$scratch"/star{0,1,2,3,4,5,6,7}.bmp
noise wav/pieces/krrpi.wav 0.4
say pl wav/pieces/powita.wav "Ułóż obrazek z kawałków."
say pl wav/pieces/repeat.wav "Jeszcze raz"
say_ms pl wav/pieces/wrong01.wav "Czas minął"
say pl wav/pieces/ok00.wav "Brawo!"
say pl wav/pieces/help.wav "Przeciągnij kawałki na ich miejsca, zanim pasek się zapełni."
tone wav/pieces/next.wav 660 0.15
tone wav/pieces/prev.wav 440 0.15
# The second edition: set 00 holds six pictures (the two above in turn) as
# a PNG whole picture, an RLE outline and 8-bit pieces, on a JPEG background.
jpeg gfx/pieces/00/back.jpg -size 640x480 gradient:"#e9f5db-#cfe1b9" +antialias -fill "#b5c99a" \
  -draw "roundrectangle 36,22 332,368 10,10" -fill "#f1f7ed" -draw "roundrectangle 350,23 608,206 10,10" \
  -fill "#97a97c" -draw "rectangle 45,397 602,415" -font "$font" -pointsize 24 -fill "#718355" \
  -annotate +372+250 "Pieces 2" -pointsize 18 -annotate +372+280 "Mend the picture!"
for n in 1 2 3 4 5 6; do
  from=gfx/pieces/0$((2 - n % 2)) at=gfx/pieces/00/0$n
  dirs "$at"
  png "$at/pict.png" "$out/$from/pict.bmp"
  bmprle "$at/broken.bmp" "$out/$from/broken.bmp"
  for p in "$out/$from"/0?.bmp; do bmp8 "$at/$(basename "$p")" "$p"; done
done
say pl wav/pieces/00/ok00.wav "Wspaniale!"
say_ima pl wav/pieces/00/wrong01.wav "Czas minął"
# The level menus: previews of the two pictures (the first edition), three
# sets (the second).
pieces_previews() {  # file, caption, first level
  convert -size 640x480 gradient:"#fff1e6-#fde2e4" +antialias \
    \( "$out/gfx/pieces/01/pict.bmp" -resize 151x178! \) -geometry +114+121 -composite \
    \( "$out/gfx/pieces/02/pict.bmp" -resize 151x178! \) -geometry +374+121 -composite \
    -font "$font" -pointsize 30 -fill "#6d6875" -annotate +80+115 "$3" -annotate +340+115 "$(($3 + 1))" \
    -annotate +120+345 "$2" -type TrueColor BMP3:"$out/$1"
}
pieces_previews gfx/pieces/levmenu/back.bmp "Choose a picture" 1
for s in 0 1 2; do
  pieces_previews "gfx/pieces/levmenu/0$s/back.bmp" "Pieces 2: set $((s + 1))" $((2 * s + 1))
  button3 "gfx/pieces/levmenu/button_0${s}_" 70 50 "#b5838d" "$((s + 1))" 24
  say pl "wav/pieces/levmenu/0$s.wav" "Zestaw $((s + 1))"
done
for f in 1 2; do
  colour=(x yellow "#ff9f1c")
  bmp24 "gfx/pieces/levmenu/frame0$f.bmp" -size 220x180 xc:magenta +antialias -fill none -stroke "${colour[$f]}" \
    -strokewidth 8 -draw "roundrectangle 4,4 215,175 16,16"
done
say pl wav/pieces/levmenu/help.wav "Wybierz obrazek."
section_menu PIECES_MENU "Broken pictures" "#b5838d" "Pieces" "Pieces 2"
# The second edition takes the chosen level when it starts, in the section
# current then: this menu's, or its own set's after a picture.
conf "ActivePieces=1"

# Dress-up (figure 01): the figure at LudekPos (30, 40) in its underwear,
# fifteen pieces of clothing in three columns (variants) and five rows
# (kinds), each piece of one colour of its own, on a magenta key; the
# wardrobe opens in a raw film at (225, 2). The places are in
# sample-data/games-a.vkz.
dirs gfx/szafa/01 wav/szafa
jpeg gfx/szafa/back.jpg -size 640x480 gradient:"#fdf0d5-#f8e1c4" +antialias -fill "#e9c46a" \
  -draw "rectangle 0,440 640,480" -fill "#f4e4c1" -draw "roundrectangle 205,122 630,420 14,14" \
  -font "$font" -pointsize 18 -fill "#8d6e63" -annotate +20+470 "Dress me up!"
bmprle gfx/szafa/01/ludek.bmp -size 150x400 xc:magenta +antialias -fill "#ffcdb2" \
  -draw "circle 75,60 75,27" -draw "rectangle 65,88 85,105" -draw "rectangle 15,105 35,210" \
  -draw "rectangle 115,105 135,210" -draw "circle 25,218 25,208" -draw "circle 125,218 125,208" \
  -draw "rectangle 45,220 70,360" -draw "rectangle 80,220 105,360" -draw "rectangle 40,355 110,370" \
  -fill "#f1faee" -draw "rectangle 35,100 115,225" -fill "#264653" -draw "circle 62,58 62,54" \
  -draw "circle 88,58 88,54" -fill none -stroke "#9d0208" -strokewidth 3 -draw "arc 60,62 90,82 20,160"
# Colours by kind (hair, hat, jacket, accessory, shoes), then variant.
szafa_colours=("#783c14 #fadc3c #e65014" "#c8003c #00783c #1e1e96" "#ff8c00 #00aac8 #963cc8"
  "#ff69b4 #64c800 #005aff" "#3c281e #c8c8c8 #a00000")
for v in 0 1 2; do
  c0=$(echo ${szafa_colours[0]} | cut -d' ' -f$((v + 1))); c1=$(echo ${szafa_colours[1]} | cut -d' ' -f$((v + 1)))
  c2=$(echo ${szafa_colours[2]} | cut -d' ' -f$((v + 1))); c3=$(echo ${szafa_colours[3]} | cut -d' ' -f$((v + 1)))
  c4=$(echo ${szafa_colours[4]} | cut -d' ' -f$((v + 1)))
  png "gfx/szafa/01/wlosy0$v.png" -size 90x45 xc:magenta +antialias -fill "$c0" -draw "ellipse 45,40 45,38 180,360" \
    -draw "rectangle 0,30 12,44" -draw "rectangle 78,30 89,44"
  png "gfx/szafa/01/kapelusz0$v.png" -size 110x50 xc:magenta +antialias -fill "$c1" \
    -draw "roundrectangle 20,0 90,42 10,10" -draw "rectangle 0,38 109,49" -fill white -draw "rectangle 20,30 90,35"
  bmp8 "gfx/szafa/01/katana0$v.bmp" -size 130x110 xc:magenta +antialias -fill "$c2" -draw "rectangle 25,0 105,109" \
    -draw "rectangle 0,5 25,100" -draw "rectangle 105,5 129,100" -fill white -draw "circle 65,30 65,26" \
    -draw "circle 65,80 65,76"
  accessory=("circle 22,18 22,2" "polygon 22,2 28,16 43,16 31,26 36,42 22,32 8,42 13,26 1,16 16,16" "rectangle 4,10 40,42")
  bmp24 "gfx/szafa/01/rzecz0$v.bmp" -size 45x45 xc:magenta +antialias -fill "$c3" -draw "${accessory[$v]}" \
    -fill "#264653" -draw "line 22,34 22,44"
  bmprle "gfx/szafa/01/buty0$v.bmp" -size 110x28 xc:magenta +antialias -fill "$c4" \
    -draw "roundrectangle 0,5 48,27 8,8" -draw "roundrectangle 62,5 109,27 8,8"
done
# The wardrobe: its doors slide apart over the rails and hangers.
for f in 0 1 2 3 4 5 6 7; do
  gap=$((24 * f))
  convert -size 400x120 xc:magenta +antialias -fill "#8d5524" -draw "roundrectangle 0,0 399,119 12,12" \
    -fill "#fff3e0" -draw "rectangle 12,12 387,107" -fill "#6d4c41" -draw "rectangle 12,24 387,28" \
    -fill none -stroke "#6d4c41" -strokewidth 3 \
    -draw "polyline 80,28 60,50 100,50 80,28" -draw "polyline 200,28 180,50 220,50 200,28" \
    -draw "polyline 320,28 300,50 340,50 320,28" -stroke none -fill "#c68b59" \
    -draw "rectangle 12,12 $((199 - gap)),107" -draw "rectangle $((200 + gap)),12 387,107" \
    -font "$font" -pointsize 22 -fill "#5d4037" -annotate +150+90 "Wardrobe" \
    -type TrueColor BMP3:"$scratch/szafa$f.bmp"
done
film gfx/szafa/szafa.av raw 8 "$scratch"/szafa{0,1,2,3,4,5,6,7}.bmp
say_ima pl wav/szafa/szafa.wav "Ubierz ludzika. Przeciągnij ubrania z szafy."
say pl wav/szafa/ok.wav "Pasuje!"
say pl wav/szafa/zle.wav "Nie tutaj"
say pl wav/szafa/help.wav "Przeciągnij czapkę, włosy, kurtkę, buty albo zabawkę na ludzika."

# Scenes: two wide scenes (960 and 800 x 400) scrolled by pushing the
# pointer against the screen's edge, over the strip of the bar. Each
# load.txt places still pictures (a name with a dot, keyed by their
# top-left pixel) and animated objects (an animation description
# NAME.txt with its frames in NAME\): frame 0 rests, each further
# animation plays once on a click. A record after "end" is never shown.
# An animation's sound is named relative to its frame folder and found,
# as every sound, under wav\: wav\gfx\scenki\NN\NAME\.
dirs gfx/scenki/01/ball gfx/scenki/01/bird gfx/scenki/02/flower wav/scenki wav/gfx/scenki/01/ball \
  wav/gfx/scenki/01/bird wav/gfx/scenki/02/flower
bmprle gfx/scenki/back.bmp -size 640x80 gradient:"#6a994e-#386641"
png gfx/scenki/help.png -size 640x400 xc:"#fefae0" -font "$font" -pointsize 28 -fill "#283618" -gravity center \
  -annotate +0+0 "Click the ball, the bird and the flower.\nPush the pointer to the edge\nto look around."
jpeg gfx/scenki/01/back.jpg -size 960x400 gradient:"#a2d2ff-#e0f4ff" +antialias -fill "#80b918" \
  -draw "rectangle 0,300 959,399" -fill "#55a630" -draw "ellipse 250,310 200,40 0,360" \
  -draw "ellipse 760,320 240,50 0,360" -fill "#7f4f24" -draw "rectangle 660,170 680,305" \
  -fill "#2d6a4f" -draw "circle 670,150 670,95"
png gfx/scenki/01/sun.png -size 80x80 xc:magenta +antialias -fill "#ffd000" -draw "circle 40,40 40,4"
bmp24 gfx/scenki/01/flag.bmp -size 40x100 xc:magenta +antialias -fill "#5c4033" -draw "rectangle 1,1 6,99" \
  -fill "#d00000" -draw "rectangle 7,4 39,30"
bmp24 gfx/scenki/01/ghost.bmp -size 60x60 xc:magenta -fill "#00ffa0" -draw "rectangle 0,1 59,59"
# The ball: red at rest, bouncing orange and yellow, flashing green.
ball_colours=("#e63946" "#ff8c00" "#ffe600" "#00b050")
for f in 0 1 2 3; do
  bmp24 "gfx/scenki/01/ball/b0$f.bmp" -size 100x100 xc:magenta +antialias -fill "${ball_colours[$f]}" \
    -draw "circle 50,$((60 - 10 * f % 30)) 50,$((25 - 10 * f % 30))" -fill white -draw "circle 38,$((45 - 10 * f % 30)) 38,$((39 - 10 * f % 30))"
done
cat >"$out/gfx/scenki/01/ball.txt" <<'TXT'
frames = b , 0 , 4 , 2
anim frames = 0 anim_end
anim speed = 4 loops = 1 sound = boing.wav start = 0 frames = 1 , 2 , 1 , 2 , 1 , 2 , 1 , 2 , 1 , 2 anim_end
anim speed = 4 loops = 1 frames = 3 , 3 , 0 , 3 , 3 , 0 anim_end
TXT
sox -q -n -r 22050 -c 1 -b 16 "$out/wav/gfx/scenki/01/ball/boing.wav" synth 0.3 sine 300-900 fade 0.01 0.3 0.1 vol 0.5
# The bird flaps in a small raw clip keyed by its corner: wings up, level,
# down.
wings=("polygon 22,28 58,28 40,2" "rectangle 8,27 72,33" "polygon 22,32 58,32 40,58")
for f in 0 1 2; do
  convert -size 80x60 xc:magenta +antialias -fill "#3a0ca3" -draw "ellipse 40,30 20,10 0,360" -draw "${wings[$f]}" \
    -fill "#ffb703" -draw "polygon 60,27 74,30 60,33" -type TrueColor BMP3:"$scratch/bird$f.bmp"
done
film gfx/scenki/01/bird/bird.av raw 8 "$scratch"/bird{0,1,2}.bmp
cat >"$out/gfx/scenki/01/bird.txt" <<'TXT'
aframes = bird.av , 0 , 0
anim frames = 0 anim_end
anim speed = 6 loops = 3 sound = chirp.wav frames = 0 , 1 , 2 , 2 , 1 , 0 anim_end
TXT
sox -q -n -r 22050 -c 1 -b 16 "$out/wav/gfx/scenki/01/bird/chirp.wav" synth 0.12 sine 2400-3200 repeat 2 vol 0.4
# The first token is a title; the coordinates of the flag are written in
# hexadecimal and octal (500, 200).
cat >"$out/gfx/scenki/01/load.txt" <<'TXT'
meadow
ball 100 200
bird 300 60
sun.png 820 30
flag.bmp 0x1f4 0310
end
ghost.bmp 200 150
TXT
# The second scene: a garden at dusk, an 8-bit picture; the flower opens
# (RLE frames) and a cloud stands still.
bmp8 gfx/scenki/02/back.bmp -size 800x400 gradient:"#ffafcc-#ffc8dd" +antialias -fill "#386641" \
  -draw "rectangle 0,310 799,399" -fill "#6a4c93" -draw "polygon 600,310 700,180 800,310"
bmp24 gfx/scenki/02/cloud.bmp -size 120x50 xc:magenta +antialias -fill white -draw "ellipse 60,30 58,20 0,360" \
  -draw "circle 45,20 45,2"
flower_colours=("#8ac926" "#ff006e" "#8338ec")
for f in 0 1 2; do
  bmprle "gfx/scenki/02/flower/f0$f.bmp" -size 80x120 xc:magenta +antialias -fill "#2d6a4f" -draw "rectangle 37,50 43,119" \
    -fill "${flower_colours[$f]}" -draw "circle 40,40 40,$((28 - 10 * f))" -fill "#ffd60a" -draw "circle 40,40 40,$((38 - 4 * f))"
done
cat >"$out/gfx/scenki/02/flower.txt" <<'TXT'
frames = f , 0 , 3 , 2
anim frames = 0 anim_end
anim speed = 3 loops = 1 sound = open.wav frames = 1 , 2 , 2 , 1 anim_end
TXT
tone wav/gfx/scenki/02/flower/open.wav 880 0.3
cat >"$out/gfx/scenki/02/load.txt" <<'TXT'
garden
cloud.bmp 80 40
flower 300 190
TXT
say pl wav/scenki/help.wav "Kliknij piłkę, ptaka albo kwiatek. Przesuń wskaźnik do brzegu, aby się rozejrzeć."
tone wav/scenki/next.wav 660 0.15
tone wav/scenki/prev.wav 440 0.15
melody wav/scenki/music.wav G4 B4 D5 B4 C5 A4 F4 A4 G4 D4 G4 B4

# The board game (gfx\chinol, wav\chinol): four players, each with a path
# of two segments of three fields from its start point to its goal near
# the middle; the third field moves a pawn three on (onto the goal), the
# fifth sends it home. Pawns sit in their bases (four places each) on the
# board's corners; the right column holds the players' rows (type switch
# before the game, panel with the finished count after the start), the die
# below them. The layout is in sample-data/games-a.vkz (section CHINOL);
# tests/e2e/test_board_game.py holds the same points.
dirs gfx/chinol wav/chinol
chinol_colours=("#1e50dc" "#dc1e28" "#f0c800" "#14a03c")
chinol_tints=("#c8d7ff" "#ffc8cc" "#fff0b4" "#c3f0cf")
chinol_names=("Blue" "Red" "Yellow" "Green")
chinol_draws=$(python3 <<'PY'
# Blue's path turned about the middle (220, 210) for the others.
cx, cy = 220, 210
blue = [(40, 120), (80, 120), (120, 120), (160, 120), (160, 150), (160, 180), (160, 210)]
bases = [(30, 30), (70, 30), (30, 70), (70, 70)]
def turn(p, k):
    x, y = p[0] - cx, p[1] - cy
    for _ in range(k):
        x, y = -y, x
    return x + cx, y + cy
out = []
for k in range(4):
    path = [turn(p, k) for p in blue]
    # Bases: blue's corner square turned; kept inside the board.
    corner = [(30, 30), (370, 30), (370, 350), (30, 350)][k]
    own = [(corner[0] + dx, corner[1] + dy) for dx, dy in ((0, 0), (40, 0), (0, 40), (40, 40))]
    out.append("%s|%s" % (" ".join("%d,%d" % p for p in path), " ".join("%d,%d" % p for p in own)))
print(";".join(out))
PY
)
board=(-fill "#f1e3c8" -draw "roundrectangle 6,6 434,414 18,18")
IFS=';' read -r -a chinol_players <<<"$chinol_draws"
for p in 0 1 2 3; do
  IFS='|' read -r path own <<<"${chinol_players[$p]}"
  read -r -a pts <<<"$path"
  lines=""
  for i in 1 2 3 4 5 6; do lines="$lines line ${pts[$((i - 1))]} ${pts[$i]}"; done
  board+=(-stroke "${chinol_colours[$p]}" -strokewidth 6 -draw "$lines" -stroke none)
  for i in 1 2 3 4 5 6; do
    x=${pts[$i]%,*} y=${pts[$i]#*,}
    ring=white
    [ "$i" = 3 ] && ring="#2a9d8f"
    [ "$i" = 5 ] && ring="#6d0000"
    [ "$i" = 6 ] && ring="#ffb703"
    board+=(-fill "$ring" -draw "circle $x,$y $x,$((y - 16))" -fill white -draw "circle $x,$y $x,$((y - 10))")
  done
  x=${pts[0]%,*} y=${pts[0]#*,}
  board+=(-fill "${chinol_colours[$p]}" -draw "rectangle $((x - 8)),$((y - 8)) $((x + 8)),$((y + 8))")
  for b in $own; do
    x=${b%,*} y=${b#*,}
    board+=(-fill "${chinol_colours[$p]}" -draw "circle $x,$y $x,$((y - 17))" -fill "${chinol_tints[$p]}" \
      -draw "circle $x,$y $x,$((y - 13))")
  done
done
rows=()
for p in 0 1 2 3; do
  y=$((10 + 88 * p))
  rows+=(-fill "#37474f" -draw "roundrectangle 458,$y 636,$((y + 80)) 10,10" -fill "${chinol_colours[$p]}"
    -draw "circle 478,$((y + 40)) 478,$((y + 28))" -fill white -draw "roundrectangle 578,$((y + 10)) 626,$((y + 70)) 8,8")
done
jpeg gfx/chinol/back.jpg -size 640x480 gradient:"#8d6e63-#5d4037" +antialias "${board[@]}" "${rows[@]}" \
  -font "$font" -pointsize 15 -fill "#6d0000" -annotate +200+400 "Roll the die!"
for p in 0 1 2 3; do
  c=${chinol_colours[$p]}
  bmp24 "gfx/chinol/P$((p + 1))_00.bmp" -size 34x30 xc:magenta +antialias -fill black -draw "circle 17,15 17,1" \
    -fill "$c" -draw "circle 17,15 17,3"
  bmp24 "gfx/chinol/P$((p + 1))_01.bmp" -size 34x30 xc:magenta +antialias -fill white -draw "circle 17,15 17,0" \
    -fill "$c" -draw "circle 17,15 17,5"
done
# The panels shown while a player is on turn: 24-bit, PNG, 8-bit, JPEG.
panel=(-size 176x80 xc:"#37474f" +antialias)
for p in 0 1 2 3; do
  args=("${panel[@]}" -fill "${chinol_colours[$p]}" -draw "roundrectangle 0,0 175,79 10,10" -fill white \
    -draw "roundrectangle 118,10 166,70 8,8" -font "$font" -pointsize 18 -fill white -annotate +10+32 "${chinol_names[$p]}" \
    -pointsize 15 -annotate +10+60 "your turn")
  case $p in
    0) bmp24 gfx/chinol/sr01.bmp "${args[@]}" ;;
    1) png gfx/chinol/sr02.png "${args[@]}" ;;
    2) bmp8 gfx/chinol/sr03.bmp "${args[@]}" ;;
    3) jpeg gfx/chinol/sr04.jpg "${args[@]}" ;;
  esac
done
for t in "00 Human #2e7d32" "01 Computer #1565c0" "02 Nobody #757575"; do
  set -- $t
  bmp24 "gfx/chinol/pt$1.bmp" -size 110x50 xc:magenta +antialias -fill "$3" -stroke white -strokewidth 3 \
    -draw "roundrectangle 2,2 107,47 10,10" -stroke none -font "$font" -pointsize 17 -fill white -gravity center \
    -annotate +0+0 "$2"
done
button3 gfx/chinol/start 120 50 "#2e7d32" "Start" 24
# The die: six faces (8-bit RLE) of black pips on white, keyed magenta.
pips=("28,28" "16,16 40,40" "14,14 28,28 42,42" "16,16 40,16 16,40 40,40" "14,14 42,14 28,28 14,42 42,42"
  "16,13 40,13 16,28 40,28 16,43 40,43")
for f in 1 2 3 4 5 6; do
  draw=""
  for pip in ${pips[$((f - 1))]}; do draw="$draw circle $pip ${pip%,*},$((${pip#*,} - 5))"; done
  bmprle "gfx/chinol/k000$f.bmp" -size 56x56 xc:magenta +antialias -fill "#333333" -draw "roundrectangle 0,0 55,55 10,10" \
    -fill white -draw "roundrectangle 2,2 53,53 9,9" -fill black -draw "$draw"
done
png gfx/chinol/help.png -size 640x480 xc:"#fff8e1" -font "$font" -pointsize 26 -fill "#4e342e" -gravity center \
  -annotate +0+0 "Choose the players and press Start.\nClick your pawn, then the die.\nThe green field leads to the goal,\nthe dark red one sends the pawn home."
noise wav/chinol/kostka.wav 0.5
sox -q -n -r 22050 -c 1 -b 16 "$out/wav/chinol/pion.wav" synth 0.08 square 520 fade 0 0.08 0.03 repeat 5 vol 0.3
say pl wav/chinol/start.wav "Start"
say pl wav/chinol/hum.wav "Człowiek"
say_ima pl wav/chinol/comp.wav "Komputer"
say pl wav/chinol/nopl.wav "Nikt"
say pl wav/chinol/help.wav "Wybierz graczy i naciśnij start. Kliknij swój pionek, a potem kostkę."
chinol_pl=("Niebieski" "Czerwony" "Żółty" "Zielony")
for p in 0 1 2 3; do
  l=(b r y g)
  say pl "wav/chinol/${l[$p]}w.wav" "${chinol_pl[$p]} wygrywa!"
  say_ms pl "wav/chinol/${l[$p]}f.wav" "${chinol_pl[$p]} skończył."
done
# The layout, from the same points.
python3 - "$chinol_draws" >>"$frag" <<'PY'
import sys
players = [part.split("|") for part in sys.argv[1].split(";")]
pt = lambda s: "{%s}" % s
paths = [path.split() for path, _ in players]
bases = [own.split() for _, own in players]
print("[\\TROVIK\\CHINOL]")
# The start point and the ends of the two segments (fields 3 and 6).
print("Lines={%s}" % ",".join("{%s}" % ",".join(pt(path[i]) for i in (0, 3, 6)) for path in paths))
print("Fields={{3,3},{3,3},{3,3},{3,3}}")
print("StartPositions={%s}" % ",".join("{%s}" % ",".join(pt(q) for q in own) for own in bases))
print("MoveFields={%s}" % ",".join("{%s,3}" % pt(path[3]) for path in paths))
print("BackFields={%s}" % ",".join(pt(path[5]) for path in paths))
PY
