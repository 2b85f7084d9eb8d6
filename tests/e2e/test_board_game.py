"""The board game behind Games A: Blue and Red are played by the test,
Yellow by the computer, Green takes no part. Before each roll of a player
of the test a pawn is chosen; after each roll the die's face is read and
the board is checked against the rules (the third field leads on to the
goal, the fifth sends the pawn home, a pawn landing on its own sends it
home, the goal must be hit exactly and the excess walks back, a 6 rolls
again). The game goes on until a player has brought all four pawns home
(or, under a slow machine, a good number of rolls); Menu leads back to
the story menu."""
import os
import time

import trovik_e2e as e
import games_a_helpers as g

# tools/sample-data/games-a.sh and sample-data/games-a.vkz: fields 1 .. 6 of
# each player's path (6 the goal) and its four bases.
PATHS = [
    [(80, 120), (120, 120), (160, 120), (160, 150), (160, 180), (160, 210)],
    [(310, 70), (310, 110), (310, 150), (280, 150), (250, 150), (220, 150)],
    [(360, 300), (320, 300), (280, 300), (280, 270), (280, 240), (280, 210)],
    [(130, 350), (130, 310), (130, 270), (160, 270), (190, 270), (220, 270)],
]
BASES = [[(x + dx, y + dy) for dx, dy in ((0, 0), (40, 0), (0, 40), (40, 40))]
         for x, y in ((30, 30), (370, 30), (370, 350), (30, 350))]
COLOURS = [(30, 80, 220), (220, 30, 40), (240, 200, 0), (20, 160, 60)]
NAMES = ["Blue", "Red", "Yellow", "Green"]
GOAL, LEADS_ON, SENDS_HOME = 6, 3, 5
HOME, DONE = 0, None
HUMAN, COMPUTER, NOBODY = 0, 1, 2
TYPES = [HUMAN, HUMAN, COMPUTER, NOBODY]
SWITCH = [(575, 50 + 88 * p) for p in range(4)]
START, MENU, DIE = (360, 450), (585, 455), (520, 362, 576, 418)
PARK = (200, 462)
STILL_REGION = (0, 0, 640, 420)
SWITCH_GREY, HUMAN_GREEN, COMPUTER_BLUE = (117, 117, 117), (46, 125, 50), (21, 101, 192)
ENOUGH_ROLLS, TIME_BOX = 24, 150


class Game:
    """The players' pawns as the rules move them: per player, per pawn its
    field (HOME, 1 .. 5, or DONE) and the pawn its player moves."""

    def __init__(self, places=None, selected=None):
        self.places = places or [[HOME] * 4 for _ in range(4)]
        self.selected = selected or [0, 0, 0, 0]

    def copy(self):
        return Game([list(p) for p in self.places], list(self.selected))

    def finished(self, p):
        return self.places[p].count(DONE)

    def roll(self, p, v):
        k = self.selected[p]
        if k is None:
            return self
        self._move(p, k, self.places[p][k], v)
        return self

    def _move(self, p, k, start, n):
        end = start + n
        if end > GOAL:
            end = GOAL - (end - GOAL)
        self._land(p, k, end)

    def _land(self, p, k, at):
        for other in range(4):
            if other != k and self.places[p][other] == at:
                self.places[p][other] = HOME
        if at == SENDS_HOME:
            self.places[p][k] = HOME
        elif at == LEADS_ON:
            self._move(p, k, at, 3)
        elif at == GOAL:
            self.places[p][k] = DONE
            left = [j for j in range(4) if self.places[p][j] is not DONE]
            self.selected[p] = left[0] if left else None
        else:
            self.places[p][k] = at

    def point(self, p, k):
        at = self.places[p][k]
        return BASES[p][k] if at == HOME else PATHS[p][at - 1]

    def board(self):
        """Per player the points where its pawns stand."""
        return [sorted(self.point(p, k) for k in range(4) if self.places[p][k] is not DONE)
                if TYPES[p] != NOBODY else [] for p in range(4)]


def shown_board(image):
    return [sorted(q for q in BASES[p] + PATHS[p][:GOAL - 1] if e.colour_near(image, q[0], q[1], COLOURS[p], 45))
            for p in range(4)]


def on_turn(image):
    return [p for p in range(4) if e.colour_near(image, 470, 20 + 88 * p, COLOURS[p], 40)]


def pips_table():
    """The number of black pixels of each face of the die in the world."""
    table = {}
    for v in range(1, 7):
        path = os.path.join(os.environ["TROVIK_E2E_WORLD"], "gfx", "chinol", "k000%d.bmp" % v)
        face = e.Image.from_ppm(e._convert([path, "-depth", "8", "ppm:-"]))
        table[v] = face.count((0, 0, 0), 24)
    return table


def die_face(image, table, unreadable="fail"):
    black = image.count((0, 0, 0), 24, DIE)
    v = min(table, key=lambda f: abs(table[f] - black))
    if abs(table[v] - black) > table[1] // 2:
        if unreadable is None:
            return None
        raise e.Failure("the die shows no face (%d black pixels)" % black)
    return v


def wait_still(s, what, timeout=30):
    """Waits until three screenshots in a row, a second apart, are alike:
    nothing rolls or moves."""
    last, alike = [s.grab()], [0]

    def still(image):
        alike[0] = alike[0] + 1 if image.difference(last[0], STILL_REGION) < 0.0005 else 0
        last[0] = image
        return alike[0] >= 2
    return s.wait_until(still, what, timeout=timeout, interval=0.5)


