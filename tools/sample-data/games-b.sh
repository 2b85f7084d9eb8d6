# Games B, a section menu (GAMES_B; entries in sample-data/games-b.vkz): the
# password game, the yeti hunt, the ocean map, the crosswords (behind the film sequence), the tangram, the flip
# puzzles (both editions, the MENU screen).
# Folders: gfx\GAMES_B, wav\GAMES_B, gfx\HASLO, wav\haslo, gfx\TANGRAM, wav\TANGRAM, gfx\puzzle,
# gfx\puzzleHi, avi\puzzle, wav\puzzle, gfx\hej, avi\hej, wav\hej, gfx\ho, avi\ho, wav\ho, gfx\yeti, wav\yeti; in gfx\menu
# the MENU screen's own pictures, in wav\ the MENU screen's sounds (witam, hej, ho, exit,
# askexit, tak, nie, veasy, easy, master).
source "$(dirname "$0")/lib.sh"
dirs gfx/HASLO wav/haslo
section_menu GAMES_B "Games B" "#e76f51" "Words" "Yeti" "Ocean" "Cross" "Tangram" "Flip" "Puzzles" "Chinol"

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
tone wav/haslo/no.wav 220 1.5
say pl wav/haslo/help.wav "Kliknij hasło, które wpuści dinozaura."

