"""Spot the difference behind the story menu of Games A: the three
differences of the first picture found, the second picture follows."""
import trovik_e2e as e

STORY = (90, 24, 154)
FIRST_SKY = (142, 202, 230)
SECOND_SKY = (189, 224, 254)


def test(s):
    e.to_main_menu(s)
    e.choose(s, e.MAIN_MENU["games_a"], "the Games A button")
    s.wait_until(lambda i: e.colour_near(i, 320, 2, STORY), "the story menu", timeout=30)
    s.wait_for_colour((123, 44, 191), "the story menu's entries", 20, (380, 290, 490, 380))
    s.click(436, 339)
    game = s.wait_until(lambda i: e.colour_near(i, 76, 64, FIRST_SKY), "the first picture", timeout=30)
    e.time.sleep(0.5)
    s.compare_with_reference("spot-difference", s.screenshot("first"), 0.04)
    for x, y in ((266, 104), (106, 324), (214, 242)):
        s.click(x, y)
        e.time.sleep(0.6)
    # Every difference found: the marks show on both pictures; Next goes on.
    found = s.screenshot("found")
    if found.count((43, 147, 72), 40, (66, 54, 315, 354)) < 60:
        raise e.Failure("the found differences are not marked")
    s.click(590, 455)
    s.wait_until(lambda i: e.colour_near(i, 76, 64, SECOND_SKY), "the second picture", timeout=30)
    s.screenshot("second")
    missing = s.missing_files()
    if missing:
        raise e.Failure("the program asked for files the world lacks: %s" % ", ".join(missing))


e.main_test(test)
