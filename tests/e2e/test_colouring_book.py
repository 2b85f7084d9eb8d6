"""The colouring book behind Creative: a colour picked from the panel fills
a closed part of the page."""
import trovik_e2e as e

RED = (230, 57, 70)
BLUE = (58, 134, 255)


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
    missing = s.missing_files()
    if missing:
        raise e.Failure("the program asked for files the world lacks: %s" % ", ".join(missing))


e.main_test(test)
