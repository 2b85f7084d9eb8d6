# Music & films, a section menu (MUSIC; entries in sample-data/music.vkz):
# playing characters, six-track songs, the note composer, the song board,
# the instrument board and the films.
# Folders: gfx\MUSIC, wav\MUSIC, gfx\MuzykaGrajki, wav\MuzykaGrajki.
source "$(dirname "$0")/lib.sh"
section_menu MUSIC "Music & films" "#3a86ff" "Characters" "Songs" "Notes" "Song board" "Instruments" "Films"

# --- playing characters ----------------------------------------------------
# Six singers on a circle round (380, 230), each with a tune of one pitch
# (a pure tone, so that the tests can tell them apart by ear), its name,
# its "that's me" and its "not me". Pictures keyed on their top-left pixel.
dirs gfx/MuzykaGrajki/przyciski wav/MuzykaGrajki/dzwieki/ok wav/MuzykaGrajki/dzwieki/no
g=gfx/MuzykaGrajki w=wav/MuzykaGrajki
bmp8 $g/back.bmp -size 640x480 gradient:"#fff1c1-#ffd6a5" +antialias -fill none -stroke "#f4a261" \
  -strokewidth 10 -draw "circle 380,230 380,70" -stroke none -font "$font" -pointsize 30 -fill "#6d4c41" \
  -annotate +20+40 "Singers"
grajki_colours=("#e63946" "#f77f00" "#ffbe0b" "#2b9348" "#8338ec" "#ff006e")
grajki_names=("Do" "Re" "Mi" "Fa" "Sol" "La")
grajki_pitch=(330 440 587 740 988 1245)
singer() {  # file, colour, mouth opening, ring colour
  convert -size 80x80 xc:magenta +antialias -fill "$2" -stroke "$4" -strokewidth 5 -draw "circle 40,40 40,6" \
    -stroke none -fill white -draw "circle 28,30 28,22" -draw "circle 52,30 52,22" -fill black \
    -draw "circle 29,31 29,27" -draw "circle 53,31 53,27" -fill "#5a0000" -draw "ellipse 40,56 12,$3 0,360" \
    -type TrueColor BMP3:"$1"
}
for i in 0 1 2 3 4 5; do
  n=$(printf %02d "$i")
  dirs "$g/postaci/$n"
  c=${grajki_colours[$i]}
  singer "$scratch/s.bmp" "$c" 2 "$c"
  if ((i % 2)); then png "$g/postaci/$n/state_00.png" "$scratch/s.bmp"; else cp "$scratch/s.bmp" "$out/$g/postaci/$n/state_00.bmp"; fi
  singer "$scratch/s.bmp" "$c" 3 yellow
  bmprle "$g/postaci/$n/state_02.bmp" "$scratch/s.bmp"
  for f in 0 1 2 3 4 5; do singer "$scratch/p$f.bmp" "$c" $((2 + 3 * (f % 3))) white; done
  codecs=(cinepak msvideo1)
  film "$g/postaci/$n/state_01.av" "${codecs[$((i % 2))]}" 8 "$scratch"/p{0,1,2,3,4,5}.bmp
  sox -q -n -r 22050 -c 1 -b 16 "$out/$w/dzwieki/$n.wav" synth 1.5 sine "${grajki_pitch[$i]}" tremolo 3 60 \
    fade 0.02 1.5 0.05 vol 0.6
  say pl "$w/dzwieki/name$n.wav" "Jestem ${grajki_names[$i]}"
  say pl "$w/dzwieki/ok/ok$n.wav" "Tak, to ja, ${grajki_names[$i]}!"
  say_ima pl "$w/dzwieki/no/no$n.wav" "To nie ja!"