# --- Tangram (id 60): seven pieces on white (their key), each turn a frame
# turned a quarter clockwise; two levels, the square and the fish, whose
# example, hint and answers are made from the same pieces.
t="$out/gfx/TANGRAM"
dirs gfx/TANGRAM wav/TANGRAM
# piece: name, bounding box, polygon (turn 0), colour, frame count
tangram_piece() {
  local i=$1 w=$2 h=$3 poly=$4 colour=$5 n=$6 k p=""
  local x y
  for xy in $poly; do x=$((${xy%,*} + 2)); y=$((${xy#*,} + 2)); p="$p $x,$y"; done
  convert -size $((w + 5))x$((h + 5)) xc:white +antialias -fill "$colour" -stroke "#263238" -strokewidth 2 \
    -draw "polygon$p" "$scratch/piece$i.png"
  convert -size $((w + 5))x$((h + 5)) xc:magenta +antialias -fill none -stroke "#d00000" -strokewidth 3 \
    -draw "polygon$p" "$scratch/line$i.png"
  for ((k = 0; k < n; k++)); do
    bmp8 "gfx/TANGRAM/elem_${i}_$(printf %02d $k).bmp" "$scratch/piece$i.png" -rotate $((90 * k))
    convert "$scratch/line$i.png" -rotate $((90 * k)) "$scratch/line${i}_$k.png"
  done
}
tangram_piece 0 80 80 "40,0 80,40 40,80 0,40" "#ffb703" 1            # the square
tangram_piece 1 120 40 "0,40 40,0 120,0 80,40" "#8338ec" 4           # the parallelogram
tangram_piece 2 80 80 "80,0 80,80 0,80" "#06d6a0" 4                  # the middle triangle
tangram_piece 3 160 80 "0,0 160,0 80,80" "#ef476f" 4                 # the large triangles
tangram_piece 5 160 80 "0,0 160,0 80,80" "#f78c6b" 4
tangram_piece 4 80 40 "0,0 80,0 40,40" "#118ab2" 4                   # the small triangles
tangram_piece 6 80 40 "0,0 80,0 40,40" "#4cc9f0" 4
# level: number, name, origin x y, then per piece 0..6 "turn,x,y" of its box
pos_list=""
tangram_level() {
  local l=$1 name=$2 ox=$3 oy=$4 i turn x y state targets=""
  shift 4
  local ex=("$scratch/panel.png") hint=(-size 434x416 xc:magenta)
  convert -size 434x416 xc:"#fdf6e3" -fill "#eee3c4" -draw "rectangle 0,0 433,30" -font "$font" -pointsize 22 \
    -fill "#5d4037" -annotate +10+24 "$name" -fill magenta -draw "point 0,0" "$scratch/panel.png"
  for i in 0 1 2 3 4 5 6; do
    IFS=, read -r turn x y <<<"$1"; shift
    x=$((ox + x - 2)); y=$((oy + y - 2))
    state=$turn; [ "$i" = 1 ] && state=$((turn % 2))
    targets="$targets{$x,$y,$state},"
    ex+=(\( "$out/gfx/TANGRAM/elem_${i}_$(printf %02d "$turn").bmp" -fill "#455a64" +opaque white -transparent white \)
         -geometry +$((x - 7))+$((y - 3)) -composite)
    hint+=(\( "$scratch/line${i}_$turn.png" -transparent magenta \) -geometry +$((x - 7))+$((y - 3)) -composite)
  done
  png "gfx/TANGRAM/przykl_$(printf %02d "$l").png" "${ex[@]}"
  png "gfx/TANGRAM/przykl_$(printf %02d "$l")a.png" "${hint[@]}" -background magenta -flatten
  pos_list="$pos_list{${targets%,}},"
}
tangram_level 1 "Square" 140 110 0,80,40 0,0,120 0,80,80 0,0,0 1,120,0 3,0,0 2,40,80
tangram_level 2 "Fish" 100 110 0,40,-80 2,40,160 0,160,0 2,0,0 0,160,80 0,0,80 1,200,80
jpeg gfx/TANGRAM/back.jpg -size 640x480 gradient:"#a1887f-#6d4c41" -fill "#4e342e" -draw "rectangle 0,420 640,480" \
  -fill "#3e2723" -draw "rectangle 3,0 444,422"
for f in 0 1 2; do
  stroke=(white yellow "#ff9f1c")
  bmprle "gfx/TANGRAM/przycisk_0$f.bmp" -size 110x50 xc:magenta +antialias -fill "#2a9d8f" -stroke "${stroke[$f]}" \
    -strokewidth 4 -draw "roundrectangle 3,3 106,46 12,12" -stroke none -font "$font" -pointsize 20 -fill white \
    -gravity center -annotate +0+0 "Hint"
done
conf '[\TROVIK\TANGRAM]' \
  'StartPos={{450,285,0,1},{460,375,0,4},{540,285,0,4},{460,5,0,4},{450,183,0,4},{460,95,0,4},{540,183,0,4}}' \
  "Pos={${pos_list%,}}" \
  'PiecesStates={{0},{0,1,0,1},{0},{0},{0},{0},{0}}' \
  'FreeMode=1'
tone wav/TANGRAM/ok.wav 880 0.12
tone wav/TANGRAM/zle.wav 180 0.4
say pl wav/TANGRAM/hura.wav "Hura! Figura ułożona!"
say_ms en wav/TANGRAM/swoj.wav "Now lay out the fish, or a figure of your own."
say pl wav/TANGRAM/podp.wav "Podpowiedź"
say_ima pl wav/TANGRAM/help.wav "Przeciągnij klocki na planszę. Prawy przycisk obraca klocek."
say pl wav/TANGRAM/next.wav "Dalej"
say pl wav/TANGRAM/prev.wav "Wstecz"

# --- Flip puzzles: the first edition (id 12: gfx\puzzle, gfx\puzzleHi,
# avi\puzzle) behind the "puzzle" level menu, and the second in the sections
# "hej" (id 43, and the MENU screen) and "ho" (the MENU screen). The level
# films are patchworks: tile k of the easiest grid has colour k + N(level-1)
# of the palette below, its number, a black mark in its top-left corner (so
# a mirrored tile shows) and a white dot running along its bottom.
palette=("#e63946" "#f4a261" "#e9d83c" "#2a9d8f" "#457bc8" "#9b5de5" "#f15bb5" "#80b918" "#8d6e63" "#00c8e6"
  "#283c78" "#fac8b4")
# puzzle_film NAME COLS ROWS LEVEL CODEC: NAME.av (440 x 332) and NAME_m.av (88 x 64)
puzzle_film() {
  local name=$1 cols=$2 rows=$3 level=$4 codec=$5 f c r k x y w=$((440 / $2)) h=$((330 / $3)) frames=() small=()
  local n=$((cols * rows))
  for f in 0 1 2 3 4 5; do
    local draw=()
    for ((r = 0; r < rows; r++)); do
      for ((c = 0; c < cols; c++)); do
        k=$((r * cols + c)); x=$((c * w)); y=$((r * h))
        local dot=$((x + 30 + (w - 60) * f / 5))
        draw+=(-fill "${palette[$(((k + n * (level - 1)) % 12))]}" -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))"
          -fill black -draw "rectangle $((x + 8)),$((y + 8)) $((x + 21)),$((y + 21))"
          -fill white -draw "circle $dot,$((y + h - 20)) $((dot + 6)),$((y + h - 20))"
          -draw "text $((x + w / 2 - 10 * ${#k} - 10)),$((y + h / 2 + 14)) '$((k + 1))'")
      done
    done
    convert -size 440x332 xc:black +antialias -font "$font" -pointsize 36 "${draw[@]}" -type TrueColor BMP3:"$scratch/pf$f.bmp"
    convert "$scratch/pf$f.bmp" -resize 88x64! -type TrueColor BMP3:"$scratch/pm$f.bmp"
    frames+=("$scratch/pf$f.bmp"); small+=("$scratch/pm$f.bmp")
  done
  film "$name.av" "$codec" 6 "${frames[@]}"
  film "${name}_m.av" cinepak 6 "${small[@]}"
}
# puzzle_frames FOLDER W H: frame1 (selected) and frame2 (the blink of a
# picked-up tile), keyed from (10, 10).
puzzle_frames() {
  bmp24 "$1/frame1.bmp" -size "$2x$3" xc:magenta -fill none -stroke "#ffd60a" -strokewidth 6 \
    -draw "rectangle 2,2 $(($2 - 3)),$(($3 - 3))"
  bmp24 "$1/frame2.bmp" -size "$2x$3" xc:magenta -fill none -stroke white -strokewidth 6 \
    -draw "rectangle 2,2 $(($2 - 3)),$(($3 - 3))"
}
# puzzle_arrows FOLDER: the mirroring arrows, 30 x 30, keyed from (0, 0).
puzzle_arrows() {
  local f
  for f in 1 2; do
    local c=("" "#1d3557" "#e63946")
    bmp8 "$1/hflip$f.bmp" -size 30x30 xc:magenta -fill white -draw "roundrectangle 0,0 29,29 6,6" -fill "${c[$f]}" \
      -draw "polygon 3,15 11,7 11,12 19,12 19,7 27,15 19,23 19,18 11,18 11,23"
    bmp8 "$1/vflip$f.bmp" -size 30x30 xc:magenta -fill white -draw "roundrectangle 0,0 29,29 6,6" -fill "${c[$f]}" \
      -draw "polygon 15,3 23,11 18,11 18,19 23,19 15,27 7,19 12,19 12,11 7,11"
  done
}
puzzle_back() {  # FILE TITLE COLOUR
  bmp24 "$1" -size 640x480 gradient:"$3-#1b263b" -fill "#0d1b2a" -draw "rectangle 96,50 543,387" \
    -font "$font" -pointsize 26 -fill white -annotate +100+38 "$2"
}
score_back() {  # FILE
  jpeg "$1" -size 640x480 gradient:"#1d3557-#457b9d" -font "$font" -pointsize 34 -fill white -gravity north \
    -annotate +0+52 "Best times" -fill "#ffffff30" -draw "rectangle 110,92 600,430"
}
# level_menu_back FILE COUNT: previews at (70 + 260 i, 130), 240 x 180.
level_menu_back() {
  local draw=() i
  for ((i = 0; i < $2; i++)); do
    draw+=(-fill "${palette[$((i * 4))]}" -draw "roundrectangle $((70 + 260 * i)),130 $((309 + 260 * i)),309 16,16"
      -fill white -draw "text $((165 + 260 * i)),250 '$((i + 1))'")
  done
  bmp24 "$1" -size 640x480 gradient:"#3a0ca3-#4cc9f0" +antialias -font "$font" -pointsize 90 "${draw[@]}" \
    -pointsize 30 -fill white -draw "text 200,370 'Choose a picture'"
}
level_menu_frames() {  # FOLDER: hover and pressed frames of a preview, keyed from (20, 20); the help page
  png "$1/help.png" -size 640x480 xc:"#caf0f8" -font "$font" -pointsize 28 -fill "#03045e" -gravity center \
    -annotate +0+0 "Click a picture to play it.\nThe switches above choose how hard."
  bmp24 "$1/frame01.bmp" -size 240x180 xc:magenta -fill none -stroke "#ffd60a" -strokewidth 8 -draw "roundrectangle 4,4 235,175 16,16"
  bmp24 "$1/frame02.bmp" -size 240x180 xc:magenta -fill none -stroke "#ff006e" -strokewidth 8 -draw "roundrectangle 4,4 235,175 16,16"
}

dirs gfx/puzzle/levmenu gfx/puzzle/score gfx/puzzleHi avi/puzzle wav/puzzle/levmenu
puzzle_back gfx/puzzle/back.bmp "Flip puzzle" "#3a86ff"
puzzle_back gfx/puzzleHi/back.bmp "Flip puzzle: master" "#c1121f"
puzzle_frames gfx/puzzle 146 165
puzzle_frames gfx/puzzleHi 110 110
puzzle_arrows gfx/puzzle
puzzle_arrows gfx/puzzleHi
png gfx/puzzle/help.png -size 640x480 xc:"#fff3b0" -font "$font" -pointsize 26 -fill "#1d3557" -gravity center \
  -annotate +0+0 "Click a tile twice to pick it up,\nthen click where it goes.\nThe arrows turn a framed tile over."
score_back gfx/puzzle/score/back.jpg
level_menu_back gfx/puzzle/levmenu/back.bmp 2
level_menu_frames gfx/puzzle/levmenu
puzzle_film avi/puzzle/01 3 2 1 msvideo1
puzzle_film avi/puzzle/02 3 2 2 msvideo1
say pl wav/puzzle/next.wav "Następny obrazek"
say pl wav/puzzle/prev.wav "Poprzedni obrazek"
say_ima pl wav/puzzle/help.wav "Kliknij kafelek dwa razy i połóż go na miejsce. Strzałki odwracają kafelek."
say en wav/puzzle/levmenu/help.wav "Choose a picture, easy or master."
conf '[\TROVIK\PUZZLE]' 'PuzzleSize={3,2}' 'hArrowShift={39,121}' 'vArrowShift={77,121}' 'ClockPos={560,60}' \
  'ClockHi=1' 'Previews={{70,130},{330,130}}' \
  '[\TROVIK\PUZZLE_HI]' 'PuzzleSize={4,3}' 'hArrowShift={21,66}' 'vArrowShift={59,66}'

# The second edition: a section per MENU entry, its difficulties 00 (2 x 2),
# 01 (3 x 2) and 02 (4 x 3).
bpuzzle_section() {  # NAME TITLE COLOUR CODEC-OF-LEVEL-2
  local s=$1
  dirs "gfx/$s/00" "gfx/$s/01" "gfx/$s/02" "gfx/$s/levmenu" "gfx/$s/score" "avi/$s" "wav/$s/levmenu"
  puzzle_back "gfx/$s/back.bmp" "$2" "$3"
  puzzle_frames "gfx/$s/00" 220 165
  puzzle_frames "gfx/$s/01" 146 165
  puzzle_frames "gfx/$s/02" 110 110
  puzzle_arrows "gfx/$s"
  score_back "gfx/$s/score/back.jpg"
  level_menu_back "gfx/$s/levmenu/back.bmp" 2
  level_menu_frames "gfx/$s/levmenu"
  puzzle_film "avi/$s/01" 2 2 1 msvideo1
  puzzle_film "avi/$s/02" 2 2 2 "$4"
  say en "wav/$s/levmenu/help.wav" "Pick the tiny, easy or master puzzle, then a picture."
  conf "[\\TROVIK\\$s]" 'ClockPos={560,60}' 'ClockHi=0' 'Previews={{70,130},{330,130}}' \
    'Levels={{150,40},{270,40},{390,40}}' \
    "[\\TROVIK\\$s\\00]" 'PuzzleSize={2,2}' 'hArrowShift={76,121}' 'vArrowShift={114,121}' \
    'LevelPictName="gfx\common\blatwed00"' 'LevelPictPos={548,10}' \
    "[\\TROVIK\\$s\\01]" 'PuzzleSize={3,2}' 'hArrowShift={39,121}' 'vArrowShift={77,121}' \
    'LevelPictName="gfx\common\latwed00"' 'LevelPictPos={548,10}' \
    "[\\TROVIK\\$s\\02]" 'PuzzleSize={4,3}' 'hArrowShift={21,66}' 'vArrowShift={59,66}' \
    'LevelPictName="gfx\common\mistrzd00"' 'LevelPictPos={548,10}'
}
bpuzzle_section hej "Hey, a puzzle!" "#2a9d8f" raw
bpuzzle_section ho "Ho, another puzzle!" "#f4a261" cinepak

# The MENU screen (id 42): its two entries lead to the sections above. Its
# folder "MENU" is the main menu's "menu" (names are compared without regard
# to case), so it shows the main menu's background; the pictures below are
# its own names in that folder.
m="gfx/menu"
dirs $m
for f in 0 1 2; do
  bmp24 "$m/oczy0$f.bmp" -size 80x40 xc:magenta -fill white -draw "circle 20,20 20,4" -draw "circle 60,20 60,4" \
    -fill black -draw "circle $((20 + (f == 1 ? -8 : f == 2 ? 8 : 0))),20 $((20 + (f == 1 ? -8 : f == 2 ? 8 : 0))),14" \
    -draw "circle $((60 + (f == 1 ? -8 : f == 2 ? 8 : 0))),20 $((60 + (f == 1 ? -8 : f == 2 ? 8 : 0))),14"
done
button3 $m/wyj 120 70 "#c62828" "Exit" 24
button3 $m/hej 200 100 "#2a9d8f" "Hey puzzle" 24
button3 $m/ho 200 100 "#f4a261" "Ho puzzle" 24
button3 $m/tak 140 80 "#2e7d32" "Yes" 26
button3 $m/nie 140 80 "#c62828" "No" 26
bmp24 $m/askexit.bmp -size 232x80 xc:magenta -fill white -draw "roundrectangle 2,2 229,77 16,16" \
  -font "$font" -pointsize 24 -fill black -gravity center -annotate +0+0 "Leave the puzzles?"
conf '[\TROVIK\MENU]' 'Buttons={{{90,220},"hej"},{{350,220},"ho"}}' 'Modules={"hej","ho"}'
say pl wav/witam.wav "Witaj w układankach!"
say pl wav/hej.wav "Hej, układanka"
say pl wav/ho.wav "Ho, druga układanka"
say pl wav/exit.wav "Wyjście"
say_ima pl wav/askexit.wav "Czy chcesz wyjść?"
say pl wav/tak.wav "Tak"
say pl wav/nie.wav "Nie"
say pl wav/veasy.wav "Bardzo łatwy"
say pl wav/easy.wav "Łatwy"
say pl wav/master.wav "Mistrz"


# --- Yeti hunt (id 92): a snowy valley with three rocks; the yeti (lavender
# fur) rises behind one of them in one of five forms, each wearing the part
# it gives: hat, scarf, mittens, belt, boots. Mode 1 films are mirrored.
dirs gfx/yeti/bodyready gfx/yeti/bodyparts gfx/yeti/rocks wav/yeti
y=gfx/yeti
jpeg $y/back.jpg -size 640x480 gradient:"#90e0ef-#caf0f8" -fill "#f8f9fa" -draw "polygon 0,300 120,200 260,280 400,190 470,260 470,480 0,480" \
  -fill "#dee2e6" -draw "rectangle 0,400 470,480"
parts=(hat scarf mittens belt boots)
part_colours=("#d00000" "#2b9348" "#ffba08" "#3a0ca3" "#6f1d1b")
yeti_frame() {  # FILE FORM RISE(0..5) [-flop]
  local f=$2 dy=$((60 - 12 * $3)) item
  case $f in
    0) item="rectangle 32,$((dy + 0)) 68,$((dy + 14))" ;;
    1) item="rectangle 24,$((dy + 46)) 76,$((dy + 56))" ;;
    2) item="circle 14,$((dy + 70)) 14,$((dy + 60))" ;;
    3) item="rectangle 22,$((dy + 84)) 78,$((dy + 92))" ;;
    4) item="rectangle 24,$((dy + 108)) 76,$((dy + 119))" ;;
  esac
  convert -size 100x120 xc:magenta +antialias -fill "#b594ff" -draw "ellipse 50,$((dy + 75)) 36,40 0,360" \
    -draw "circle 50,$((dy + 30)) 50,$((dy + 8))" -draw "ellipse 14,$((dy + 62)) 10,22 0,360" \
    -draw "ellipse 86,$((dy + 62)) 10,22 0,360" -fill black -draw "circle 42,$((dy + 26)) 42,$((dy + 22))" \
    -draw "circle 58,$((dy + 26)) 58,$((dy + 22))" -fill "${part_colours[$f]}" -draw "$item" \
    -fill magenta -draw "rectangle 0,0 99,3" ${4:-} -type TrueColor BMP3:"$1"
}
for f in 0 1 2 3 4; do
  for m in 0 1; do
    frames=()
    for r in 0 1 2 3 4 5; do
      yeti_frame "$scratch/y${m}_$r.bmp" $f $r $([ $m = 1 ] && echo -flop)
      frames+=("$scratch/y${m}_$r.bmp")
    done
    codec=msvideo1; [ $m = 1 ] && codec=raw
    film "$y/bodyparts/body1_0$((f + 5 * m)).av" $codec 8 "${frames[@]}"
  done
  bmp24 "$y/bodyready/body0${f}_00.bmp" -size 130x70 xc:magenta -fill "#e9ecef" -stroke "#adb5bd" -strokewidth 3 \
    -draw "roundrectangle 3,3 126,66 10,10" -stroke none -font "$font" -pointsize 18 -fill "#6c757d" -gravity center \
    -annotate +0+0 "?"
  bmp24 "$y/bodyready/body0${f}_01.bmp" -size 130x70 xc:magenta -fill "${part_colours[$f]}" -stroke white -strokewidth 3 \
    -draw "roundrectangle 3,3 126,66 10,10" -stroke none -font "$font" -pointsize 20 -fill white -gravity center \
    -annotate +0+0 "${parts[$f]}"
