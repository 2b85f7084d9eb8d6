# Creative, a section menu (CREATIVE; entries in sample-data/creative.vkz):
# the colouring book (with its printing), colour by pattern, colour mixing,
# the web page maker, the timetable.
# Folders: gfx\CREATIVE, wav\CREATIVE, gfx\color, wav\color, gfx\wwwedit, wav\wwwedit,
# gfx\plan, wav\plan, gfx\MIX, wav\mix, avi\mix, gfx\kursorNN_00.bmp (the mixing's
# colour pointers), gfx\wzorykolory, wav\WzoryKolory, avi\wzorykolory, gfx\color2, wav\color2 (the colouring book's free palette
# edition, behind its level menu: "\COLOR\" stands for "\COLOR2\" there).
source "$(dirname "$0")/lib.sh"
dirs gfx/color wav/color gfx/color2/levmenu wav/color2/levmenu
section_menu CREATIVE "Creative" "#f15bb5" "Colour" "Pattern" "Mixing" "Web page" "Timetable" "Colour 2"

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

# --- The web page maker (wwwedit): a panel of 420 x 300 for every step,
# six layout thumbnails, eight background patterns (a BMP for the screen
# and a GIF for the page), ten pictures (a small 8-bit BMP to choose, a
# JPEG for the page), the text style switches and the step buttons.
dirs gfx/wwwedit/layouts gfx/wwwedit/patterns gfx/wwwedit/pics wav/wwwedit
w=gfx/wwwedit
bmp24 $w/frame.bmp -size 420x300 xc:"#e0f2f1" -fill none -stroke "#00796b" -strokewidth 6 \
  -draw "roundrectangle 3,3 416,296 18,18"
# Selection frames, keyed on magenta at (10, 10).
bmp24 $w/layouts/frame.bmp -size 80x60 xc:magenta -fill none -stroke "#ff006e" -strokewidth 5 -draw "rectangle 2,2 77,57"
bmp24 $w/patterns/frame.bmp -size 45x45 xc:magenta -fill none -stroke "#ff006e" -strokewidth 5 -draw "rectangle 2,2 42,42"
bmp24 $w/cframe.bmp -size 40x40 xc:magenta -fill none -stroke "#ff006e" -strokewidth 5 -draw "rectangle 2,2 37,37"
bmp24 $w/pics/frame.bmp -size 44x60 xc:magenta -fill none -stroke "#ff006e" -strokewidth 5 -draw "rectangle 2,2 41,57"
# Layout thumbnails: T the title, X the text, P the picture.
thumb() { # FILE DRAW...
  local f=$1; shift
  bmp8 "$f" -size 80x60 xc:white -fill none -stroke black -draw "rectangle 0,0 79,59" -stroke none "$@"
}
tt="-fill #d62828"; tx="-fill #3a86ff"; tp="-fill #2a9d8f"
thumb $w/layouts/01.bmp $tt -draw "rectangle 20,4 60,14" $tx -draw "rectangle 6,20 40,54" $tp -draw "rectangle 46,20 74,54"
thumb $w/layouts/02.bmp $tt -draw "rectangle 20,4 60,14" $tp -draw "rectangle 6,20 34,54" $tx -draw "rectangle 40,20 74,54"
thumb $w/layouts/03.bmp $tt -draw "rectangle 20,4 60,14" $tp -draw "rectangle 26,18 54,34" $tx -draw "rectangle 10,38 70,56"
thumb $w/layouts/04.bmp $tp -draw "rectangle 26,4 54,20" $tt -draw "rectangle 20,24 60,32" $tx -draw "rectangle 10,36 70,56"
thumb $w/layouts/05.bmp $tt -draw "rectangle 20,4 60,14" $tx -draw "rectangle 10,18 70,36" $tp -draw "rectangle 26,40 54,56"
thumb $w/layouts/06.bmp $tx -draw "rectangle 10,4 70,20" $tt -draw "rectangle 6,26 40,36" $tp -draw "rectangle 46,24 74,56"
# Patterns: the screen's tile (BMP, 45 x 45 like the frame) and the page's
# (GIF of the same drawing).
pcol=("#ffd6a5" "#caffbf" "#9bf6ff" "#bdb2ff" "#ffc6ff" "#fdffb6" "#ffadad" "#a0c4ff")
for n in 1 2 3 4 5 6 7 8; do
  p=$(printf %02d $n); c=${pcol[$((n - 1))]}
  convert -size 45x45 xc:"$c" -fill white -draw "circle 22,22 22,$((22 - 4 - n))" -fill "#ffffff80" \
    -draw "rectangle 0,0 $((n * 2)),44" "$scratch/pattern.png"
  bmp24 $w/patterns/$p.bmp "$scratch/pattern.png"
  convert "$scratch/pattern.png" "$out/$w/patterns/$p.gif"
