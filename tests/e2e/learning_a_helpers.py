"""The way into the dinosaur menu of Learn A (tools/sample-data/learning-a.sh)."""
import trovik_e2e as e

# The dinosaur menu's buttons and their centres.
DINO_BUTTONS = {"english": ((27, 67, 50), (145, 195)), "words": ((45, 106, 79), (320, 195)),
                "dictionary": ((64, 145, 108), (495, 195)), "exit": ((198, 40, 40), (320, 375))}


def to_dino_menu(s):
    """From the start through the main menu and the second language choice
    (Polish) to the dinosaur menu."""
    e.to_main_menu(s)
    e.choose(s, e.MAIN_MENU["learn_a"], "the Learn A button")
    x, y = s.wait_for_colour(e.POLISH, "the dinosaur flow's language choice", 20, timeout=30)
    s.click(x, y)
    return dino_menu_shown(s)


def dino_menu_shown(s, timeout=30):
    # Sampled beside the captions.
    return s.wait_until(lambda i: e.colour_near(i, 100, 170, DINO_BUTTONS["english"][0], 12)
                        and e.colour_near(i, 275, 350, DINO_BUTTONS["exit"][0], 20),
                        "the dinosaur menu", timeout=timeout)


def enter(s, entry):
    colour, (x, y) = DINO_BUTTONS[entry]
    s.click(x, y)


def click(s, x, y):
    """A click that may repeat the last one's place: `xdotool mousemove
    --sync` waits for a motion, and stays waiting when the pointer is already
    there, so the pointer first steps aside."""
    s.move(x + 3, y + 3)
    s.click(x, y)
