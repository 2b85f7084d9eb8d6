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
for f in 0 1; do
  fills=("#0096c7" "#48cae4")
  bmp24 "$g/przyciski/gram0$f.bmp" -size 216x150 xc:magenta +antialias -fill "${fills[$f]}" -stroke white \
    -strokewidth 4 -draw "ellipse 108,75 100,66 0,360" -stroke none -font "$font" -pointsize 28 -fill white \
    -gravity center -annotate +0+0 "Who sings?"
done
for f in 0 1 2 3; do
  convert -size 216x150 xc:magenta +antialias -fill "#023e8a" -stroke "#ffd60a" -strokewidth $((4 + 3 * f)) \
    -draw "ellipse 108,75 100,66 0,360" -stroke none -font "$font" -pointsize 28 -fill white -gravity center \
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