done
bmp8 $y/bodyready/body_back.bmp -size 176x496 xc:magenta -fill "#023e8a" -draw "roundrectangle 0,16 175,495 18,18" \
  -font "$font" -pointsize 20 -fill white -annotate +30+46 "Yeti's things"
whole=()
for r in 0 1 2 3 4 5 6 7; do
  convert -size 176x240 xc:"#023e8a" +antialias -fill "#b594ff" -draw "ellipse 88,150 50,70 0,360" \
    -draw "circle 88,60 88,24" -draw "ellipse $((30 - 2 * r)),$((120 - 4 * r)) 14,36 0,360" \
    -draw "ellipse $((146 + 2 * r)),$((120 - 4 * r)) 14,36 0,360" -fill "${part_colours[0]}" -draw "rectangle 64,20 112,36" \
    -fill "${part_colours[1]}" -draw "rectangle 50,92 126,104" -fill "${part_colours[3]}" -draw "rectangle 46,160 130,170" \
    -fill "${part_colours[4]}" -draw "rectangle 50,214 126,232" -fill black -draw "circle 76,56 76,50" -draw "circle 100,56 100,50" \
    -type TrueColor BMP3:"$scratch/whole$r.bmp"
  whole+=("$scratch/whole$r.bmp")
done
film $y/bodyready/body_caly.av cinepak 4 "${whole[@]}"
for i in 0 1 2; do
  w=(150 160 150); bmp24 "$y/rocks/rock0$i.bmp" -size "${w[$i]}x90" xc:magenta +antialias -fill "#6c757d" \
    -draw "ellipse $((${w[$i]} / 2)),70 $((${w[$i]} / 2 - 2)),68 180,360" -fill "#495057" -draw "ellipse $((${w[$i]} / 2 + 20)),80 30,12 0,360"
