#!/usr/bin/env python3
"""Writes the seed corpus of the game fuzzer: a few short, readable sessions.

The fuzzer reads its input with FuzzedDataProvider, which takes integers from
the end of the data, most significant byte first; the encoder below lays the
values out so that the target reads them back in the order given here.
"""
import os
import sys

CLICK, TURN, RANDOM_FLEET, NEW_GAME, AGAIN, FINISH = range(6)


class Session:
    def __init__(self, width, height, counts, hard, seed):
        self.taken = []  # bytes in the order the target consumes them
        self.size = (width, height)
        self.integer(width, 1, 20)
        self.integer(height, 1, 20)
        for count in counts:
            self.integer(count, 0, 3)
        self.taken.append(1 if hard else 0)
        self.integer(seed, 0, 2**32 - 1)

    def integer(self, value, low, high):
        span = high - low
        n = 0
        while n < 4 and (span >> (8 * n)) > 0:
            n += 1
        offset = value - low
        self.taken += [(offset >> (8 * (n - 1 - i))) & 0xFF for i in range(n)]

    def action(self, kind, *args):
        self.integer(kind, 0, 5)
        if kind == CLICK:
            x, y = args
            self.integer(x, -2, self.size[0] + 1)
            self.integer(y, -2, self.size[1] + 1)
        elif kind == FINISH:
            self.integer(args[0], 0, self.size[0] * self.size[1] - 1)
        return self

    def data(self):
        return bytes(reversed(self.taken))


def sessions():
    # The default fleet shrunk to a small board, set at random and played out, Hard.
    yield "random_fleet_hard", Session(10, 10, (1, 1, 2, 1), True, 7) \
        .action(RANDOM_FLEET).action(FINISH, 0).action(NEW_GAME) \
        .action(RANDOM_FLEET).action(FINISH, 42)
    # The same on Easy, with shots off the board and repeated shots first.
    yield "off_board_easy", Session(8, 6, (0, 1, 1, 1), False, 11) \
        .action(RANDOM_FLEET).action(CLICK, -1, 0).action(CLICK, 8, 7) \
        .action(CLICK, 3, 3).action(AGAIN).action(AGAIN).action(FINISH, 5)
    # Ships set by hand: a carrier across the top, a turn, a destroyer down the left side.
    yield "by_hand", Session(7, 7, (1, 0, 0, 1), True, 3) \
        .action(CLICK, 1, 0).action(TURN).action(CLICK, 0, 1).action(CLICK, 0, 2) \
        .action(CLICK, 6, 6).action(FINISH, 10)
    # A fleet that does not fit on a 1 x 1 board: the board grows.
    yield "growing_board", Session(1, 1, (2, 3, 3, 3), True, 99) \
        .action(NEW_GAME).action(RANDOM_FLEET).action(FINISH, 0)
    # No ships at all: both sides count as beaten and every click is ignored.
    yield "no_ships", Session(4, 4, (0, 0, 0, 0), False, 5) \
        .action(CLICK, 1, 1).action(FINISH, 0).action(NEW_GAME).action(CLICK, 0, 0)
    # One square wide: ships can only stand vertically.
    yield "one_column", Session(1, 12, (0, 1, 1, 0), False, 1234) \
        .action(CLICK, 0, 0).action(TURN).action(CLICK, 0, 0).action(CLICK, 0, 6) \
        .action(FINISH, 0)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")
    os.makedirs(out, exist_ok=True)
    for name, session in sessions():
        with open(os.path.join(out, name), "wb") as f:
            f.write(session.data())


if __name__ == "__main__":
    main()
