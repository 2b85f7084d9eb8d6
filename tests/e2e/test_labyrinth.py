"""The labyrinth, first edition, behind Games A: through its level menu to
the first maze; the ball walked along the corridors to Kai, the finish
frame and its film; then the second maze by Next, walked to Kai too."""
import trovik_e2e as e
import games_a_helpers as g

LAB_MENU = (45, 106, 79)
FLOOR = (183, 228, 199)
FRAME = (255, 214, 10)
PATH_1 = [(3, 1), (3, 3), (6, 3), (6, 4)]
PATH_2 = [(2, 3), (4, 3), (4, 1), (6, 1), (6, 4)]


def finish(s, what):
    s.wait_until(lambda i: e.colour_near(i, 174, 150, FRAME, 30), "the finish frame of %s" % what, timeout=15)
    s.screenshot("finish")
    # The film plays to its end; the frame goes, and the ball is back at the start.
    s.wait_until(lambda i: not e.colour_near(i, 174, 150, FRAME, 30) and g.ball_cell(i) == (1, 1),
                 "the ball back at the start of %s" % what, timeout=20)


def test(s):
    g.to_games_menu(s, "maze", LAB_MENU)
    s.click(*e.section_entry(0))
    s.wait_until(lambda i: e.colour_near(i, 85, 140, (27, 67, 50), 30), "the level menu", timeout=30)
    s.screenshot("level-menu")
    s.click(190, 210)
    board = s.wait_until(lambda i: g.ball_cell(i) == (1, 1), "the first maze", timeout=30)
    e.time.sleep(0.5)
    s.compare_with_reference("labyrinth", s.screenshot("maze-1"), 0.04, ignore=((250, 440, 380, 480),))
    s.click(*g.maze_point(2, 2))  # a wall: nothing moves
    e.time.sleep(0.8)
    if g.ball_cell(s.grab()) != (1, 1):
        raise e.Failure("a click on a wall moved the ball")
    g.walk_ball(s, PATH_1, "the first maze")
    finish(s, "the first maze")
    s.click(590, 465)  # Next
    s.wait_until(lambda i: i.difference(board, (0, 0, 640, 440)) > 0.02 and g.ball_cell(i) == (1, 1),
                 "the second maze", timeout=30)
    s.screenshot("maze-2")
    g.walk_ball(s, PATH_2, "the second maze")
    finish(s, "the second maze")
    s.check_outcome()


e.main_test(test)