done
conf '[\TROVIK\YETI]' 'PowitaWav=1' 'readyPosBack={464,-16}' \
  'readyPos={{487,50},{487,130},{487,210},{487,290},{487,370}}' \
  'yetiPos={{40,230},{190,180},{330,250}}' 'yetiMode={0,0,1}' \
  'rocksPos={{15,300},{160,250},{305,320}}' 'ExitButtonPos={360,420}' 'HelpButtonPos={200,423}'
say pl wav/yeti/powita.wav "Gdzieś tu ukrywa się yeti. Złap go!"
noise wav/yeti/flash.wav 0.2
say_ms en wav/yeti/yeti.wav "Yeti! Thank you for finding my things!"
say pl wav/yeti/help.wav "Kliknij yeti, gdy wyjrzy zza skały."

# --- Crossword (reached through the film sequence's second two-choice menu:
# crossword 1 and crossword 2). Places are rows of 34-pixel cells: white
# when empty, yellow when pointed at or chosen; a placed word shows its
# letters on green. A word picture shows the thing, its word and an arrow
# (across or down); pictures 01 and 02 normal and pointed at, 03 the word
# written in the grid. Folders: gfx\cross, wav\cross, wav\gfx\cross (the
# success animations' sounds), wav\menu\krzyz.wav,
# and wav\common\uuu.wav (the refusal the crossword's places share).
dirs gfx/cross/01/anim gfx/cross/02/anim wav/cross
# The places' frames, every length 3 to 15 across (H) and down (V).
for ((n = 3; n <= 15; n++)); do
  hex=$(printf %x $n)
  for f in 1 2; do
    fill=(x white "#ffe66d")
    cells=()
    for ((k = 0; k < n; k++)); do cells+=(-draw "rectangle $((34 * k + 1)),1 $((34 * k + 32)),32"); done
    convert -size $((34 * n))x34 xc:"#495057" -fill "${fill[$f]}" "${cells[@]}" "$scratch/place.bmp"
    bmp8 "gfx/cross/H_$hex$f.bmp" "$scratch/place.bmp"
    bmp8 "gfx/cross/V_$hex$f.bmp" "$scratch/place.bmp" -rotate 90
  done
