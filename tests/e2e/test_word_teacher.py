"""The word teacher behind Learn A: lesson 01 learnt (pointing shows the
part) and tested (a right answer in other capitals stays answered, a wrong
one closes its field), Next to lesson 02 where the word in capitals is
right, then the menu button back to the dinosaur menu."""
import trovik_e2e as e
import learning_a_helpers as la

BACK = (255, 243, 224)
LEARN_BUTTON = (0, 119, 182)
TEST_TITLE = (157, 2, 8)
FIELD = (218, 237, 202)
ANSWERED = (46, 125, 50)
HEAD = (380, 20, 480, 120)
HAND = (285, 210, 365, 280)
HAT = (365, 0, 495, 70)


def centre(area):
    return (area[0] + area[2]) // 2, (area[1] + area[3]) // 2


def test_mode(s):
    la.click(s, 108, 313)
    s.wait_for_colour(TEST_TITLE, "the test screen's title", 16, (20, 20, 220, 60))


def answer(s, area, text, right):
    la.click(s, *centre(area))
    s.wait_for_colour(FIELD, "the answer field", 10)
    e.time.sleep(0.3)
    s.type(text)
    # Another click takes the keyboard away: the answer is judged.
    la.click(s, 600, 250)
    if right:
        s.wait_until(lambda i: i.count(ANSWERED, 16, area) > 2000, "the answer picture of %s" % text, timeout=8)
    else:
        s.wait_until(lambda i: i.find(FIELD, 10) is None, "the wrong answer's field to close", timeout=8)
        if s.grab().count(ANSWERED, 16, area) > 200:
            raise e.Failure("the wrong answer %s was taken" % text)


def test(s):
    la.to_dino_menu(s)
    la.enter(s, "words")
    s.wait_until(lambda i: e.colour_near(i, 5, 5, BACK, 16) and e.colour_near(i, 40, 120, LEARN_BUTTON, 20),
                 "the word teacher", timeout=30)
    s.move(600, 250)
    e.time.sleep(0.5)
    s.compare_with_reference("word-teacher", s.screenshot("lesson-01"), 0.04)
    # Learning: pointing at the head shows it.
    s.move(*centre(HEAD))
    s.wait_until(lambda i: i.count((230, 57, 70), 16, HEAD) > 2000, "the head shown")
    s.screenshot("learn")

    test_mode(s)
    answer(s, HEAD, "Head", True)  # any capitals in lesson 01
    answer(s, HAND, "foot", False)
    s.screenshot("lesson-01-test")

    x, y = s.wait_for_colour((247, 127, 0), "the Next button", 20, (500, 420, 640, 480))
    la.click(s, x, y)
    # Lesson 02 starts in learn mode, with its own body colour.
    s.wait_until(lambda i: e.colour_near(i, 430, 200, (202, 255, 191), 16), "lesson 02", timeout=20)
    test_mode(s)
    answer(s, HAT, "HAT", True)  # the word in capitals is right in lesson 02
    s.screenshot("lesson-02-test")

    x, y = s.wait_for_colour((0, 121, 140), "the Menu button", 20, (250, 420, 500, 480))
    la.click(s, x, y)
    la.dino_menu_shown(s)
    s.check_outcome()


e.main_test(test)
