# Learning B, a section menu (LEARN_B; entries in sample-data/learning-b.vkz).
# Folders: gfx\LEARN_B, wav\LEARN_B.
source "$(dirname "$0")/lib.sh"
section_menu LEARN_B "Learning B" "#8338ec" "Counting" "Continents" "Square" "Frog" "Sets" "Clock"
