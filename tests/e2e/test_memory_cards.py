"""Memory cards, first edition, behind Games A: through its level menu (the
Master switch, the second preview) a hard board played to its end, the
time entered in the score table under a typed name, then back through the
level menu, which remembers the switch."""
import trovik_e2e as e
import games_a_helpers as g

CARDS_MENU = (94, 96, 206)
PREVIEW = (94, 96, 206)
HARD_BACK = (11, 19, 43)
YELLOW = (255, 255, 0)


def switch_on(image, x, y):
    return e.colour_near(image, x, y, YELLOW, 40)


def test(s):
    g.to_games_menu(s, "cards", CARDS_MENU)
    s.click(*e.section_entry(0))
    menu = s.wait_until(lambda i: e.colour_near(i, 190, 160, PREVIEW, 20) and e.colour_near(i, 145, 52, (67, 160, 71), 30),
                        "the level menu", timeout=30)
    # Easy (at (100, 15)) starts on; Master (at (322, 7)) turns it off.
    if not switch_on(menu, 103, 40) or switch_on(menu, 325, 31):
        raise e.Failure("the level menu does not start on Easy")
    s.click(367, 31)
    s.move(200, 390)
    s.wait_until(lambda i: switch_on(i, 325, 31) and not switch_on(i, 103, 40), "the Master switch on")
    s.click(450, 210)  # the second level
    s.wait_until(lambda i: e.colour_near(i, 5, 60, HARD_BACK, 20), "the hard board", timeout=30)
    e.time.sleep(0.5)
    s.move(*g.AWAY)
    e.time.sleep(0.3)
    s.compare_with_reference("memory-cards", s.screenshot("board"), 0.04, ignore=((240, 0, 400, 40),))
    g.play_cards(s)
    s.screenshot("finished")
    g.enter_high_score(s, "Kuba", "the hard board")
    # The bar's Back leads to the level menu, Master still on.
    x, y = s.wait_for_colour(g.BACK_BUTTON, "the bar's Back button", 12, (100, 420, 220, 480))
    s.click(x, y)
    again = s.wait_until(lambda i: e.colour_near(i, 190, 160, PREVIEW, 20), "the level menu again", timeout=30)
    if not switch_on(again, 325, 31):
        raise e.Failure("the level menu forgot the Master switch")
    # Its Menu button leads back to the memory cards' menu.
    s.click(320, 458)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, CARDS_MENU), "the memory cards' menu", timeout=30)
    s.check_outcome()


e.main_test(test)
