"""The clock exercises behind Learning B: a lesson's film plays to its end
and leaves its last picture; in the test the three clocks are read (one
answer wrong at first, which empties the fields; the afternoon and the
midnight forms); back to the menu."""
import learnb_helpers as h
import trovik_e2e as e

LEARN_BACK = (142, 202, 230)
TEST_BACK = (255, 183, 3)
FILM_PAPER = (254, 250, 224)
ANSWER = (42, 157, 143)
FIELD = (2, 48, 71)
ITEMS = [(250, 90), (250, 200), (250, 310)]


def answer(s, item, hours, minutes):
    x, y = ITEMS[item]
    s.click(x + 23, y + 11)
    s.type(hours)
    s.key("Tab")
    s.type(minutes)
    s.key("Return")
    s.move(600, 300)
    e.time.sleep(0.4)


def label_shown(image, item):
    x, y = ITEMS[item]
    return e.colour_near(image, x - 13 + 4, y - 11 + 4, ANSWER, 20)


def test(s):
    h.to_entry(s, 5)
    s.wait_until(lambda i: e.colour_near(i, 600, 4, LEARN_BACK, 20), "the clock's learning screen", timeout=30)
    e.time.sleep(2.0)  # the intro film
    s.compare_with_reference("clock", s.screenshot("learning"), 0.05, ignore=((454, 72, 594, 212),))
    s.click(140 + 50, 340 + 30)  # lesson 1
    # The still clock's corner stands above the intro film's.
    s.wait_until(lambda i: e.colour_near(i, 135, 78, FILM_PAPER, 20) and e.colour_near(i, 462, 56, FIELD, 20),
                 "the lesson's film and its still clock")
    s.screenshot("lesson")
    # At the film's end its last picture stays and the still clock goes.
    s.wait_until(lambda i: not e.colour_near(i, 462, 56, FIELD, 20), "the lesson's end", timeout=15)
    if not e.colour_near(s.screenshot("lesson-end"), 135, 78, FILM_PAPER, 20):
        raise e.Failure("the lesson's last picture is not shown")

    s.click(19 + 50, 189 + 40)
    s.wait_until(lambda i: e.colour_near(i, 600, 4, TEST_BACK, 20), "the clock's test screen")
    answer(s, 0, "3", "00")
    answer(s, 1, "15", "30")  # wrong: the fields are emptied
    shot = s.screenshot("wrong")
    if label_shown(shot, 1) or not label_shown(shot, 0):
        raise e.Failure("the answers of the first two clocks are shown wrongly")
    # (The caret may stand at the start of the minutes.)
    if shot.count((255, 255, 255), 10, (250, 200, 296, 222)) + shot.count((255, 255, 255), 10, (310, 200, 352, 222)):
        raise e.Failure("the wrong answer was not emptied")
    answer(s, 1, "15", "00")
    answer(s, 2, "0", "00")
    shot = s.screenshot("answered")
    if not all(label_shown(shot, i) for i in range(3)):
        raise e.Failure("a right answer shows no time written out")
    h.back_to_menu(s)
    s.check_outcome()


e.main_test(test)
