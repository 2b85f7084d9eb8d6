"""Shared moves of the Games A tests (tools/sample-data/games-a.sh)."""
import time

import trovik_e2e as e

STORY = (90, 24, 154)
STORY_ENTRY = (123, 44, 191)
# The story menu's entries once they have settled: Board, Dress, Cards,
# Spot, Pieces, Maze, Scenes.
STORY_ENTRIES = {"board": (591, 65), "dress": (570, 167), "cards": (531, 262), "spot": (436, 338),
                 "pieces": (328, 388), "maze": (210, 419), "scenes": (84, 432)}
EXIT_RED = (198, 40, 40)


def to_story_menu(s):
    e.to_main_menu(s)
    e.choose(s, e.MAIN_MENU["games_a"], "the Games A button")
    s.wait_until(lambda i: e.colour_near(i, 320, 2, STORY), "the story menu", timeout=30)
    s.wait_for_colour(STORY_ENTRY, "the story menu's entries", 20, (380, 290, 490, 380))
    # The entries swing in along their path; wait until the last has landed.
    s.wait_until(lambda i: e.colour_near(i, 84, 432, STORY_ENTRY, 30), "the Scenes entry in its place")


def story_entry(s, name):
    s.click(*STORY_ENTRIES[name])


def to_games_menu(s, name, colour):
    """From the story menu through an entry into its section menu of two
    editions; gives the screen once its entries have arrived."""
    to_story_menu(s)
    story_entry(s, name)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, colour), "the %s menu" % name, timeout=30)
    return s.wait_until(lambda i: e.colour_near(i, 505, 440, EXIT_RED, 40), "the %s menu's entries" % name)


# --- memory cards -------------------------------------------------------------
CARD_COLUMNS, CARD_ROWS = 4, 3
CARD_SIZE, CARD_ORIGIN = (120, 110), (80, 40)
# Where a face shows its colour band (the closed card shows its back there).
BAND = (60, 22)
AWAY = (20, 300)


def card_point(i, offset):
    c, r = i % CARD_COLUMNS, i // CARD_COLUMNS
    return CARD_ORIGIN[0] + CARD_SIZE[0] * c + offset[0], CARD_ORIGIN[1] + CARD_SIZE[1] * r + offset[1]


def same_colour(a, b, tolerance=30):
    return max(abs(x - y) for x, y in zip(a, b)) <= tolerance


def play_cards(s):
    """Turns the cards of the 4 x 3 board two by two, remembering the faces
    seen, until every pair is found. Gives the number of cards turned."""
    count = CARD_COLUMNS * CARD_ROWS
    board = s.grab()
    closed = [board.pixel(*card_point(i, BAND)) for i in range(count)]
    known, found = {}, set()
    turned = [0]

    def is_open(image, i):
        return not same_colour(image.pixel(*card_point(i, BAND)), closed[i], 40)

    def turn(i):
        s.click(*card_point(i, (60, 55)))
        s.move(*AWAY)  # an open card under the pointer may show nothing
        image = s.wait_until(lambda im: is_open(im, i), "card %d to open" % i, timeout=5)
        turned[0] += 1
        known[i] = image.pixel(*card_point(i, BAND))
        return known[i]

    def partner(i):
        for j, colour in known.items():
            if j != i and j not in found and same_colour(colour, known[i]):
                return j
        return None

    while len(found) < count:
        pair = next(((i, partner(i)) for i in known if i not in found and partner(i) is not None), None)
        if pair:
            for i in pair:
                turn(i)
            found.update(pair)
            time.sleep(0.3)
            continue
        first = next(i for i in range(count) if i not in known)
        turn(first)
        other = partner(first)
        if other is not None:
            turn(other)
            found.update((first, other))
            time.sleep(0.3)
            continue
        second = next(i for i in range(count) if i not in known)
        turn(second)
        if partner(second) == first:
            found.update((first, second))
            time.sleep(0.3)
            continue
        s.wait_until(lambda im: not is_open(im, first) and not is_open(im, second), "two different cards to close",
                     timeout=5)
    final = s.grab()
    for i in range(count):
        if not is_open(final, i):
            raise e.Failure("card %d is not shown as found" % i)
    return turned[0]


SCORE_TOP = (60, 9, 108)
SCORE_TEXT = (160, 255, 160)
BACK_BUTTON = (69, 90, 100)


