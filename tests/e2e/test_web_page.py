"""The web page maker behind Creative: the child picks a layout and a
background pattern, types a title and a text in colours of its own, picks
a picture and saves; the saved page, opened in a browser, shows them."""
import os

import creative_helpers as c
import trovik_e2e as e

PANEL = (30, 100)
NEXT = (PANEL[0] + 420 - 68 + 29, PANEL[1] + 300 - 68 + 29)
PANEL_GREEN = (224, 242, 241)
FISH = (251, 133, 0)
SUN = (255, 183, 3)
PATTERN = (155, 246, 255)
RED = (255, 0, 0)
BLUE = (0, 0, 255)
SAVED = (200, 255, 200)
TITLE, TEXT = "Mój dom", "Mam psa i kota."


def at(x, y):
    return PANEL[0] + x, PANEL[1] + y


def next_step(s, what):
    before = s.grab()
    s.click(*NEXT)
    s.wait_for_change(before, what, region=(PANEL[0], PANEL[1], PANEL[0] + 420, PANEL[1] + 300), threshold=0.01)
    e.time.sleep(0.3)


def retype(s, old_length, text):
    s.key("End")
    for _ in range(old_length):
        s.key("BackSpace")
    s.type(text)


def saved_page(s):
    found = []
    for folder, _, files in os.walk(s.folders["documents"]):
        if "index.html" in files:
            found.append(os.path.join(folder, "index.html"))
    if len(found) != 1:
        raise e.Failure("expected one saved page under the documents folder, found %s" % found)
    return found[0]


def test(s):
    c.to_entry(s, 3)
    screen = s.wait_until(lambda i: e.colour_near(i, 200, 300, PANEL_GREEN, 10) and i.find(SUN, 20) is not None,
                          "the web page maker's layout panel", timeout=30)
    s.compare_with_reference("web-page", screen, 0.04)
    # Layout 2: the picture moves to the left, into the left cell.
    s.click(*at(50 + 90 + 40, 30 + 30))
    s.wait_until(lambda i: i.find(SUN, 20, (0, 60, 200, 100)) is not None, "the picture at its new place")
    next_step(s, "the background panel")
    s.click(*at(20 + 45 * 2 + 22, 30 + 60 + 22))  # pattern 3
    s.wait_for_colour(PATTERN, "the page's new pattern", 6, (460, 400, 640, 480))
    next_step(s, "the title panel")
    retype(s, 5, TITLE)
    s.click(*at(20 + 40 + 20, 30 + 20))  # red
    s.click(*at(150 + 15, 90 + 15))  # bold
    s.click(*at(280 + 30 + 10, 90 + 7))  # a size larger: 7
    s.wait_for_colour(RED, "the red title", 40, (170, 10, 470, 60))
    next_step(s, "the text panel")
    retype(s, 33, TEXT)
    s.click(*at(20 + 40 * 4 + 20, 30 + 20))  # blue
    s.wait_for_colour(BLUE, "the blue text", 60, (300, 60, 620, 100))
    next_step(s, "the picture panel")
    s.click(*at(60 + 50 * 2 + 22, 30 + 30))  # the fish
    s.wait_for_colour(FISH, "the fish on the page", 20, (0, 60, 200, 180))
    s.screenshot("made")
    s.click(*at(288 + 55, 176 + 25))  # save
    s.wait_for_colour(SAVED, "the saved page's message", 10, (36, 140, 608, 286))
    s.screenshot("saved")

    page = saved_page(s)
    folder = os.path.dirname(page)
    if os.path.basename(folder) != "strona01":
        raise e.Failure("the page went to %s, not strona01" % folder)
    for name in ("obrazek.jpg", "tlo.gif", "logo.gif"):
        if not os.path.exists(os.path.join(folder, name)):
            raise e.Failure("the page folder lacks %s" % name)
    with open(page, "rb") as f:
        html = f.read().decode("cp1250")
    for part in (TITLE, TEXT, 'BACKGROUND="tlo.gif"', 'COLOR="#FF0000"', 'COLOR="#0000FF"', "<B>",
                 "<FONT SIZE=7", '<IMG SRC="obrazek.jpg" WIDTH=160 HEIGHT=120>', "<TITLE>Moja strona</TITLE>"):
        if part not in html:
            raise e.Failure("the page lacks %r" % part)
    if html.index(TITLE) > html.index("<TABLE>") or html.index("obrazek.jpg") > html.index(TEXT):
        raise e.Failure("the page's order is not layout 2's (the title, then the picture, then the text)")

    shown = c.browse(s, page)
    for colour, what, tolerance in ((RED, "the title", 40), (BLUE, "the text", 60), (FISH, "the fish", 20),
                                    (PATTERN, "the pattern", 6), ((255, 214, 10), "the footer's logo", 20)):
        if shown.count(colour, tolerance) < 40:
            raise e.Failure("the browser does not show %s" % what)
    title, text, fish = (shown.find(c_, t) for c_, t in ((RED, 40), (BLUE, 60), (FISH, 20)))
    if not (title[1] < fish[1] and title[1] < text[1] and fish[0] < text[0]):
        raise e.Failure("the title (%s) should stand above the picture (%s), the text (%s) right of it" %
                        (title, fish, text))

    s.click(*at(420 - 186 + 45, 300 - 56 + 30))  # the menu button
    c.wait_menu(s)
    s.check_outcome()


e.main_test(test)
