"""The timetable behind Creative: the child types lessons into the week's
cells and prints the plan; the printed page shows them in their cells. The
second timetable picture follows."""
import creative_helpers as c
import trovik_e2e as e

X = (50, 166, 282, 398, 514)
Y = (40, 88, 136, 184, 232, 280, 328, 376)
TEAL, VIOLET = (42, 157, 143), (131, 56, 236)
PRINT = (260 + 35, 434 + 22)
DIALOG = (240, 210, 0)
OK = (210 + 40, 200 + 60 + 15)
ENTRIES = {(0, 0): "Matematyka", (0, 1): "Polski", (1, 0): "Przyroda", (2, 3): "Muzyka", (4, 7): "WF"}


def cell_click(i, j):
    return X[i] + 50, Y[j] + 9


def test(s):
    c.to_entry(s, 4)
    plan = s.wait_until(lambda i: e.colour_near(i, 60, 20, TEAL, 12) and e.colour_near(i, 100, 60, (255, 255, 255), 4),
                        "the first timetable", timeout=30)
    s.compare_with_reference("timetable", plan, 0.04)
    for (i, j), text in ENTRIES.items():
        s.click(*cell_click(i, j))
        s.type(text)
    s.click(*cell_click(0, 1))  # a 13th letter is not taken
    s.type("abcdefgh")
    s.click(*cell_click(3, 3))
    s.type("x")
    s.key("BackSpace")
    s.key("BackSpace")
    s.move(25, 445)  # the pointer out of the cells
    typed = s.screenshot("typed")
    for (i, j) in list(ENTRIES) + [(3, 3)]:
        dark = c.dark_pixels(typed, (X[i], Y[j], X[i] + 100, Y[j] + 44))
        if (dark > 10) != ((i, j) in ENTRIES):
            raise e.Failure("cell %d,%d shows %d dark pixels" % (i, j, dark))

    s.click(*PRINT)
    s.wait_for_colour(DIALOG, "the print dialog", 12, (100, 120, 540, 320))
    s.screenshot("dialog")
    s.click(*OK)
    s.wait_until(lambda i: i.find(DIALOG, 12, (100, 120, 540, 320)) is None, "the dialog to close")
    c.wait_printed(s)
    pages = c.printed_pages(s, 60)
    if len(pages) != 1:
        raise e.Failure("%d pages printed, not one" % len(pages))
    page = pages[0]
    if page.width <= page.height:
        raise e.Failure("the page is not landscape (%dx%d)" % (page.width, page.height))
    x0, y0, x1, y1 = c.picture_box(page)
    scale = (x1 - x0) / 640.0
    if abs((y1 - y0) / scale - 440) > 8:
        raise e.Failure("the printed plan is %dx%d, not the upper 640x440 of the picture" % (x1 - x0, y1 - y0))
    header = page.pixel(int(x0 + 60 * scale), int(y0 + 20 * scale))
    if not e.colour_near(page, int(x0 + 60 * scale), int(y0 + 20 * scale), TEAL, 40):
        raise e.Failure("the printed plan lacks its header (%s)" % (header,))

    def printed_cell(i, j):
        return (int(x0 + (X[i] + 4) * scale), int(y0 + (Y[j] + 4) * scale),
                int(x0 + (X[i] + 96) * scale), int(y0 + (Y[j] + 42) * scale))

    for (i, j) in list(ENTRIES) + [(3, 3), (1, 1), (4, 6)]:
        dark = c.dark_pixels(page, printed_cell(i, j))
        if (dark > 6) != ((i, j) in ENTRIES):
            raise e.Failure("printed cell %d,%d shows %d dark pixels" % (i, j, dark))
    long_entry = c.dark_pixels(page, printed_cell(0, 1))
    if long_entry <= c.dark_pixels(page, printed_cell(4, 7)):
        raise e.Failure("the long entry prints no more than the short one")

    s.click(555 + 35, 440 + 30)  # the next timetable: empty cells again
    second = s.wait_until(lambda i: e.colour_near(i, 60, 20, VIOLET, 12), "the second timetable", timeout=30)
    if c.dark_pixels(second, (X[0], Y[0], X[0] + 100, Y[0] + 44)) > 10:
        raise e.Failure("the second timetable shows the first one's entries")
    s.click(390 + 45, 440 + 30)  # the menu
    c.wait_menu(s)
    s.check_outcome()


e.main_test(test)
