"""The tangram behind Games B: a piece dropped off the play area glides
home, the hint shows the outline while held, the square and then the fish
are laid out (turning pieces with the right button while dragging), and
Menu leads back to Games B."""
import trovik_e2e as e

PANEL = (253, 246, 227)
HINT_LINE = (208, 0, 0)
BAR_Y = 430
# Where the pieces start (tools/sample-data/games-b.sh), and a point inside
# each at its first turn.
START = [(450, 285), (460, 375), (540, 285), (460, 5), (450, 183), (460, 95), (540, 183)]
GRIP = [(42, 42), (62, 22), (62, 62), (82, 20), (42, 12), (82, 20), (42, 12)]
COLOURS = [(255, 183, 3), (131, 56, 236), (6, 214, 160), (239, 71, 111), (17, 138, 178), (247, 140, 107),
           (76, 201, 240)]
# Per level, per piece: the turns and the place of its picture.
LEVELS = [
    [(0, 218, 148), (0, 138, 228), (0, 218, 188), (0, 138, 108), (1, 258, 108), (3, 138, 108), (2, 178, 188)],
    [(0, 138, 28), (2, 138, 268), (0, 258, 108), (2, 98, 108), (0, 258, 188), (0, 98, 188), (1, 298, 188)],
]


def drag(s, piece, to, turns=0):
    """Drags the piece from its start so that its picture lies at `to`,
    turning it while it is held."""
    gx, gy = GRIP[piece]
    x0, y0 = START[piece][0] + gx, START[piece][1] + gy
    x1, y1 = to[0] + gx, to[1] + gy
    s.move(x0, y0)
    s._xdotool("mousedown", 1)
    e.time.sleep(0.1)
    for step in range(1, 5):
        s.move(x0 + (x1 - x0) * step // 8, y0 + (y1 - y0) * step // 8)
    for _ in range(turns):
        s._xdotool("click", 3)
        e.time.sleep(0.1)
    for step in range(5, 9):
        s.move(x0 + (x1 - x0) * step // 8, y0 + (y1 - y0) * step // 8)
    e.time.sleep(0.1)
    s._xdotool("mouseup", 1)
    e.time.sleep(0.25)


def pieces_shown(image):
    return [c for c in COLOURS if image.count(c, 10) > 100]


def at_start(image, piece):
    x, y = START[piece]
    return image.count(COLOURS[piece], 10, (x, y, x + 90, y + 90)) > 100


def solve(s, level):
    for piece, (turns, x, y) in enumerate(LEVELS[level]):
        # A piece that is still gliding home cannot be taken: try again once it rests.
        for _ in range(3):
            drag(s, piece, (x, y), turns)
            if not at_start(s.grab(), piece):
                break
            e.time.sleep(1)
    done = s.wait_until(lambda i: not pieces_shown(i), "the pieces to vanish", timeout=10)
    if done.count((69, 90, 100), 10, (7, 3, 441, 419)) < 5000:
        raise e.Failure("the figure of level %d is not shown once solved" % (level + 1))


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "games_b", (231, 111, 81))
    s.click(*e.section_entry(4))
    first = s.wait_until(lambda i: e.colour_near(i, 20, 400, PANEL, 10) and len(pieces_shown(i)) == 7,
                         "the tangram's first level", timeout=30)
    s.compare_with_reference("tangram", first, 0.04)

    # Dropped over the left edge, the square glides back to its start.
    drag(s, 0, (2, 200))
    s.wait_until(lambda i: e.colour_near(i, START[0][0] + 42, START[0][1] + 42, COLOURS[0], 12),
                 "the square back at its start", timeout=15)
    s.wait_until(lambda i: e.colour_near(i, START[0][0] + 42, START[0][1] + 5, COLOURS[0], 12) and
                 e.colour_near(i, START[0][0] + 5, START[0][1] + 42, COLOURS[0], 12),
                 "the square at rest at its start", timeout=15)
    # Held, the hint shows the figure's outline; let go, it hides again.
    s.move(549, 255)
    s._xdotool("mousedown", 1)
    s.wait_until(lambda i: i.count(HINT_LINE, 30, (7, 3, 441, 419)) > 500, "the hint's outline", timeout=5)
    s._xdotool("mouseup", 1)
    s.wait_until(lambda i: i.count(HINT_LINE, 30, (7, 3, 441, 419)) < 50, "the hint to hide", timeout=5)

    solve(s, 0)
    s.screenshot("square")
    s.click(590, BAR_Y + 30)  # Next
    s.wait_until(lambda i: len(pieces_shown(i)) == 7 and i.count((69, 90, 100), 10, (7, 3, 441, 419)) > 5000,
                 "the second level", timeout=30)
    solve(s, 1)
    s.screenshot("fish")
    s.click(446, BAR_Y + 29)  # Menu
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Games B menu again", timeout=30)
    s.check_outcome()


e.main_test(test)
