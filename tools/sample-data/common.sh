# Shared pieces every screen uses: the pointer, the common buttons and
# switches, the waiting pictures, praise and reproach, the music, the
# section menus' title film and the placeholder page of entries to come.
# Folders: gfx\common, gfx\ActiveWaiting, wav\common, wav\tunes, avi\common, avi\menu_movie.av,
# gfx\SOON.
source "$(dirname "$0")/lib.sh"
dirs gfx/common gfx/ActiveWaiting wav/common wav/tunes avi/common gfx/SOON

# The pointer: an arrow whose tip (CursorActiveOffset) is at (2, 2), on the
# colour of its top-left pixel, which becomes transparent.
bmp24 gfx/cursor.bmp -size 32x32 xc:magenta +antialias -fill white -stroke black -strokewidth 2 \
  -draw "polygon 2,2 2,26 9,20 14,30 18,28 13,18 22,18"

# The pointer's animated shapes (2: a hand that loops, 3 and 4: short
# spins), films whose hot spot is at (38, 25) / (38, 20) / (38, 16).
clip avi/common/cursor02.av cinepak 48 "#ffb703" 6
clip avi/common/cursor03.av raw 40 "#8ecae6" 5
clip avi/common/cursor04.av msvideo1 32 "#fb8500" 4

bmp24 gfx/common/wait.bmp -size 640x480 xc:"#203040" -font "$font" -pointsize 40 -fill white \
  -gravity center -annotate +0+0 "Please wait..."
# Active waiting targets (the next screen fades in from them).
for n in haslo screenMain; do
  backdrop "gfx/ActiveWaiting/$n.bmp" "#10243e" "#3d6b9e" "Loading..." white 40 center
done

# The common bar: menu ("men"), help ("pom"), next and prev, one level up
# ("wyzej"), and the difficulty switches.
button3 gfx/common/men 90 60 "#00798c" "Menu" 20
button3 gfx/common/pom 60 60 "#6a4c93" "?" 34
for f in 0 1 2; do
  stroke=("#f77f00" yellow white)
  bmp24 "gfx/common/next0$f.bmp" -size 70x60 xc:magenta +antialias -fill "#f77f00" -stroke "${stroke[$f]}" \
    -strokewidth 4 -draw "roundrectangle 3,3 66,56 12,12" -stroke none -fill white -draw "polygon 22,15 50,30 22,45"
  bmp24 "gfx/common/prev0$f.bmp" -size 70x60 xc:magenta +antialias -fill "#f77f00" -stroke "${stroke[$f]}" \
    -strokewidth 4 -draw "roundrectangle 3,3 66,56 12,12" -stroke none -fill white -draw "polygon 48,15 20,30 48,45"
done
button3 gfx/common/wyzej 80 50 "#455a64" "Back" 18
button3 gfx/common/blatwed 90 50 "#8bc34a" "Tiny" 18
button3 gfx/common/latwed 90 50 "#43a047" "Easy" 18
button3 gfx/common/mistrzd 90 50 "#e53935" "Master" 18

# Praise and reproach, the bar's voices, the menu click.
praise=("Brawo!" "Świetnie!" "Dobrze!" "Super!" "Wspaniale!")
reproach=("Nie" "Spróbuj jeszcze raz" "Jeszcze raz" "Niestety" "To nie to")
for i in 1 2 3 4 5; do
  say pl "wav/common/tak$i.wav" "${praise[$((i - 1))]}"
  say pl "wav/common/nie$i.wav" "${reproach[$((i - 1))]}"
done
say pl wav/common/back.wav "Wróć"
say pl wav/common/menu.wav "Menu"
say pl wav/common/help.wav "Pomoc"
say pl wav/common/easy.wav "Łatwy"
say pl wav/common/master.wav "Mistrz"
noise wav/common/pelk00.wav 0.08
tone wav/common/next.wav 660 0.15
tone wav/common/prev.wav 440 0.15
melody wav/tunes/tune.wav C4 E4 G4 E4 F4 A4 C5 A4 G4 E4 C4 E4 D4 F4 E4 C4

# The section menus' title film: Cinepak, 12 frames.
for i in $(seq 0 11); do
  convert -size 100x60 xc:"#fff3b0" +antialias -fill "#e76f51" \
    -draw "circle $((15 + 6 * i)),30 $((15 + 6 * i)),18" -type TrueColor BMP3:"$scratch/t$i.bmp"
done
film avi/menu_movie.av cinepak 8 "$scratch"/t{0,1,2,3,4,5,6,7,8,9,10,11}.bmp

# The module bar's score button and the level badges of the score activities.
button3 gfx/common/lista 90 60 "#ff006e" "Scores" 18
# The badges stand unkeyed on the second edition's board and keyed by their
# top-left pixel in the first edition's bar: a dark frame that may go.
for b in "latwe00 #43a047 Easy" "mistrz00 #e53935 Master"; do
  set -- $b
  bmp24 "gfx/common/$1.bmp" -size 70x40 xc:"#1b1b3a" +antialias -fill "$2" -draw "rectangle 2,2 67,37" \
    -font "$font" -pointsize 16 -fill white -gravity center -annotate +0+0 "$3"
done
say pl wav/common/score.wav "Najlepsze wyniki"

# The bar's clear (repeat) button of the colouring and broken-picture
# activities, and its voice.
button3 gfx/common/clear 60 50 "#2a9d8f" "Again" 14
say pl wav/common/repeat.wav "Jeszcze raz"

# The check buttons' hover voice, the refusal and the start-again voice.
say pl wav/common/sprawdz.wav "Sprawdź"
sox -q -n -r 22050 -c 1 -b 16 "$out/wav/common/uuu.wav" synth 0.5 sine 600-150 fade 0.01 0.5 0.1 vol 0.5
say en wav/common/clear.wav "Start again"

# The page entries not yet filled in lead to (info screen "SOON").
backdrop gfx/SOON/back.bmp "#546e7a" "#cfd8dc" "Coming soon" white 48 center
conf '[\TROVIK\SOON]' 'ExitPos={275,400}' 'NoMusic=1'
say pl wav/common/ok.wav "Dobrze"
say pl wav/common/score_ok.wav "Nowy rekord!"
say pl wav/common/score_no.wav "Koniec gry"
