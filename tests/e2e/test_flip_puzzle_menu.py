"""The second flip puzzle behind Games B's "Puzzles": the MENU screen, its
"Hey puzzle" entry, the MENU level menu with its three difficulties (the
tiniest: two by two), the picture solved and the time entered under a
typed name; Back, the MENU screen's exit question, and Games B again. Its
"Chinol" entry leads to the same puzzle behind the "puzzle" level menu."""
import games_b_helpers as g
import trovik_e2e as e

LEVEL_MENU = (58, 12, 163)
PUZZLE_TOP = (42, 157, 143)
SCORE_TOP = (29, 53, 87)
HEJ = (42, 157, 143)


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "games_b", (231, 111, 81))
    s.click(*e.section_entry(6))
    menu = s.wait_for_colour(HEJ, "the MENU screen's entries", 20, (90, 220, 290, 320), timeout=30)
    s.compare_with_reference("flip-puzzle-menu", s.screenshot("menu"), 0.05)
    s.click(*menu)
    s.wait_until(lambda i: e.colour_near(i, 5, 5, LEVEL_MENU, 30) and e.colour_near(i, 100, 140, g.PALETTE[0], 30),
                 "the MENU level menu", timeout=30)
    s.click(450, 220)  # the second picture, tiniest difficulty
    board = g.Board(2, 2, 2, ((76, 121), (114, 121)))
    first = g.Board(2, 2, 1, board.arrows)
    s.wait_until(lambda i: e.colour_near(i, 320, 5, PUZZLE_TOP, 30) and
                 len(set(t for t, _ in board.read(i))) == board.n, "the second picture in four tiles", timeout=30)
    board.solve(s)
    s.wait_until(lambda i: e.colour_near(i, 5, 5, SCORE_TOP, 30), "the score screen", timeout=15)
    s.type("Zosia")
    s.key("Return")
    e.time.sleep(0.5)
    s.screenshot("score")
    if "Zosia" not in s.registry_file():
        raise e.Failure("the typed name is not in the score table")
    s.click(340, 465)  # the score screen's back
    s.wait_until(lambda i: e.colour_near(i, 320, 5, PUZZLE_TOP, 30), "the solved puzzle again", timeout=10)
    s.click(140, 440)  # Back: the level menu
    s.wait_until(lambda i: e.colour_near(i, 5, 5, LEVEL_MENU, 30), "the level menu again", timeout=30)
    s.click(435, 458)  # its Menu: the MENU screen
    s.wait_for_colour(HEJ, "the MENU screen again", 20, (90, 220, 290, 320), timeout=30)
    s.click(320, 419)  # exit, and "yes" in its question
    yes = s.wait_for_colour((46, 125, 50), "the exit question", 20, (100, 100, 300, 220), timeout=10)
    s.click(*yes)
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Games B menu again", timeout=30)
    s.click(*e.section_entry(7))
    s.wait_until(lambda i: e.colour_near(i, 5, 5, LEVEL_MENU, 30) and e.colour_near(i, 120, 48, (67, 160, 71), 30),
                 "the puzzle level menu with its switches", timeout=30)
    s.click(190, 220)
    s.wait_until(lambda i: e.colour_near(i, 320, 5, PUZZLE_TOP, 30) and
                 len(set(t for t, _ in first.read(i))) == first.n, "the first picture in four tiles", timeout=30)
    s.click(140, 440)  # Back: the level menu
    s.wait_until(lambda i: e.colour_near(i, 5, 5, LEVEL_MENU, 30), "the puzzle level menu again", timeout=30)
    s.click(435, 458)
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Games B menu at last", timeout=30)
    s.check_outcome()


e.main_test(test)