done
# cross_word LEVEL BASE WORD DIRECTION COLOUR: the word picture and the written word.
cross_word() {
  local l=$1 b=$2 word=$3 d=$4 c=$5 n=${#3} k f cells=() arrow
  if [ "$d" = H ]; then arrow="polygon 138,28 150,28 150,20 162,32 150,44 150,36 138,36"
  else arrow="polygon 145,14 155,14 155,30 163,30 150,46 137,30 145,30"; fi
  for f in 1 2; do
    stroke=(x white "#ffd60a")
    bmp24 "gfx/cross/$l/${b}0$f.bmp" -size 170x64 xc:magenta +antialias -fill "$c" -stroke "${stroke[$f]}" \
      -strokewidth 4 -draw "roundrectangle 3,3 166,60 12,12" -stroke none -fill white -draw "circle 32,32 32,12" \
      -fill "$c" -font "$font" -pointsize 22 -draw "text 22,41 '${word:0:1}'" -fill white -pointsize 20 \
      -draw "text 58,40 '$word'" -draw "$arrow"
  done
  for ((k = 0; k < n; k++)); do
    cells+=(-fill "#b7e4c7" -draw "rectangle $((34 * k + 1)),1 $((34 * k + 32)),32"
      -fill "#1b4332" -draw "text $((34 * k + 9)),26 '${word:$k:1}'")
  done
  convert -size $((34 * n))x34 xc:magenta +antialias -font "$font" -pointsize 22 "${cells[@]}" "$scratch/word.bmp"
  if [ "$d" = H ]; then bmprle "gfx/cross/$l/${b}03.bmp" "$scratch/word.bmp"
  else
    # Down: the cells one under another, each letter upright.
    cells=()
    for ((k = 0; k < n; k++)); do
      cells+=(-fill "#b7e4c7" -draw "rectangle 1,$((34 * k + 1)) 32,$((34 * k + 32))"
        -fill "#1b4332" -draw "text 9,$((34 * k + 26)) '${word:$k:1}'")
    done
    bmprle "gfx/cross/$l/${b}03.bmp" -size 34x$((34 * n)) xc:magenta +antialias -font "$font" -pointsize 22 "${cells[@]}"
  fi
}
# cross_level LEVEL TITLE SKY MUSIC SUCCESS-X SUCCESS-Y ORIGIN-X ORIGIN-Y, then
# per word "column row direction word base colour"; the word pictures stand
# in a column on the right.
cross_level() {
  local l=$1 title=$2 sky=$3 music=$4 sx=$5 sy=$6 ox=$7 oy=$8 i=0 column row d word base colour
  shift 8
  bmp24 "gfx/cross/$l/back.bmp" -size 640x400 gradient:"$sky-#ffffff" -font "$font" -pointsize 28 \
    -fill "#1d3557" -annotate +20+36 "$title"
  { echo "$music"; echo "$sx $sy"; echo "$ox $oy"; } >"$out/gfx/cross/$l/load.txt"
  for w in "$@"; do
    read -r column row d word base colour <<<"$w"
    cross_word "$l" "$base" "$word" "$d" "$colour"
    printf '%s %s %s %s %s %s %s\n' "$column" "$row" "$d" "$word" "$base" 455 $((20 + 76 * i)) >>"$out/gfx/cross/$l/load.txt"
    i=$((i + 1))
  done
  # The success: a star growing and turning, with a cheer at its first frame.
  local r k a p
  for r in 0 1 2 3; do
    p=""
    for ((k = 0; k < 10; k++)); do
      a=$((36 * k + 12 * r)); local len=$(((k % 2 ? 28 : 70) * (7 + r) / 10))
      p="$p $(awk -v a=$a -v l=$len 'BEGIN { printf "%d,%d", 80 + l * sin(a * 3.14159 / 180), 80 - l * cos(a * 3.14159 / 180) }')"
    done
    bmp24 "gfx/cross/$l/anim/star0$r.bmp" -size 160x160 xc:magenta +antialias -fill "#ffc300" -stroke "#e85d04" \
      -strokewidth 4 -draw "polygon$p"
  done
  # Its sound is named relative to the frames' folder, and sounds live under wav\.
  dirs "wav/gfx/cross/$l/anim"
  say pl "wav/gfx/cross/$l/anim/hura.wav" "Brawo! Krzyżówka gotowa!"
  # Block 0 is the rest (nothing shown), block 1 the success played three times.
  printf '%s\n' 'frames = star , 0 , 4 , 2' 'anim speed = 8 anim_end' \
    'anim speed = 8 loops = 3 sound = hura.wav start = 0 frames = 0 , 1 , 2 , 3 , 2 , 1 anim_end' \
    >"$out/gfx/cross/$l/anim.txt"
}
cross_level 01 "Crossword 1" "#90e0ef" "cross\\muzyka1.wav" 120 220 60 70 \
  "0 0 H CAT cat #e76f51" "0 0 V CUP cup #2a9d8f" "2 0 V TOP top #9b5de5" "0 2 H PUP pup #457b9d"
cross_level 02 "Crossword 2" "#ffd6a5" "cross\\muzyka2.wav" 260 200 60 70 \
  "0 1 H APPLE apple #c1121f" "1 1 V PEAR pear #6a994e" "3 1 V LEMON lemon #e9c46a" "0 4 H BROOM broom #8d6e63"
bmp24 gfx/cross/back.bmp -size 640x80 gradient:"#264653-#2a9d8f"
bmprle gfx/cross/help.bmp -size 640x400 xc:"#fefae0" -font "$font" -pointsize 26 -fill "#283618" -gravity center \
  -annotate +0+0 "Click a picture, then the place\nwhere its word fits (or the place first).\nFill every place!"
button3 gfx/cross/reset 96 50 "#e76f51" "Again" 20
melody wav/cross/muzyka1.wav C4 E4 G4 E4 C4 E4 G4 C5
melody wav/cross/muzyka2.wav G4 F4 E4 D4 C4 D4 E4 C4
say_ima en wav/cross/reset.wav "Start again"
say pl wav/cross/help.wav "Kliknij obrazek, a potem miejsce, gdzie pasuje jego słowo."
say pl wav/menu/krzyz.wav "Krzyżówka"

# --- Ocean map (id 95, two levels): a sea of 16 x 10 cells of 40 pixels under
# fog; the compass and the number stand on the open panel (cells "E") in the
# top-right corner. The last buoy marks the treasure's cell. Directions:
# 0 north, 1 east, 2 south, 3 west. Folders: gfx\ocean, wav\ocean, and
# wav\common\clear.wav (the clear button's voice).
dirs gfx/ocean/liczba gfx/ocean/gwiazda gfx/ocean/boja gfx/ocean/foog gfx/ocean/ludek wav/ocean
# ocean_level N SEA: the map file from 10 rows of 16 letters, and the
# background drawn from it (islands "E", rocks "K" under the fog).
ocean_level() {
  local n=$1 sea=$2 r c row draw=()
  shift 2
  : >"$out/gfx/ocean/ocean$n.txt"
  for ((r = 0; r < 10; r++)); do
    row=$1; shift
    printf '%s\r\n' "$row" >>"$out/gfx/ocean/ocean$n.txt"
    for ((c = 0; c < 16; c++)); do
      case ${row:$c:1} in
        E) draw+=(-fill "#e9c46a" -draw "rectangle $((40 * c)),$((40 * r)) $((40 * c + 39)),$((40 * r + 39))") ;;
        K) draw+=(-fill "#6c757d" -draw "circle $((40 * c + 20)),$((40 * r + 22)) $((40 * c + 20)),$((40 * r + 6))") ;;
      esac
    done
  done
  bmp24 "gfx/ocean/back$n.bmp" -size 640x480 gradient:"$sea-#023e8a" "${draw[@]}" \
    -fill "#fefae0" -draw "roundrectangle 522,2 637,157 12,12" -fill "#264653" -draw "rectangle 0,400 640,480"
}
ocean_level 01 "#48cae4" \
  CCCCCCCCCCCCCEEE CCCEECCCCCCCCEEE CCCCCCCCCCCCCEEE CCCCCCCCCCCKCEEE CCCCKCCCCCCCCCCC \
  CCCCCCCCCCCCCCCC CCSCCCCCCEECCCCC CCECCCCCKCECCKCC CCCCCCCCCCCCCCCC CCCCCCCCCCCCCCCC
