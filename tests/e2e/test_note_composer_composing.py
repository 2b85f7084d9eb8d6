"""The note composer behind Music, a composed melody: on the empty 4/4 page
of the second tree the child drags four quarter notes (C, D, E, F) from the
quarter-note button onto the staff, the full measure gets its bar line and
Play sings the four notes. While a note is carried, the pointer shows it."""
import sys
import time

import music_helpers as m
import trovik_e2e as e

PAPER = (255, 253, 247)
SCALE = [262, 294, 330, 349, 392, 440, 494, 523, 587, 659, 698, 784, 880, 988]
TOP = 70  # the first staff system's top
FIRST_STAFF = (50, 75, 615, 180)
QUARTER_BUTTON = (161, 32)
CARRIED = (208, 0, 0)  # the red note pointer
TREE_NEW, PLAY, MENU = (130, 445), (401, 447), (315, 452)


def ink(image):
    return image.count((0, 0, 0), 60, FIRST_STAFF)


def drag_note(s, pitch, x):
    """Carries a quarter note to the pitch (0 highest .. 13 lowest); gives
    whether the pointer showed the note while carried."""
    s.move(*QUARTER_BUTTON)
    s._xdotool("mousedown", 1)
    time.sleep(0.1)
    y = TOP + 6 * pitch + 25
    for step in (0.3, 0.6, 1.0):
        s.move(int(QUARTER_BUTTON[0] + (x - QUARTER_BUTTON[0]) * step), int(QUARTER_BUTTON[1] + (y - QUARTER_BUTTON[1]) * step))
        time.sleep(0.1)
    carried = s.grab().find(CARRIED, 30, (x - 30, y - 40, x + 30, y + 40)) is not None
    s._xdotool("mouseup", 1)
    time.sleep(0.3)
    return carried


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "music", (58, 134, 255))
    s.click(*e.section_entry(2))
    empty = s.wait_until(lambda i: e.colour_near(i, 320, 3, PAPER, 12) and i.find((45, 106, 79), 20, (100, 415, 160, 475)),
                         "the note composer", timeout=30)
    s.click(*TREE_NEW)
    s.move(320, 250)
    time.sleep(0.5)
    before = ink(s.grab())

    melody = [13, 12, 11, 10]  # C4 D4 E4 F4
    for n, pitch in enumerate(melody):
        if not drag_note(s, pitch, 300 + 30 * n):
            raise e.Failure("the pointer did not carry note %d" % n)
    composed = s.wait_until(lambda i: ink(i) > before + 150, "the four notes and the bar line", timeout=5)
    s.screenshot("composed")
    if composed.count((0, 0, 0), 30, (60 + 4 * 36, TOP + 40, 60 + 4 * 36 + 12, TOP + 96)) < 40:
        raise e.Failure("the full measure has no bar line")

    since = m.audio_size(s)
    s.click(*PLAY)
    s.move(320, 250)
    walked = []

    def ended():
        where = s.grab().find((0, 119, 182), 20, (40, 60, 620, 100))
        if where is not None:
            walked.append(where[0])
        return where is None and walked

    heard = m.listen_to_tune(s, SCALE, since, ended)
    want = [13 - p for p in melody]
    if heard != want:
        raise e.Failure("the composed tune sang %s, not %s" % ([SCALE[i] for i in heard], [SCALE[i] for i in want]))

    s.click(*MENU)
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Music menu again", timeout=30)
    s.check_files()


def main():
    try:
        with e.Session("test_note_composer_composing") as session:
            test(session)
    except e.Failure as failure:
        sys.stderr.write("FAILED: %s\n" % failure)
        sys.exit(1)
    print("passed")


main()
