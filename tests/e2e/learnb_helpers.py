"""The way into the Learning B section menu and what its activities' tests
share: dragging, the check buttons' colours, and the file list read with
the language folders in mind."""

import trovik_e2e as e

SECTION = (131, 56, 236)
# The check buttons (tools/sample-data/learning-b.sh, check3).
CHECK_WRONG = (239, 108, 0)
CHECK_RIGHT = (46, 125, 50)
BACK = (400 + 40, 440 + 25)
LANGUAGES = ("POLISH", "ENGLISH")


def to_entry(s, i, language=e.POLISH):
    """From the start to entry i of the Learning B menu."""
    e.to_main_menu(s, language)
    e.to_section_menu(s, "learn_b", SECTION)
    s.click(*e.section_entry(i))


def back_to_menu(s, at=BACK):
    s.click(*at)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, SECTION) and e.colour_near(i, 505, 440, (198, 40, 40), 40),
                 "the Learning B menu again", timeout=30)


def wait_check(s, at, colour, what, timeout=10):
    """Waits until the check button at (its top-left) shows the colour."""
    x, y = at
    s.wait_until(lambda i: e.colour_near(i, x + 8, y + 30, colour, 40), what, timeout=timeout)

