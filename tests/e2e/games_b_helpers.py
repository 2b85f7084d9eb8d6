"""Helpers of the Games B tests: solving a flip puzzle by looking at it."""
import time

import trovik_e2e as e

# The level films' patchwork colours (tools/sample-data/games-b.sh): tile k
# of level L has colour k + N (L - 1), N tiles a level.
PALETTE = [(230, 57, 70), (244, 162, 97), (233, 216, 60), (42, 157, 143), (69, 123, 200), (155, 93, 229),
           (241, 91, 181), (128, 185, 24), (141, 110, 99), (0, 200, 230), (40, 60, 120), (250, 200, 180)]
BOARD = (100, 54)
MIRROR_LEFT_RIGHT, MIRROR_UP_DOWN = 1, 2


class Board:
    def __init__(self, cols, rows, level, arrows):
        self.cols, self.rows = cols, rows
        self.w, self.h = 440 // cols, 330 // rows
        self.n = cols * rows
        self.colours = [PALETTE[(k + self.n * (level - 1)) % len(PALETTE)] for k in range(self.n)]
        # The arrows' places inside a framed tile (the hArrowShift and
        # vArrowShift of the level), 30 x 30.
        self.arrows = arrows

    def slot(self, k):
        return BOARD[0] + (k % self.cols) * self.w, BOARD[1] + (k // self.cols) * self.h

    def _mean(self, image, x, y):
        points = [image.pixel(x + dx, y + dy) for dx in (-2, 0, 2) for dy in (-2, 0, 2)]
        return tuple(sum(p[i] for p in points) // len(points) for i in range(3))

    def read(self, image):
        """Per slot: the tile shown there and its mirror flags."""
        shown = []
        for k in range(self.n):
            x, y = self.slot(k)
            colour = self._mean(image, x + self.w // 4, y + self.h // 2)
            tile = min(range(self.n), key=lambda t: sum((a - b) ** 2 for a, b in zip(colour, self.colours[t])))
            corners = {0: (15, 15), MIRROR_LEFT_RIGHT: (self.w - 16, 15), MIRROR_UP_DOWN: (15, self.h - 16),
                       MIRROR_LEFT_RIGHT | MIRROR_UP_DOWN: (self.w - 16, self.h - 16)}
            darkest = min(corners, key=lambda m: sum(self._mean(image, x + corners[m][0], y + corners[m][1])))
            shown.append((tile, darkest))
        return shown

    def solved(self, image):
        return self.read(image) == [(k, 0) for k in range(self.n)]

    def press(self, s, k):
        x, y = self.slot(k)
        s.click(x + self.w // 2, y + self.h // 4)
        time.sleep(0.2)

    def solve(self, s):
        """Brings every tile home and upright: a tile is picked up with two
        presses and laid on the slot where it belongs with a third, which
        leaves it framed; the arrows then turn it over."""
        for k in range(self.n):
            shown = self.read(s.grab())
            if len(set(t for t, _ in shown)) != self.n:
                raise e.Failure("the board shows the tiles %s, not one of each" % shown)
            at = [t for t, _ in shown].index(k)
            if at != k:
                self.press(s, at)
                self.press(s, at)
                self.press(s, k)
            elif shown[k][1]:
                self.press(s, k)
            else:
                continue
            time.sleep(0.2)
            mirror = self.read(s.grab())[k][1]
            x, y = self.slot(k)
            for flag, (ax, ay) in zip((MIRROR_LEFT_RIGHT, MIRROR_UP_DOWN), self.arrows):
                if mirror & flag:
                    s.click(x + ax + 15, y + ay + 15)
                    time.sleep(0.3)
        image = s.grab()
        if not self.solved(image):
            raise e.Failure("the board is not solved: %s" % self.read(image))