done
# The modes: free play and the game; the game's button, under the
# background in free play, plays the tune to guess.
button3 $g/przyciski/button1 130 90 "#2a9d8f" "Play" 26
button3 $g/przyciski/button2 130 90 "#e76f51" "Game" 26
# (Its pictures are not keyed: whole boxes.)
for f in 0 1; do
  fills=("#0096c7" "#48cae4")
  bmp24 "$g/przyciski/gram0$f.bmp" -size 216x150 xc:"${fills[$f]}" -fill none -stroke white -strokewidth 6 \
    -draw "rectangle 3,3 212,146" -stroke none -font "$font" -pointsize 28 -fill white \
    -gravity center -annotate +0+0 "Who sings?"
done
for f in 0 1 2 3; do
  convert -size 216x150 xc:"#023e8a" -fill none -stroke "#ffd60a" -strokewidth $((4 + 3 * f)) \
    -draw "rectangle 3,3 212,146" -stroke none -font "$font" -pointsize 28 -fill white -gravity center \
    -annotate +0+0 "Listen..." -type TrueColor BMP3:"$scratch/gram$f.bmp"
done
film $g/przyciski/gram02.av raw 6 "$scratch"/gram{0,1,2,3}.bmp
melody $w/iha.wav C5 E5 G5 C6
say pl $w/button1.wav "Zabawa"
say pl $w/button2.wav "Zgadnij, kto śpiewa"
say pl $w/powita.wav "Witaj! Kliknij śpiewaka."
say pl $w/help.wav "Kliknij śpiewaka, a zaśpiewa."
say pl $w/help00.wav "Kliknij śpiewaka, a zaśpiewa."
say_ms pl $w/help01.wav "Naciśnij niebieski przycisk i kliknij tego, kto śpiewa."
hura=("Hura!" "Brawo!" "Wszyscy znalezieni!" "Super!")
for i in 0 1 2 3; do say pl "$w/hura0$i.wav" "${hura[$i]}"; done

# --- six-track songs -----------------------------------------------------
# Two songs of six looping tracks, 2 s each so that they keep in step; every
# track a pure tone of its own pitch in a rhythm of its own. The instruments
# stand still (a picture) or play (a film) while their track is heard.
dirs gfx/MuzykaSamograj/buttons avi/muzykasamograj wav/MuzykaSamograj/buttons wav/MuzykaSamograj/00 \
  wav/MuzykaSamograj/01
g=gfx/MuzykaSamograj w=wav/MuzykaSamograj
bmp24 $g/back.bmp -size 640x480 gradient:"#1b263b-#415a77" -font "$font" -pointsize 30 -fill white \
  -annotate +20+40 "The band"
band_colours=("#ef476f" "#ffd166" "#06d6a0" "#118ab2" "#f78c6b" "#c77dff")
band_labels=("Drum" "Horn" "Flute" "Bass" "Bells" "Harp")
song_pitch=("220 330 440 554 659 880" "247 370 494 622 740 988")
instrument() {  # file, colour, label, swing (pixels)
  convert -size 140x140 xc:magenta +antialias -fill "$2" -stroke white -strokewidth 4 \
    -draw "roundrectangle $((10 + $4)),10 $((130 + $4)),110 20,20" -stroke none -fill white \
    -draw "circle $((70 + $4)),60 $((70 + $4)),40" -fill "$2" -draw "circle $((70 + $4)),60 $((70 + $4)),52" \
    -font "$font" -pointsize 22 -fill white -gravity south -annotate +0+4 "$3" -type TrueColor BMP3:"$1"
}
for t in 0 1 2 3 4 5; do
  n=$(printf %02d "$t")
  instrument "$out/$g/buttons/button_$n.bmp" "${band_colours[$t]}" "${band_labels[$t]}" 0
  swing=(-8 -4 0 4 8 4 0 -4)
  for f in 0 1 2 3 4 5 6 7; do instrument "$scratch/b$f.bmp" "${band_colours[$t]}" "${band_labels[$t]}" "${swing[$f]}"; done
  film "avi/muzykasamograj/button_$n.av" msvideo1 8 "$scratch"/b{0,1,2,3,4,5,6,7}.bmp
