# The way in and out: the film and picture logos, the language choice, the
# main menu, the info pages, the about page and the credits.
# Folders: gfx\main, avi\main, wav\main, gfx\LANG, wav\LANG, gfx\menu,
# wav\menu, avi\menu, gfx\INFO, wav\INFO, gfx\ABOUT, wav\ABOUT.
source "$(dirname "$0")/lib.sh"
dirs gfx/main avi/main wav/main gfx/LANG wav/LANG gfx/menu wav/menu avi/menu gfx/INFO wav/INFO \
  gfx/ABOUT wav/ABOUT

# Film logo: MS Video 1 with a soundtrack, 16 frames; then the picture logo (JPEG).
for i in $(seq 0 15); do
  convert -size 320x240 gradient:"#0b1d51-#3a86ff" +antialias -fill "#ffd60a" \
    -draw "circle 160,120 160,$((120 - 5 * i - 10))" -font "$font" -pointsize 40 -fill white \
    -gravity center -annotate +0+0 "Trovik" -type TrueColor BMP3:"$scratch/logo$i.bmp"
done
espeak-ng -v en -s 160 -w "$scratch/voice.wav" "Trovik" && sox -q "$scratch/voice.wav" -r 22050 -c 1 -b 16 "$scratch/logo.wav"
film avi/main/logo.av msvideo1 10 --wav "$scratch/logo.wav" "$scratch"/logo{0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15}.bmp
jpeg gfx/main/logo.jpg -size 640x480 gradient:"#1d3b8a-#5fb2ff" -font "$font" -pointsize 96 -fill white \
  -gravity center -annotate +0+0 "Trovik"
# Credits (8-bit RLE BMP) and the good-bye.
bmprle gfx/main/credits.bmp -size 640x480 xc:"#3a1d5a" -fill "#c77dff" -draw "circle 320,240 320,40" \
  -font "$font" -pointsize 32 -fill white -gravity center -annotate +0+0 "Made with the Trovik engine"
say pl wav/main/bye.wav "Do widzenia!"

# The language choice: Polish and English.
backdrop gfx/LANG/back.bmp "#004e64" "#9fffcb" "Język / Language" white 40
button3 gfx/LANG/polish 200 120 "#d62828" "Polski" 30
button3 gfx/LANG/english 200 120 "#003049" "English" 30
say pl wav/LANG/polish.wav "Polski"
say en wav/LANG/english.wav "English"

# The main menu: the simple form, a picture and its hover picture per
# button over the wave film; entries in sample-data/main.vkz.
backdrop gfx/menu/back.bmp "#0b6e4f" "#9ee493" "" white 10
bmp24 gfx/menu/text.bmp -size 640x40 xc:magenta -font "$font" -pointsize 30 -fill "#fffbe6" -stroke "#0b3d2e" \
  -strokewidth 1 -gravity center -annotate +0+0 "Trovik"
menu_button() {  # name, label, colour, spoken label
  bmp24 "gfx/menu/$1.bmp" -size 100x100 xc:magenta +antialias -fill "$3" -draw "circle 50,50 50,6" -font "$font" \
    -pointsize 17 -fill white -gravity center -annotate +0+0 "$2"
  bmp24 "gfx/menu/${1}a.bmp" -size 100x100 xc:magenta +antialias -fill "$3" -stroke yellow -strokewidth 6 \
    -draw "circle 50,50 50,5" -stroke none -font "$font" -pointsize 18 -fill yellow -gravity center -annotate +0+0 "$2"
  say pl "wav/menu/$1.wav" "$4"
}
menu_button games_a "Games A" "#d1495b" "Gry A"
menu_button games_b "Games B" "#edae49" "Gry B"
menu_button creative "Creative" "#f15bb5" "Twórczość"
menu_button music "Music" "#3a86ff" "Muzyka i filmy"
menu_button learn_a "Learn A" "#06a77d" "Nauka A"
menu_button learn_b "Learn B" "#8338ec" "Nauka B"
menu_button info "Info" "#ff7b00" "Informacje"
menu_button about "About" "#6d597a" "O programie"
menu_button exit "Exit" "#00798c" "Wyjście"
say_ima pl wav/menu/powita.wav "Witaj w Troviku!"
# The wave under every button (raw frames) and the splash.
for i in 0 1 2 3 4 5; do
  convert -size 60x12 xc:"#0077b6" +antialias -fill "#48cae4" -draw "ellipse $((10 + 8 * i)),6 10,4 0,360" \
    -type TrueColor BMP3:"$scratch/w$i.bmp"
done
film avi/menu/fale.av raw 8 "$scratch"/w{0,1,2,3,4,5}.bmp
clip avi/menu/plusk.av raw 40 "#caf0f8" 4

# Info pages: a PNG, an 8-bit BMP and a JPEG page.
backdrop gfx/INFO/back.bmp "#264653" "#2a9d8f" "" white 10
png gfx/INFO/page00.png -size 640x480 gradient:"#e9c46a-#f4a261" -font "$font" -pointsize 34 -fill "#264653" \
  -gravity center -annotate +0+0 "Page 1: how to play\nClick the pictures."
bmp8 gfx/INFO/page01.bmp -size 640x480 gradient:"#a8dadc-#457b9d" -font "$font" -pointsize 34 -fill white \
  -gravity center -annotate +0+0 "Page 2: the menus\nEach button leads to a menu."
jpeg gfx/INFO/page02.jpg -size 640x480 gradient:"#ffcad4-#f4acb7" -font "$font" -pointsize 34 -fill "#5e3023" \
  -gravity center -annotate +0+0 "Page 3: have fun!"
tone wav/INFO/prev.wav 392 0.15
tone wav/INFO/next.wav 523 0.15
say pl wav/INFO/intro.wav "Informacje"

# About: an info screen with a spoken introduction and a button that
# plays a longer text (a stream, MS ADPCM).
backdrop gfx/ABOUT/back.bmp "#6d597a" "#e56b6f" "About Trovik" white 44
button3 gfx/ABOUT/listen 140 60 "#355070" "Listen" 22
say pl wav/ABOUT/intro.wav "O programie"
say_ms pl wav/ABOUT/story.wav "Trovik to program dla dzieci. Są w nim gry, muzyka i nauka."
# The mask over the buttons: a band of grass along the bottom.
grass=()
for x in $(seq 0 40 600); do grass+=(-draw "polygon $x,455 $((x + 20)),430 $((x + 40)),455"); done
bmp24 gfx/menu/mask.bmp -size 640x480 xc:magenta +antialias -fill "#2d6a4f" -draw "rectangle 0,455 640,480" \
  -fill "#40916c" "${grass[@]}"
# The story menu's flow shows the logo as a film: raw frames.
for i in 0 1 2 3 4 5 6 7; do
  convert -size 200x120 gradient:"#1d3b8a-#5fb2ff" -font "$font" -pointsize $((30 + 3 * i)) -fill white \
    -gravity center -annotate +0+0 "Trovik" -type TrueColor BMP3:"$scratch/l$i.bmp"
done
film gfx/main/logo.av raw 8 "$scratch"/l{0,1,2,3,4,5,6,7}.bmp
