"""The yeti hunt behind Games B: after the welcome the yeti peeps out from
behind the rocks in five forms; each one caught shows its part in the
panel; with all five the whole yeti's film plays and the hunt ends, back
in Games B."""
import trovik_e2e as e

FUR = (181, 148, 255)
VALLEY = (0, 0, 460, 415)
PART_COLOURS = [(208, 0, 0), (43, 147, 72), (255, 186, 8), (58, 12, 163), (111, 29, 27)]
PANEL_BLUE = (2, 62, 138)


def caught(image):
    return sum(1 for i, c in enumerate(PART_COLOURS) if image.count(c, 20, (490, 53 + 80 * i, 614, 117 + 80 * i)) > 2000)


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "games_b", (231, 111, 81))
    s.click(*e.section_entry(1))
    valley = s.wait_until(lambda i: e.colour_near(i, 5, 5, (144, 224, 239), 20) and i.find(PANEL_BLUE, 10) is not None,
                          "the yeti's valley", timeout=30)
    s.compare_with_reference("yeti", valley, 0.04)
    for n in range(1, 6):
        for attempt in range(3):
            s.wait_for_colour(FUR, "the yeti (form %d)" % n, 20, VALLEY, timeout=30)
            e.time.sleep(0.9)  # it has risen
            spot = s.grab().find(FUR, 20, VALLEY)
            if spot is None:
                continue
            s.click(*spot)
            try:
                if n < 5:
                    s.wait_until(lambda i: caught(i) >= n, "part %d in the panel" % n, timeout=3)
                    if n == 4:
                        s.screenshot("four-caught")
                else:
                    # The panel gives way to the whole yeti's film.
                    s.wait_until(lambda i: i.count(FUR, 20, (464, 0, 640, 240)) > 3000, "the whole yeti", timeout=3)
                break
            except e.Failure:
                pass
        else:
            raise e.Failure("the yeti could not be caught a %d. time" % n)
    s.screenshot("whole")
    # When its film has ended, Games B again.
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Games B menu again", timeout=30)
    s.check_outcome()


e.main_test(test)
