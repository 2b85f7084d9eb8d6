"""The colouring book's free palette edition behind Creative ("Colour 2"):
a level menu of two pictures; a colour family picked from the palette and
a shade from its pot fill parts of the page, which keep their colours when
the child goes to the other picture and back."""
import creative_helpers as c
import trovik_e2e as e

MENU_GREEN = (183, 228, 199)
PAGE_BACK = (216, 243, 220)
PALETTE = (9, 335)
FAMILIES = {"red": 1, "green": 4, "yellow": 5}
POT = (433, 345)
POT_BROWN = (92, 64, 51)
LIGHT_GREEN = (200, 232, 200)   # green's lightest shade (the pot's lower right)
DARK_RED = (144, 24, 24)        # red's darkest (upper left)
YELLOW = (248, 216, 32)         # yellow itself (upper right)
PREVIEWS = ((80 + 110, 120 + 80), (340 + 110, 120 + 80))


def pick(s, family, quarter):
    """A family from the palette, then a quarter (0..3) of its pot."""
    i = FAMILIES[family]
    s.click(PALETTE[0] + 8 + 68 * i + 30, PALETTE[1] + 45)
    s.wait_until(lambda im: e.colour_near(im, POT[0] + 2, POT[1] + 40, POT_BROWN, 12), "the pot of %s" % family)
    s.click(POT[0] + 45 + 90 * (quarter % 2), POT[1] + 20 + 40 * (quarter // 2))


def test(s):
    c.to_entry(s, 5)
    menu = s.wait_until(lambda i: e.colour_near(i, 20, 5, MENU_GREEN, 12) and e.colour_near(i, 190, 200, (255, 255, 255), 8),
                        "the level menu", timeout=30)
    s.click(*PREVIEWS[1])
    page = s.wait_until(lambda i: e.colour_near(i, 5, 5, PAGE_BACK, 12) and e.colour_near(i, 400, 100, (255, 255, 255), 8)
                        and i.find((48, 176, 64), 12, (9, 335, 429, 425)) is not None,
                        "the flower page with its palette", timeout=30)
    s.compare_with_reference("colouring-book-palette", page, 0.04)
    if page.find(POT_BROWN, 12, (POT[0], POT[1], POT[0] + 180, POT[1] + 80)) is not None:
        raise e.Failure("the pot shows a family before one was picked")
    pick(s, "green", 3)
    s.click(230, 130)  # the flower's middle
    s.wait_until(lambda i: e.colour_near(i, 222, 124, LIGHT_GREEN, 14), "the middle painted light green")
    pick(s, "red", 0)
    s.click(170, 240)  # the leaf
    s.wait_until(lambda i: e.colour_near(i, 150, 236, DARK_RED, 14), "the leaf painted dark red")
    s.screenshot("flower")

    s.click(20 + 35, 430 + 30)  # the previous picture: the fish
    s.wait_until(lambda i: e.colour_near(i, 220, 170, (255, 255, 255), 8) and e.colour_near(i, 5, 5, PAGE_BACK, 12)
                 and not e.colour_near(i, 222, 124, LIGHT_GREEN, 14), "the fish page", timeout=30)
    pick(s, "yellow", 1)
    s.click(220, 210)  # the fish's body
    s.wait_until(lambda i: e.colour_near(i, 180, 200, YELLOW, 14), "the fish painted yellow")
    s.click(555 + 35, 430 + 30)  # back to the flower, which kept its colours
    flower = s.wait_until(lambda i: e.colour_near(i, 222, 124, LIGHT_GREEN, 14), "the flower again", timeout=30)
    if not e.colour_near(flower, 150, 236, DARK_RED, 14):
        raise e.Failure("the flower's leaf lost its colour")
    s.click(120 + 20, 435 + 25)  # back: the level menu again
    s.wait_until(lambda i: e.colour_near(i, 20, 5, MENU_GREEN, 12), "the level menu again", timeout=30)
    s.click(390 + 45, 430 + 30)  # its menu button: the Creative menu
    c.wait_menu(s)
    s.check_outcome()


e.main_test(test)