def enter_high_score(s, name, what):
    """On the score screen that follows a finished board: types the name into
    the new (first) row, checks it is shown and written to the registry, and
    closes the score screen with its back button."""
    s.wait_until(lambda i: e.colour_near(i, 320, 2, SCORE_TOP, 30), "the score screen of %s" % what, timeout=15)
    time.sleep(0.5)
    row = (120, 98, 480, 124)
    before = s.screenshot("score-screen").count(SCORE_TEXT, 40, row)
    s.type(name)
    s.key("Return")
    typed = s.wait_until(lambda i: i.count(SCORE_TEXT, 40, row) > before + 40, "the typed name on the score screen",
                         timeout=5)
    s.screenshot("score-named")
    deadline = time.time() + 5
    while name not in s.registry_file():
        if time.time() > deadline:
            raise e.Failure("the name %r is not in the registry file: %r" % (name, s.registry_file()[:400]))
        time.sleep(0.2)
    record = s.registry_file()
    at = record.index(name)
    if "\xb1" not in record[at:at + len(name) + 2]:
        raise e.Failure("the registry row of %r holds no score: %r" % (name, record[at:at + 40]))
    x, y = s.wait_for_colour(BACK_BUTTON, "the score screen's back button", 12, (290, 430, 390, 480))
    s.click(x, y)
    s.wait_until(lambda i: not e.colour_near(i, 320, 2, SCORE_TOP, 30), "the score screen to close")
    return typed


# --- labyrinths -----------------------------------------------------------------
def maze_point(c, r):
    """The flower of cell (c, r) of the 8 x 6 board, on the screen (the
    board trapezoid (40, 0) (600, 0) (0, 440) (640, 440))."""
    x, y = 640 * (c + 1) // 8 - 14, 440 * (r + 1) // 6 - 13
    ax, bx = 40 + 560 * x // 640, 640 * x // 640
    return ax + (bx - ax) * y // 440, y


BALL = (114, 9, 183)


def ball_cell(image):
    """The cell the red ball stands in, or None."""
    at = image.find(BALL, 30, (0, 0, 640, 440))
    if at is None:
        return None
    x, y = at
    r = y * 6 // 440
    left = 40 + (0 - 40) * y // 440
    right = 600 + (640 - 600) * y // 440
    return (x - left) * 640 // (right - left) * 8 // 640, r


def walk_ball(s, path, what):
    """Clicks the flowers of the cells on the path one by one, waiting for
    the ball to arrive at each (the last may end the screen)."""
    for i, (c, r) in enumerate(path):
        s.click(*maze_point(c, r))
        s.move(620, 470)
        if i + 1 < len(path):
            s.wait_until(lambda im: ball_cell(im) == (c, r), "the ball in cell %d,%d of %s" % (c, r, what), timeout=10)


# --- broken pictures ------------------------------------------------------------
# The whole picture (280 x 330) stands at (44, 30); its pieces scatter in the
# window (356, 29)-(602, 200), each with a dot of its own colour at its centre.
PICTURE_AT = (44, 30)
PIECES_WINDOW = (356, 29, 602, 200)
PIECE_DOTS = [(255, 0, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255), (255, 128, 0), (128, 0, 255)]
# The time bar is drawn in the display pixel 0xFF00 (5-6-5).
TIME_BAR = (255, 226, 0)


def drag(s, start, end, steps=8):
    """Presses at start, moves to end in steps and lets go there."""
    s.move(*start)
    s._xdotool("mousedown", 1)
    time.sleep(0.1)
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i // steps
        y = start[1] + (end[1] - start[1]) * i // steps
        s._xdotool("mousemove", "--sync", x, y)
        time.sleep(0.04)
    time.sleep(0.1)
    s._xdotool("mouseup", 1)
    time.sleep(0.1)


def piece_home_dot(i, columns, rows):
    """Where the dot of piece i shows when the piece is at its home."""
    w, h = 280 // columns, 330 // rows
    c, r = i % columns, i // columns
    return PICTURE_AT[0] + c * w + w // 2, PICTURE_AT[1] + r * h + h // 2


def scattered(image, count):
    """Whether the pieces lie in the window: the last dealt lies on top."""
    return image.find(PIECE_DOTS[count - 1], 24, PIECES_WINDOW) is not None


def whole(image, count, columns, rows):
    """Whether every dot shows at its home (the whole or a mended picture)."""
    return all(e.colour_near(image, *piece_home_dot(i, columns, rows), PIECE_DOTS[i], 30) for i in range(count))


def mend_picture(s, columns, rows, what, ends_screen=False):
    """Drags the pieces home, the topmost (the last dealt) first, each by its
    dot; checks each snaps into its place (but the last, when the mended
    picture ends the screen)."""
    count = columns * rows
    for i in reversed(range(count)):
        at = s.wait_for_colour(PIECE_DOTS[i], "piece %d of %s" % (i + 1, what), 24, PIECES_WINDOW, timeout=5)
        home = piece_home_dot(i, columns, rows)
        # A drop a few pixels off its home still snaps into place.
        drag(s, at, (home[0] + 5, home[1] - 4))
        s.move(620, 300)
        if i == 0 and ends_screen:
            break
        s.wait_until(lambda im: e.colour_near(im, *home, PIECE_DOTS[i], 30), "piece %d of %s at its home" % (i + 1, what),
                     timeout=5)