done
# Pictures: a sun, a tree, a fish, a house, a ball, a car, a flower, a cat,
# a star and a boat; the small ones (40 x 60, 8-bit) to choose, the big
# ones (160 x 120, JPEG) on the page.
picture() { # N COLOUR DRAW
  local p; p=$(printf %02d "$1")
  convert -size 160x120 xc:white -fill "$2" -draw "$3" "$scratch/pic.png"
  jpeg $w/pics/$p.jpg "$scratch/pic.png"
  bmp8 $w/pics/${p}m.bmp "$scratch/pic.png" -resize 40x60 -background white -gravity center -extent 40x56 \
    -bordercolor "#888888" -border 2
}
picture 1 "#ffb703" "circle 80,60 80,20"
picture 2 "#2a9d8f" "polygon 80,10 130,90 30,90"
picture 3 "#fb8500" "ellipse 80,60 60,30 0,360"
picture 4 "#d62828" "rectangle 40,50 120,110"
picture 5 "#3a86ff" "circle 80,60 80,30"
picture 6 "#8338ec" "roundrectangle 20,50 140,100 10,10"
picture 7 "#ff006e" "circle 80,50 80,25"
picture 8 "#6d597a" "ellipse 80,70 50,40 0,360"
picture 9 "#ffd60a" "polygon 80,5 95,45 140,45 105,70 120,115 80,90 40,115 55,70 20,45 65,45"
picture 10 "#00b4d8" "polygon 20,70 140,70 115,105 45,105"
# Alignment and style switches (not keyed): 30 x 30, off and on.
switch2() { # NAME LABEL
  bmp24 "${1}00.bmp" -size 30x30 xc:"#f1faee" -fill black -stroke "#457b9d" -strokewidth 2 -draw "rectangle 1,1 28,28" \
    -stroke none -font "$font" -pointsize 16 -gravity center -annotate +0+0 "$2"
  bmp24 "${1}01.bmp" -size 30x30 xc:"#ffd166" -fill black -stroke "#ef476f" -strokewidth 3 -draw "rectangle 1,1 28,28" \
    -stroke none -font "$font" -pointsize 16 -gravity center -annotate +0+0 "$2"
}
switch2 $w/left "<"; switch2 $w/center "="; switch2 $w/right ">"; switch2 $w/bold "B"; switch2 $w/italic "I"
# The font size's up and down arrows (keyed): 20 x 15.
for f in 0 1; do
  c=$([ $f = 0 ] && echo "#457b9d" || echo "#ef476f")
  bmp24 $w/up0$f.bmp -size 20x15 xc:magenta -fill "$c" -draw "polygon 10,1 19,14 1,14"
  bmp24 $w/down0$f.bmp -size 20x15 xc:magenta -fill "$c" -draw "polygon 1,1 19,1 10,14"
done
# Step buttons and the save button (keyed).
for f in 0 1 2; do
  s=(white yellow "#ff9f1c")
  bmp24 $w/next0$f.bmp -size 58x58 xc:magenta +antialias -fill "#2a9d8f" -stroke "${s[$f]}" -strokewidth 3 \
    -draw "polygon 4,10 34,10 34,2 56,29 34,56 34,48 4,48"
  bmp24 $w/prev0$f.bmp -size 58x58 xc:magenta +antialias -fill "#2a9d8f" -stroke "${s[$f]}" -strokewidth 3 \
    -draw "polygon 54,10 24,10 24,2 2,29 24,56 24,48 54,48"
done
button3 $w/save 110 50 "#2e7d32" "Save" 22
convert -size 60x40 xc:"#ffd60a" -fill "#d62828" -font "$font" -pointsize 20 -gravity center -annotate +0+0 "TRV" \
  "$out/$w/logo.gif"