done
for s in 0 1; do
  read -r -a pitches <<<"${song_pitch[$s]}"
  for t in 0 1 2 3 4 5; do
    sox -q -n -r 22050 -c 1 -b 16 "$out/$w/0$s/$(printf %02d "$t").wav" synth 2.0 sine "${pitches[$t]}" \
      tremolo $((2 + t)) 50 vol 0.5
  done
done
button3 $g/but_00_ 120 50 "#2ec4b6" "Song 1" 20
button3 $g/but_01_ 120 50 "#ff9f1c" "Song 2" 20
say pl $w/buttons/00.wav "Piosenka pierwsza"
say pl $w/buttons/01.wav "Piosenka druga"
say pl $w/powita.wav "Włącz instrumenty, a zagrają."
say pl $w/help.wav "Kliknij instrument, żeby zagrał. Kliknij jeszcze raz, żeby przestał."

# --- the song board --------------------------------------------------------
# Six letter songs, each a tone of its own pitch; a picture explains the
# song playing (frame 12: none yet; the frames are keyed on their top-left
# pixel) and five of the buttons show a bubble
# while the pointer is over them. A quiet low music under it all.
dirs gfx/MuzykaAlfabet/przyciski gfx/MuzykaAlfabet/wyjasnienia wav/MuzykaAlfabet
g=gfx/MuzykaAlfabet w=wav/MuzykaAlfabet
png $g/back.png -size 640x480 gradient:"#e0fbfc-#98c1d9" -font "$font" -pointsize 30 -fill "#293241" \
  -annotate +250+60 "Letter songs"
song_colours=("#e63946" "#fb8500" "#2a9d8f" "#8338ec" "#3a86ff" "#ff006e")
song_letters=(A B C D E F)
song_words=("Ala" "Bob" "Cyryl" "Dorota" "Ewa" "Franek")
song_pitch=(294 349 415 523 622 784)
for i in $(seq 0 12); do
  n=$(printf %02d "$i")
  if ((i < 6)); then
    bmp8 "$g/wyjasnienia/button_$n.bmp" -size 200x200 xc:magenta +antialias -fill "${song_colours[$i]}" \
      -draw "roundrectangle 0,0 199,199 24,24" -font "$font" -pointsize 90 \
      -fill white -gravity center -annotate +0-20 "${song_letters[$i]}" -pointsize 28 -annotate +0+60 "${song_words[$i]}"
  else
    bmp8 "$g/wyjasnienia/button_$n.bmp" -size 200x200 xc:magenta +antialias -fill "#ced4da" \
      -draw "roundrectangle 0,0 199,199 24,24" -font "$font" -pointsize 26 -fill "#495057" \
      -gravity center -annotate +0+0 "Pick a song"
  fi
done
for i in 0 1 2 3 4 5; do
  n=$(printf %02d "$i")
  button3 "$g/przyciski/button_${n}_" 100 100 "${song_colours[$i]}" "${song_letters[$i]}" 48
  ((i < 5)) && bmp24 "$g/przyciski/another_${n}_00.bmp" -size 200x130 xc:magenta +antialias \
    -fill "${song_colours[$i]}" -draw "roundrectangle 2,2 197,105 20,20" -draw "polygon 150,100 190,128 170,100" \
    -font "$font" -pointsize 24 -fill white -gravity north -annotate +0+35 "${song_letters[$i]} like ${song_words[$i]}"
  sox -q -n -r 22050 -c 1 -b 16 "$out/$w/wav_$n.wav" synth 2.5 sine "${song_pitch[$i]}" tremolo 4 60 \
    fade 0.02 2.5 0.1 vol 0.6
done
parts=()
for f in 131 165 147 175; do
  sox -q -n -r 22050 -c 1 -b 16 "$scratch/lo$f.wav" synth 0.8 sine "$f" fade 0.1 0.8 0.2 vol 0.12
  parts+=("$scratch/lo$f.wav")
