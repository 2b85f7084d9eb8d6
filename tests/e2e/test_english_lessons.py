"""The English lessons behind Learn A: the enter page, every page of the
bar (lesson, alphabet, poem, colours, body, dinosaurs, dinosaur poem) with
the Polish captions switched on, and the test played to its end: a wrong
answer, then the twenty drawings named right."""
import trovik_e2e as e
import learning_a_helpers as la

# Page colours, read just above the bar (tools/sample-data/learning-a.sh).
PAGES = {"enter": (38, 70, 83), "lesson": (42, 157, 143), "body": (138, 177, 125), "dinos": (233, 196, 106),
         "poem": (244, 162, 97), "colour": (231, 111, 81), "alphabet": (109, 89, 122), "test": (53, 80, 112)}
BAR = {"lesson": (46, 434), "alphabet": (146, 434), "poem": (250, 434), "test": (325, 434), "colour": (369, 434),
       "dinopoem": (431, 434), "body": (46, 465), "translate": (146, 465), "dinos": (250, 465)}
WORDS = "cat dog sun car egg hat cup bus pen fish ant owl apple tree ball bird cake duck frog milk".split()
POLISH_CAPTION = (214, 40, 40)
GHOST = (57 + 60, 4 + 60)
LAURA = (496, 252, 616, 404)
PETER = (0, 241, 112, 393)
YELLOW = (255, 255, 0)


def page(s, name, timeout=10):
    return s.wait_until(lambda i: e.colour_near(i, 630, 410, PAGES[name], 12), "the %s page" % name, timeout=timeout)


def show(s, name):
    s.click(*BAR[name])
    return page(s, name)


def question(image):
    """The number of the drawing shown (its code square), 0 for none."""
    r, g, b = image.pixel(432, 18)
    if abs(r - 40) > 12 or abs(b - 200) > 12 or g < 6:
        return 0
    return (g + 6) // 12


def test(s):
    la.to_dino_menu(s)
    la.enter(s, "english")
    enter_page = page(s, "enter", timeout=30)
    e.time.sleep(0.5)
    s.compare_with_reference("english-lessons", s.screenshot("enter"), 0.05)

    # Start: the lesson; a character shows its English caption on hover.
    s.click(320, 175)
    page(s, "lesson")
    s.move(65, 150)
    s.wait_for_colour((29, 53, 87), "Peter's caption", 16, (10, 205, 200, 239))
    # The Polish captions on: Laura shows both.
    s.click(*BAR["translate"])
    s.move(330, 90)
    s.move(275, 150)
    s.wait_for_colour(POLISH_CAPTION, "Laura's Polish caption", 16, (220, 240, 410, 274))
    s.screenshot("lesson")

    # The alphabet: the letter c shows its picture and its Polish caption.
    show(s, "alphabet")
    s.click(2 * 24 + 12, 345)
    s.wait_for_colour(POLISH_CAPTION, "the letter's caption", 16, (361, 271, 561, 305))
    s.screenshot("alphabet")

    # The poem: clicking the first line reads the next ones one by one.
    show(s, "poem")
    s.click(320, 120)
    s.wait_for_colour((111, 29, 27), "the poem's second line", 16, (110, 170, 530, 210))
    s.wait_for_colour((111, 29, 27), "the poem's third line", 16, (110, 230, 530, 270), timeout=15)
    s.screenshot("poem")

    # The colours: red clicked fills the big picture with red.
    show(s, "colour")
    la.click(s, 521, 46)
    s.wait_until(lambda i: i.count((208, 0, 0), 20, (33, 35, 393, 375)) > 40000, "the big red picture")
    s.screenshot("colours")

    # The body: pointing at a word shows its picture, and its Polish caption is on.
    show(s, "body")
    s.move(100, 110)
    s.wait_for_colour((242, 232, 207), "the head's picture", 16, (380, 110, 580, 310))
    s.wait_for_colour(POLISH_CAPTION, "the body's Polish caption", 16, (170, 93, 290, 127))
    s.screenshot("body")

    # The dinosaurs: a click moves the first one to its next state.
    show(s, "dinos")
    s.click(120, 150)
    s.wait_for_colour((247, 127, 0), "the dinosaur's second state", 16, (40, 80, 190, 190))
    s.screenshot("dinosaurs")

    # The dinosaur poem is an empty page: its button stays lit.
    s.click(*BAR["dinopoem"])
    s.move(430, 300)
    s.wait_for_colour((255, 159, 28), "the dinosaur poem's lit button", 16, (392, 420, 470, 448))

    # The test.
    show(s, "test")
    s.screenshot("test")
    right = 0
    wrong_given = False
    while right < 20:
        la.click(s, *GHOST)
        shown = s.wait_until(lambda i: question(i) > 0, "a question", timeout=8)
        n = question(shown)
        e.time.sleep(0.3)
        # The comparison is exact: the first answer, capitalised, is wrong.
        s.type(WORDS[n - 1] if wrong_given else WORDS[n - 1].capitalize())
        s.key("Return")
        # Laura dances for a right answer, Peter for a wrong one.
        who = LAURA if wrong_given else PETER
        s.wait_for_colour(YELLOW, "the answer judged for %s" % WORDS[n - 1], 30, who, timeout=8)
        if wrong_given:
            right += 1
        wrong_given = True
        # The ghost comes back for the next question.
        s.wait_until(lambda i: e.colour_near(i, GHOST[0], GHOST[1] - 30, (248, 249, 250), 20), "the ghost", timeout=8)
    s.screenshot("test-done")
    # Every drawing named: the ghost has no question left.
    la.click(s, *GHOST)
    e.time.sleep(1.0)
    if question(s.screenshot("no-question")) != 0:
        raise e.Failure("the test asked again after twenty right answers")

    # The menu button ends the lessons: the dinosaur menu comes back.
    s.click(590, 450)
    la.dino_menu_shown(s)
    s.check_outcome()


e.main_test(test)
