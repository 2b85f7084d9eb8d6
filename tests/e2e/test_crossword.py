"""The crosswords behind Games B: the film sequence's first film, its
two-choice menu's Film button, the second film, then the second two-choice
menu with crossword 1 and crossword 2. Each is filled by matching word
pictures with their places (a word across offered to a place down, and a
word that disagrees with a crossing letter, are refused), the success star
plays, the reset empties the grid, and after the third film Games B comes
back."""
import trovik_e2e as e

CELL = 34
ORIGIN = (60, 70)
WHITE, YELLOW, GREEN = (255, 255, 255), (255, 230, 109), (183, 228, 199)
STAR = (255, 195, 0)
MENU2_FILM, MENU2_A, MENU2_B = (262, 420), (367, 420), (472, 420)
MENU2_CROSS = (67, 170, 139)
MENU, RESET = (445, 450), (355, 445)
SKIES = {1: (255, 158, 0), 2: (123, 44, 191), 3: (2, 62, 138)}
# Per level: the words (tools/sample-data/games-b.sh): column, row, across?,
# length; the word pictures stand at (455, 20 + 76 i), 170 x 64.
LEVELS = {
    1: [(0, 0, True, 3), (0, 0, False, 3), (2, 0, False, 3), (0, 2, True, 3)],
    2: [(0, 1, True, 5), (1, 1, False, 4), (3, 1, False, 5), (0, 4, True, 5)],
}
SUCCESS = {1: (120, 220, 280, 380), 2: (260, 200, 420, 360)}


def picture(i):
    return 455 + 40, 20 + 76 * i + 32


def cell(column, row):
    return ORIGIN[0] + column * CELL + CELL // 2, ORIGIN[1] + row * CELL + CELL // 2


def cells(word):
    column, row, across, length = word
    return [(column + k, row) if across else (column, row + k) for k in range(length)]


def place_point(word):
    """The centre of the place's first cell that no other word of its level covers."""
    level = next(words for words in LEVELS.values() if word in words)
    shared = set(c for other in level if other != word for c in cells(other))
    return cell(*next(c for c in cells(word) if c not in shared))


def filled(image, word):
    # A letter's ink covers the centre of a cell: look beside it.
    return all(e.colour_near(image, x - 12, y - 12, GREEN, 12) for x, y in (cell(*c) for c in cells(word)))


def empty(image, word):
    x, y = place_point(word)
    return e.colour_near(image, x - 12, y - 12, WHITE, 12)


def picture_shown(image, i):
    x, y = picture(i)
    return image.count(WHITE, 20, (x - 40, y - 20, x - 10, y + 10)) > 100


def match(s, level, i):
    """Clicks word picture i, then its place, until the place is filled (a
    click that comes while the program is busy may be lost)."""
    word = LEVELS[level][i]
    for _ in range(3):
        s.click(*picture(i))
        s.click(*place_point(word))
        s.move(320, 300)
        try:
            s.wait_until(lambda im: filled(im, word), "word %d of crossword %d in its place" % (i + 1, level),
                         timeout=5)
            return
        except e.Failure:
            if not s.running():
                raise
    raise e.Failure("word %d of crossword %d could not be placed" % (i + 1, level))


def refuse(s, level, i, place):
    """Offers word picture i to another word's place: nothing is placed."""
    s.click(*picture(i))
    s.click(*place_point(LEVELS[level][place]))
    s.move(320, 300)
    e.time.sleep(0.5)
    image = s.wait_until(lambda im: empty(im, LEVELS[level][place]), "the refused place empty", timeout=5)
    if not picture_shown(image, i):
        raise e.Failure("word %d of crossword %d was taken by a place it does not fit" % (i + 1, level))


def wait_film(s, n):
    s.wait_until(lambda i: i.find(SKIES[n], 30, (170, 130, 470, 200)) is not None, "film %d" % n, timeout=30)


def wait_menu2(s, what, crosswords):
    def shown(i):
        if i.find((232, 93, 4), 20, (215, 380, 310, 460)) is None:
            return False
        a = i.find(MENU2_CROSS, 20, (320, 380, 415, 460)) is not None
        return a == crosswords and i.find(MENU2_CROSS, 20, (425, 380, 520, 460)) is not None
    return s.wait_until(shown, what, timeout=30)


def open_crossword(s, level, button):
    """Clicks the two-choice menu's button until the crossword's empty grid shows."""
    for _ in range(3):
        s.click(*button)
        try:
            return s.wait_until(lambda i: all(empty(i, w) for w in LEVELS[level]) and picture_shown(i, 0)
                                and picture_shown(i, 3), "crossword %d" % level, timeout=15)
        except e.Failure:
            if not s.running():
                raise


def finish(s, level):
    s.wait_until(lambda i: i.count(STAR, 30, SUCCESS[level]) > 800, "the success star of crossword %d" % level,
                 timeout=10)
    image = s.screenshot("crossword%d-done" % level)
    for i, word in enumerate(LEVELS[level]):
        if not filled(image, word):
            raise e.Failure("word %d of crossword %d is not shown in the grid" % (i + 1, level))
        if picture_shown(image, i):
            raise e.Failure("word picture %d of crossword %d is still offered once placed" % (i + 1, level))


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "games_b", (231, 111, 81))
    s.click(*e.section_entry(3))
    wait_film(s, 1)
    wait_menu2(s, "the first two-choice menu", False)
    s.click(*MENU2_FILM)
    wait_film(s, 2)
    wait_menu2(s, "the crosswords' two-choice menu", True)
    s.screenshot("menu2")

    first = open_crossword(s, 1, MENU2_A)
    s.move(320, 300)
    first = s.wait_until(lambda i: all(empty(i, w) for w in LEVELS[1]), "crossword 1 at rest", timeout=5)
    s.compare_with_reference("crossword", first, 0.04)
    # CUP runs down: the place of CAT (across, three letters) refuses it.
    refuse(s, 1, 1, 0)
    for i in range(4):
        match(s, 1, i)
    finish(s, 1)
    s.click(*MENU)
    wait_menu2(s, "the two-choice menu after crossword 1", True)

    open_crossword(s, 2, MENU2_B)
    s.move(320, 300)
    match(s, 2, 1)  # PEAR
    match(s, 2, 2)  # LEMON
    # BROOM has APPLE's direction and length, but not PEAR's P in its second letter.
    refuse(s, 2, 3, 0)
    match(s, 2, 0)
    match(s, 2, 3)
    finish(s, 2)
    # The reset empties the grid and offers every word again.
    s.click(*RESET)
    s.move(320, 300)
    s.wait_until(lambda i: all(empty(i, w) for w in LEVELS[2]) and all(picture_shown(i, k) for k in range(4)),
                 "crossword 2 empty again after the reset", timeout=10)
    s.click(*MENU)
    wait_menu2(s, "the two-choice menu after crossword 2", True)
    s.click(*MENU2_FILM)
    wait_film(s, 3)
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Games B menu again", timeout=30)
    s.check_outcome()


e.main_test(test)