ocean_level 02 "#90e0ef" \
  CCCCCCCCCCCCCEEE CCCCCCCCCCCCCEEE CKCCCCCCCCCCCEEE CCCCCEECCCCCCEEE CCCCCEECCCCCCCCC \
  CCCCCCCCCCCCCCCC CCCKCCCCCCCCCKCC CCCCCCCCCCEECCCC CCCCCCCCCCCCSCCC CCCCCCCCCCCCCCCC
# The fog: frame 0 covers the cell, each next one opens a wider hole, 11 is open.
for k in 0 1 2 3 4 5 6 7 8 9 10 11; do
  if [ $k = 11 ]; then bmp8 "gfx/ocean/foog/a$k.bmp" -size 40x40 xc:magenta
  else
    hole=(); [ $k -gt 0 ] && hole=(-fill magenta -draw "circle 20,20 20,$((20 - 2 * k))")
    bmp8 "gfx/ocean/foog/a$k.bmp" -size 40x40 xc:"#dfe7ec" +antialias -fill "#c9d6de" -draw "circle 12,14 12,4" \
      -draw "circle 28,26 28,16" "${hole[@]}" -fill magenta -draw "point 0,0"
  fi
done
for d in 0 1 2 3 4; do
  tip=("polygon 50,8 38,40 62,40" "polygon 92,50 60,38 60,62" "polygon 50,92 38,60 62,60" "polygon 8,50 40,38 40,62" "")
  arrow=(); [ $d -lt 4 ] && arrow=(-fill "#d00000" -draw "${tip[$d]}")
  bmprle "gfx/ocean/gwiazda/0$d.bmp" -size 100x100 xc:magenta +antialias -fill "#1d3557" \
    -draw "polygon 50,4 58,42 96,50 58,58 50,96 42,58 4,50 42,42" -fill "#a8dadc" -draw "circle 50,50 50,38" "${arrow[@]}"
