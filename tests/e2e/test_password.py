"""The password game behind Games B, reached through the active waiting
screen: a wrong answer is refused, the right one ("Dino") wins."""
import trovik_e2e as e

SKY = (135, 206, 235)


def test(s):
    e.to_main_menu(s)
    e.to_section_menu(s, "games_b", (231, 111, 81))
    s.click(*e.section_entry(0))
    game = s.wait_until(lambda i: e.colour_near(i, 5, 5, SKY, 30) and e.colour_near(i, 400, 322, (0, 180, 216), 40),
                        "the password game", timeout=30)
    s.compare_with_reference("password", game, 0.04)
    s.click(298, 262)  # "Apple": wrong
    s.wait_for_colour((198, 40, 40), "the guard's no", 30)
    s.click(398, 322)  # "Dino": the guard lets the dinosaur in, and the game ends
    s.wait_until(lambda i: e.colour_near(i, 505, 440, (198, 40, 40), 40), "the Games B menu again", timeout=30)
    s.check_outcome()


e.main_test(test)
