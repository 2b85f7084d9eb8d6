"""Memory cards, second edition, behind Games A: the set-based level choice
switched to its second set, its second level (level 4) played to its end,
the time entered in the score table under a typed name; the level choice
comes back on the same set."""
import trovik_e2e as e
import games_a_helpers as g

CARDS_MENU = (94, 96, 206)
PREVIEW = (94, 96, 206)
EASY_BACK = (255, 214, 224)
SET_BUTTON = (241, 91, 181)
NUMBERS = (150, 180, 460, 350)


def test(s):
    g.to_games_menu(s, "cards", CARDS_MENU)
    s.click(*e.section_entry(1))
    menu = s.wait_until(lambda i: e.colour_near(i, 190, 160, PREVIEW, 20) and i.find(SET_BUTTON, 30, (400, 320, 640, 380)),
                        "the set-based level choice", timeout=30)
    s.click(520, 350)  # the second set: levels 3 and 4
    s.move(20, 400)
    chosen = s.wait_for_change(menu, "the second set's previews", NUMBERS, threshold=0.004)
    s.screenshot("second-set")
    s.click(450, 210)  # level 4
    s.wait_until(lambda i: e.colour_near(i, 5, 60, EASY_BACK, 20) and e.colour_near(i, 140, 95, (94, 96, 206), 20),
                 "the board", timeout=30)
    e.time.sleep(0.3)
    s.screenshot("board")
    g.play_cards(s)
    s.screenshot("finished")
    g.enter_high_score(s, "Lena", "the second edition")
    x, y = s.wait_for_colour(g.BACK_BUTTON, "the bar's Back button", 12, (100, 420, 220, 480))
    s.click(x, y)
    again = s.wait_until(lambda i: e.colour_near(i, 190, 160, PREVIEW, 20), "the level choice again", timeout=30)
    if again.difference(chosen, NUMBERS) > 0.002:
        raise e.Failure("the level choice did not come back on the second set")
    s.click(445, 430)  # its Menu button, at (400, 400)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, CARDS_MENU), "the memory cards' menu", timeout=30)
    s.check_outcome()


e.main_test(test)
