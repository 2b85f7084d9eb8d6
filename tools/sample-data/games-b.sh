# Games B, a section menu (GAMES_B; entries in sample-data/games-b.vkz): the
# password game, the tangram, ...
# Folders: gfx\GAMES_B, wav\GAMES_B, gfx\HASLO, wav\haslo, gfx\TANGRAM, wav\TANGRAM.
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
