"""The way into the Learning B section menu and what its activities' tests
share: dragging, the check buttons' colours, and the file list read with
the language folders in mind."""
import os

import trovik_e2e as e

SECTION = (131, 56, 236)
# The check buttons (tools/sample-data/learning-b.sh, check3).
CHECK_WRONG = (239, 108, 0)
CHECK_RIGHT = (46, 125, 50)
BACK = (400 + 40, 440 + 25)
LANGUAGES = ("POLISH", "ENGLISH")


def to_entry(s, i, language=e.POLISH):
    """From the start to entry i of the Learning B menu."""
    e.to_main_menu(s, language)
    e.to_section_menu(s, "learn_b", SECTION)
    s.click(*e.section_entry(i))


def back_to_menu(s, at=BACK):
    s.click(*at)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, SECTION) and e.colour_near(i, 505, 440, (198, 40, 40), 40),
                 "the Learning B menu again", timeout=30)


def drag(s, start, end, steps=6):
    """Presses at start, moves in steps to end and lets go there."""
    s.move(*start)
    s._xdotool("mousedown", 1)
    e.time.sleep(0.08)
    for k in range(1, steps + 1):
        s.move(start[0] + (end[0] - start[0]) * k // steps, start[1] + (end[1] - start[1]) * k // steps)
    e.time.sleep(0.08)
    s._xdotool("mouseup", 1)
    e.time.sleep(0.1)


def wait_check(s, at, colour, what, timeout=10):
    """Waits until the check button at (its top-left) shows the colour."""
    x, y = at
    s.wait_until(lambda i: e.colour_near(i, x + 8, y + 30, colour, 40), what, timeout=timeout)


def check_outcome(s):
    """Sound was heard and the program asked for no file the world lacks; a
    failed try at the module folder counts not when the language folder
    held the file (sounds are looked for there next)."""
    if not s.sound_heard():
        raise e.Failure("no sound reached the audio device")
    missing = s.missing_files()
    path = os.path.join(s.folders["run"], "filelist.txt")
    with open(path, "rb") as f:
        found = set(line.decode("latin-1").strip().upper() for line in f)
    prefix = "\\RUN\\"

    def in_language_folder(name):
        for line in found:
            if line.startswith("("):
                continue
            tail = line[line.find(prefix) + len(prefix):] if prefix in line else line
            for language in LANGUAGES:
                if tail == language + "\\" + name.upper():
                    return True
        return False

    missing = [m for m in missing if not in_language_folder(m)]
    if missing:
        raise e.Failure("the program asked for files the world lacks: %s" % ", ".join(missing))
