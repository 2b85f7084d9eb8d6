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

# --- helpers of this area ---------------------------------------------------
# Speech without the shared temporary file, so that it can run in parallel:
#   speak LANG FILE TEXT [pcm|ima|ms]
speak() {
  local enc=(-b 16)
  case ${4:-pcm} in ima) enc=(-e ima-adpcm) ;; ms) enc=(-e ms-adpcm) ;; esac
  espeak-ng -v "$1" -s 150 --stdout "$3" | sox -q -t wav - -r 22050 -c 1 "${enc[@]}" "$out/$2"
}
# A caption pair: PREFIX00 shows the text on a box, PREFIX01 is all key colour
# (the caption hidden).  caption PREFIX WIDTH HEIGHT COLOUR TEXT [POINTSIZE]
caption() {
  local p=$1 w=$2 h=$3 c=$4 t=$5 pt=${6:-18}
  bmp24 "${p}00.bmp" -size "${w}x$h" xc:magenta +antialias -fill "$c" -draw "roundrectangle 1,1 $((w - 2)),$((h - 2)) 8,8" \
    -font "$font" -pointsize "$pt" -fill white -gravity center -annotate +0+0 "$t"
  bmp24 "${p}01.bmp" -size "${w}x$h" xc:magenta
}
# A page background: a plain colour (its code, read by the e2e test just above
# the bar) with a title.  page FILE-FORMAT FILE COLOUR TITLE
page() {
  "$1" "$2" -size 640x480 xc:"$3" -font "$font" -pointsize 30 -fill white -gravity north -annotate +0+8 "$4"
}
# A figure of a character: a round body with a face, on the key colour.
#   figure FILE W H COLOUR LABEL [OUTLINE]
figure() {
  local f=$1 w=$2 h=$3 c=$4 l=$5 o=${6:-white}
  bmp24 "$f" -size "${w}x$h" xc:magenta +antialias -fill "$c" -stroke "$o" -strokewidth 4 \
    -draw "ellipse $((w / 2)),$((h * 3 / 5)) $((w / 2 - 4)),$((h * 2 / 5 - 4)) 0,360" \
    -draw "circle $((w / 2)),$((h / 4)) $((w / 2)),4" -stroke none -fill black \
    -draw "circle $((w / 2 - 8)),$((h / 4 - 4)) $((w / 2 - 5)),$((h / 4 - 4))" \
    -draw "circle $((w / 2 + 8)),$((h / 4 - 4)) $((w / 2 + 11)),$((h / 4 - 4))" \
    -font "$font" -pointsize 14 -fill white -gravity south -annotate +0+12 "$l"
}
# A short film of a figure that bounces (its still is made by the caller), on
# the colour of the page it plays on: the films' transparent colour is read
# before their first frame is decoded, so they are drawn opaque.
#   bounce FILE CODEC W H COLOUR LABEL FRAMES BACKGROUND
bounce() {
  local f=$1 codec=$2 w=$3 h=$4 c=$5 l=$6 n=$7 bg=$8 i frames=()
  for ((i = 0; i < n; i++)); do
    local dy=$(((i % 4) * 3))
    convert -size "${w}x$h" xc:"$bg" +antialias -fill "$c" -stroke yellow -strokewidth 4 \
      -draw "ellipse $((w / 2)),$((h * 3 / 5 - dy)) $((w / 2 - 4)),$((h * 2 / 5 - 4)) 0,360" \
      -draw "circle $((w / 2)),$((h / 4 - dy)) $((w / 2)),$((4 - dy))" -stroke none \
      -font "$font" -pointsize 14 -fill white -gravity south -annotate +0+12 "$l" \
      -type TrueColor BMP3:"$scratch/b_${l}_$i.bmp"
    frames+=("$scratch/b_${l}_$i.bmp")
  done
  film "$f" "$codec" 8 "${frames[@]}"
}
jobs_wait() { local p; for p in $(jobs -p); do wait "$p"; done; }

