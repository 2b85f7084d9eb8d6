"""Counting behind Learning B: both typing exercises (a wrong number is
refused, the right ones accepted) and both filling exercises (elements
dragged into the basket and the ponds), then back to the menu."""
import learnb_helpers as h
import trovik_e2e as e

TYPING_BACK = (255, 243, 176)
FILLING_BACK = (202, 240, 248)
CHECK = (566, 374)
FIELDS = ((205 + 15, 88 + 15), (454 + 15, 88 + 15))
NUMBER_SHOWN = (46, 125, 50)


def exercise(s, i):
    s.click(14 + 37, 110 + 80 * i + 30)
    e.time.sleep(0.4)


def type_into(s, field, text):
    s.click(*FIELDS[field])
    s.type(text)
    e.time.sleep(0.2)


def test(s):
    h.to_entry(s, 0)
    s.wait_until(lambda i: e.colour_near(i, 600, 8, TYPING_BACK, 20), "the typing screen", timeout=30)
    exercise(s, 0)
    s.wait_until(lambda i: e.colour_near(i, 110, 80, (255, 250, 240), 12), "the first typing exercise")
    e.time.sleep(0.3)
    s.compare_with_reference("counting", s.screenshot("typing"), 0.04)
    # 3 red, 5 yellow: the second field is wrong at first.
    type_into(s, 0, "3")
    type_into(s, 1, "4")
    s.click(CHECK[0] + 35, CHECK[1] + 30)
    h.wait_check(s, CHECK, h.CHECK_WRONG, "the check refusing 3 and 4")
    shot = s.screenshot("first-right")
    if not e.colour_near(shot, 187 + 10, 78 + 25, NUMBER_SHOWN):
        raise e.Failure("the first number, typed right, is not shown")
    if e.colour_near(shot, 436 + 10, 78 + 25, NUMBER_SHOWN):
        raise e.Failure("the wrong second number is shown as right")
    type_into(s, 1, "5")
    s.click(CHECK[0] + 35, CHECK[1] + 30)
    h.wait_check(s, CHECK, h.CHECK_RIGHT, "the check accepting 3 and 5")
    # The second exercise: 4 and 2.
    exercise(s, 1)
    type_into(s, 0, "04")
    type_into(s, 1, "2")
    s.click(CHECK[0] + 35, CHECK[1] + 30)
    h.wait_check(s, CHECK, h.CHECK_RIGHT, "the check accepting 4 and 2")
    shot = s.screenshot("second-right")
    for x in (187, 436):
        if not e.colour_near(shot, x + 10, 78 + 25, NUMBER_SHOWN):
            raise e.Failure("a right number of the second exercise is not shown")

    # Filling: three apples into the basket.
    s.click(296 + 145, 30)
    s.wait_until(lambda i: e.colour_near(i, 600, 8, FILLING_BACK, 20), "the filling screen")
    exercise(s, 0)
    s.wait_until(lambda i: e.colour_near(i, 110 + 20, 372 + 22, (230, 57, 70), 30), "the apples")
    s.click(CHECK[0] + 35, CHECK[1] + 30)
    h.wait_check(s, CHECK, h.CHECK_WRONG, "the check refusing an empty basket")
    for k in range(3):
        e.drag(s, (110 + 50 * k + 20, 372 + 22), (260 + 50 * k, 220))
    # One dropped outside every area goes back home.
    e.drag(s, (110 + 50 * 3 + 20, 372 + 22), (560, 200))
    shot = s.screenshot("basket")
    if not e.colour_near(shot, 110 + 50 * 3 + 20, 372 + 22, (230, 57, 70), 30):
        raise e.Failure("an apple dropped outside the basket did not go home")
    s.click(CHECK[0] + 35, CHECK[1] + 30)
    h.wait_check(s, CHECK, h.CHECK_RIGHT, "the check accepting three apples")
    # Five fish into the two ponds, one of them across a pond's edge.
    exercise(s, 1)
    s.wait_until(lambda i: e.colour_near(i, 110 + 17, 372 + 20, (251, 133, 0), 30), "the fish")
    for k, (x, y) in enumerate(((190, 210), (230, 240), (200, 260), (420, 220), (480, 226))):
        e.drag(s, (110 + 50 * k + 17, 372 + 20), (x, y))
    s.screenshot("ponds")
    s.click(CHECK[0] + 35, CHECK[1] + 30)
    h.wait_check(s, CHECK, h.CHECK_RIGHT, "the check accepting five fish")
    h.back_to_menu(s)
    s.check_outcome()


e.main_test(test)
