"""The films behind Music: a film with its soundtrack and subtitles that
follow its frames, the switch hiding and showing them; when it ends, the
film sequence: the first film, the two-choice menu whose Film button goes
on to the second film, the second two-choice menu (the crosswords) whose
Film button goes on to the third film, and after it the menu again."""
import time

import music_helpers as m
import trovik_e2e as e

FILM = (160, 120, 480, 360)
SUBTITLES = (30, 0, 590, 40)
WHITE = (255, 255, 255)
SKIES = [(72, 202, 228), (255, 158, 0), (123, 44, 191), (2, 62, 138)]
PITCHES = [523, 659, 784, 880]
SWITCH = (240, 460)
SWITCH_ON, SWITCH_OFF = (45, 106, 79), (108, 117, 125)
MENU2_FILM = (262, 420)


def sky(i, film):
    return i.find(SKIES[film], 30, (170, 130, 470, 200)) is not None


def subtitle_ink(image):
    return image.count(WHITE, 40, SUBTITLES)


def wait_film(s, film, what):
    s.wait_until(lambda i: sky(i, film), what, timeout=30)
    if m.listen_for(s, PITCHES, "%s's soundtrack" % what) != film:
        raise e.Failure("%s plays another film's soundtrack" % what)
    s.wait_until(lambda i: subtitle_ink(i) > 100, "%s's subtitles" % what, timeout=5)


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "music", (58, 134, 255))
    s.click(*e.section_entry(5))
    wait_film(s, 0, "the song film")
    first = s.screenshot("song")
    s.compare_with_reference("films", first, 0.04, ignore=(FILM, SUBTITLES))
    if first.find(SWITCH_ON, 20, (180, 440, 300, 480)) is None:
        raise e.Failure("the subtitle switch is not on")
    # The next subtitle comes with the film's frames.
    s.wait_for_change(first, "the film's frames", FILM, 0.01, 5)
    s.wait_for_change(first, "the next subtitle", SUBTITLES, 0.003, 5)

    s.click(*SWITCH)
    s.move(320, 300)
    off = s.wait_until(lambda i: subtitle_ink(i) < 20, "the subtitles hidden", timeout=5)
    if off.find(SWITCH_OFF, 20, (180, 440, 300, 480)) is None:
        raise e.Failure("the switch does not show that the subtitles are off")
    s.click(*SWITCH)
    s.move(320, 300)
    s.wait_until(lambda i: subtitle_ink(i) > 100, "the subtitles shown again", timeout=5)

    # The song film ends by itself; the film sequence follows.
    wait_film(s, 1, "the first film of the sequence")
    s.screenshot("film01")
    menu2 = s.wait_until(lambda i: i.find((232, 93, 4), 20, (215, 380, 310, 460)) is not None
                         and i.find((241, 91, 181), 20, (320, 380, 415, 460)) is not None,
                         "the two-choice menu", timeout=30)
    s.screenshot("menu2")
    if menu2.find((67, 170, 139), 20, (425, 380, 520, 460)) is None:
        raise e.Failure("the two-choice menu lacks its second activity")
    s.click(*MENU2_FILM)
    wait_film(s, 2, "the second film of the sequence")
    s.screenshot("film02")
    s.wait_until(lambda i: i.find((232, 93, 4), 20, (215, 380, 310, 460)) is not None
                 and i.find((67, 170, 139), 20, (320, 380, 415, 460)) is not None,
                 "the crosswords' two-choice menu", timeout=30)
    s.click(*MENU2_FILM)
    wait_film(s, 3, "the third film of the sequence")
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Music menu again", timeout=30)
    s.check_files()


e.main_test(test)