say pl wav/wwwedit/layout.wav "Wybierz układ strony."
say_ima pl wav/wwwedit/back.wav "Wybierz kolor albo wzór tła."
say pl wav/wwwedit/title.wav "Napisz tytuł i wybierz jego kolor."
say_ms pl wav/wwwedit/text.wav "Napisz tekst strony."
say pl wav/wwwedit/pict.wav "Wybierz obrazek i zapisz stronę."
say pl wav/wwwedit/save.wav "Zapisz"
tone wav/wwwedit/next.wav 700 0.12
tone wav/wwwedit/prev.wav 500 0.12

# --- Printing, shared by the colouring book and the timetable: the print
# button, its voice, and the colouring book's diploma frame (the picture
# goes at (104, 76)).
for f in 0 1 2; do
  s=(white yellow "#ff9f1c")
  bmp24 gfx/color/druk0$f.bmp -size 70x44 xc:magenta +antialias -fill "#264653" -stroke "${s[$f]}" -strokewidth 3 \
    -draw "roundrectangle 2,8 67,41 8,8" -fill white -draw "rectangle 16,2 53,18" -fill "#e9c46a" -draw "rectangle 12,26 57,34"
done
say pl wav/color/print.wav "Drukuj"
bmp24 gfx/color/dyplom.bmp -size 640x480 gradient:"#fff1c1-#f4a261" -fill none -stroke "#9d0208" -strokewidth 10 \
  -draw "roundrectangle 8,8 631,471 30,30" -stroke none -fill "#9d0208" -font "$font" -pointsize 44 \
  -gravity north -annotate +0+16 "DYPLOM" -fill "#6a040f" -draw "rectangle 98,70 530,472"

# --- The timetable (plan): a week of 5 days and 8 lessons on two pictures
# (24-bit and 8-bit RLE), cells of 100 x 46 at PositionsX / PositionsY.
dirs gfx/plan wav/plan
bmp24 gfx/plan/back.bmp -size 640x480 xc:"#e9f5db"
plan_picture() { # WRITER FILE COLOUR TITLE
  local draw=() i j x y days=(Pn Wt Śr Cz Pt)
  for ((i = 0; i < 5; i++)); do
    x=$((50 + 116 * i))
    draw+=(-fill "$3" -draw "rectangle $x,6 $((x + 100)),34" -fill white -annotate +$((x + 34))+28 "${days[$i]}")
    for ((j = 0; j < 8; j++)); do
      y=$((40 + 48 * j))
      draw+=(-fill white -draw "rectangle $x,$y $((x + 100)),$((y + 44))")
    done
  done
  for ((j = 0; j < 8; j++)); do draw+=(-fill "$3" -annotate +18+$((68 + 48 * j)) "$((j + 1))"); done
  "$1" "$2" -size 640x480 xc:"#e9f5db" +antialias -font "$font" -pointsize 20 -stroke none "${draw[@]}" \
    -fill "$3" -pointsize 14 -annotate +530+436 "$4"
}
plan_picture bmp24 gfx/plan/plan01.bmp "#2a9d8f" "Plan lekcji"
plan_picture bmprle gfx/plan/plan02.bmp "#8338ec" "Plan zajęć"
say pl wav/plan/help.wav "Kliknij okienko i napisz, jaka jest lekcja. Potem wydrukuj plan."
tone wav/plan/next.wav 660 0.15
tone wav/plan/prev.wav 440 0.15

# The print dialogs' texts with Polish letters: the configuration is read in
# code page 1250.
conf1250() { printf '%s\n' "$@" | iconv -f UTF-8 -t CP1250 >>"$frag"; }
conf1250 "[\\TROVIK\\COLOR]" "PrintText=\"Czy wydrukować obrazek w dyplomie?\"" \
  "[\\TROVIK\\PLAN]" "PrintText=\"Czy wydrukować plan lekcji?\""

