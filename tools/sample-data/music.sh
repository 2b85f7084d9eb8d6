# Music & films, a section menu (MUSIC; entries in sample-data/music.vkz).
# Folders: gfx\MUSIC, wav\MUSIC.
source "$(dirname "$0")/lib.sh"
section_menu MUSIC "Music & films" "#3a86ff" "Characters" "Songs" "Notes" "Song board" "Instruments" "Films"
