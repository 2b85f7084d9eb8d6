# Games B, a section menu (GAMES_B; entries in sample-data/games-b.vkz): the
# password game.
# Folders: gfx\GAMES_B, wav\GAMES_B, gfx\HASLO, wav\haslo.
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
