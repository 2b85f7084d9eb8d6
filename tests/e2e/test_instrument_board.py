"""The instrument board behind Music: "Say it" before a choice asks for an
instrument; a chosen instrument is heard (its own pitch), stays pressed and
shows its English caption; "Words" adds the Polish one, for the next
instrument too, and takes it away again; Back leads to the menu again."""
import time

import music_helpers as m
import trovik_e2e as e

TOP = (241, 250, 238)  # the background's top
INSTRUMENTS = [(230, 57, 70), (244, 162, 97), (42, 157, 143), (69, 123, 157), (157, 78, 221)]
BUTTONS = [(115, 130), (310, 130), (505, 130), (210, 265), (405, 265)]
PITCHES = [262, 311, 392, 466, 554]
POLISH = (140, 355, 500, 384)  # the upper caption line
ENGLISH = (140, 396, 500, 428)  # the lower one
WORDS, SAY_IT = (70, 390), (570, 390)
AWAY = (600, 250)


def quiet(s):
    samples = m.recent_samples(s, 0.3)
    return not samples or max(abs(x) for x in samples) < 300


def captions(s, instrument):
    image = s.grab()
    return (image.find(INSTRUMENTS[instrument], 20, POLISH) is not None,
            image.find(INSTRUMENTS[instrument], 20, ENGLISH) is not None)


def choose(s, instrument):
    s.click(*BUTTONS[instrument])
    s.move(*AWAY)
    heard = m.listen_for(s, PITCHES, "instrument %d" % instrument)
    if heard != instrument:
        raise e.Failure("instrument %d sounds like instrument %d" % (instrument, heard))


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "music", (58, 134, 255))
    s.click(*e.section_entry(4))
    board = s.wait_until(lambda i: e.colour_near(i, 5, 5, TOP, 20) and i.find(INSTRUMENTS[4], 20, (330, 205, 480, 325)),
                         "the instrument board", timeout=30)
    s.compare_with_reference("instrument-board", board, 0.04)
    s.move(*AWAY)
    s.wait_until(lambda i: quiet(s), "the greeting's end", timeout=10)

    s.click(*SAY_IT)  # nothing chosen yet: "Choose an instrument"
    s.move(*AWAY)
    s.wait_until(lambda i: not quiet(s), "the request to choose", timeout=5)

    choose(s, 2)
    if captions(s, 2) != (False, True):
        raise e.Failure("instrument 2 does not show its English caption alone")
    chosen = s.screenshot("trumpet")
    if chosen.find((255, 159, 28), 40, (430, 70, 580, 80)) is None:
        raise e.Failure("the chosen instrument's button does not stay pressed")

    s.click(*WORDS)
    s.move(*AWAY)
    s.wait_until(lambda i: i.find(INSTRUMENTS[2], 20, POLISH) is not None, "the Polish caption", timeout=5)
    choose(s, 4)
    if captions(s, 4) != (True, True):
        raise e.Failure("instrument 4 does not show both captions")
    s.screenshot("guitar-both-captions")
    s.click(*WORDS)
    s.move(*AWAY)
    s.wait_until(lambda i: i.find(INSTRUMENTS[4], 20, POLISH) is None, "the Polish caption hidden", timeout=5)
    if captions(s, 4) != (False, True):
        raise e.Failure("the English caption went with the Polish one")

    s.click(447, 464)  # Back
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Music menu again", timeout=30)
    s.check_files()


e.main_test(test)