# --- The colouring book's free palette edition (gfx\color2): pages of
# 420 x 300, the main palette of six colour families (one of "Colors" each,
# values a 16-bit display keeps), the pot of a family's four shades and the
# shade swatches (their colour is the pixel at (60, 60)); a level menu of
# two previews in front.
c2=gfx/color2
bmp24 $c2/back.bmp -size 640x480 gradient:"#d8f3dc-#b7e4c7"
convert -size 420x300 xc:white +antialias $line -draw "rectangle 2,2 417,297" \
  -draw "ellipse 200,150 130,70 0,360" -draw "polygon 330,150 410,80 410,220" -draw "circle 130,130 130,115" \
  -draw "line 2,270 417,270" -type TrueColor BMP3:"$out/$c2/01.bmp"
convert -size 420x300 xc:white +antialias $line -draw "rectangle 2,2 417,297" \
  -draw "circle 210,110 210,50" -draw "rectangle 200,170 220,296" -draw "ellipse 150,220 45,20 0,360" \
  -draw "circle 210,110 210,85" -type TrueColor BMP3:"$out/$c2/02.bmp"
families=(b cz n r z zl)
fam=("136,84,32" "232,40,40" "40,88,232" "248,120,200" "48,176,64" "248,216,32")
# Four shades per family: darker, the colour, lighter, lightest.
shade() { # R,G,B K -> R,G,B
  local r g b k=$2; IFS=, read -r r g b <<<"$1"
  case $k in
    1) r=$((r * 5 / 8)); g=$((g * 5 / 8)); b=$((b * 5 / 8)) ;;
    3) r=$(((r + 255) / 2)); g=$(((g + 255) / 2)); b=$(((b + 255) / 2)) ;;
    4) r=$(((r + 3 * 255) / 4)); g=$(((g + 3 * 255) / 4)); b=$(((b + 3 * 255) / 4)) ;;
  esac
  echo "$((r / 8 * 8)),$((g / 4 * 4)),$((b / 8 * 8))"
}
pal=(-fill magenta -draw "rectangle 0,0 419,89")
list="{0,0,0}"
for i in 0 1 2 3 4 5; do
  x=$((8 + 68 * i))
  pal+=(-fill "rgb(${fam[$i]})" -draw "roundrectangle $x,8 $((x + 60)),82 10,10")
  list="$list,{${fam[$i]}}"
  pot=(-fill "#5c4033" -draw "roundrectangle 0,0 179,79 12,12")
  for k in 1 2 3 4; do
    sc=$(shade "${fam[$i]}" $k)
    px=$((((k - 1) % 2) * 90 + 6)); py=$((((k - 1) / 2) * 40 + 4))
    pot+=(-fill "rgb($sc)" -draw "roundrectangle $px,$py $((px + 78)),$((py + 32)) 8,8")
    bmp24 "$c2/${families[$i]}$k.bmp" -size 120x120 xc:magenta -fill "rgb($sc)" -stroke black -strokewidth 3 \
      -draw "circle 60,60 60,4"
  done
  bmp24 "$c2/k-$i.bmp" -size 180x80 xc:magenta "${pot[@]}"
done
bmp24 $c2/mainpal.bmp -size 420x90 xc:magenta +antialias "${pal[@]}"
conf "[\\TROVIK\\COLOR2]" "Colors={$list}"
# What the edition shares with the fixed panel's: help, step sounds, printing.
for f in help.bmp; do cp "$out/gfx/color/$f" "$out/$c2/$f"; done
for f in help.wav next.wav prev.wav print.wav; do cp "$out/wav/color/$f" "$out/wav/color2/$f"; done
# The level menu: two previews of the pages on its background.
convert "$out/$c2/01.bmp" -resize 200x143 "$scratch/p1.png"
convert "$out/$c2/02.bmp" -resize 200x143 "$scratch/p2.png"
convert -size 640x480 gradient:"#b7e4c7-#52b788" "$scratch/p1.png" -geometry +90+130 -composite \
  "$scratch/p2.png" -geometry +350+130 -composite -font "$font" -pointsize 32 -fill "#1b4332" \
  -gravity north -annotate +0+40 "Choose a picture" -type TrueColor BMP3:"$out/$c2/levmenu/back.bmp"
for f in 1 2; do
  colour=(x yellow "#ff9f1c")
  bmp24 $c2/levmenu/frame0$f.bmp -size 220x163 xc:magenta +antialias -fill none -stroke "${colour[$f]}" \
    -strokewidth 8 -draw "roundrectangle 4,4 215,158 16,16"
