"""The picture dictionary behind Learn A: a word clicked shows its entry
(keyword and description pictures, its film, the word and its tune), the
list scrolls down to its end and up again, then the menu button leads back
to the dinosaur menu, whose exit leads to the main menu."""
import trovik_e2e as e
import learning_a_helpers as la

PANEL = (142, 202, 230)
LIST = (18, 125)
ROW = 23


def entry(image):
    """The number of the entry shown (its keyword picture's code square)."""
    r, g, b = image.pixel(268, 38)
    if abs(r - 40) > 12 or abs(b - 200) > 12:
        return 0
    return (g + 6) // 12


def click_row(s, row):
    la.click(s, LIST[0] + 40, LIST[1] + ROW * row + ROW // 2)


def shows(s, n):
    s.wait_until(lambda i: entry(i) == n, "entry %d" % n, timeout=8)


def test(s):
    la.to_dino_menu(s)
    la.enter(s, "dictionary")
    s.wait_until(lambda i: e.colour_near(i, 15, 110, PANEL, 12) and entry(i) == 1, "the dictionary", timeout=30)
    s.move(600, 300)
    e.time.sleep(0.5)
    s.compare_with_reference("dictionary", s.screenshot("apple"), 0.05, ignore=[(250, 310, 346, 382)])
    click_row(s, 2)
    shows(s, 3)  # cat
    # Down to the end: sixteen words in thirteen rows scroll by three at most.
    for k in range(5):
        la.click(s, 165, 400)
        e.time.sleep(0.3)
    click_row(s, 0)
    shows(s, 4)  # dog
    click_row(s, 12)
    shows(s, 16)  # pear, the last word
    la.click(s, 165, 135)  # up by one
    e.time.sleep(0.3)
    click_row(s, 0)
    shows(s, 3)
    s.screenshot("scrolled")

    x, y = s.wait_for_colour((0, 121, 140), "the Menu button", 20, (500, 400, 640, 480))
    la.click(s, x, y)
    la.dino_menu_shown(s)
    # The dinosaur menu's exit leads back to the main menu.
    la.click(s, *la.DINO_BUTTONS["exit"][1])
    s.wait_for_colour(e.MAIN_MENU["exit"], "the main menu", 20, timeout=30)
    s.check_outcome()


e.main_test(test)
