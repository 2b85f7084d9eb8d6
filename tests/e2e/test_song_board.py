"""The song board behind Music: a letter button shows its bubble while the
pointer is over it (the last one has none); a click sings its song (its own
pitch) and shows its explanation; the next song replaces the first; Back
leads to the menu again."""
import time

import music_helpers as m
import trovik_e2e as e

TOP = (224, 251, 252)  # the background's top
LETTERS = [(230, 57, 70), (251, 133, 0), (42, 157, 143), (131, 56, 236), (58, 134, 255), (255, 0, 110)]
BUTTONS = [(310, 160), (430, 160), (550, 160), (310, 300), (430, 300), (550, 300)]
PITCHES = [294, 349, 415, 523, 622, 784]
BUBBLE = (30, 25, 215, 120)
EXPLANATION = (30, 170, 220, 360)
GREY = (206, 212, 218)
AWAY = (140, 420)


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "music", (58, 134, 255))
    s.click(*e.section_entry(3))
    board = s.wait_until(lambda i: e.colour_near(i, 5, 5, TOP, 20) and i.find(GREY, 10, EXPLANATION)
                         and i.find(LETTERS[5], 20, (500, 250, 600, 350)), "the song board", timeout=30)
    s.compare_with_reference("song-board", board, 0.04)
    time.sleep(2.5)  # the greeting

    s.move(*BUTTONS[0])
    s.wait_for_colour(LETTERS[0], "song A's bubble", 20, BUBBLE, timeout=5)
    s.move(*AWAY)
    s.wait_until(lambda i: i.find(LETTERS[0], 20, BUBBLE) is None, "song A's bubble hidden", timeout=5)

    for song in (0, 3):
        s.click(*BUTTONS[song])
        s.move(*AWAY)
        heard = m.listen_for(s, PITCHES, "song %d" % song)
        if heard != song:
            raise e.Failure("button %d sang song %d" % (song, heard))
        s.wait_for_colour(LETTERS[song], "song %d's explanation" % song, 20, EXPLANATION, timeout=5)
        s.screenshot("song-%d" % song)
    time.sleep(0.3)
    if m.strength(m.recent_samples(s, 0.15), PITCHES[0]) > 0.05:
        raise e.Failure("song A goes on under song D")

    s.move(*BUTTONS[5])
    time.sleep(0.8)
    if s.grab().find(LETTERS[5], 20, BUBBLE) is not None:
        raise e.Failure("song F shows a bubble it has not got")

    s.click(447, 464)  # Back
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Music menu again", timeout=30)
    s.check_files()


e.main_test(test)
