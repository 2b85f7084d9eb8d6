"""Frog arithmetic behind Learning B: through its level menu into level 1,
where the frog jumps with the arrow keys from the drifting start onto a 0,
the plus bridge, a 0 and the result 0 (the sum is shown and scores a point,
the board comes back new), then rides the start off the edge until its five
lives are gone; the score screen takes a typed name and the registry keeps
it. Then level 2 (its level number and step buttons), and back to the menu
(tools/sample-data/learning-b.sh, sample-data/learning-b.vkz)."""
import learnb_helpers as h
import trovik_e2e as e

LEVEL_MENU = (183, 228, 199)
BAND = (45, 106, 79)
DIGIT = (255, 214, 10)
PLUS = (255, 255, 255)
EQUALS_RIGHT = (46, 125, 50)
STEP = (247, 127, 0)
SCORE_TOP = (60, 9, 108)
SCORE_TEXT = (160, 255, 160)
SCORE_BACK = (69, 90, 100)
# The sum at CalcPos (190, 8): two digits, the sign, two digits, the equals,
# two digits; each 1 pixel apart. The score's units end at (632, 8).
FIRST, SIGN, SECOND, EQUALS, RESULT = 211, 232, 284, 305, 357
SCORE_UNITS = (612, 8, 632, 36)


def shows(image, x, colour):
    # A digit's box or the equals' box near its left edge; the plus in its middle.
    return e.colour_near(image, x + (15 if colour == PLUS else 3), 14, colour, 30)


LEVEL_UNITS = (32, 8, 52, 36)


def on_board(image):
    # The level's units digit at (32, 8), the river above the bar.
    return (e.colour_near(image, 320, 2, BAND, 12) and shows(image, 32, DIGIT)
            and e.colour_near(image, 600, 400, (12, 133, 190), 40))


def solve_zeros(s):
    """Down, down, down, down: 0 + 0 = 0. A frog carried off the edge before
    its first jump starts again from the start."""
    stages = ((FIRST, DIGIT, "the first number"), (SIGN, PLUS, "the plus"), (SECOND, DIGIT, "the second number"),
              (EQUALS, EQUALS_RIGHT, "the right sum"))
    for attempt in range(3):
        try:
            for x, colour, what in stages:
                s.key("Down")
                s.wait_until(lambda i: shows(i, x, colour), what, timeout=4)
            return s.screenshot("solved")
        except e.Failure:
            if attempt == 2:
                raise
            # The frog fell and flies off; it stands on the start again soon.
            e.time.sleep(2.5)


def test(s):
    h.to_entry(s, 3)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, LEVEL_MENU, 20), "the level menu", timeout=30)
    s.move(200, 200)
    s.wait_until(lambda i: e.colour_near(i, 84, 200, (255, 255, 0), 40), "the first preview lit")
    s.click(190, 210)
    board = s.wait_until(lambda i: on_board(i), "the board of level 1", timeout=30)
    solved = solve_zeros(s)
    if not shows(solved, RESULT, DIGIT):
        raise e.Failure("the result is not shown in the sum")
    # The praise plays, then the board comes back with an empty sum.
    rebuilt = s.wait_until(lambda i: not shows(i, EQUALS, EQUALS_RIGHT) and not shows(i, SIGN, PLUS),
                           "the board built again", timeout=15)
    if rebuilt.difference(board, SCORE_UNITS) < 0.05:
        raise e.Failure("the score did not change after a right sum")
    e.time.sleep(0.3)
    s.move(620, 300)
    s.compare_with_reference("frog-arithmetic", s.screenshot("board"), 0.04,
                             ignore=((0, 48, 640, 100), (430, 0, 640, 44)))
    # Five rides off the edge end the game.
    s.wait_until(lambda i: e.colour_near(i, 440 + 4 * 25 + 12, 24, (108, 117, 125), 30), "a life lost", timeout=20)
    s.screenshot("life-lost")
    s.wait_until(lambda i: e.colour_near(i, 320, 2, SCORE_TOP, 30), "the score screen", timeout=60)
    e.time.sleep(0.5)
    # The built-in rows score 3, 2 and 1; the new 1 comes after them.
    row = (120, 98 + 33 * 3, 480, 124 + 33 * 3)
    before = s.screenshot("score-screen").count(SCORE_TEXT, 40, row)
    s.type("Zabka")
    s.key("Return")
    s.wait_until(lambda i: i.count(SCORE_TEXT, 40, row) > before + 40, "the typed name on the score screen",
                 timeout=5)
    s.screenshot("score-named")
    deadline = e.time.time() + 5
    while "Zabka\xb11" not in s.registry_file():
        if e.time.time() > deadline:
            raise e.Failure("the score row is not in the registry file: %r" % s.registry_file()[:400])
        e.time.sleep(0.2)
    x, y = s.wait_for_colour(SCORE_BACK, "the score screen's back button", 12, (290, 430, 390, 480))
    s.click(x, y)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, LEVEL_MENU, 20), "the level menu after the game", timeout=30)

    # Level 2: its number, a step back and none forward.
    s.click(450, 210)
    level2 = s.wait_until(lambda i: on_board(i), "the board of level 2", timeout=30)
    if level2.difference(board, LEVEL_UNITS) < 0.05:
        raise e.Failure("level 2 shows the number of level 1")
    if not e.colour_near(level2, 20 + 10, 424 + 30, STEP, 30):
        raise e.Failure("level 2 shows no previous-level button")
    if e.colour_near(level2, 562 + 10, 424 + 30, STEP, 30):
        raise e.Failure("the last level shows a next-level button")
    s.key("Down")
    e.time.sleep(1)
    s.screenshot("level-2")
    # Back to the level menu, then its Menu button to Learning B.
    s.click(96 + 40, 429 + 25)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, LEVEL_MENU, 20), "the level menu after level 2", timeout=30)
    h.back_to_menu(s, at=(390 + 45, 430 + 30))
    s.check_outcome()


e.main_test(test)