done
for d in 0 1 2 3 4 5 6 7 8; do
  bmp24 "gfx/ocean/liczba/0$d.bmp" -size 40x40 xc:magenta -fill white -draw "circle 20,20 20,2" -font "$font" \
    -pointsize 28 -fill "#1d3557" -gravity center -annotate +0+0 "$d"
done
for f in 0 1 2; do
  colour=("#e63946" "#adb5bd" "#2a9d8f")
  bmp24 "gfx/ocean/boja/boja0$f.bmp" -size 40x40 xc:magenta +antialias -fill "${colour[$f]}" -stroke white \
    -strokewidth 2 -draw "polygon 20,4 32,30 8,30" -fill "#212529" -stroke none -draw "rectangle 8,30 32,36"
done
bmp24 gfx/ocean/skarb.bmp -size 40x40 xc:magenta -fill "#8b5a2b" -draw "rectangle 4,14 35,35" -fill "#ffc300" \
  -draw "rectangle 4,20 35,23" -draw "rectangle 18,18 22,27"
frames=()
for f in 0 1 2 3 4 5 6 7 8 9 10 11; do
  convert -size 40x40 xc:magenta -fill "#8b5a2b" -draw "rectangle 4,$((14 + f)) 35,35" -fill "#ffc300" \
    -draw "circle 20,$((16 - f / 2)) 20,$((16 - f / 2 - 2 - f))" -type TrueColor BMP3:"$scratch/skarb$f.bmp"
  frames+=("$scratch/skarb$f.bmp")
