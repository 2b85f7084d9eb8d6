# Learning A, behind the dinosaur menu (DINO_MENU, the flow with the
# language choice; entries in sample-data/learning-a.vkz).
# Folders: gfx\DINO_MENU (also named gfx\dino_menu), wav\dino_menu.
source "$(dirname "$0")/lib.sh"
dirs gfx/DINO_MENU/ludy wav/dino_menu
backdrop gfx/DINO_MENU/back.bmp "#2d6a4f" "#d8f3dc" "Learning A" white 40
# Two little dinosaurs walking in place (looping clips).
clip gfx/DINO_MENU/ludy/00.av msvideo1 60 "#95d5b2" 6
clip gfx/DINO_MENU/ludy/01.av cinepak 60 "#40916c" 6
labels=("English" "Words" "Dictionary" "Exit")
spoken=("Angielski" "Słówka" "Słownik" "Koniec")
colours=("#1b4332" "#2d6a4f" "#40916c" "#c62828")
for i in 0 1 2 3; do
  e=$(printf %02d "$i")
  for f in 0 1; do
    stroke=(white yellow)
    bmp24 "gfx/DINO_MENU/${e}_0$f.bmp" -size 130x90 xc:magenta +antialias -fill "${colours[$i]}" -stroke "${stroke[$f]}" \
      -strokewidth 4 -draw "roundrectangle 3,3 126,86 14,14" -stroke none -font "$font" -pointsize 20 -fill white \
      -gravity center -annotate +0+0 "${labels[$i]}"
  done
  # The pressed frame is a short clip.
  for k in 0 1 2; do
    convert "$out/gfx/DINO_MENU/${e}_01.bmp" -fill "#ff9f1c" -draw "rectangle 10,$((70 + 5 * k)) 120,$((74 + 5 * k))" \
      -type TrueColor BMP3:"$scratch/p$k.bmp"
  done
  film "gfx/DINO_MENU/${e}_02.av" raw 10 "$scratch"/p{0,1,2}.bmp
  say pl "wav/dino_menu/${e}_00.wav" "${spoken[$i]}"
  noise "wav/dino_menu/${e}_01.wav" 0.1
done
say_ima pl wav/dino_menu/powita.wav "Ucz się z dinozaurem"