done
say pl wav/color2/levmenu/help.wav "Wybierz obrazek do kolorowania."
bmp24 $c2/levmenu/help.bmp -size 640x480 xc:magenta -fill "#fffbe6" -draw "roundrectangle 120,320 520,420 20,20" \
  -font "$font" -pointsize 26 -fill black -gravity center -annotate +0+130 "Click a picture to colour it."

# --- Colour mixing (MIX): four mixing fields ("yellow + ? = orange" and so
# on; each takes one colour number), four paint pots whose colour the
# pointer carries (the cursor pictures gfx\kursorNN_00, made at start-up),
# the two film buttons and a short MS Video 1 demonstration with sound.
dirs gfx/MIX wav/mix avi/mix
m=gfx/MIX
bmp24 $m/back.bmp -size 640x480 gradient:"#fefae0-#faedcd" -font "$font" -pointsize 22 -fill "#bc6c25" \
  -annotate +40+290 "Drag a colour onto its mix"
bmp8 $m/back2.bmp -size 240x180 xc:"#ccd5ae" -fill "#606c38" -font "$font" -pointsize 20 -gravity center \
  -annotate +0+0 "Film"
mixc=("230,57,70" "255,214,10" "58,134,255" "255,255,255")
# Field i: first colour + the accepted one = result.
field_first=("255,214,10" "58,134,255" "230,57,70" "230,57,70")
field_result=("251,133,0" "106,176,76" "131,56,236" "255,175,204")
for i in 0 1 2 3; do
  p=$(printf %02d $i)
  for f in 0 1; do
    res="rgb(${field_result[$i]})" mid="rgb(${mixc[$i]})" ask=()
    [ $f = 0 ] && res=white mid=white ask=(-annotate +74+58 "?")
    bmp24 $m/paleta_${p}_0$f.bmp -size 160x100 xc:"#fffdf5" -stroke "#6b705c" -strokewidth 3 -fill none \
      -draw "rectangle 1,1 158,98" -fill "rgb(${field_first[$i]})" -draw "circle 28,50 28,24" \
      -fill "$mid" -draw "circle 80,50 80,30" \
      -fill "$res" -draw "roundrectangle 110,20 152,80 8,8" -stroke none -fill black -font "$font" -pointsize 20 \
      -annotate +48+58 "+" -annotate +96+58 "=" "${ask[@]}"
  done
  for f in 0 1 2; do
    s=(white yellow "#ff9f1c")
    bmp24 $m/kolor${p}_0$f.bmp -size 70x70 xc:magenta +antialias -fill "#8d99ae" -stroke "${s[$f]}" -strokewidth 3 \
      -draw "roundrectangle 6,20 63,67 8,8" -stroke black -strokewidth 1 -fill "rgb(${mixc[$i]})" -draw "ellipse 35,22 28,10 0,360"
  done
  bmp24 gfx/kursor${p}_00.bmp -size 36x36 xc:magenta +antialias -fill "rgb(${mixc[$i]})" -stroke black \
    -draw "circle 18,18 18,3"
done
for f in 0 1 2; do
  s=(white yellow "#ff9f1c")
  bmp24 $m/nr_0$f.bmp -size 70x50 xc:magenta +antialias -fill "#283618" -stroke "${s[$f]}" -strokewidth 3 \
    -draw "roundrectangle 3,3 66,46 10,10" -stroke none -fill white -font "$font" -pointsize 18 -gravity center \
    -annotate +0+0 "Film"
done
# The demonstration: a yellow and a blue drop running together into green.
for i in $(seq 0 11); do
  convert -size 240x180 xc:"#ccd5ae" -fill "rgb(255,214,10)" -draw "circle $((40 + 6 * i)),90 $((40 + 6 * i)),60" \
    -fill "rgb(58,134,255)" -draw "circle $((200 - 6 * i)),90 $((200 - 6 * i)),60" \
    -fill "rgba(106,176,76,$(awk "BEGIN { print $i / 11 }"))" -draw "circle 120,90 120,$((90 - 3 * i))" \
    -type TrueColor BMP3:"$scratch/mix$i.bmp"
