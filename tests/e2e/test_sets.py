"""Sets behind Learning B: a wrong set is refused and its elements go home;
fruit and fish sorted into their sets, then the three shapes of the second
exercise; back to the menu."""
import learnb_helpers as h
import trovik_e2e as e

FIRST_BACK = (242, 232, 207)
SECOND_BACK = (224, 251, 252)
CHECK = (577, 402)
APPLE = (230, 57, 70)


def home(k):
    """The centre of element k (from 0) in its row."""
    return 60 + 60 * k + 20, 380 + 20


def place(s, targets):
    for k, target in targets.items():
        e.drag(s, home(k), target)


def check(s):
    s.click(CHECK[0] + 30, CHECK[1] + 30)


def test(s):
    h.to_entry(s, 4)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, FIRST_BACK, 20) and e.colour_near(i, *home(0), APPLE, 30),
                 "the first sets exercise", timeout=30)
    e.time.sleep(0.3)
    s.compare_with_reference("sets", s.screenshot("first"), 0.04)
    # An apple among the fish: refused, and every element goes home.
    place(s, {0: (460, 210), 1: (460, 250)})
    check(s)
    h.wait_check(s, CHECK, h.CHECK_WRONG, "the check refusing an apple among the fish")
    shot = s.screenshot("refused")
    if not e.colour_near(shot, *home(0), APPLE, 30) or e.colour_near(shot, 460, 210, APPLE, 30):
        raise e.Failure("the apple did not go home after the wrong check")
    place(s, {0: (140, 170), 2: (180, 210), 4: (220, 250), 1: (420, 170), 3: (460, 210), 5: (500, 250)})
    check(s)
    h.wait_check(s, CHECK, h.CHECK_RIGHT, "the check accepting fruit and fish")
    s.screenshot("first-right")
    # The second exercise's page comes to the front.
    s.click(110 + 40, 4 + 28)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, SECOND_BACK, 20), "the second sets exercise")
    h.wait_check(s, CHECK, (21, 101, 192), "the check button back to normal", 20)
    place(s, {0: (120, 190), 3: (160, 230), 1: (300, 190), 4: (340, 230), 2: (480, 190), 5: (520, 230)})
    check(s)
    h.wait_check(s, CHECK, h.CHECK_RIGHT, "the check accepting the three shapes")
    s.screenshot("second-right")
    h.back_to_menu(s)
    s.check_outcome()


e.main_test(test)
