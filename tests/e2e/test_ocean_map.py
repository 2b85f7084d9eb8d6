"""The ocean map behind Games B: the sailor sails from buoy to buoy under the
fog with the arrow keys (and once with the mouse), the compass shows the
way to the next buoy, a step onto an island changes nothing, the treasure's
film plays, the sea opens and Games B comes back; then the second level
through the Next button."""
import trovik_e2e as e

SAILOR = (214, 40, 40)
FOG, FOG_CLOUD = (223, 231, 236), (201, 214, 222)
ENTRY = 2
NEXT = (482, 452)
# The compass (gwiazdaPos (528, 5), 100 x 100): where its red tip shows
# for the directions north, east, south, west.
TIPS = [(578, 20), (613, 55), (578, 90), (543, 55)]
TIP = (208, 0, 0)
# Per level: the start and the buoys' clues (count, direction) in order
# (sample-data/games-b.vkz).
LEVELS = {
    1: ((2, 6), [(3, 1), (2, 0), (2, 1)]),
    2: ((12, 8), [(2, 0), (3, 3), (1, 2)]),
}
KEYS = ["Up", "Right", "Down", "Left"]
STEP = [(0, -1), (1, 0), (0, 1), (-1, 0)]


def sailor(image, near):
    """The middle of the sailor's shirt within a cell of the cell near, or None."""
    points = [(x, y) for y in range(max(0, near[1] * 40 - 40), min(400, near[1] * 40 + 80), 2)
              for x in range(max(0, near[0] * 40 - 40), min(640, near[0] * 40 + 80), 2)
              if max(abs(a - b) for a, b in zip(image.pixel(x, y), SAILOR)) <= 12]
    if len(points) < 40:
        return None
    return sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points)


def sailor_at(image, cell):
    """Whether the sailor stands still-looking in the cell (his shirt's middle
    at the cell's (20, 27))."""
    middle = sailor(image, cell)
    return middle is not None and abs(middle[0] - cell[0] * 40 - 20) < 2 and abs(middle[1] - cell[1] * 40 - 27) < 3


def compass(image):
    return [d for d, (x, y) in enumerate(TIPS) if image.count(TIP, 40, (x - 5, y - 5, x + 5, y + 5)) > 20]


def step(s, cell, direction, mouse=False):
    """One step: the sailor glides a pixel an update. A key that came while
    he still glided is ignored: it is pressed again when he has not set off."""
    to = (cell[0] + STEP[direction][0], cell[1] + STEP[direction][1])
    for _ in range(3):
        if mouse:
            s.click(to[0] * 40 + 20 + 60 * STEP[direction][0], to[1] * 40 + 20 + 60 * STEP[direction][1])
        else:
            s.key(KEYS[direction])
        try:
            s.wait_until(lambda i: not sailor_at(i, cell), "the sailor setting off from %s" % (cell,), timeout=3)
            break
        except e.Failure:
            if not s.running():
                raise
    s.wait_until(lambda i: sailor_at(i, to), "the sailor on %s" % (to,), timeout=30)
    return to


def sail(s, level):
    cell, clues = LEVELS[level]
    for n, (count, direction) in enumerate(clues):
        s.wait_until(lambda i: compass(i) == [direction], "the compass showing the way to buoy %d" % (n + 1),
                     timeout=10)
        for k in range(count):
            cell = step(s, cell, direction, mouse=(n == 0 and k == 0))
    return cell


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "games_b", (231, 111, 81))
    s.click(*e.section_entry(ENTRY))
    start = LEVELS[1][0]
    # The fog opens frame by frame around the start.
    block = (start[0] * 40 - 40, start[1] * 40 - 40, start[0] * 40 + 80, start[1] * 40 + 80)
    first = s.wait_until(lambda i: sailor_at(i, start) and i.count(FOG, 6) > 100000 and compass(i) == [1]
                         and i.count(FOG, 8, block) + i.count(FOG_CLOUD, 8, block) == 0,
                         "the ocean map's first level", timeout=30)
    s.compare_with_reference("ocean_map", first, 0.04)
    # An island lies below the start: steering into it does not move him.
    s.key("Down")
    e.time.sleep(1.5)
    if not sailor_at(s.grab(), start):
        raise e.Failure("the sailor left his start for the island below it")
    sail(s, 1)
    s.wait_until(lambda i: i.count(FOG, 6) < 2000, "the sea opened", timeout=15)
    s.screenshot("treasure1")
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Games B menu again", timeout=30)

    s.click(*e.section_entry(ENTRY))
    s.wait_until(lambda i: sailor_at(i, start), "the ocean map again", timeout=30)
    for _ in range(3):
        s.click(*NEXT)
        try:
            s.wait_until(lambda i: sailor_at(i, LEVELS[2][0]) and compass(i) == [0], "the second level", timeout=15)
            break
        except e.Failure:
            if not s.running():
                raise
    cell = sail(s, 2)
    s.wait_until(lambda i: i.count(FOG, 6) < 2000, "the sea of level 2 opened", timeout=15)
    s.screenshot("treasure2")
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Games B menu after level 2",
                 timeout=30)
    s.check_outcome()


e.main_test(test)
