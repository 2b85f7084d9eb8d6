"""Colour mixing behind Creative: the demonstration film plays first; the
child carries paint from the pots to the mixing fields; a wrong colour is
refused, the right one shows the mix; the film buttons start and stop the
film again."""
import creative_helpers as c
import trovik_e2e as e

BACK = (254, 250, 224)
FILM = (380, 30, 620, 210)
FILM_YELLOW = (255, 214, 10)
FIELDS = ((20, 30), (190, 30), (20, 150), (190, 150))
RESULTS = ((251, 133, 0), (106, 176, 76), (131, 56, 236), (255, 175, 204))
POTS = [(40 + 35 + 90 * i, 310 + 45) for i in range(4)]
RED, YELLOW, BLUE, WHITE = range(4)
HELP = (240 + 30, 410 + 30)
HELP_PURPLE = (106, 76, 147)
MODE = ((400 + 35, 230 + 25), (520 + 35, 230 + 25))


def result_point(field):
    x, y = FIELDS[field]
    return x + 131, y + 50


def shows_mix(image, field):
    return e.colour_near(image, *result_point(field), RESULTS[field], 24)


def carry(s, pot, field):
    x, y = FIELDS[field]
    e.drag(s, POTS[pot], (x + 80, y + 50), steps=8)
    s.move(600, 440)  # the pointer off the fields


def test(s):
    c.to_entry(s, 2)
    s.wait_for_colour(FILM_YELLOW, "the demonstration film", 20, FILM, timeout=30)
    if s.grab().find(HELP_PURPLE, 16, (240, 410, 300, 470)) is not None:
        raise e.Failure("the help button shows while the film plays")
    screen = s.wait_until(lambda i: i.find(FILM_YELLOW, 20, FILM) is None and colour_at_help(i),
                          "the film's end and the help button", timeout=30)
    s.compare_with_reference("colour-mixing", screen, 0.04)

    carry(s, YELLOW, 0)  # yellow + yellow is no orange
    e.time.sleep(0.5)
    if shows_mix(s.grab(), 0):
        raise e.Failure("the first field took the wrong colour")
    for pot, field in ((RED, 0), (YELLOW, 1), (BLUE, 2), (WHITE, 3)):
        carry(s, pot, field)
        s.wait_until(lambda i: shows_mix(i, field), "field %d's mix" % field)
    carry(s, BLUE, 0)  # a done field stays as it is
    mixed = s.screenshot("mixed")
    if not all(shows_mix(mixed, f) for f in range(4)):
        raise e.Failure("a mixed field lost its mix")

    s.click(*MODE[1])  # the film again, without the help button
    s.wait_for_colour(FILM_YELLOW, "the film again", 20, FILM)
    s.wait_until(lambda i: not colour_at_help(i), "the help button to go")
    s.click(*MODE[0])  # stopped: the help button is back
    s.wait_until(lambda i: i.find(FILM_YELLOW, 20, FILM) is None and colour_at_help(i), "the film stopped")
    s.click(466 + 45, 410 + 30)  # the menu
    c.wait_menu(s)
    s.check_outcome()


def colour_at_help(image):
    return image.find(HELP_PURPLE, 16, (240, 410, 300, 470)) is not None


e.main_test(test)