done
espeak-ng -v pl -s 160 -w "$scratch/mixfilm.wav" "Żółty i niebieski dają zielony."
film avi/mix/movie.av msvideo1 8 --wav "$scratch/mixfilm.wav" "$scratch"/mix{0,1,2,3,4,5,6,7,8,9,10,11}.bmp
say pl wav/mix/ok.wav "Dobrze!"
say pl wav/mix/nie.wav "Spróbuj inny kolor."
noise wav/mix/disc.wav 0.1
say_ms pl wav/mix/brawo.wav "Brawo! Wszystko wymieszane."
say pl wav/mix/play00.wav "Zatrzymaj film"
say pl wav/mix/play01.wav "Pokaż film"
say_ima pl wav/mix/help.wav "Przeciągnij kolor na jego mieszankę."
bmp24 $m/help.bmp -size 640x480 xc:magenta -fill "#fffbe6" -draw "roundrectangle 120,140 520,300 20,20" \
  -font "$font" -pointsize 24 -fill black -gravity center -annotate +0-20 "Hold the button on a colour\nand let go over its mix."

# --- Colour by pattern (wzorykolory): two pictures of 250 x 300, each as a
# coloured model (kolorNN, also the mask maskaNN whose colours group the
# areas), a white copy (bialeNN, 8-bit) and its areas (NN.txt: x,y;colour);
# the palette, the colour indicator, the counter's digits, the end films
# (Cinepak and raw), and a level menu of the two pictures.
dirs gfx/wzorykolory/cyfry gfx/wzorykolory/levmenu wav/WzoryKolory/levmenu avi/wzorykolory
z=gfx/wzorykolory
# Colours a 16-bit display keeps, so that mask, palette and areas agree.
zc_red="232,40,40" zc_brown="136,84,32" zc_yellow="248,216,32" zc_blue="40,88,232" zc_pink="248,120,200" zc_green="48,176,64"
colref() { local r g b; IFS=, read -r r g b <<<"$1"; echo $((r + 256 * g + 65536 * b)); }
# pattern_picture N SHAPES... where a shape is COLOUR|POINT|DRAW; the
# outlines are black, 3 pixels wide, without antialiasing.
pattern_picture() {
  local n=$1 shape colour point draw white=() full=() lines=() count=0
  shift
  for shape in "$@"; do
    IFS='|' read -r colour point draw <<<"$shape"
    white+=(-fill white -draw "$draw")
    full+=(-fill "rgb($colour)" -draw "$draw")
    lines+=("$point;$(colref "$colour")")
    count=$((count + 1))
  done
  local base=(-size 250x300 xc:white +antialias -stroke black -strokewidth 3 -fill none -draw "rectangle 1,1 248,298")
  bmp24 $z/kolor$n.bmp "${base[@]}" "${full[@]}"
  bmp24 $z/maska$n.bmp "${base[@]}" "${full[@]}"
  bmp8 $z/biale$n.bmp "${base[@]}" "${white[@]}"
  bmp24 $z/podklad$n.bmp -size 250x300 xc:"#adb5bd"
  { echo "$count"; printf '%s\n' "${lines[@]}"; } >"$out/$z/$n.txt"
}
pattern_picture 01 "$zc_red|50,265|rectangle 40,150 210,280" "$zc_brown|125,120|polygon 25,150 125,60 225,150" \
  "$zc_yellow|80,190|rectangle 60,170 100,210" "$zc_yellow|170,190|rectangle 150,170 190,210" \
  "$zc_blue|125,250|rectangle 105,215 145,280" "$zc_yellow|205,45|circle 205,45 205,23"
pattern_picture 02 "$zc_pink|130,170|ellipse 110,150 80,50 0,360" "$zc_blue|220,150|polygon 190,150 240,105 240,195" \
  "$zc_green|117,85|polygon 90,95 120,60 140,95" "$zc_blue|60,50|circle 60,50 60,40"
# The white picture's eye on the fish: drawn on all three, no area.
for f in kolor02 maska02 biale02; do
  convert "$out/$z/$f.bmp" +antialias -fill white -stroke black -strokewidth 3 -draw "circle 70,140 70,132" \
    $([ $f = biale02 ] && echo "+dither -colors 200 -type Palette" || echo "-type TrueColor") BMP3:"$out/$z/$f.bmp"
