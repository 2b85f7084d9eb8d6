"""Playing characters behind Music: in free play a singer clicked sings its
own tune; in the game the child listens to the tune the blue button plays
and clicks the singer it belongs to, until all six are found and the
button goes away; Back leads to the menu again."""
import time

import music_helpers as m
import trovik_e2e as e

BACK = (255, 241, 193)  # the background's top
SINGERS = [(230, 57, 70), (247, 127, 0), (255, 190, 11), (43, 147, 72), (131, 56, 236), (255, 0, 110)]
PITCHES = [330, 440, 587, 740, 988, 1245]
GAME_BUTTON = (0, 150, 199)
CIRCLE = (190, 40, 570, 420)
GAME_BUTTON_AREA = (290, 130, 470, 190)


def singer_at(s, i):
    where = s.grab().find(SINGERS[i], 20, CIRCLE)
    if where is None:
        raise e.Failure("singer %d is not on the circle" % i)
    return where


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "music", (58, 134, 255))
    s.click(*e.section_entry(0))
    screen = s.wait_until(lambda i: e.colour_near(i, 5, 5, BACK, 20)
                          and all(i.find(c, 20, CIRCLE) for c in SINGERS), "the singers", timeout=30)
    s.compare_with_reference("playing-characters", screen, 0.04)
    time.sleep(2.5)  # the greeting

    # Free play: each singer clicked sings its own pitch.
    for i in (0, 3):
        s.click(*singer_at(s, i))
        heard = m.listen_for(s, PITCHES, "singer %d's tune" % i)
        if heard != i:
            raise e.Failure("singer %d sang the tune of singer %d" % (i, heard))
    s.screenshot("free-play")

    # The game: the singers travel round the circle.
    s.click(110, 283)
    s.wait_for_colour(GAME_BUTTON, "the game's button", 20, GAME_BUTTON_AREA)
    before = singer_at(s, 0)
    found = 0
    for attempt in range(12):
        s.click(380, 150)
        heard = m.listen_for(s, PITCHES, "the tune to guess")
        s.click(*singer_at(s, heard))
        found += 1
        time.sleep(1.2)  # the singer's "that's me"
        if s.grab().find(GAME_BUTTON, 20, GAME_BUTTON_AREA) is None:
            break
    if found != 6:
        raise e.Failure("the game ended after %d singers found, not 6" % found)
    after = singer_at(s, 0)
    if abs(after[0] - before[0]) + abs(after[1] - before[1]) < 4:
        raise e.Failure("the singers did not travel during the game")
    s.screenshot("all-found")
    time.sleep(1.5)  # the cheer
    if not s.sound_heard():
        raise e.Failure("no sound reached the audio device")

    s.click(63, 448)  # Back
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Music menu again", timeout=30)
    s.check_files()


e.main_test(test)
