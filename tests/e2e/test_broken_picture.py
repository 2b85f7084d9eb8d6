"""The broken picture, first edition, behind Games A: through its level menu
to the first picture, which cracks; its four pieces dragged home, the
success film; then the second picture (six pieces) by Next, mended too,
and the back button leads to the level menu again."""
import trovik_e2e as e
import games_a_helpers as g

PIECES_MENU = (181, 131, 141)
LEVEL_MENU = (255, 241, 230)
FILM = (255, 243, 176)


def play(s, columns, rows, what, reference=None):
    count = columns * rows
    s.wait_until(lambda i: g.whole(i, count, columns, rows), "the whole picture of %s" % what, timeout=30)
    s.move(620, 300)
    board = s.wait_until(lambda i: g.scattered(i, count), "%s to break" % what, timeout=10)
    if g.whole(board, count, columns, rows):
        raise e.Failure("the whole picture of %s stayed after the break" % what)
    if reference:
        e.time.sleep(0.3)
        s.compare_with_reference(reference, s.screenshot("broken"), 0.04,
                                 ignore=((350, 20, 610, 210), (40, 394, 610, 418)))
    g.mend_picture(s, columns, rows, what)
    s.wait_until(lambda i: e.colour_near(i, 365, 225, FILM, 30), "the success film of %s" % what, timeout=10)
    mended = s.screenshot("mended")
    if not g.whole(mended, count, columns, rows):
        raise e.Failure("%s is not shown whole once mended" % what)
    # The time bar stops once the picture is mended.
    bar = mended.count(g.TIME_BAR, 40, (47, 399, 600, 413))
    e.time.sleep(1.0)
    if s.grab().count(g.TIME_BAR, 40, (47, 399, 600, 413)) != bar:
        raise e.Failure("the time bar of %s went on after the picture was mended" % what)
    if bar == 0:
        raise e.Failure("the time bar of %s never grew" % what)


def test(s):
    g.to_games_menu(s, "pieces", PIECES_MENU)
    s.click(*e.section_entry(0))
    s.wait_until(lambda i: e.colour_near(i, 20, 100, LEVEL_MENU, 20) and i.find((255, 0, 0), 24, (80, 120, 300, 300)),
                 "the level menu", timeout=30)
    s.screenshot("level-menu")
    s.click(190, 210)
    play(s, 2, 2, "the first picture", "broken-picture")
    s.click(590, 460)  # Next
    play(s, 2, 3, "the second picture")
    s.click(160, 460)  # Back, to the level menu
    s.wait_until(lambda i: e.colour_near(i, 20, 100, LEVEL_MENU, 20) and i.find((255, 0, 0), 24, (80, 120, 300, 300)),
                 "the level menu again", timeout=20)
    s.check_outcome()


e.main_test(test)