done
bmp24 $z/back.bmp -size 640x480 gradient:"#caf0f8-#90e0ef" -font "$font" -pointsize 16 -fill "#03045e" \
  -annotate +20+372 "Colour the white picture like the one on the left."
pal=(-fill "rgb(200,200,200)" -draw "rectangle 0,0 69,329" -stroke black -strokewidth 2)
k=0
for colour in "$zc_red" "$zc_brown" "$zc_yellow" "$zc_blue" "$zc_pink" "$zc_green"; do
  y=$((50 + 46 * k)); pal+=(-fill "rgb($colour)" -draw "rectangle 10,$y 59,$((y + 38))"); k=$((k + 1))
done
bmp24 $z/paleta01.bmp -size 70x330 xc:white +antialias "${pal[@]}"
cp "$out/$z/paleta01.bmp" "$out/$z/paleta02.bmp"
bmp24 $z/kolor.bmp -size 58x32 xc:white +antialias -stroke black -strokewidth 2 -fill none -draw "rectangle 1,1 56,30"
bmp24 $z/cyfry/cyfra_base.bmp -size 60x40 xc:"#03045e"
for d in 0 1 2 3 4 5 6 7 8 9; do
  bmp24 $z/cyfry/cyfra0$d.bmp -size 18x28 xc:magenta -font "$font" -pointsize 26 -fill "#ffd60a" -gravity center \
    -annotate +0+0 "$d"
done
# The end films cover the pictures whole (252 x 300, on a magenta key): a
# growing green disc over the finished picture's underlay.
for i in 0 1 2 3 4 5; do
  convert -size 252x300 xc:magenta +antialias -fill "#06d6a0" -draw "circle 126,150 126,$((110 - 12 * i))" \
    -type TrueColor BMP3:"$scratch/zanim$i.bmp"
done
film avi/wzorykolory/anim01.av cinepak 8 "$scratch"/zanim{0,1,2,3,4,5}.bmp
film avi/wzorykolory/anim02.av msvideo1 8 "$scratch"/zanim{0,1,2,3,4,5}.bmp
say pl wav/WzoryKolory/zle.wav "To nie ten kolor."
say pl wav/WzoryKolory/ok.wav "Brawo, obrazek gotowy!"
say pl wav/WzoryKolory/uuu.wav "Ojej, zaczynamy od nowa."
noise wav/WzoryKolory/fill.wav 0.12
melody wav/WzoryKolory/01wav.wav C4 E4 G4 C5
melody wav/WzoryKolory/02wav.wav G4 E4 C4 E4
say_ima pl wav/WzoryKolory/help.wav "Wybierz kolor z palety i pokoloruj obrazek tak jak wzór."
tone wav/WzoryKolory/next.wav 660 0.15
tone wav/WzoryKolory/prev.wav 440 0.15
bmp24 $z/help.bmp -size 640x480 xc:magenta -fill "#fffbe6" -draw "roundrectangle 120,140 520,300 20,20" \
  -font "$font" -pointsize 24 -fill black -gravity center -annotate +0-20 "Pick a colour, then click\nwhere the model has it."
convert "$out/$z/kolor01.bmp" -resize 143x172 "$scratch/z1.png"
convert "$out/$z/kolor02.bmp" -resize 143x172 "$scratch/z2.png"
convert -size 640x480 gradient:"#caf0f8-#0077b6" "$scratch/z1.png" -geometry +118+115 -composite \
  "$scratch/z2.png" -geometry +378+115 -composite -font "$font" -pointsize 32 -fill "#03045e" \
  -gravity north -annotate +0+40 "Choose a picture" -type TrueColor BMP3:"$out/$z/levmenu/back.bmp"
for f in 1 2; do
  colour=(x yellow "#ff9f1c")
  bmp24 $z/levmenu/frame0$f.bmp -size 220x200 xc:magenta +antialias -fill none -stroke "${colour[$f]}" \
    -strokewidth 8 -draw "roundrectangle 4,4 215,195 16,16"
done
bmp24 $z/levmenu/help.bmp -size 640x480 xc:magenta -fill "#fffbe6" -draw "roundrectangle 120,320 520,420 20,20" \
  -font "$font" -pointsize 26 -fill black -gravity center -annotate +0+130 "Click a picture to copy it."
say pl wav/WzoryKolory/levmenu/help.wav "Wybierz obrazek."
