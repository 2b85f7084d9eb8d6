"""The info pages (a PNG, an 8-bit BMP and a JPEG page, turned with Next and
Prev) and the about page with its spoken introduction and stream button."""
import trovik_e2e as e

PAGE = [(233, 196, 106), (168, 218, 220), (255, 202, 212)]  # the top of each page
NEXT = (547, 420)
PREV = (447, 420)


def page_is(n):
    return lambda i: max(abs(a - b) for a, b in zip(i.pixel(320, 5), PAGE[n])) < 28


def test(s):
    e.to_main_menu(s)
    e.choose(s, e.MAIN_MENU["info"], "the info button")
    s.compare_with_reference("info-page-1", s.wait_until(page_is(0), "the first page"), 0.04)
    s.click(NEXT[0] + 20, NEXT[1] + 10)
    s.wait_until(page_is(1), "the second page")
    s.click(NEXT[0] + 20, NEXT[1] + 10)
    s.compare_with_reference("info-page-3", s.wait_until(page_is(2), "the third page"), 0.04)
    s.click(PREV[0] + 20, PREV[1] + 10)
    s.wait_until(page_is(1), "the second page again")
    # The menu button goes back to the main menu; then the about page.
    s.click(60, 440)
    e.choose(s, e.MAIN_MENU["about"], "the about button")
    s.wait_for_colour((53, 80, 112), "the listen button", 20)
    s.click(320, 330)
    s.compare_with_reference("about", s.screenshot("about"), 0.04)
    s.click(60, 440)
    s.wait_for_colour(e.MAIN_MENU["exit"], "the main menu again", 20)
    s.check_outcome()


e.main_test(test)
