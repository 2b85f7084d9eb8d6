"""The note composer behind Music, a played melody: the first tree writes
"Wlazl kotek" on the staff, Play sings it note by note while the pointer
walks over the notes, Undo takes back the last note, Clear empties the
staff and the menu button leads to the Music menu again."""
import time

import music_helpers as m
import trovik_e2e as e

PAPER = (255, 253, 247)  # the background's top
SCALE = [262, 294, 330, 349, 392, 440, 494, 523, 587, 659, 698, 784, 880, 988]  # dzwiek00 (C4) ..
KOTEK = [9, 11, 10, 12, 13, 11, 9, 9, 11, 10, 12, 13, 11, 13]  # the melody's pitch indices
FIRST_STAFF = (50, 75, 615, 180)
POINTER = (0, 119, 182)
TREE_KOTEK, PLAY, CLEAR, UNDO, MENU = (50, 445), (401, 447), (533, 447), (599, 447), (315, 452)


def ink(image):
    return image.count((0, 0, 0), 60, FIRST_STAFF)


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "music", (58, 134, 255))
    s.click(*e.section_entry(2))
    empty = s.wait_until(lambda i: e.colour_near(i, 320, 3, PAPER, 12) and i.find((45, 106, 79), 20, (20, 415, 80, 475))
                         and i.find((42, 157, 143), 20, (370, 420, 432, 475)), "the note composer", timeout=30)
    s.compare_with_reference("note-composer", empty, 0.04)
    lines_only = ink(empty)

    s.click(*TREE_KOTEK)
    s.move(320, 250)
    written = s.wait_until(lambda i: ink(i) > lines_only + 400, "the melody on the staff", timeout=5)
    s.screenshot("kotek")

    since = m.audio_size(s)
    s.click(*PLAY)
    s.move(320, 250)
    walked = []

    def ended():
        image = s.grab()
        where = image.find(POINTER, 20, (40, 60, 620, 100))
        if where is not None and (not walked or walked[-1] != where[0]):
            walked.append(where[0])
        return where is None and len(walked) > 1

    heard = m.listen_to_tune(s, SCALE, since, ended)
    want = m.collapsed([13 - p for p in KOTEK])
    if heard != want:
        raise e.Failure("the melody sang %s, not %s" % ([SCALE[i] for i in heard], [SCALE[i] for i in want]))
    if len(walked) < 5 or walked != sorted(walked):
        raise e.Failure("the pointer did not walk over the notes: %s" % walked)

    s.click(*UNDO)
    s.move(320, 250)
    s.wait_until(lambda i: ink(i) < ink(written) - 30, "the last note taken back", timeout=5)
    s.click(*CLEAR)
    s.move(320, 250)
    s.wait_until(lambda i: ink(i) <= lines_only + 20, "the staff cleared", timeout=5)

    s.click(*MENU)
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Music menu again", timeout=30)
    s.check_files()


e.main_test(test)
