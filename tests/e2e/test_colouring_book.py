"""The colouring book behind Creative: a colour picked from the panel fills
a closed part of the page; the coloured page is printed in its diploma."""
import creative_helpers as c
import trovik_e2e as e

RED = (230, 57, 70)
BLUE = (58, 134, 255)
DIALOG = (240, 210, 0)
FRAME = (157, 2, 8)


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "creative", (241, 91, 181))
    s.click(*e.section_entry(0))
    page = s.wait_until(lambda i: e.colour_near(i, 140, 320, (255, 255, 255), 10)
                        and e.colour_near(i, 5, 5, (255, 243, 176), 30), "the colouring page", timeout=30)
    s.compare_with_reference("colouring-book", page, 0.04)
    s.click(475 + 17, 20 + 17)  # red
    s.click(140, 320)  # the house's wall
    s.wait_until(lambda i: e.colour_near(i, 290, 300, RED, 30), "the wall painted red")
    s.click(475 + 17 + 35, 20 + 17 + 70)  # blue, third row
    s.click(370, 90)  # the sun
    coloured = s.wait_until(lambda i: e.colour_near(i, 385, 80, BLUE, 30), "the sun painted blue")
    if not e.colour_near(coloured, 290, 300, RED, 30):
        raise e.Failure("the wall lost its colour")
    s.screenshot("coloured")

    # Cancel first: nothing is printed; then OK prints the diploma.
    s.click(260 + 35, 428 + 22)
    s.wait_for_colour(DIALOG, "the print dialog", 12, (100, 120, 540, 320))
    s.click(370 + 45, 200 + 60 + 15)
    s.wait_until(lambda i: i.find(DIALOG, 12, (100, 120, 540, 320)) is None, "the dialog to close")
    e.time.sleep(1)
    if e.os.path.exists(s.print_to):
        raise e.Failure("Cancel printed")
    s.click(260 + 35, 428 + 22)
    s.wait_for_colour(DIALOG, "the print dialog again", 12, (100, 120, 540, 320))
    s.screenshot("dialog")
    s.click(210 + 45, 200 + 60 + 15)
    c.wait_printed(s)
    pages = c.printed_pages(s, 60)
    if len(pages) != 1:
        raise e.Failure("%d pages printed, not one" % len(pages))
    page = pages[0]
    x0, y0, x1, y1 = c.picture_box(page)
    scale = (x1 - x0) / 640.0
    if abs((y1 - y0) / scale - 480) > 8:
        raise e.Failure("the printed diploma is %dx%d, not 640x480 in proportion" % (x1 - x0, y1 - y0))

    def printed(x, y):
        """The printed point of the screen's point (x, y) of the page."""
        return int(x0 + (104 + x - 20) * scale), int(y0 + (76 + y - 20) * scale)

    for where, colour, what in (((290, 300), RED, "the red wall"), ((385, 80), BLUE, "the blue sun"),
                                ((140, 150), (255, 255, 255), "the white sky"), ((320, 5), FRAME, "the frame")):
        x, y = printed(*where) if what != "the frame" else (int(x0 + where[0] * scale), int(y0 + where[1] * scale))
        if not e.colour_near(page, x, y, colour, 40):
            raise e.Failure("the diploma lacks %s at %d,%d: %s" % (what, x, y, page.pixel(x, y)))
    s.check_outcome()


e.main_test(test)