done
sox -q "${parts[@]}" "$out/$w/music.wav"
say pl $w/powita.wav "Wybierz literę, a zaśpiewam."
say pl $w/help.wav "Kliknij literę."

# --- the instrument board --------------------------------------------------
# Five instruments, each a tone of its own pitch, with captions: English
# (napisyA, the lower line) whenever one is chosen, Polish (napisy, the
# upper line) while the caption switch is on; the last frames are empty.
# Function buttons: 0 the caption switch, 1 "say its name".
dirs gfx/MuzykaAngielski/instr gfx/MuzykaAngielski/buttons gfx/MuzykaAngielski/napisy gfx/MuzykaAngielski/napisyA \
  wav/MuzykaAngielski/instr wav/MuzykaAngielski/buttons
g=gfx/MuzykaAngielski w=wav/MuzykaAngielski
bmp24 $g/back.bmp -size 640x480 gradient:"#f1faee-#a8dadc" -font "$font" -pointsize 26 -fill "#1d3557" \
  -annotate +20+36 "Instruments"
instr_colours=("#e63946" "#f4a261" "#2a9d8f" "#457b9d" "#9d4edd")
instr_en=("piano" "drum" "trumpet" "violin" "guitar")
instr_pl=("pianino" "bęben" "trąbka" "skrzypce" "gitara")
instr_pitch=(262 311 392 466 554)
for i in 0 1 2 3 4 5; do
  n=$(printf %03d "$i")
  if ((i < 5)); then
    bmp24 "$g/napisy/napis_$n.bmp" -size 374x80 xc:magenta +antialias -fill "${instr_colours[$i]}" \
      -draw "roundrectangle 0,0 373,34 10,10" -font "$font" -pointsize 24 -fill white -gravity north \
      -annotate +0+3 "${instr_pl[$i]}"
    bmp24 "$g/napisyA/napisA_$n.bmp" -size 374x80 xc:magenta +antialias -fill "${instr_colours[$i]}" \
      -draw "roundrectangle 0,42 373,79 10,10" -font "$font" -pointsize 24 -fill white -gravity south \
      -annotate +0+5 "${instr_en[$i]}"
    m=$(printf %02d "$i")
    button3 "$g/instr/${m}_" 150 120 "${instr_colours[$i]}" "${instr_en[$i]}" 24
    sox -q -n -r 22050 -c 1 -b 16 "$out/$w/instr/wav_$m.wav" synth 2.0 sine "${instr_pitch[$i]}" tremolo 5 50 \
      fade 0.02 2.0 0.1 vol 0.6
    say_ima en "$w/sound_$m.wav" "${instr_en[$i]}"
  else
    bmp24 "$g/napisy/napis_$n.bmp" -size 374x80 xc:magenta
    bmp24 "$g/napisyA/napisA_$n.bmp" -size 374x80 xc:magenta
    say en "$w/sound_05.wav" "Choose an instrument"
  fi
done
button3 $g/buttons/00_ 100 60 "#6c757d" "Words" 20
button3 $g/buttons/01_ 100 60 "#1d3557" "Say it" 20
say pl $w/buttons/00.wav "Podpisy"
say en $w/buttons/01.wav "Say it"
say pl $w/powita.wav "Posłuchaj instrumentów."
say pl $w/help.wav "Kliknij instrument. Przycisk Words pokazuje polskie słowo."