# --- the English lessons (module 32, folders gfx\funny, wav\funny) ------------
english() {
  local g=gfx/funny w=wav/funny
  dirs $g/elementy $g/pasek $g/enter $g/lesson $g/body $g/poem $g/color $g/alfabet/obrazki $g/alfabet/litery \
    $g/dino_lesson/gady $g/dino_lesson/ludy $g/dino_lesson/00 $g/dino_lesson/01 $g/test/rysunki \
    $w/enter $w/pasek $w/lesson $w/body $w/poem $w/color $w/alfabet $w/dino_lesson/00 $w/dino_lesson/01 \
    $w/test/wyrazy $w/test/pytania
  # Page backgrounds, one colour each (read at (630, 410) by the e2e test).
  page jpeg $g/elementy/enter_back.jpg "#264653" "Welcome to English!"
  page png $g/elementy/lesson_back.png "#2a9d8f" "Lesson: hello!"
  page bmp8 $g/elementy/body_back.bmp "#8ab17d" "My body"
  page bmp24 $g/elementy/dino_lesson_back.bmp "#e9c46a" "Dinosaurs"
  page bmprle $g/elementy/poem_back.bmp "#f4a261" "A poem"
  page jpeg $g/elementy/color_back.jpg "#e76f51" "Colours"
  page png $g/elementy/alphabet_back.png "#6d597a" "The alphabet"
  page bmp24 $g/elementy/test_back.bmp "#355070" "Test"
  bmp24 $g/pasek/pasek.bmp -size 640x60 gradient:"#3d405b-#1d1e2c"
  # The bar: the first row at y 420, the second at 451 (sample-data/learning-a.vkz).
  local names=(lekcja alfabet wierszyk body tlumacz dino_Less dinoPoem)
  local labels=("Lesson" "ABC" "Poem" "Body" "Polski" "Dinos" "Dino poem")
  local colours=("#2a9d8f" "#6d597a" "#f4a261" "#8ab17d" "#d62828" "#e9c46a" "#b56576")
  local i
  for i in 0 1 2 3 4 5 6; do
    local width=92; [ "$i" = 6 ] && width=78
    button3 "$g/pasek/${names[$i]}" "$width" 28 "${colours[$i]}" "${labels[$i]}" 14 &
  done
  # The test and the colours share one place: the test's button is the left
  # half, the colours' the right half of a picture whose left half is key.
  button3 $g/pasek/test 42 28 "#355070" "Test" 13 &
  for i in 0 1 2; do
    local strokes=(white yellow "#ff9f1c")
    bmp24 "$g/pasek/kolorowanka0$i.bmp" -size 86x28 xc:magenta +antialias -fill "#e76f51" -stroke "${strokes[$i]}" \
      -strokewidth 3 -draw "roundrectangle 45,2 84,25 8,8" -stroke none -font "$font" -pointsize 12 -fill white \
      -annotate +48+18 "Colour" &
  done
  jobs_wait
  # The enter page: the start button and two window characters with films.
  button3 $g/enter/enter 160 70 "#e63946" "Start!" 30
  figure $g/enter/window_00_0.bmp 80 92 "#457b9d" "Tom"
  bounce $g/enter/window_00_1.av msvideo1 80 92 "#457b9d" "Tom" 8 "#264653"
  figure $g/enter/window_01_0.bmp 80 92 "#a8dadc" "Ann"
  bounce $g/enter/window_01_1.av raw 80 92 "#a8dadc" "Ann" 8 "#264653"
  # The lesson: six characters, their English and Polish captions.
  local who=(peter laura john susan szczur Dynia) cap=(peter laura John Susan szczur Dynia)
  local pcap=(PeterP LauraP JohnP SusanP SzczurP DyniaP)
  local en=("Hello, I am Peter." "Hi, my name is Laura." "I am John." "I am Susan." "I am a rat." "I am a pumpkin.")
  local pl=("Cześć, jestem Piotr." "Cześć, mam na imię Laura." "Jestem Jan." "Jestem Zuzia." "Jestem szczurem." "Jestem dynią.")
  local fill=("#1d3557" "#e63946" "#457b9d" "#ffb4a2" "#6c757d" "#fb8500")
  for i in 0 1 2 3 4 5; do
    (
      local f o=(white yellow "#ff9f1c")
      for f in 0 1 2; do figure "$g/lesson/${who[$i]}0$f.bmp" 90 120 "${fill[$i]}" "${who[$i]^}" "${o[$f]}"; done
      caption "$g/lesson/${cap[$i]}_" 190 34 "#1d3557" "${en[$i]}" 14
      caption "$g/lesson/${pcap[$i]}_" 190 34 "#d62828" "${pl[$i]}" 14
      speak en "$w/lesson/${who[$i],,}00.wav" "${en[$i]}"
    ) &
  done
  # The body: three words with a Polish caption and a picture each.
  local body=(head hand foot) polski=(głowa ręka stopa)
  for i in 0 1 2; do
    (
      local e; e=$(printf %02d "$i")
      button3 "$g/body/tekst_${e}_" 120 40 "#386641" "${body[$i]}" 20
      caption "$g/body/polski_${e}_" 120 34 "#d62828" "${polski[$i]}" 18
      bmp24 "$g/body/obrazek_${e}_00.bmp" -size 200x200 xc:magenta +antialias -fill "#f2e8cf" -draw "circle 100,100 100,10" \
        -antialias -font "$font" -pointsize 36 -fill "#386641" -gravity center -annotate +0+0 "${body[$i]}"
      bmp24 "$g/body/obrazek_${e}_01.bmp" -size 200x200 xc:magenta
      speak en "$w/body/tekst_$e.wav" "${body[$i]}" ima
    ) &
  done
  # The dinosaur lesson: two dinosaurs with three states each.
  local dino=("Tyrannosaurus" "Diplodocus") state_en=("It is big." "It is hungry." "It is asleep.")
  local state_pl=("Jest duży." "Jest głodny." "Śpi.")
  for i in 0 1; do
    (
      local e s; e=$(printf %02d "$i")
      local body_c=("#2d6a4f" "#bc4749")
      for s in 0 1 2; do
        local shade=("${body_c[$i]}" "#f77f00" "#577590")
        bmp24 "$g/dino_lesson/gady/gad_${e}_0$s.bmp" -size 150x110 xc:magenta +antialias -fill "${shade[$s]}" \
          -draw "ellipse 80,70 60,30 0,360" -draw "ellipse 30,30 22,16 0,360" -draw "rectangle 50,85 62,108" \
          -draw "rectangle 98,85 110,108" -fill white -draw "circle 24,26 28,26"
        caption "$g/dino_lesson/$e/state_0${s}_" 200 34 "#003049" "${state_en[$s]}" 18
        caption "$g/dino_lesson/$e/state_0${s}_pols_" 200 34 "#d62828" "${state_pl[$s]}" 18
        speak en "$w/dino_lesson/$e/state_0$s.wav" "${dino[$i]}. ${state_en[$s]}"
      done
      bmp24 "$g/dino_lesson/ludy/lud_${e}_.bmp" -size 150x30 xc:magenta -fill "#ffffff" -draw "roundrectangle 1,1 148,28 6,6" \
        -font "$font" -pointsize 15 -fill black -gravity center -annotate +0+0 "${dino[$i]}"
    ) &
  done
  jobs_wait
  # The poem: line 0 starts the reading, lines 1 to 3 show while they are read.
  local poem=("Twinkle, twinkle, little star," "How I wonder what you are!" "Up above the world so high," "Like a diamond in the sky.")
  button3 $g/poem/wierss_01_ 420 40 "#bc6c25" "${poem[0]}" 20
  for i in 1 2 3; do caption "$g/poem/wierss_0$((i + 1))_" 420 40 "#6f1d1b" "${poem[$i]}" 20 & done
  caption $g/poem/op_ 300 40 "#d62828" "Migaj, migaj, gwiazdko mała" 16 &
  for i in 0 1 2 3; do speak en "$w/poem/a0$i.wav" "${poem[$i]}" & done
  # The colours: three buttons, a big picture of seven frames.
  local cname=(red green blue) cfill=("#d00000" "#2b9348" "#0077b6") cpl=(czerwony zielony niebieski)
  for i in 0 1 2; do
    button3 "$g/color/${cname[$i]}" 150 60 "${cfill[$i]}" "${cname[$i]}" 22 &
    caption "$g/color/${cname[$i]}2_" 150 30 "#222222" "${cpl[$i]}" 16 &
    bmp24 "$g/color/o_0$i.bmp" -size 360x340 xc:magenta +antialias -fill "${cfill[$i]}" -draw "circle 180,170 180,10" \
      -antialias -font "$font" -pointsize 40 -fill white -gravity center -annotate +0+0 "${cname[$i]^^}" &
    bmp24 "$g/color/o_0$((i + 4)).bmp" -size 360x340 xc:magenta +antialias -fill "${cfill[$i]}" -draw "circle 180,170 180,90" &
    speak en "$w/color/color_0$i.wav" "${cname[$i]}" &
    speak en "$w/color/color2_0$i.wav" "This is ${cname[$i]}." ms &
  done
  bmp24 $g/color/o_03.bmp -size 360x340 xc:magenta +antialias -fill "#ffffff" -draw "circle 180,170 180,10" \
    -antialias -font "$font" -pointsize 30 -fill black -gravity center -annotate +0+0 "Choose a colour" &
  jobs_wait
  # The alphabet: 26 letters, a picture and a Polish caption per letter, the
  # whole-alphabet button and a film until the first letter.
  local things=(apple ball cat dog egg fish goat hat ink jam kite lion moon nest owl pig queen rose sun tree
    umbrella van whale box yo-yo zebra)
  local rzeczy=(jabłko piłka kot pies jajko ryba koza kapelusz atrament dżem latawiec lew księżyc gniazdo sowa
    świnia królowa róża słońce drzewo parasol furgonetka wieloryb pudełko jojo zebra)
  for i in $(seq 0 25); do
    (
      local c e; c=$(printf "\\$(printf %03o $((97 + i)))"); e=$(printf %02d "$i")
      local f o=(white yellow "#ff9f1c")
      for f in 0 1 2; do
        bmp24 "$g/alfabet/litery/${c}0$f.bmp" -size 24x44 xc:magenta +antialias -fill "#6d597a" -stroke "${o[$f]}" \
          -strokewidth 2 -draw "roundrectangle 1,1 22,42 5,5" -stroke none -font "$font" -pointsize 22 -fill white \
          -gravity center -annotate +0+0 "$c"
      done
      bmp24 "$g/alfabet/obrazki/o_$e.bmp" -size 260x220 xc:magenta +antialias -fill "#ffe8d6" -draw "roundrectangle 0,0 259,219 20,20" \
        -antialias -font "$font" -pointsize 70 -fill "#6d597a" -gravity north -annotate +0+10 "${c^^}$c" \
        -pointsize 30 -gravity south -annotate +0+20 "${things[$i]}"
      caption "$g/alfabet/obrazki/op_$e" 200 34 "#d62828" "${rzeczy[$i]}" 18
      mv "$out/$g/alfabet/obrazki/op_${e}00.bmp" "$out/$g/alfabet/obrazki/op_$e.bmp"
      rm "$out/$g/alfabet/obrazki/op_${e}01.bmp"
      speak en "$w/alfabet/dzwiek2_$e.wav" "$c. ${things[$i]}"
    ) &
    [ $((i % 8)) = 7 ] && jobs_wait
  done
  jobs_wait
  bmp24 $g/alfabet/obrazki/o_26.bmp -size 260x220 xc:magenta +antialias -fill "#ffe8d6" -draw "roundrectangle 0,0 259,219 20,20" \
    -antialias -font "$font" -pointsize 40 -fill "#6d597a" -gravity center -annotate +0+0 "A B C"
  bmp24 $g/alfabet/obrazki/op_26.bmp -size 200x34 xc:magenta
  button3 $g/alfabet/litery/alfabet 200 40 "#b56576" "The alphabet" 20
  speak en $w/alfabet/dzwiek_26.wav "The alphabet" &
  speak en $w/alfabet/dzwiek_00.wav "a" &
  speak en $w/alfabet/dzwiek2_26.wav "a b c d e f g h i j k l m n o p q r s t u v w x y z" ima &
  # The film: a sun rising over the corner (not keyed: a plain backdrop).
  local frames=()
  for i in 0 1 2 3 4 5 6 7; do
    convert -size 96x72 xc:"#6d597a" -fill "#ffd166" -draw "circle 48,$((70 - 5 * i)) 48,$((52 - 5 * i))" \
      -type TrueColor BMP3:"$scratch/sun$i.bmp"
    frames+=("$scratch/sun$i.bmp")
  done
  film $g/alfabet/obrazki/movie.av cinepak 8 "${frames[@]}"
  # The test: twenty drawings with a code colour (green = 12 x number in the
  # square at (8, 8) .. (28, 28)), the ghost, Peter and Laura, the arrow.
  local words=(cat dog sun car egg hat cup bus pen fish ant owl apple tree ball bird cake duck frog milk)
  local slowa=(kot pies słońce samochód jajko kapelusz kubek autobus długopis ryba mrówka sowa jabłko drzewo piłka ptak ciasto kaczka żaba mleko)
  bmp24 $g/test/rysunki/r00.bmp -size 200x200 xc:magenta +antialias -fill "#fefae0" -draw "roundrectangle 0,0 199,199 16,16" \
    -antialias -font "$font" -pointsize 90 -fill "#355070" -gravity center -annotate +0+0 "?"
  for i in $(seq 1 20); do
    (
      local e; e=$(printf %02d "$i")
      bmp24 "$g/test/rysunki/r$e.bmp" -size 200x200 xc:magenta +antialias -fill "#fefae0" -draw "roundrectangle 0,0 199,199 16,16" \
        -fill "rgb(40,$((12 * i)),200)" -draw "rectangle 8,8 28,28" \
        -antialias -font "$font" -pointsize 40 -fill "#355070" -gravity center -annotate +0+0 "${words[$((i - 1))]}"
      speak en "$w/test/wyrazy/w$e.wav" "Yes! ${words[$((i - 1))]}"
      speak en "$w/test/wyrazy/wy$e.wav" "${words[$((i - 1))]}" ima
      speak pl "$w/test/pytania/q$e.wav" "Co to jest? ${slowa[$((i - 1))]}" ms
    ) &
    [ $((i % 8)) = 7 ] && jobs_wait
  done
  jobs_wait
  speak en $w/test/wyrazy/wy00.wav "Click the ghost" &
  figure $g/test/peter_00.bmp 112 152 "#1d3557" "Peter"
  bounce $g/test/peter_01.av cinepak 112 152 "#1d3557" "Peter" 8 "#355070"
  figure $g/test/laura_00.bmp 120 152 "#e63946" "Laura"
  bounce $g/test/laura_01.av msvideo1 120 152 "#e63946" "Laura" 8 "#355070"
  figure $g/test/duch_00.bmp 120 140 "#f8f9fa" "Boo" "#adb5bd"
  bounce $g/test/duch_01.av raw 120 140 "#f8f9fa" "Boo" 8 "#355070"
  bmp24 $g/test/strzala_00.bmp -size 120x40 xc:magenta
  bmp24 $g/test/strzala_01.bmp -size 120x40 xc:magenta +antialias -fill "#ffb703" -draw "polygon 0,12 90,12 90,0 119,20 90,39 90,28 0,28"
  button3 $g/test/przycisk_ 110 40 "#6c757d" "Again" 18
  speak en $w/test/what.wav "What is this?" &
  speak en $w/test/great.wav "Great! You know all the words!" &
  speak pl $w/test/wrong.wav "Niestety, nie." &
  # Voices of the bar and the pages.
  speak pl $w/enter/funny.wav "Witaj na lekcji angielskiego!" ima &
  speak en $w/enter/enter.wav "Start" &
  local bar=(lekcja alfabet wierszyk kolor test body tlumacz dinoLess dinoPoem menu help)
  local said=("Lekcja" "Alfabet" "Wierszyk" "Kolory" "Test" "Ciało" "Tłumaczenie" "Dinozaury" "Wierszyk dinozaura" "Menu" "Pomoc")
  for i in "${!bar[@]}"; do speak pl "$w/pasek/${bar[$i]}.wav" "${said[$i]}" & done
  local helps=(01 "Kliknij postać, a ona się przedstawi" 02 "Kliknij literę" 03 "Kliknij pierwszą linijkę wierszyka"
    04 "Wskaż kolor" 07 "Kliknij ducha i wpisz słowo" 08 "Wskaż część ciała" 09 "Kliknij dinozaura" 10 "Tu jest pusto")
  for ((i = 0; i < ${#helps[@]}; i += 2)); do speak pl "$w/pasek/pomoc${helps[$i]}.wav" "${helps[$((i + 1))]}" & done
  melody wav/mus4.wav C4 D4 E4 C4 E4 F4 G4 G4 E4 D4 C4 C4
  jobs_wait
}
english

# --- the word teacher (module 6, folders gfx\teacher, wav\teacher) ----------
# Lesson 01, the body: head, hand, foot; lesson 02, clothes: hat, shoe.
# Areas and answer places are in sample-data/learning-a.vkz ("Desc").
teacher_item() {  # LESSON N X Y W H COLOUR WORD SPOKEN
  local l=$1 n=$2 w=$5 h=$6 c=$7 word=$8
  local g=gfx/teacher/$l
  bmp24 "$g/teach/$n.bmp" -size "${w}x$h" xc:magenta +antialias -fill "$c" -stroke white -strokewidth 3 \
    -draw "ellipse $((w / 2)),$((h / 2)) $((w / 2 - 3)),$((h / 2 - 3)) 0,360"
  bmp24 "$g/test/$n.bmp" -size "${w}x$h" xc:magenta +antialias -fill "$c" -stroke yellow -strokewidth 3 \
    -draw "ellipse $((w / 2)),$((h / 2)) $((w / 2 - 3)),$((h / 2 - 3)) 0,360"
  # The answer picture is drawn opaque: a green label with the word.
  bmp8 "$g/test/text$n.bmp" -size "${w}x$h" xc:"#2e7d32" -font "$font" -pointsize 18 -fill white -gravity center \
    -annotate +0+0 "$word"
  speak en "wav/teacher/$l/$n.wav" "$9"
}
teacher() {
  local l
  dirs gfx/teacher/01/teach gfx/teacher/01/test gfx/teacher/02/teach gfx/teacher/02/test \
    wav/teacher/01 wav/teacher/02
  # The background holds the two mode buttons' resting look; their hover and
  # pressed frames lie over it.
  bmp24 gfx/teacher/back.bmp -size 640x480 gradient:"#fff3e0-#ffcc80" +antialias -fill "#0077b6" \
    -draw "roundrectangle 28,109 188,209 16,16" -fill "#9d0208" -draw "roundrectangle 28,263 188,363 16,16" \
    -antialias -font "$font" -pointsize 28 -fill white -annotate +62+170 "Learn" -annotate +74+324 "Test"
  local m f
  for m in teach test; do
    local c=("#0077b6" "#9d0208") t=(Learn Test) k=0
    [ $m = test ] && k=1
    for f in 1 2; do
      local stroke=(x yellow "#ff9f1c")
      bmp24 "gfx/teacher/${m}0$f.bmp" -size 161x101 xc:magenta +antialias -fill "${c[$k]}" -stroke "${stroke[$f]}" \
        -strokewidth 5 -draw "roundrectangle 2,2 158,98 16,16" -stroke none -antialias -font "$font" -pointsize 28 \
        -fill white -gravity center -annotate +0+0 "${t[$k]}"
    done
  done
  for l in 01 02; do
    local title=("My body" "My clothes") i=$((10#$l - 1))
    # The body: a figure on the key colour, at (240, 9).
    for m in teach test; do
      local fill=("#ffd6a5" "#caffbf")
      [ $m = test ] && fill=("#fdffb6" "#9bf6ff")
      bmp24 "gfx/teacher/$l/$m/body.bmp" -size 380x410 xc:magenta +antialias -fill "${fill[$i]}" -stroke "#6d4c41" \
        -strokewidth 4 -draw "circle 190,70 190,10" -draw "rectangle 150,130 230,280" \
        -draw "line 150,150 70,240" -draw "line 230,150 310,240" -draw "line 170,280 140,390" -draw "line 210,280 240,390"
    done
    bmp24 "gfx/teacher/$l/test/title.bmp" -size 200x40 xc:magenta -fill "#9d0208" -draw "roundrectangle 0,0 199,39 10,10" \
      -font "$font" -pointsize 22 -fill white -gravity center -annotate +0+0 "Test: ${title[$i]}"
    for f in 1 2; do
      local c=("#0077b6" "#023e8a")
      bmp24 "gfx/teacher/$l/teach/title0$f.bmp" -size 200x40 xc:magenta -fill "${c[$((f - 1))]}" \
        -draw "roundrectangle 0,0 199,39 10,10" -font "$font" -pointsize 22 -fill white -gravity center \
        -annotate +0+0 "${title[$i]}"
    done
    speak en "wav/teacher/$l/title.wav" "${title[$i]}" &
  done
  teacher_item 01 01 0 0 100 100 "#e63946" head "head" &
  teacher_item 01 02 0 0 80 70 "#f4a261" hand "hand" &
  teacher_item 01 03 0 0 90 60 "#2a9d8f" foot "foot" &
  teacher_item 02 01 0 0 130 70 "#6a4c93" hat "hat" &
  teacher_item 02 02 0 0 90 60 "#1982c4" shoe "shoe" &
  speak pl wav/teacher/teach.wav "Ucz się" &
  speak pl wav/teacher/next.wav "Następna lekcja" &
  speak pl wav/teacher/help.wav "Pomoc" &
  speak pl wav/teacher/menu.wav "Menu" &
  speak pl wav/teacher/prev.wav "Poprzednia lekcja" &
  speak pl wav/teacher/test.wav "Sprawdź się" &
  speak pl wav/teacher/helpteac.wav "Wskaż część obrazka, a usłyszysz jej angielską nazwę" ms &
  speak pl wav/teacher/helptest.wav "Kliknij część obrazka i wpisz jej angielską nazwę" &
  jobs_wait
}
teacher

# --- the picture dictionary (module 8, folders gfx\dict, wav\dict) ----------
# Sixteen words (more than the list's 13 rows, so it scrolls). Entry n's
# keyword picture carries a code colour (green = 12 x n at (8, 8)..(28, 28)).
dictionary() {
  local words=(apple ball cat dog egg fish goat house igloo jam kite lemon mouse nut orange pear)
  local slowa=(jabłko piłka kot pies jajko ryba koza dom igloo dżem latawiec cytryna mysz orzech pomarańcza gruszka)
  local notes=(C4 D4 E4 F4 G4 A4 B4 C5) i
  dirs gfx/dict wav/dict
  bmprle gfx/dict/back.bmp -size 640x480 gradient:"#023047-#219ebc" -fill "#8ecae6" \
    -draw "roundrectangle 10,100 130,430 12,12" -font "$font" -pointsize 26 -fill white -annotate +14+60 "Dictionary"
  bmp24 gfx/dict/help.bmp -size 640x480 xc:"#023047" -font "$font" -pointsize 26 -fill white -gravity center \
    -annotate +0+0 "Click a word on the left.\nUse the arrows to see more words."
  for i in 0 1 2; do
    local o=(white yellow "#ff9f1c")
    bmp24 "gfx/dict/up0$i.bmp" -size 50x50 xc:magenta +antialias -fill "#fb8500" -stroke "${o[$i]}" -strokewidth 3 \
      -draw "circle 25,25 25,3" -stroke none -fill white -draw "polygon 25,12 37,32 13,32" &
    bmp24 "gfx/dict/down0$i.bmp" -size 50x50 xc:magenta +antialias -fill "#fb8500" -stroke "${o[$i]}" -strokewidth 3 \
      -draw "circle 25,25 25,3" -stroke none -fill white -draw "polygon 25,38 37,18 13,18" &
  done
  speak pl wav/dict/help.wav "Pomoc" &
  local list=""
  for i in $(seq 1 16); do
    list="$list$i,${words[$((i - 1))]}"$'\n'
    (
      local e3 e2; e3=$(printf %03d "$i"); e2=$(printf %02d "$i")
      local word=${words[$((i - 1))]}
      bmp24 "gfx/dict/${e3}_kwd.bmp" -size 360x60 xc:"#ffb703" -fill "rgb(40,$((12 * i)),200)" -draw "rectangle 8,8 28,28" \
        -font "$font" -pointsize 40 -fill "#023047" -gravity center -annotate +0+0 "$word"
      bmp8 "gfx/dict/${e3}_dsc.bmp" -size 360x200 xc:"#fefae0" -font "$font" -pointsize 24 -fill "#023047" \
        -gravity center -annotate +0+0 "$word\n=\n${slowa[$((i - 1))]}"
      local f frames=()
      for f in 0 1 2 3 4 5; do
        convert -size 96x72 xc:"#8ecae6" -fill "rgb(40,$((12 * i)),200)" -draw "circle $((14 + 13 * f)),36 $((14 + 13 * f)),24" \
          -type TrueColor BMP3:"$scratch/d${i}_$f.bmp"
        frames+=("$scratch/d${i}_$f.bmp")
      done
      local codecs=(raw cinepak msvideo1)
      film "gfx/dict/$e2.av" "${codecs[$((i % 3))]}" 6 "${frames[@]}"
      if [ $((i % 2)) = 0 ]; then speak en "wav/dict/${e3}_snd.wav" "$word" ima; else speak en "wav/dict/${e3}_snd.wav" "$word"; fi
      # Two notes (not the shared melody helper: its temporary files are one set).
      sox -q -n -r 22050 -c 1 -b 16 "$out/wav/dict/${e3}_mus.wav" synth 0.25 pluck "${notes[$((i % 8))]}" \
        fade 0 0.25 0.08 : synth 0.25 pluck "${notes[$(((i + 2) % 8))]}" fade 0 0.25 0.08 vol 0.6
    ) &
    [ $((i % 8)) = 0 ] && jobs_wait
  done
  jobs_wait
  # The word file: "number,word" per line.
  printf '%s' "$list" >"$out/gfx/dict/words.txt"
}
dictionary