def choose_pawn(game, p):
    """Blue moves its most advanced pawn, Red brings a new pawn in while it
    has fewer than two out."""
    places = game.places[p]
    out = [k for k in range(4) if places[k] not in (HOME, DONE)]
    home = [k for k in range(4) if places[k] == HOME]
    if p == 1 and home and len(out) < 2:
        return home[0]
    if out:
        return max(out, key=lambda k: places[k])
    return home[0] if home else None


def check_board(image, game, what):
    shown, expected = shown_board(image), game.board()
    if shown != expected:
        raise e.Failure("after %s the board shows %s, the rules give %s" % (what, shown, expected))


def human_roll(s, game, p, table, log):
    k = choose_pawn(game, p)
    if k is not None:
        # (Chosen every time: after a pawn finishes the program picks the
        # next in its drawing order.)
        s.click(*game.point(p, k))
        game.selected[p] = k
    s.move(*PARK)
    before = s.grab()
    for _ in range(3):
        s.click(DIE[0] + 28, DIE[1] + 28)
        s.move(*PARK)
        try:
            s.wait_until(lambda i: i.difference(before, DIE) > 0.01 or on_turn(i) != [p]
                         or shown_board(i) != shown_board(before), "the die to roll for %s" % NAMES[p], timeout=4)
            break
        except e.Failure:
            if not s.running():
                raise
    else:
        raise e.Failure("the die does not roll for %s" % NAMES[p])
    def ended(image):
        # A player of the test on turn: the next one, or the same after a 6
        # that has moved a pawn.
        turn = on_turn(image)
        if turn not in ([0], [1]):
            return False
        return turn != [p] or (shown_board(image) != shown_board(before) and die_face(image, table, None) == 6)
    for _ in range(3):
        s.wait_until(ended, "the end of %s's turn" % NAMES[p], timeout=30)
        image = wait_still(s, "the board at rest after %s's roll" % NAMES[p])
        if ended(image):
            break
    turn = on_turn(image)
    v = die_face(image, table)
    if turn == [p]:
        if v != 6:
            raise e.Failure("%s rolled %d and is still on turn" % (NAMES[p], v))
        game.roll(p, 6)
        log.append("%s 6" % NAMES[p])
        check_board(image, game, "%s's 6" % NAMES[p])
        return game, p
    if p == 0:
        if turn != [1]:
            raise e.Failure("after Blue's %d the turn went to %s" % (v, turn))
        game.roll(0, v)
        log.append("Blue %d" % v)
        check_board(image, game, "Blue's %d" % v)
        return game, 1
    # Red's roll was followed by the computer's (one or more after sixes):
    # the die shows the computer's last roll.
    if turn != [0]:
        raise e.Failure("after Red's roll and the computer's the turn went to %s" % turn)
    shown = shown_board(image)
    for red in range(1, 6):
        for sixes in range(5):
            trial = game.copy().roll(1, red)
            for _ in range(sixes):
                trial.roll(2, 6)
            trial.roll(2, v)
            if trial.board() == shown:
                log.append("Red %d, Yellow %s" % (red, "6 " * sixes + str(v)))
                return trial, 0
    raise e.Failure("no roll of Red followed by Yellow's %d gives the board %s (before: %s)" %
                    (v, shown, game.board()))


def test(s):
    table = pips_table()
    g.to_story_menu(s)
    g.story_entry(s, "board")
    s.move(*PARK)
    s.wait_until(lambda i: all(i.find(HUMAN_GREEN, 20, (520, 25 + 88 * p, 630, 75 + 88 * p)) is not None
                               for p in range(4)), "the board and its four switches", timeout=40)
    # Yellow to the computer, Green to nobody.
    for p, presses in ((2, 1), (3, 2)):
        for _ in range(presses):
            s.click(*SWITCH[p])
            s.move(*PARK)
            time.sleep(0.3)
    s.wait_until(lambda i: i.find(SWITCH_GREY, 12, (520, 289, 630, 339)) is not None
                 and i.find(COMPUTER_BLUE, 20, (520, 201, 630, 251)) is not None, "Yellow computer, Green nobody",
                 timeout=10)
    s.screenshot("players")
    for _ in range(3):
        s.click(*START)
        s.move(*PARK)
        try:
            s.wait_until(lambda i: on_turn(i) == [0], "the game to start with Blue", timeout=8)
            break
        except e.Failure:
            if not s.running():
                raise
    else:
        raise e.Failure("Start does not start the game")
    start = wait_still(s, "the board at the start")
    s.compare_with_reference("board-game", s.screenshot("start"), 0.04)
    if start.find(SWITCH_GREY, 12, (520, 289, 630, 339)) is not None:
        raise e.Failure("the type switches stay after Start")
    game = Game()
    check_board(start, game, "the start")

    player, log, began = 0, [], time.time()
    while not any(game.finished(p) == 4 for p in range(3)):
        if len(log) >= ENOUGH_ROLLS and time.time() - began > TIME_BOX:
            break
        try:
            game, player = human_roll(s, game, player, table, log)
        except e.Failure as failure:
            raise e.Failure("%s (rolls before: %s; places %s)" % (failure, "; ".join(log), game.places))
    winner = [NAMES[p] for p in range(3) if game.finished(p) == 4]
    print("rolls: %s; winner: %s" % ("; ".join(log), winner or "none yet"))
    s.screenshot("end")
    if not winner and len(log) < ENOUGH_ROLLS:
        raise e.Failure("the game stopped after %d rolls" % len(log))

    s.click(*MENU)
    s.wait_until(lambda i: e.colour_near(i, 320, 2, g.STORY), "the story menu again", timeout=30)
    s.check_outcome()


e.main_test(test)