# --- films -----------------------------------------------------------------
# Three short films with soundtracks (a tone of each film's own pitch under
# a spoken line) and subtitle files (frame numbers and lines, in the
# program's code page): "song" (Cinepak) on its own screen, then the film
# sequence: film01 (MS Video 1), the two-choice menu, film02 (raw), the
# second two-choice menu (the crosswords of Games B), film03 (Cinepak).
# Folders: gfx\film, wav\film, avi\film, gfx\menu2 (and the two-choice
# menu's voices wav\menu\film.wav, color.wav, pict.wav).
dirs gfx/film wav/film avi/film gfx/menu2 wav/menu
backdrop gfx/film/back.bmp "#0b090a" "#3c096c" "" white 10
# The subtitle switch: on (state 0), off (state 1); keyed on the top-left pixel.
for f in 01 00; do
  label=("Text off" "Text on"); fill=("#6c757d" "#2d6a4f")
  bmp24 gfx/film/tekst$f.bmp -size 120x40 xc:magenta +antialias -fill "${fill[$((10#$f))]}" -stroke white -strokewidth 3 \
    -draw "roundrectangle 2,2 117,37 12,12" -stroke none -font "$font" -pointsize 18 -fill white -gravity center \
    -annotate +0+0 "${label[$((10#$f))]}"
