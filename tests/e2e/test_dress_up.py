"""Dress-up behind Games A: through the active waiting screen to the figure
beside the wardrobe, whose film opens its doors. A hat and then hair dropped a little off their places
snap on, the hat over the hair; a second hat sends the first home; a
jacket dropped far away glides back and is then put on; shoes and a
balloon too. The Menu button leads back to the story menu."""
import trovik_e2e as e
import games_a_helpers as g

# By kind (hair, hat, jacket, accessory, shoes): the colours of the three
# variants, the homes' rows, the places on the figure and a point of each
# piece that shows its colour (tools/sample-data/games-a.sh).
COLOURS = [[(120, 60, 20), (250, 220, 60), (230, 80, 20)], [(200, 0, 60), (0, 120, 60), (30, 30, 150)],
           [(255, 140, 0), (0, 170, 200), (150, 60, 200)], [(255, 105, 180), (100, 200, 0), (0, 90, 255)],
           [(60, 40, 30), (200, 200, 200), (160, 0, 0)]]
COLUMNS = (215, 350, 485)
ROWS = (178, 128, 222, 340, 388)
TARGETS = ((60, 64), (50, 32), (40, 140), (150, 250), (68, 390))
PROBES = ((45, 32), (55, 20), (65, 55), (22, 20), (24, 16))
HAIR, HAT, JACKET, ACCESSORY, SHOES = range(5)
# The wardrobe film at (225, 2): its frame, the inside its doors slide away
# from, and its keyed corner, where the background shows.
WARDROBE_FRAME, WARDROBE_INSIDE, WARDROBE_DOOR = (141, 85, 36), (255, 243, 224), (198, 139, 89)


def home(kind, variant):
    return COLUMNS[variant] + PROBES[kind][0], ROWS[kind] + PROBES[kind][1]


def worn(kind):
    return TARGETS[kind][0] + PROBES[kind][0], TARGETS[kind][1] + PROBES[kind][1]


def shows(image, point, kind, variant):
    return e.colour_near(image, point[0], point[1], COLOURS[kind][variant], 30)


def put_on(s, kind, variant, off=(0, 0), what=None):
    what = what or "piece %d of kind %d" % (variant, kind)
    target = worn(kind)
    g.drag(s, home(kind, variant), (target[0] + off[0], target[1] + off[1]))
    s.move(630, 470)
    s.wait_until(lambda i: shows(i, target, kind, variant) and not shows(i, home(kind, variant), kind, variant),
                 "%s on the figure" % what, timeout=5)


def test(s):
    g.to_story_menu(s)
    g.story_entry(s, "dress")
    s.wait_until(lambda i: all(shows(i, home(k, v), k, v) for k in range(5) for v in range(3)),
                 "the fifteen pieces of clothing", timeout=40)
    s.wait_until(lambda i: e.colour_near(i, 230, 62, WARDROBE_FRAME), "the wardrobe", timeout=10)
    s.move(630, 470)
    e.time.sleep(1.5)
    wardrobe = s.screenshot("wardrobe")
    if not e.colour_near(wardrobe, 425, 62, WARDROBE_INSIDE):
        raise e.Failure("the wardrobe's doors did not open")
    if any(e.colour_near(wardrobe, 226, 3, c) for c in (WARDROBE_FRAME, WARDROBE_DOOR, (255, 0, 255))):
        raise e.Failure("the wardrobe's keyed corner is not transparent")
    s.compare_with_reference("dress-up", wardrobe, 0.04)

    put_on(s, HAT, 0, (8, -6), "the red hat")
    put_on(s, HAIR, 1, (-15, 12), "the fair hair")
    # The hair was taken last, yet the hat's brim lies over it.
    if not shows(s.grab(), (105, 76), HAT, 0):
        raise e.Failure("the hair lies over the hat")
    put_on(s, HAT, 1, (0, 0), "the green hat")
    s.wait_until(lambda i: shows(i, home(HAT, 0), HAT, 0), "the red hat back at its home", timeout=15)

    # Dropped far from the figure, the jacket glides back.
    g.drag(s, home(JACKET, 2), (home(JACKET, 2)[0] - 60, home(JACKET, 2)[1] + 40))
    s.move(630, 470)
    s.wait_until(lambda i: shows(i, home(JACKET, 2), JACKET, 2), "the jacket back at its home", timeout=15)
    # (A piece still gliding cannot be taken: let it arrive.)
    e.time.sleep(1.5)
    if shows(s.grab(), worn(JACKET), JACKET, 2):
        raise e.Failure("a jacket dropped away from the figure was put on")
    put_on(s, JACKET, 2, (0, 0), "the purple jacket")
    put_on(s, SHOES, 0, (5, 5), "the brown shoes")
    put_on(s, ACCESSORY, 0, (0, 0), "the balloon")
    dressed = s.screenshot("dressed")
    for kind, variant in ((HAT, 1), (HAIR, 1), (JACKET, 2), (SHOES, 0), (ACCESSORY, 0)):
        if not shows(dressed, worn(kind), kind, variant):
            raise e.Failure("piece %d of kind %d is no longer worn" % (variant, kind))

    s.click(465, 450)  # Menu
    s.wait_until(lambda i: e.colour_near(i, 320, 2, g.STORY), "the story menu again", timeout=30)
    s.check_outcome()


e.main_test(test)
