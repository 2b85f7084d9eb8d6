"""Spot the difference, second edition, behind Games A: through the
set-based level choice to its first picture (8-bit pictures on a JPEG
background); the three differences found end the picture by themselves
and the level choice comes back."""
import trovik_e2e as e
import games_a_helpers as g

PICT_MENU = (0, 119, 182)
PREVIEW = (157, 2, 8)
SKY = (142, 202, 230)
PINK_BACK = (255, 229, 236)


def test(s):
    g.to_games_menu(s, "spot", PICT_MENU)
    s.click(*e.section_entry(1))
    s.wait_until(lambda i: e.colour_near(i, 190, 160, PREVIEW, 30), "the set-based level choice", timeout=30)
    s.click(190, 210)
    s.wait_until(lambda i: e.colour_near(i, 76, 64, SKY, 30) and e.colour_near(i, 20, 5, PINK_BACK, 30),
                 "the first picture", timeout=30)
    e.time.sleep(0.5)
    s.compare_with_reference("spot-difference-second", s.screenshot("first"), 0.04)
    for x, y in ((266, 104), (106, 324)):
        s.click(x, y)
        e.time.sleep(0.6)
    marked = s.screenshot("two-found")
    if marked.count((43, 147, 72), 40, (66, 54, 315, 354)) < 40:
        raise e.Failure("the found differences are not marked")
    s.click(214, 242)
    s.wait_until(lambda i: e.colour_near(i, 190, 160, PREVIEW, 30), "the level choice after the last difference",
                 timeout=15)
    s.click(445, 430)  # the level choice's Menu button, at (400, 400)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, PICT_MENU), "the spot the difference menu", timeout=30)
    s.check_outcome()


e.main_test(test)