done
say pl wav/film/text.wav "Napisy"
say pl wav/film/notext.wav "Bez napisów"
# film NAME CODEC SKY PITCH "SPOKEN" FRAMES: a sun crossing a hill; the
# soundtrack lasts as long as the film (8 frames a second).
scene() {
  local name=$1 codec=$2 sky=$3 pitch=$4 words=$5 count=$6 f frames=()
  for ((f = 0; f < count; f++)); do
    convert -size 320x240 xc:"$sky" +antialias -fill "#ffd60a" -draw "circle $((20 + 280 * f / count)),70 $((20 + 280 * f / count)),45" \
      -fill "#2d6a4f" -draw "ellipse 160,260 220,90 0,360" -font "$font" -pointsize 18 -fill white \
      -annotate +250+230 "$((f + 1))/$count" -type TrueColor BMP3:"$scratch/f$f.bmp"
    frames+=("$scratch/f$f.bmp")
  done
  local seconds; seconds=$(echo "scale=3; $count / 8" | bc)
  espeak-ng -v pl -s 170 -w "$scratch/fv.wav" "$words"
  sox -q -n -r 22050 -c 1 -b 16 "$scratch/ft.wav" synth "$seconds" sine "$pitch" tremolo 4 40 vol 0.5
  sox -q -m "$scratch/ft.wav" "|sox -q $scratch/fv.wav -r 22050 -c 1 -b 16 -p" "$scratch/fs.wav" trim 0 "$seconds"
  film "avi/film/$name.av" "$codec" 8 --wav "$scratch/fs.wav" "${frames[@]}"
}
subtitles() {  # file, then position and line pairs
  local f=$1; shift
  while (($#)); do printf '%s\r\n%s\r\n' "$1" "$2"; shift 2; done | iconv -f utf-8 -t cp1250 >"$out/$f"
}
scene song cinepak "#48cae4" 523 "Raz, dwa, trzy, śpiewamy!" 32
subtitles avi/film/song.txt 0 "Raz, dwa, trzy, śpiewamy!" 12 "Słońce idzie po niebie..." 24 "Koniec piosenki!"
scene film01 msvideo1 "#ff9e00" 659 "Pierwszy film." 16
subtitles avi/film/01.txt 0 "Pierwszy film: świt" 8 "Słońce wschodzi."
scene film02 raw "#7b2cbf" 784 "Drugi film." 16
subtitles avi/film/02.txt 0 "Drugi film: zmierzch" 8 "Dobranoc!"
scene film03 cinepak "#023e8a" 880 "Trzeci film." 16
subtitles avi/film/03.txt 0 "Trzeci film: noc" 8 "Gwiazdy!"
# The two-choice menu between the films: the menu, the next film, and two
# activities (colouring, spot the difference).
backdrop gfx/menu2/back.bmp "#10002b" "#5a189a" "What next?" white 44 center
button3 gfx/menu2/menu 95 80 "#00798c" "Menu" 20
button3 gfx/menu2/film 95 80 "#e85d04" "Film" 22
button3 gfx/menu2/color 95 80 "#f15bb5" "Colour" 18
button3 gfx/menu2/cross 95 80 "#43aa8b" "Spot" 20
say pl wav/menu/film.wav "Następny film"
say pl wav/menu/color.wav "Kolorowanka"
say pl wav/menu/pict.wav "Znajdź różnice"

# --- the note composer -------------------------------------------------------
# Three staff systems; a symbol's picture has its note head 26 pixels below
# its top, where the carried note pointer (gfx\common\nuta_kursor_NN, its
# hot spot at (12, 27)) has it too. Pitch 0 (B5) is the highest, 13 (C4)
# the lowest; the sounds dzwiekNN count from C4 (00) up.
# Folders: gfx\NUTY, wav\NUTY, and the note pointers in gfx\common.
dirs gfx/NUTY/przyciski wav/NUTY/przyciski gfx/common
g=gfx/NUTY w=wav/NUTY
tops=(70 180 290)
staff=()
for t in "${tops[@]}"; do
  for p in 3 5 7 9 11; do staff+=(-draw "line 50,$((t + 26 + 6 * p)) 610,$((t + 26 + 6 * p))"); done
done
bmp24 $g/back.bmp -size 640x480 gradient:"#fffdf7-#fdf0d5" -stroke black -strokewidth 1 "${staff[@]}" \
  -stroke none -fill "#fdf0d5" -draw "rectangle 0,405 640,480"
# The symbols: head centre (12, 26) in a 36 x 60 picture keyed on magenta.
note_picture() {  # file, kind (1 2 4 8), variant (1..5), colour
  local f=$1 kind=$2 v=$3 c=$4 args=()
  local head="ellipse 12,26 7,5 0,360" stem
  if ((v <= 2)); then stem="line 6,27 6,56"; else stem="line 18,25 18,0"; fi
  ((v == 1)) && args+=(-draw "line 2,32 22,32")
  ((v == 5)) && args+=(-draw "line 2,26 22,26")
  if ((kind <= 2)); then args+=(-fill none -stroke "$c" -strokewidth 2 -draw "$head"); else args+=(-fill "$c" -stroke "$c" -draw "$head"); fi
  ((kind >= 2)) && args+=(-stroke "$c" -strokewidth 2 -draw "$stem")
  ((kind == 8 && v <= 2)) && args+=(-draw "line 6,56 14,48")
  ((kind == 8 && v > 2)) && args+=(-draw "line 18,0 26,8")
  convert -size 36x60 xc:magenta +antialias -stroke "$c" -strokewidth 1 "${args[@]}" -type TrueColor BMP3:"$out/$f"
}
rest_picture() {  # file, kind, colour
  local draw
  case $2 in
    1) draw="rectangle 6,14 20,19" ;;
    2) draw="rectangle 6,20 20,25" ;;
    4) draw="polygon 10,8 16,16 10,24 16,32 12,40 8,34" ;;
    8) draw="polygon 8,18 18,18 10,40 12,40 18,20" ;;
  esac
  convert -size 36x60 xc:magenta +antialias -fill "$3" -stroke "$3" -draw "$draw" -type TrueColor BMP3:"$out/$1"
}
kinds=(1 2 4 8)
for k in 0 1 2 3; do
  for v in 1 2 3 4 5; do note_picture "$g/nuta${kinds[$k]}_$v.bmp" "${kinds[$k]}" "$v" black; done
  rest_picture "$g/pauza${kinds[$k]}.bmp" "${kinds[$k]}" black
  # The pointers carried: nuta_kursor_NN is the symbol of type 7 - NN, red.
  rest_picture "gfx/common/nuta_kursor_$(printf %02d $((3 - k))).bmp" "${kinds[$k]}" "#d00000"
  note_picture "gfx/common/nuta_kursor_$(printf %02d $((7 - k))).bmp" "${kinds[$k]}" 3 "#d00000"
done
# The bar line is drawn whole, from the top staff line to the bottom one.
bmp24 $g/takt.bmp -size 2x49 xc:black
for t in 0 1 2 3; do
  label=("2\n4" "3\n4" "4\n4" "")
  bmp24 "$g/takt_0$t.bmp" -size 30x56 xc:magenta -font "$font" -pointsize 24 -fill black -gravity center \
    -interline-spacing -8 -annotate +0+0 "${label[$t]}"
