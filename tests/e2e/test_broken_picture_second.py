"""The second broken picture behind Games A: through the set-based level
choice to the first picture of set 00; one piece put home, then the repeat
button shows the whole picture again and breaks it anew; mended, the
picture ends the screen by itself (no time limit, no film) and the level
choice comes back; the second set's second preview (level 4) deals the
six pieces of the boat, mended too."""
import trovik_e2e as e
import games_a_helpers as g

PIECES_MENU = (181, 131, 141)
CHOICE = (255, 241, 230)
BACK_2 = (233, 245, 219)


def choice_shown(i):
    return e.colour_near(i, 20, 100, CHOICE, 20) and i.find((181, 131, 141), 20, (400, 320, 640, 380))


def broken(s, count, columns, rows, what):
    s.wait_until(lambda i: e.colour_near(i, 20, 100, BACK_2, 20) and g.whole(i, count, columns, rows),
                 "the whole picture of %s" % what, timeout=30)
    s.move(620, 300)
    return s.wait_until(lambda i: g.scattered(i, count) and not g.whole(i, count, columns, rows),
                        "%s to break" % what, timeout=10)


def test(s):
    g.to_games_menu(s, "pieces", PIECES_MENU)
    s.click(*e.section_entry(1))
    s.wait_until(choice_shown, "the set-based level choice", timeout=30)
    s.screenshot("level-choice")
    s.click(190, 210)
    broken(s, 4, 2, 2, "the first picture")
    e.time.sleep(0.3)
    s.compare_with_reference("broken-picture-second", s.screenshot("broken"), 0.04, ignore=((350, 20, 610, 210),))
    # The last piece dealt goes home; the repeat button starts again.
    at = s.wait_for_colour(g.PIECE_DOTS[3], "the last piece", 24, g.PIECES_WINDOW)
    home = g.piece_home_dot(3, 2, 2)
    g.drag(s, at, home)
    s.move(620, 300)
    s.wait_until(lambda i: e.colour_near(i, *home, g.PIECE_DOTS[3], 30), "the last piece at its home", timeout=5)
    # No time limit: the bar stays empty.
    if s.grab().count(g.TIME_BAR, 40, (47, 399, 600, 413)) > 0:
        raise e.Failure("the time bar grows though the picture has no time limit")
    s.click(512, 450)  # Again
    s.wait_until(lambda i: g.whole(i, 4, 2, 2) and i.find(g.PIECE_DOTS[3], 24, g.PIECES_WINDOW) is None,
                 "the whole picture again after the repeat button", timeout=5)
    s.screenshot("repeated")
    broken(s, 4, 2, 2, "the first picture again")
    g.mend_picture(s, 2, 2, "the first picture", ends_screen=True)
    s.wait_until(choice_shown, "the level choice after the mended picture", timeout=20)
    # The second set, its second picture: level 4, the boat of six pieces.
    s.click(520, 350)
    # Its button stays pressed (an orange outline).
    s.wait_until(lambda i: i.find((255, 159, 28), 30, (480, 320, 560, 380)) is not None and choice_shown(i),
                 "the second set", timeout=10)
    s.click(450, 210)
    broken(s, 6, 2, 3, "the boat")
    g.mend_picture(s, 2, 3, "the boat", ends_screen=True)
    s.wait_until(choice_shown, "the level choice after the boat", timeout=20)
    s.click(445, 430)  # the level choice's Menu button, at (400, 400)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, PIECES_MENU), "the broken pictures' menu", timeout=30)
    s.check_outcome()


e.main_test(test)
