"""Six-track songs behind Music: the song runs silent until instruments are
switched on; each one switched on is heard (its own pitch) and plays its
film, switched off it falls silent and stands still; another song starts
silent again; Back leads to the menu again."""
import time

import music_helpers as m
import trovik_e2e as e

TOP = (27, 38, 59)  # the background's top
DRUM, FLUTE, HARP = (130, 130), (510, 130), (510, 300)
DRUM_AREA = (60, 80, 200, 220)
SONGS = [[220, 330, 440, 554, 659, 880], [247, 370, 494, 622, 740, 988]]
ALL = SONGS[0] + SONGS[1]


def quiet(s):
    samples = m.recent_samples(s, 0.3)
    return not samples or max(abs(x) for x in samples) < 300


def heard(s, pitch):
    return m.strength(m.recent_samples(s, 0.15), pitch) > 0.12


def wait_heard(s, pitch, what, present=True):
    deadline = time.time() + 5
    while time.time() < deadline:
        if heard(s, pitch) == present:
            return
        time.sleep(0.1)
    raise e.Failure("%s %s" % (what, "not heard" if present else "still heard"))


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "music", (58, 134, 255))
    s.click(*e.section_entry(1))
    band = s.wait_until(lambda i: e.colour_near(i, 320, 5, TOP, 20) and i.find((239, 71, 111), 20, DRUM_AREA),
                        "the band", timeout=30)
    s.compare_with_reference("six-track-songs", band, 0.04)
    s.move(320, 200)
    time.sleep(3)  # the greeting
    if not quiet(s):
        raise e.Failure("the song is heard before an instrument is switched on")

    s.click(*DRUM)
    s.move(320, 200)
    if m.listen_for(s, ALL, "the drum") != 0:
        raise e.Failure("the drum does not play its own track")
    playing = s.screenshot("drum")
    s.wait_for_change(playing, "the drum's film", DRUM_AREA, 0.01, 5)
    s.click(*FLUTE)
    s.move(320, 200)
    wait_heard(s, 440, "the flute")
    if not heard(s, 220):
        raise e.Failure("the drum stopped when the flute began")

    s.click(*DRUM)  # off: silent, and its film ends its round
    s.move(320, 200)
    wait_heard(s, 220, "the drum", present=False)
    wait_heard(s, 440, "the flute")
    time.sleep(1.5)
    if s.grab().difference(band, DRUM_AREA) > 0.01:
        raise e.Failure("the drum still plays its film after being switched off")

    s.click(450, 445)  # Song 2: every instrument off, all silent
    s.move(320, 200)
    time.sleep(0.6)
    if not quiet(s):
        raise e.Failure("the new song is heard before an instrument is switched on")
    s.click(*HARP)
    s.move(320, 200)
    if m.listen_for(s, ALL, "the harp in song 2") != 11:
        raise e.Failure("the harp does not play its track of song 2")
    s.screenshot("song-2-harp")

    s.click(15, 460)  # Back, under the help button's edge
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Music menu again", timeout=30)
    s.check_files()


e.main_test(test)