done
bmp24 $g/wskaznik.bmp -size 30x24 xc:magenta +antialias -fill "#0077b6" -draw "polygon 2,2 28,2 15,22"
# Buttons: the notes and rests, the time signatures, play, stop, clear, undo,
# trees. A symbol is laid on its button without its magenta key, which would
# otherwise punch a see-through hole, not pressable, into the button.
for k in 0 1 2 3; do
  for f in 0 1 2; do
    ring=(white yellow "#ff9f1c")
    convert -size 55x55 xc:magenta +antialias -fill "#fefae0" -stroke "${ring[$f]}" -strokewidth 4 \
      -draw "roundrectangle 2,2 52,52 10,10" \( "$out/$g/nuta${kinds[$k]}_3.bmp" -transparent magenta \) -geometry +10-4 -composite \
      -type TrueColor BMP3:"$out/$g/przyciski/1_${kinds[$k]}_0$f.bmp"
    convert -size 55x55 xc:magenta +antialias -fill "#fefae0" -stroke "${ring[$f]}" -strokewidth 4 \
      -draw "roundrectangle 2,2 52,52 10,10" \( "$out/$g/pauza${kinds[$k]}.bmp" -transparent magenta \) -geometry +10-4 -composite \
      -type TrueColor BMP3:"$out/$g/przyciski/pauza_1_${kinds[$k]}_0$f.bmp"
  done
done
names_pl=("cała nuta" "półnuta" "ćwierćnuta" "ósemka")
for k in 0 1 2 3; do
  say pl "$w/przyciski/1_${kinds[$k]}.wav" "${names_pl[$k]}"
  say pl "$w/przyciski/pauza_1_${kinds[$k]}.wav" "pauza"
done
for t in 2 3 4; do
  button3 "$g/przyciski/${t}4_" 40 55 "#6d597a" "$t/4" 14
  say pl "$w/przyciski/${t}4.wav" "$t na 4"
done
button3 $g/przyciski/graj 62 55 "#2a9d8f" "Play" 16
button3 $g/przyciski/stop 62 55 "#e76f51" "Stop" 16
button3 $g/przyciski/kasuj 62 55 "#6c757d" "Clear" 16
button3 $g/przyciski/cofnij 62 55 "#457b9d" "Undo" 16
say pl $w/przyciski/graj.wav "Graj"
say pl $w/przyciski/stop.wav "Stop"
say pl $w/przyciski/kasuj.wav "Wyczyść"
say pl $w/przyciski/cofnij.wav "Cofnij"
for f in 0 1 2; do
  ring=(white yellow "#ff9f1c")
  bmp24 "$g/przyciski/choinka_0$f.bmp" -size 60x60 xc:magenta +antialias -fill "#2d6a4f" -stroke "${ring[$f]}" \
    -strokewidth 3 -draw "polygon 30,3 56,50 4,50" -stroke none -fill "#7f4f24" -draw "rectangle 25,50 35,58"
done
say pl $w/przyciski/kotek.wav "Wlazł kotek"
say pl $w/przyciski/nowa.wav "Nowa piosenka na cztery"
say pl $w/help.wav "Weź nutę i upuść ją na pięciolinii."
# The sounds: C4 .. B5, and a short silence for the rests.
scale=(262 294 330 349 392 440 494 523 587 659 698 784 880 988)
for i in "${!scale[@]}"; do
  sox -q -n -r 22050 -c 1 -b 16 "$out/$w/dzwiek$(printf %02d "$i").wav" synth 0.6 sine "${scale[$i]}" \
    fade 0.01 0.6 0.2 vol 0.6
done
sox -q -n -r 22050 -c 1 -b 16 "$out/$w/cisza.wav" trim 0 0.1
