"""The continents map behind Learning B, in English: the welcome is said
with no pointer shown, a continent clicked before or against its name is
not taken, and the seven found in turn end the game after the last name."""
import learnb_helpers as h
import trovik_e2e as e

SEA = (0, 119, 182)
LAND = (82, 183, 136)
FOUND = (255, 214, 10)
# Name buttons (top-left) and the continents' centres, by number
# (tools/sample-data/learning-b.sh, sample-data/learning-b.vkz).
BUTTONS = [(512, 20 + 52 * i) for i in range(7)]
CENTRES = [(275, 85), (410, 100), (285, 190), (105, 115), (160, 250), (440, 250), (260, 365)]


def name(s, i):
    s.click(BUTTONS[i][0] + 60, BUTTONS[i][1] + 23)
    e.time.sleep(0.2)


def test(s):
    h.to_entry(s, 1, e.ENGLISH)
    s.wait_until(lambda i: e.colour_near(i, 5, 5, SEA, 20) and e.colour_near(i, 275, 85, LAND), "the map",
                 timeout=30)
    e.time.sleep(0.5)
    shot = s.screenshot("map")
    # The pointer stayed where the menu entry was clicked, and is not drawn.
    if shot.count((255, 255, 255), 10, (250, 190, 290, 235)) > 0:
        raise e.Failure("the pointer shows during the welcome")
    s.compare_with_reference("continents", shot, 0.04)
    # The welcome plays for about two seconds; then the names can be chosen.
    e.time.sleep(2.5)
    s.click(*CENTRES[2])  # no name chosen yet
    name(s, 0)
    s.click(*CENTRES[1])  # Asia, but Europe is chosen
    s.move(20, 460)
    e.time.sleep(0.4)
    shot = s.screenshot("refused")
    if shot.count((255, 255, 255), 10, (18, 458, 50, 480)) < 10:
        raise e.Failure("the pointer is not back after the welcome")
    for i in (1, 2):
        if not e.colour_near(shot, *CENTRES[i], LAND):
            raise e.Failure("continent %d was taken without its name" % i)
    if not e.colour_near(shot, BUTTONS[0][0] + 10, BUTTONS[0][1] + 23, (255, 183, 3), 30):
        raise e.Failure("the chosen name is not lit")
    for i in range(7):
        if i:
            name(s, i)
        s.click(*CENTRES[i])
        s.move(20, 460)
        s.wait_until(lambda im: e.colour_near(im, *CENTRES[i], FOUND), "continent %d found" % i, timeout=5)
        if i < 6:
            e.time.sleep(1.2)
    s.screenshot("all-found")
    s.wait_until(lambda i: e.colour_near(i, 320, 2, h.SECTION) and e.colour_near(i, 505, 440, (198, 40, 40), 40),
                 "the Learning B menu after the seventh continent", timeout=30)
    s.check_outcome()


e.main_test(test)