done
film gfx/ocean/skarb.av cinepak 8 "${frames[@]}"
# The sailor, a red shirt under a white cap, looking the way he goes: 00
# down, 01 up, 02 left, 03 right.
eyes=("16,14 24,14" "" "12,12" "28,12")
for d in 0 1 2 3; do
  frames=()
  for f in 0 1 2 3; do
    e=(); for p in ${eyes[$d]}; do e+=(-draw "circle ${p%,*},${p#*,} ${p%,*},$((${p#*,} + 2))"); done
    convert -size 40x40 xc:magenta +antialias -fill "#d62828" -draw "rectangle 10,20 30,$((34 + f % 2))" \
      -fill "#ffddd2" -draw "circle 20,13 20,4" -fill white -draw "rectangle 11,2 29,6" -fill black "${e[@]}" \
      -type TrueColor BMP3:"$scratch/l$f.bmp"
    frames+=("$scratch/l$f.bmp")
  done
  codec=msvideo1; [ $d = 1 ] && codec=raw
  film "gfx/ocean/ludek/0$d.av" $codec 8 "${frames[@]}"
done
for f in 0 1 2; do
  stroke=(white yellow "#ff9f1c")
  bmp24 "gfx/ocean/clear0$f.bmp" -size 80x56 xc:magenta +antialias -fill "#0077b6" -stroke "${stroke[$f]}" \
    -strokewidth 4 -draw "roundrectangle 3,3 76,52 12,12" -stroke none -font "$font" -pointsize 18 -fill white \
    -gravity center -annotate +0+0 "Again"
done
numbers=(zero jeden dwa trzy cztery pięć sześć siedem osiem)
for d in 0 1 2 3 4 5 6 7 8; do say pl "wav/ocean/0$d.wav" "${numbers[$d]}"; done
say pl wav/ocean/na.wav "pola na"
ways=(północ wschód południe zachód)
for d in 0 1 2 3; do say_ima pl "wav/ocean/kier0$d.wav" "${ways[$d]}"; done
say pl wav/ocean/brawo1.wav "Brawo! Skarb!"
say_ms en wav/ocean/brawo2.wav "Treasure! Well done!"
say pl wav/ocean/brawo3.wav "Hura, znalazłeś skarb!"
say pl wav/ocean/help.wav "Płyń strzałkami albo myszą. Gwiazda pokazuje drogę do następnej boi."
tone wav/ocean/next.wav 660 0.15
tone wav/ocean/prev.wav 440 0.15
