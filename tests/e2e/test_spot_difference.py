"""Spot the difference, first edition, behind Games A: a wrong click eats an
apple; the three differences of the first picture found and marked; the
second picture follows."""
import trovik_e2e as e
import games_a_helpers as g

PICT_MENU = (0, 119, 182)
FIRST_SKY = (142, 202, 230)
SECOND_SKY = (189, 224, 254)
APPLE = (214, 40, 40)
APPLES = (0, 270, 45, 400)


def test(s):
    g.to_games_menu(s, "spot", PICT_MENU)
    s.click(*e.section_entry(0))
    game = s.wait_until(lambda i: e.colour_near(i, 76, 64, FIRST_SKY), "the first picture", timeout=30)
    e.time.sleep(0.5)
    s.compare_with_reference("spot-difference", s.screenshot("first"), 0.04)
    apples = s.grab().count(APPLE, 30, APPLES)
    if apples < 1500:
        raise e.Failure("the three apples are not shown (%d apple pixels)" % apples)
    s.click(86, 74)  # the same in both pictures: a wrong click
    s.move(620, 300)
    s.wait_until(lambda i: i.count(APPLE, 30, APPLES) < apples - 150, "an apple to be eaten", timeout=5)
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
    s.check_outcome()


e.main_test(test)
