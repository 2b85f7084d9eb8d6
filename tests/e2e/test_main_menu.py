"""The way in: film logo, picture logo, the language choice (both
languages), the main menu with its greeting, and leaving through the exit
button and the credits."""
import trovik_e2e as e


def test(s):
    e.to_language_choice(s)
    s.compare_with_reference("language-choice", s.screenshot("language"), 0.03)
    # English: the window title follows the choice (checked on the screen by
    # the menu that comes next).
    menu = e.to_main_menu(s, e.ENGLISH)
    menu = s.screenshot("main-menu")
    # The buttons travel round an ellipse; the reference is the still title.
    s.compare_with_reference("main-menu-title", menu, 0.03, ignore=[(0, 40, 640, 480)])
    for name, colour in e.MAIN_MENU.items():
        if menu.find(colour, 20) is None:
            raise e.Failure("the main menu shows no %s button" % name)
    if not s.sound_heard():
        raise e.Failure("no sound reached the audio device")
    e.choose(s, e.MAIN_MENU["exit"], "the exit button")
    s.wait_for_colour((199, 125, 255), "the credits", 30, timeout=20)
    s.screenshot("credits")
    deadline = e.time.time() + 20
    while s.running() and e.time.time() < deadline:
        e.time.sleep(0.2)
    if s.running():
        raise e.Failure("the program did not end after the credits")
    missing = s.missing_files()
    if missing:
        raise e.Failure("the program asked for files the world lacks: %s" % ", ".join(missing))


e.main_test(test)
