"""The first flip puzzle behind Games B's "Flip": the level menu (easy),
the first picture unshuffled and turned upright against the clock, the
time entered in the score table under a typed name, then Back to the level
menu and its Menu to Games B."""
import games_b_helpers as g
import trovik_e2e as e

LEVEL_MENU = (58, 12, 163)
PUZZLE_TOP = (58, 134, 255)
SCORE_TOP = (29, 53, 87)


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "games_b", (231, 111, 81))
    s.click(*e.section_entry(5))
    s.wait_until(lambda i: e.colour_near(i, 5, 5, LEVEL_MENU, 30) and e.colour_near(i, 100, 140, g.PALETTE[0], 30),
                 "the puzzle's level menu", timeout=30)
    s.click(190, 220)
    board = g.Board(3, 2, 1, ((39, 121), (77, 121)))
    game = s.wait_until(lambda i: e.colour_near(i, 320, 5, PUZZLE_TOP, 30) and
                        len(set(t for t, _ in board.read(i))) == board.n, "the first puzzle", timeout=30)
    # The board is shuffled anew each time, the clock runs and the model plays.
    s.compare_with_reference("flip-puzzle", game, 0.04, ignore=((100, 54, 540, 384), (540, 40, 640, 100),
                                                                (283, 404, 371, 468)))
    board.solve(s)
    s.screenshot("solved")
    # The time enters the empty table's first row: its name is typed.
    s.wait_until(lambda i: e.colour_near(i, 320, 5, SCORE_TOP, 30), "the score screen", timeout=15)
    s.type("Ola")
    s.key("Return")
    e.time.sleep(0.5)
    s.screenshot("score")
    if "Ola" not in s.registry_file():
        raise e.Failure("the typed name is not in the score table")
    s.click(340, 465)  # back to the solved puzzle
    s.wait_until(lambda i: e.colour_near(i, 320, 5, PUZZLE_TOP, 30), "the solved puzzle again", timeout=10)
    s.click(140, 450)  # Back: the level menu
    s.wait_until(lambda i: e.colour_near(i, 5, 5, LEVEL_MENU, 30), "the level menu again", timeout=30)
    s.click(435, 458)  # its Menu: Games B
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Games B menu again", timeout=30)
    s.check_outcome()


e.main_test(test)
