"""The second labyrinth behind Games A: through the set-based level choice
to the first maze of set 00; the ball walked to Kai ends the maze by
itself (FrameAtEnd) and the level choice comes back."""
import trovik_e2e as e
import games_a_helpers as g

LAB_MENU = (45, 106, 79)
CHOICE = (27, 67, 50)
PATH = [(2, 3), (4, 3), (4, 1), (6, 1), (6, 4)]


def test(s):
    g.to_games_menu(s, "maze", LAB_MENU)
    s.click(*e.section_entry(1))
    s.wait_until(lambda i: e.colour_near(i, 85, 140, CHOICE, 30) and i.find((45, 106, 79), 20, (400, 320, 640, 380)),
                 "the set-based level choice", timeout=30)
    s.screenshot("level-choice")
    s.click(450, 210)
    s.wait_until(lambda i: g.ball_cell(i) == (1, 1), "the first maze of the set", timeout=30)
    e.time.sleep(0.5)
    s.compare_with_reference("labyrinth-second", s.screenshot("maze"), 0.04, ignore=((250, 440, 380, 480),))
    g.walk_ball(s, PATH, "the maze")
    s.wait_until(lambda i: e.colour_near(i, 85, 140, CHOICE, 30), "the level choice after Kai", timeout=20)
    s.click(445, 430)  # the level choice's Menu button, at (400, 400)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, LAB_MENU), "the mazes' menu", timeout=30)
    s.check_outcome()


e.main_test(test)
