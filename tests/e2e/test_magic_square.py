"""The magic square behind Learning B: the check is ignored while the help
film plays; a wrong square is refused and cleared; each of the three kinds
of board is filled right and shows its numbers; back to the menu."""
import learnb_helpers as h
import trovik_e2e as e

BACK = (60, 9, 108)
EMPTY_CELL = (16, 0, 43)
FILM_PAPER = (255, 240, 243)
SOLVED = (255, 214, 10)
CHECK = (564, 389)
KINDS = [(41 + 60, 141 + 40), (41 + 60, 247 + 40), (41 + 60, 353 + 40)]
# The numbers to type per kind, by (column, row) (sample-data/learning-b.vkz).
ANSWERS = [
    {(1, 1): "5", (2, 2): "8"},
    {(0, 0): "2", (2, 0): "6", (1, 1): "5", (2, 1): "1", (0, 2): "4"},
    {(0, 0): "4", (2, 0): "12", (0, 1): "18", (2, 1): "2", (1, 2): "6", (2, 2): "16"},
]


def cell(c, r):
    return 271 + 94 * c + 25, 82 + 92 * r + 25


def fill(s, answers):
    for (c, r), text in answers.items():
        s.click(*cell(c, r))
        s.type(text)
    e.time.sleep(0.2)


def check(s):
    s.click(CHECK[0] + 35, CHECK[1] + 30)


def test(s):
    h.to_entry(s, 2)
    s.wait_until(lambda i: e.colour_near(i, 5, 5, BACK, 20) and e.colour_near(i, 300, 100, FILM_PAPER, 20),
                 "the magic square with its help film", timeout=30)
    check(s)  # during the film: nothing
    e.time.sleep(0.3)
    if not e.colour_near(s.screenshot("film"), CHECK[0] + 8, CHECK[1] + 30, (21, 101, 192), 40):
        raise e.Failure("the check answered during the help film")
    board = s.wait_until(lambda i: e.colour_near(i, *cell(1, 1), EMPTY_CELL, 20), "the first board after the film",
                         timeout=20)
    s.move(600, 20)
    e.time.sleep(0.3)
    s.compare_with_reference("magic-square", s.screenshot("board"), 0.04)
    # Wrong: 4 and 9 make no magic square; the cells are emptied.
    fill(s, {(1, 1): "4", (2, 2): "9"})
    check(s)
    h.wait_check(s, CHECK, h.CHECK_WRONG, "the check refusing a wrong square")
    fill(s, {(1, 1): "x"})  # letters are not taken
    for kind, answers in enumerate(ANSWERS):
        if kind:
            s.click(*KINDS[kind])
            s.wait_until(lambda i: e.colour_near(i, *cell(0, 0), EMPTY_CELL, 20), "board %d" % (kind + 1))
            e.time.sleep(1.0)
        fill(s, answers)
        check(s)
        h.wait_check(s, CHECK, h.CHECK_RIGHT, "the check accepting board %d" % (kind + 1))
        s.move(600, 20)
        shot = s.screenshot("solved-%d" % (kind + 1))
        for c, r in answers:
            if not e.colour_near(shot, cell(c, r)[0] - 18, cell(c, r)[1], SOLVED, 30):
                raise e.Failure("board %d: the number at (%d, %d) is not shown" % (kind + 1, c, r))
    h.back_to_menu(s)
    s.check_outcome()


e.main_test(test)
