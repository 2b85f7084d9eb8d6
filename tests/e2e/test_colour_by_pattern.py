"""Colour by pattern behind Creative: a level menu of two pictures; the
child copies the coloured model onto the white picture; a wrong colour
counts down, a right one fills every area of that colour; the finished
picture plays its film. The second picture may keep one area white."""
import creative_helpers as c
import trovik_e2e as e

WHITE_AT = (287, 42)
MODEL_AT = (17, 42)
PALETTE = (563, 37)
COLOURS = {"red": (232, 40, 40), "brown": (136, 84, 32), "yellow": (248, 216, 32), "blue": (40, 88, 232),
           "pink": (248, 120, 200), "green": (48, 176, 64)}
ORDER = ("red", "brown", "yellow", "blue", "pink", "green")
FILM = (6, 214, 160)
COUNTER = (246, 0, 306, 40)
HOUSE = {"wall": (50, 265), "roof": (125, 120), "window": (80, 190), "window2": (170, 190), "door": (125, 250),
         "sun": (205, 45)}
FISH = {"body": (130, 170), "tail": (220, 150), "fin": (117, 85), "bubble": (60, 50)}
LEVEL_MENU = (202, 240, 248)


def white(point):
    return WHITE_AT[0] + point[0], WHITE_AT[1] + point[1]


def pick(s, colour):
    k = ORDER.index(colour)
    s.click(PALETTE[0] + 35, PALETTE[1] + 50 + 46 * k + 19)
    s.wait_until(lambda i: e.colour_near(i, 569 + 30, 45 + 16, COLOURS[colour], 14), "the indicator in %s" % colour)


def paint(s, colour, point, also=()):
    """Picks the colour and clicks the point; waits until it (and also) show it."""
    pick(s, colour)
    s.click(*white(point))
    s.move(600, 400)
    for p in (point,) + tuple(also):
        s.wait_until(lambda i: e.colour_near(i, *white(p), COLOURS[colour], 14), "%s at %s" % (colour, p))


def film_over_both(image):
    return (image.find(FILM, 20, (MODEL_AT[0], MODEL_AT[1], MODEL_AT[0] + 250, MODEL_AT[1] + 300)) is not None
            and image.find(FILM, 20, (WHITE_AT[0], WHITE_AT[1], WHITE_AT[0] + 250, WHITE_AT[1] + 300)) is not None)


def test(s):
    c.to_entry(s, 1)
    s.wait_until(lambda i: e.colour_near(i, 5, 5, LEVEL_MENU, 12) and e.colour_near(i, 125, 125, (255, 255, 255), 8),
                 "the level menu", timeout=30)
    s.click(190, 200)
    page = s.wait_until(lambda i: e.colour_near(i, *white(HOUSE["wall"]), (255, 255, 255), 6)
                        and e.colour_near(i, MODEL_AT[0] + 50, MODEL_AT[1] + 265, COLOURS["red"], 14),
                        "the house to copy", timeout=30)
    s.compare_with_reference("colour-by-pattern", page, 0.04)

    pick(s, "red")
    s.click(*white(HOUSE["roof"]))  # the roof is brown: counted down
    s.move(600, 400)
    s.wait_for_change(page, "the counter to go down", COUNTER, threshold=0.01)
    if not e.colour_near(s.grab(), *white(HOUSE["roof"]), (255, 255, 255), 6):
        raise e.Failure("a wrong colour filled the roof")
    paint(s, "yellow", HOUSE["window"], also=(HOUSE["window2"], HOUSE["sun"]))  # one click, every yellow area
    paint(s, "red", HOUSE["wall"])
    paint(s, "brown", HOUSE["roof"])
    pick(s, "blue")
    s.click(*white(HOUSE["door"]))
    s.move(600, 400)
    s.wait_until(film_over_both, "the house's film over both pictures")
    s.screenshot("house")

    s.click(555 + 35, 413 + 30)  # the next picture: the fish
    s.wait_until(lambda i: e.colour_near(i, *white(FISH["body"]), (255, 255, 255), 6) and not film_over_both(i)
                 and e.colour_near(i, MODEL_AT[0] + 130, MODEL_AT[1] + 170, COLOURS["pink"], 14), "the fish", timeout=30)
    paint(s, "pink", FISH["body"])
    pick(s, "blue")
    s.click(*white(FISH["tail"]))  # the tail and the bubble: all but the fin
    s.move(600, 400)
    s.wait_until(film_over_both, "the fish's film with its fin left white")
    s.screenshot("fish")
    s.click(390 + 45, 413 + 30)  # the menu
    c.wait_menu(s)
    # The end films are first looked for as pictures under gfx.
    s.check_outcome(allowed=("GFX\\AVI\\WZORYKOLORY\\ANIM",))


e.main_test(test)
