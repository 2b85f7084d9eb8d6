"""Scenes behind Games A: the meadow shows its objects (the flag placed by
coordinates in hexadecimal and octal, nothing of the record after "end");
clicks on the ball play its animations in turn (a click while one plays
is ignored); pushing the pointer against the right edge scrolls the scene
to its end, against the left edge back; Next leads to the garden, whose
flower opens, Prev back to the meadow, Menu to the story menu."""
import trovik_e2e as e
import games_a_helpers as g

MEADOW_SKY = (162, 210, 255)
GARDEN_SKY = (255, 175, 204)
# The ball at (100, 200) of the meadow: red at rest, orange and yellow while
# it bounces, green while it flashes (tools/sample-data/games-a.sh).
BALL = (150, 260)
RED, ORANGE, YELLOW, GREEN = (230, 57, 70), (255, 140, 0), (255, 230, 0), (0, 176, 80)
SUN = (255, 208, 0)
FLAG = (520, 215)
FLAG_RED = (208, 0, 0)
GHOST = (0, 255, 160)
# The bird at (300, 60): its wings down show below its body.
BIRD = (340, 90)
WING_DOWN = (340, 110)
BIRD_BLUE = (58, 12, 163)
# The garden's flower at (300, 190): a green bud that opens pink.
FLOWER = (348, 230)
BUD, PINK = (138, 201, 38), (255, 0, 110)
SCENE = (0, 0, 640, 400)
MENU, NEXT, PREV = (445, 462), (590, 462), (55, 462)
REST = (320, 350)


def near(image, point, colour, tolerance=30):
    return e.colour_near(image, point[0], point[1], colour, tolerance)


def bouncing(image):
    return near(image, BALL, ORANGE) or near(image, BALL, YELLOW)


def click_ball(s, shows, what):
    """Clicks the ball until the animation shows (a click may come before
    the scene takes clicks)."""
    for _ in range(3):
        s.click(*BALL)
        s.move(*REST)
        try:
            return s.wait_until(shows, what, timeout=5)
        except e.Failure:
            if not s.running():
                raise
    raise e.Failure("the ball does not play %s" % what)


def test(s):
    g.to_story_menu(s)
    g.story_entry(s, "scenes")
    s.move(*REST)
    meadow = s.wait_until(lambda i: near(i, (320, 5), MEADOW_SKY) and near(i, BALL, RED) and near(i, FLAG, FLAG_RED)
                          and i.find(BIRD_BLUE, 30, (300, 60, 380, 120)) is not None, "the meadow and its objects",
                          timeout=40)
    s.compare_with_reference("scenes", s.screenshot("meadow"), 0.04)
    if meadow.find(GHOST, 20, SCENE) is not None:
        raise e.Failure("the record after \"end\" is shown")
    if meadow.find(SUN, 20, SCENE) is not None:
        raise e.Failure("the sun beyond the right edge shows before scrolling")

    # State 1 bounces for 2.5 s; a click meanwhile is ignored, so the next
    # click after it plays state 2, and the one after that state 1 again.
    click_ball(s, bouncing, "the ball bouncing")
    s.screenshot("bouncing")
    s.click(*BALL)
    s.move(*REST)
    s.wait_until(lambda i: near(i, BALL, RED), "the ball at rest after bouncing", timeout=10)
    click_ball(s, lambda i: near(i, BALL, GREEN), "the ball flashing green")
    s.wait_until(lambda i: near(i, BALL, RED) and not near(i, BALL, GREEN), "the ball at rest after flashing",
                 timeout=10)
    e.time.sleep(1.5)
    click_ball(s, bouncing, "the ball bouncing again")
    # The bird flaps with its chirp.
    s.click(*BIRD)
    s.move(*REST)
    s.wait_until(lambda i: near(i, WING_DOWN, BIRD_BLUE), "the bird's wings down", timeout=5)

    # The right edge: the scene scrolls left to its end (320 pixels), the
    # sun coming into view at 820 - 320.
    s.move(630, 150)
    s.wait_until(lambda i: near(i, (540, 70), SUN) and near(i, (520 - 320, 215), FLAG_RED),
                 "the scene scrolled to its right end", timeout=30)
    s.move(*REST)
    e.time.sleep(0.5)
    scrolled = s.screenshot("scrolled")
    if not near(scrolled, (540, 70), SUN) or scrolled.find(GHOST, 20, SCENE) is not None:
        raise e.Failure("the scene did not stay at its right end")
    # The left edge brings it home.
    s.move(5, 150)
    s.wait_until(lambda i: near(i, FLAG, FLAG_RED) and near(i, BALL, RED) and i.find(SUN, 20, SCENE) is None,
                 "the scene back at its start", timeout=30)
    s.move(*REST)

    s.click(*NEXT)
    s.move(*REST)
    s.wait_until(lambda i: near(i, (320, 5), GARDEN_SKY) and near(i, FLOWER, BUD, 40), "the garden", timeout=20)
    s.screenshot("garden")
    for _ in range(3):
        s.click(*FLOWER)
        s.move(*REST)
        try:
            s.wait_until(lambda i: i.find(PINK, 30, (300, 190, 380, 310)) is not None, "the flower opening", timeout=5)
            break
        except e.Failure:
            if not s.running():
                raise
    else:
        raise e.Failure("the flower does not open")
    s.wait_until(lambda i: near(i, FLOWER, BUD, 40), "the flower closed again", timeout=10)

    s.click(*PREV)
    s.move(*REST)
    s.wait_until(lambda i: near(i, (320, 5), MEADOW_SKY) and near(i, FLAG, FLAG_RED), "the meadow again", timeout=20)
    s.click(*MENU)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, g.STORY), "the story menu again", timeout=30)
    s.check_outcome()


e.main_test(test)
