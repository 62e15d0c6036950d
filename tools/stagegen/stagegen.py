#!/usr/bin/env python3
"""Writes the terrain, scroll script and enemy script of stages 1 to 6.

    python3 tools/stagegen/stagegen.py [content-dir]

Each stage is laid out by hand below as a list of terrain segments and a
timeline of waves; this script only does the bookkeeping: it follows the
view through the scroll events so that every column's open water sits where
the view will be when the column reaches the middle of the screen, puts the
waves' spawn points inside the open water at their frame, and writes the
three files in the formats the game reads (LF line ends, no trailing LF on
the map, no comment after a value).
"""
import math
import os
import sys

CELL = 40
VIEW_ROWS = 12
AFTER_BOSSES = 320  # scroll frames after the bosses before the story begins


class Stage:
    def __init__(self, index, name, length, rows, events):
        self.index = index
        self.name = name
        self.length = length
        self.rows = rows
        self.events = events  # (frame, vx, vy, what happens)
        self.frames = length + 2 + AFTER_BOSSES
        self.sx = [0.0] * (self.frames + 2)
        self.sy = [0.0] * (self.frames + 2)
        vx, vy = 1, 0
        x = y = 0.0
        for f in range(1, self.frames + 1):
            for (ef, evx, evy, _) in events:
                if ef == f:
                    vx, vy = evx, evy
            self.sx[f] = x
            self.sy[f] = y
            x += vx
            y += vy
        self.sx[self.frames + 1] = x
        self.sy[self.frames + 1] = y
        self.columns = int(math.ceil((x + 640) / CELL)) + 1
        assert self.columns <= 298, (name, self.columns)
        self.grid = [["#"] * self.columns for _ in range(rows)]
        self.channel = [(0, 0)] * self.columns
        self.entries = []
        self.notes = []
        self.wave = 0

    # ---- where the view is --------------------------------------------------
    def centre_frame(self, c):
        """First frame at which column c is at the middle of the screen."""
        target = c * CELL + 20 - 320
        for f in range(1, self.frames + 1):
            if self.sx[f] >= target:
                return f
        return self.frames

    def column_at(self, frame, screen_x):
        return int((self.sx[frame] + screen_x) // CELL)

    # ---- terrain ------------------------------------------------------------
    def carve(self, f0, f1, shape):
        """Open water for the columns whose centre frame lies in f0..f1.

        shape(i, n) gives (ceiling, floor) for the i-th of n columns: ceiling
        rows of rock below the view's top (None: open to the sky), floor rows
        of rock above the view's hidden bottom row.
        """
        cols = [c for c in range(self.columns) if f0 <= self.centre_frame(c) < f1]
        for i, c in enumerate(cols):
            ceil, floor = shape(i, len(cols))
            vt = self.sy[self.centre_frame(c)] / CELL
            top = 0 if ceil is None else int(round(vt + ceil))
            bot = int(round(vt + VIEW_ROWS - 1 - floor))
            top = max(0, top)
            bot = min(self.rows - 1, bot)
            for r in range(self.rows):
                self.grid[r][c] = " " if top <= r < bot else "#"
            self.channel[c] = (top, bot)
        return cols

    def col(self, frame):
        return self.column_at(frame, 320)

    def put(self, r, c, ch):
        self.grid[r][c] = ch

    def turret(self, frame, where, dx=0):
        c = self.col(frame) + dx
        top, bot = self.channel[c]
        if where == "ceil":
            self.put(top, c, "E")
        else:
            self.put(bot - 1, c, "E")

    def pillar_fits(self, c, r, step):
        """The five cells a pillar at (r, c) travels into are water, and three rows of
        water stay beside it once it has moved."""
        cells = [r + step * k for k in range(1, 9)]
        return all(0 <= rr < self.rows and self.grid[rr][c] == " " for rr in cells)

    def pillar(self, frame, dx, ch):
        base = self.col(frame) + dx
        for off in (0, 1, -1, 2, -2, 3, -3):
            c = base + off
            top, bot = self.channel[c]
            r, step = (bot - 1, -1) if ch == "A" else (top, 1)
            if self.grid[r][c] == " " and self.pillar_fits(c, r, step):
                self.put(r, c, ch)
                return
        raise AssertionError("no room for a pillar at frame %d in %s" % (frame, self.name))

    def rising(self, frame, dx=0):
        self.pillar(frame, dx, "A")

    def sinking(self, frame, dx=0):
        self.pillar(frame, dx, "V")

    def gate(self, frame, width=1, breakable=3, dx=0):
        """A wall across the water with `breakable` blocks in its middle."""
        c0 = self.col(frame) + dx
        for c in range(c0, c0 + width):
            top, bot = self.channel[c]
            mid = (top + bot) // 2
            lo = mid - breakable // 2
            for r in range(top, bot):
                self.put(r, c, "N" if lo <= r < lo + breakable else "#")

    def block(self, frame, rows, ch="#", dx=0):
        """Rock (or breakable scrap) at rows counted from the view's top."""
        c = self.col(frame) + dx
        vt = int(round(self.sy[self.centre_frame(c)] / CELL))
        for r in rows:
            self.put(vt + r, c, ch)

    # ---- enemies ------------------------------------------------------------
    def open_y(self, frame, screen_x, frac):
        """A screen y inside the open water at screen_x, frac 0 top .. 1 bottom."""
        c = min(self.columns - 1, max(0, self.column_at(frame, min(630, max(10, screen_x)))))
        top, bot = self.channel[c]
        lo = max(30.0, top * CELL - self.sy[frame] + 30)
        hi = min(410.0, bot * CELL - self.sy[frame] - 30)
        if hi < lo:
            lo = hi = (lo + hi) / 2
        return round(lo + (hi - lo) * frac)

    def begin(self, note):
        self.wave += 1
        self.notes.append((len(self.entries), "wave %d: %s" % (self.wave, note)))

    def comment(self, note):
        self.notes.append((len(self.entries), note))

    def add(self, f, pat, g, x, y, hp, sf=0, sp=-1, item=-1):
        h, w = {0: (24, 24), 4: (24, 24), 1: (40, 36), 2: (44, 40), 3: (52, 48)}[g]
        assert 1 <= f < self.length - 60, (self.name, f)
        assert 0 <= pat <= 72
        self.entries.append((f, pat, g, x, y, hp, sf, sp, self.wave, h, w, item))

    # ---- files --------------------------------------------------------------
    def write(self, root):
        with open(os.path.join(root, "blockmat", "stage%d.map" % self.index), "w", newline="\n") as out:
            for r in range(self.rows):
                out.write("".join(self.grid[r]) + "\n")
            out.write("#" * self.columns)
        with open(os.path.join(root, "stc", "stage_%d.stc" % self.index), "w", newline="\n") as out:
            out.write("/stage %d scroll control\n/frame,vx,vy\n" % self.index)
            for (f, vx, vy, _) in self.events:
                out.write("%d,%d,%d\n" % (f, vx, vy))
            for (f, vx, vy, label) in self.events:
                out.write("/ frame %d: (%d, %d) %s; view at (%d, %d)\n" % (f, vx, vy, label, self.sx[f], self.sy[f]))
            end = self.length + 1
            out.write("/ view at the bosses (frame %d): x %d, y %d; when the story after them begins: x %d\n"
                      % (end, self.sx[end], self.sy[end], self.sx[self.frames]))
            out.write("/ map: %d rows x %d columns = %d x %d px\n"
                      % (self.rows, self.columns, self.rows * CELL, self.columns * CELL))
        with open(os.path.join(root, "csv", "stage_%d.stg" % self.index), "w", newline="\n") as out:
            out.write("/ stage %d enemy script: %s (first two lines are skipped)\n" % (self.index, self.name))
            out.write("spawnFrame,movePattern,graphic,x,y,hitPoints,shotFrame,shotPattern,wave,height,width,dropItem\n")
            notes = dict()
            for at, text in self.notes:
                notes.setdefault(at, []).append(text)
            for i, e in enumerate(self.entries + [None]):
                for text in notes.get(i, []):
                    out.write("/ " + text + "\n")
                if e is not None:
                    out.write(",".join(fmt(v) for v in e) + "\n")

    def summary(self):
        items = {0: 0, 1: 0, 2: 0}
        for e in self.entries:
            if e[11] >= 0:
                items[e[11]] += 1
        pats = sorted(set(e[1] for e in self.entries))
        return "stage %d (%s): %d rows x %d cols, %d enemies, items speed %d power %d life %d, %d patterns" % (
            self.index, self.name, self.rows, self.columns, len(self.entries), items[0], items[1], items[2],
            len(pats))


def fmt(v):
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return str(v)


# ---- wave shapes used by every stage --------------------------------------------

def stream(s, f, pat, g, x, y, n, gap, hp, sf=0, sp=-1, item_last=-1, shoot_every=0):
    for i in range(n):
        shoots = shoot_every and i % shoot_every == shoot_every - 1
        s.add(f + i * gap, pat, g, x, y, hp, sf if (shoots or not shoot_every) else 0,
              sp if (shoots or not shoot_every) else -1, item_last if i == n - 1 else -1)


def vee(s, f, pat, g, x, y, n, hp, sf=0, sp=-1, item=-1, spread=30):
    """A V flying point first: the leader shoots, the tail carries the item."""
    s.add(f, pat, g, x, y, hp, sf, sp, -1)
    k = 1
    for i in range(1, n, 2):
        dx = (-spread if x < 0 else spread) * k
        s.add(f, pat, g, x + dx, y - spread * k, hp, 0, -1, -1)
        if i + 1 < n:
            s.add(f, pat, g, x + dx, y + spread * k, hp, 0, -1, item if i + 2 >= n else -1)
        k += 1


def row(s, f, pat, g, xs, y, gap, hp, sf=0, sp=-1, item_index=-1, item=-1):
    for i, x in enumerate(xs):
        s.add(f + i * gap, pat, g, x, y, hp, sf, sp, item if i == item_index else -1)


# ---- a library of wave shapes, scaled by difficulty d (1 gentle .. 2.5 hardest) ----
# Each takes the stage, the frame and a vertical place (0 top .. 1 bottom of the open
# water) and returns nothing; hit points and shooting grow with d.

def hp(base, d):
    return max(1, int(round(base * d)))


def w_stream(s, f, d, at=0.5, item=-1, n=6, pat=58, g=0):
    shoots = d >= 1.5
    stream(s, f, pat, g, 660, s.open_y(f, 640, at), n, max(8, int(16 / d)), hp(3, d), 50 if shoots else 0,
           0 if shoots else -1, item_last=item, shoot_every=(2 if d >= 2.2 else 3) if shoots else 0)


def w_sines(s, f, d, item=-1):
    n = 4 + int(d)
    sf, sp, every = (40, 0, 2) if d >= 2 else (0, -1, 0)
    stream(s, f, 8, 0, 660, s.open_y(f, 640, 0.2), n, 14, hp(3, d), sf, sp, shoot_every=every)
    stream(s, f + 7, 9, 0, 660, s.open_y(f, 640, 0.8), n, 14, hp(3, d), sf, sp, item_last=item, shoot_every=every)


def w_cave_sines(s, f, d, item=-1):
    stream(s, f, 6, 4, 660, s.open_y(f, 640, 0.3), 4, 18, hp(8, d), 50, 0, shoot_every=2)
    stream(s, f + 9, 7, 4, 660, s.open_y(f, 640, 0.75), 4, 18, hp(8, d), 50, 0, item_last=item, shoot_every=2)


def w_turnaway(s, f, d, item=-1):
    s.add(f, 63, 1, 660, s.open_y(f, 640, 0.75), hp(15, d), 60, 0)
    s.add(f + 30, 64, 1, 660, s.open_y(f, 640, 0.25), hp(15, d), 60, 0, item)
    if d >= 1.5:
        s.add(f + 60, 63, 1, 660, s.open_y(f, 640, 0.6), hp(15, d), 60, 1)


def w_vee(s, f, d, at=0.5, item=-1, pat=58):
    vee(s, f, pat, 4, 660, s.open_y(f, 640, at), 5 if d < 1.6 else 7, hp(8, d), 50, 0 if d < 1.8 else 1, item)


def w_overtake(s, f, d, item=-1):
    stream(s, f, 28, 0, -30, s.open_y(f, 60, 0.15), 4, 12, hp(3, d))
    stream(s, f + 50, 5, 1, -30, s.open_y(f + 50, 60, 0.7), 3, 22, hp(15, d), 20, 2, item_last=item)


def w_curls(s, f, d, variant=0, item=-1):
    down, up = [(14, 17), (15, 18), (16, 19)][variant]
    stream(s, f, down, 4, 660, s.open_y(f, 640, 0.1), 4, 18, hp(8, d))
    stream(s, f + 9, up, 4, 660, s.open_y(f, 640, 0.9), 4, 18, hp(8, d), 60 if d > 1.3 else 0, 0, item_last=item,
           shoot_every=2)


def w_turnback(s, f, d, item=-1):
    for i in range(2 + int(d)):
        s.add(f + 20 * i, i % 2, 4, 660, s.open_y(f, 640, 0.3 + 0.3 * (i % 2)), hp(8, d), 60, 0,
              item if i == 1 + int(d) else -1)


def w_gunship(s, f, d, item=1, at=0.5):
    s.add(f, 61, 2, 660, s.open_y(f, 640, at), hp(50, d), 80, 3, item)
    stream(s, f + 30, 44, 0, 650, s.open_y(f, 640, 0.8), 4, 24, hp(3, d))


def w_rear_gunship(s, f, d, item=1, at=0.5):
    s.add(f, 62, 2, -30, s.open_y(f, 150, at), hp(45, d), 70, 2, item)
    stream(s, f + 40, 45, 0, -20, s.open_y(f, 100, 0.2), 3, 26, hp(3, d))


def w_bubbles(s, f, d, xs=(300, 380, 460, 540), pat=22, item=-1):
    row(s, f, pat, 0, list(xs), 470, 12, hp(4, d), item_index=len(xs) - 1, item=item)


def w_drops(s, f, d, xs=(300, 380, 460, 540), pat=21, item=-1):
    row(s, f, pat, 0, list(xs), -20, 10, hp(4, d), item_index=len(xs) - 1, item=item)


def w_chasers(s, f, d, item=1):
    s.add(f, 47, 1, 660, s.open_y(f, 640, 0.3), hp(20, d), 90, 0, item)
    s.add(f + 20, 47, 1, 660, s.open_y(f, 640, 0.8), hp(20, d), 90, 0)
    if d >= 1.4:
        s.add(f + 40, 48, 1, -30, s.open_y(f, 60, 0.5), hp(20, d), 90, 0)


def w_ambush(s, f, d, item=1):
    """Chasers from every side at once."""
    s.add(f, 47, 1, 660, s.open_y(f, 640, 0.5), hp(20, d), 80, 1 if d > 2 else 0, item)
    s.add(f, 48, 1, -30, s.open_y(f, 60, 0.5), hp(20, d), 80, 0)
    s.add(f + 10, 49, 1, 320, 470, hp(20, d), 80, 0)
    s.add(f + 10, 50, 1, 320, -20, hp(20, d), 80, 0)


def w_loopers(s, f, d, pat=35, item=1, at=0.6):
    x = 660 if pat == 35 else -30
    n = 3 if d < 2 else 4
    stream(s, f, pat, 2, x, s.open_y(f, 640 if x > 0 else 60, at), n, 30, hp(40, d), 60, 1, item_last=item)


def w_zigzag(s, f, d, item=-1):
    stream(s, f, 23, 4, 660, s.open_y(f, 640, 0.85), 4, 16, hp(8, d))
    stream(s, f + 8, 24, 4, 660, s.open_y(f, 640, 0.15), 4, 16, hp(8, d), item_last=item)


def w_squares(s, f, d, item=-1):
    stream(s, f, 53, 4, 660, s.open_y(f, 640, 0.5), 4, 12, hp(8, d))
    stream(s, f + 60, 54, 4, 660, s.open_y(f, 640, 0.5), 4, 12, hp(8, d), item_last=item)


def w_lanterns(s, f, d, item=1, xs=(560,)):
    for i, x in enumerate(xs):
        for at in (0.25, 0.75):
            s.add(f + 20 * i, 39, 1, x, s.open_y(f + 20 * i, x, at), hp(25, d), 30, 3, item if (i, at) == (0, 0.25) else -1)


def w_sneak(s, f, d, item=-1):
    stream(s, f, 66, 4, -30, s.open_y(f, 60, 0.1), 3, 20, hp(8, d), 70, 0, shoot_every=2)
    stream(s, f + 80, 65, 4, -30, s.open_y(f + 80, 60, 0.9), 3, 20, hp(8, d), 70, 0, item_last=item, shoot_every=2)


def w_swayers(s, f, d, item=-1):
    stream(s, f, 25, 0, 560, 470, 4, 16, hp(4, d))
    stream(s, f + 30, 26, 0, 480, -20, 4, 16, hp(4, d), item_last=item)


def w_climbers(s, f, d, item=1):
    s.add(f, 69, 1, 520, 470, hp(20, d), 60, 0, item)
    s.add(f + 30, 69, 1, 440, 470, hp(20, d), 60, 0)
    row(s, f + 60, 70, 0, [500, 560, 620], 470, 12, hp(5, d))


def w_boxes(s, f, d, item=1):
    s.add(f, 10, 1, -30, s.open_y(f, 60, 0.1), hp(20, d), 40, 0)
    s.add(f + 15, 11, 1, -30, s.open_y(f, 60, 0.2), hp(20, d), 40, 0)
    s.add(f + 30, 12, 1, -30, s.open_y(f, 60, 0.9), hp(20, d), 40, 0, item)
    s.add(f + 45, 13, 1, -30, s.open_y(f, 60, 0.8), hp(20, d), 40, 0)


def w_nets(s, f, d, item=1, pats=(51, 52)):
    stream(s, f, pats[0], 1, 660, s.open_y(f, 640, 0.15), 3, 24, hp(20, d), 50, 0)
    stream(s, f + 80, pats[1], 1, 660, s.open_y(f + 80, 640, 0.85), 3, 24, hp(20, d), 50, 0, item_last=item)


def w_dodgers(s, f, d, item=1):
    stream(s, f, 2, 1, 660, s.open_y(f, 640, 0.3), 3, 26, hp(20, d), 60, 0)
    stream(s, f + 70, 3, 1, 660, s.open_y(f + 70, 640, 0.65), 3, 26, hp(20, d), 60, 0, item_last=item)


def w_spirals(s, f, d, item=1):
    sf, sp, every = (60, 0, 2) if d >= 2 else (0, -1, 0)
    stream(s, f, 33, 0, 660, s.open_y(f, 640, 0.85), 5, 14, hp(4, d), sf, sp, shoot_every=every)
    stream(s, f + 60, 34, 0, -30, s.open_y(f + 60, 60, 0.85), 5, 14, hp(4, d), sf, sp, item_last=item,
           shoot_every=every)


def w_big_loops(s, f, d, item=1):
    stream(s, f, 31, 1, 660, s.open_y(f, 640, 0.3), 3, 30, hp(22, d), 120, 0)
    stream(s, f + 100, 32, 1, -30, s.open_y(f + 100, 60, 0.6), 3, 30, hp(22, d), 120, 0, item_last=item)


def w_wander(s, f, d, item=1, heavy=False):
    if heavy:
        s.add(f, 20, 3, -30, s.open_y(f, 60, 0.5), hp(80, d), 60, 1, item)
    else:
        stream(s, f, 30, 4, -30, s.open_y(f, 60, 0.4), 4, 14, hp(8, d), item_last=item)


def w_crossers(s, f, d, item=1):
    s.add(f, 40, 1, -30, s.open_y(f, 60, 0.7), hp(25, d), 40, 0)
    s.add(f + 10, 43, 1, 660, s.open_y(f, 640, 0.3), hp(25, d), 40, 0, item)
    s.add(f + 30, 41, 1, -30, s.open_y(f, 60, 0.3), hp(25, d), 40, 0)
    s.add(f + 40, 42, 1, 660, s.open_y(f, 640, 0.7), hp(25, d), 40, 0)


def w_figures(s, f, d, item=-1):
    stream(s, f, 44, 0, 650, s.open_y(f, 640, 0.5), 4, 25, hp(3, d))
    stream(s, f + 40, 45, 0, -20, s.open_y(f + 40, 60, 0.5), 4, 25, hp(3, d), item_last=item)


def w_fast(s, f, d, at=0.5, item=-1):
    sf, sp, every = (30, 0, 3) if d >= 2.2 else (0, -1, 0)
    stream(s, f, 27, 0, 660, s.open_y(f, 640, at), 6, 10, hp(4, d), sf, sp, item_last=item, shoot_every=every)


def w_drifters(s, f, d, item=1):
    s.add(f, 29, 1, -30, s.open_y(f, 60, 0.9), hp(20, d), 30, 2)
    s.add(f + 20, 60, 1, -30, s.open_y(f, 60, 0.15), hp(20, d), 40, 0)
    s.add(f + 40, 68, 1, -30, s.open_y(f, 60, 0.8), hp(20, d), 40, 0, item)
    s.add(f + 60, 67, 0, 120, -20, hp(5, d))


def w_ghosts(s, f, d, item=1, n=3):
    for i in range(n):
        s.add(f + 40 * i, 57, 1, 660, s.open_y(f + 40 * i, 640, (i + 0.5) / n), hp(30, d), 90, 1 if d > 1.8 else 0,
              item if i == n - 1 else -1)


def w_wheels(s, f, d, item=1):
    s.add(f, 36, 2, -30, s.open_y(f, 60, 0.35), hp(40, d), 60, 1)
    s.add(f + 50, 46, 2, -30, s.open_y(f + 50, 60, 0.65), hp(40, d), 60, 1, item)


def w_hooks(s, f, d, item=1):
    stream(s, f, 71, 1, 660, s.open_y(f, 640, 0.2), 2, 30, hp(20, d), 60, 0)
    stream(s, f + 70, 72, 1, 660, s.open_y(f + 70, 640, 0.8), 2, 30, hp(20, d), 60, 0, item_last=item)


def w_rain(s, f, d, n=8, item=-1):
    xs = [200 + (i * 53) % 420 for i in range(n)]
    pats = [21, 37, 55]
    for i, x in enumerate(xs):
        s.add(f + 9 * i, pats[i % 3], 0, x, -20, hp(4, d), 0, -1, item if i == n - 1 else -1)


def w_risers(s, f, d, n=6, item=-1):
    xs = [240 + (i * 71) % 380 for i in range(n)]
    pats = [22, 38, 56]
    for i, x in enumerate(xs):
        shoots = d >= 2.4 and i % 2 == 1
        s.add(f + 9 * i, pats[i % 3], 0, x, 470, hp(4, d), 40 if shoots else 0, 0 if shoots else -1,
              item if i == n - 1 else -1)


# ---- the stages --------------------------------------------------------------------

def stage1():
    """The Scrap Shallows: heaps of salvage in shallow water, a wrecked hull to dive
    through, crane hooks swinging down, and a fast run over the dredging yard."""
    s = Stage(1, "the Scrap Shallows", 8500, 20,
              [(1500, 1, 1, "dive into the wrecked hull"), (1820, 1, 0, "inside the hull"),
               (3300, 1, -1, "climb out"), (3620, 1, 0, "the shallows, cranes, the scrap wall"),
               (4700, 2, 0, "fast run over the dredging yard"), (5700, 1, 0, "the barges and calm water")])
    # Terrain, in centre frames.
    s.carve(1, 1300, lambda i, n: (None, 0 if i < 8 else [0, 1, 2, 1, 0, 0, 1, 3, 2, 0][i % 10]))
    s.carve(1300, 1500, lambda i, n: (None, 1 + (i % 3 == 0)))
    s.carve(1500, 1820, lambda i, n: (1 if i > 2 else None, 1))
    s.carve(1820, 3300, lambda i, n: (1 + (2 if i % 9 in (3, 4) else 0), 1 + (2 if i % 11 in (7, 8) else 0)))
    s.carve(3300, 3620, lambda i, n: (1, 1))
    s.carve(3620, 4700, lambda i, n: (None, [1, 2, 3, 2, 1, 1, 1, 4, 4, 1, 1, 1][i % 12]))
    s.carve(4700, 5700, lambda i, n: (None, [1, 2, 4, 5, 4, 2, 1, 1, 1, 1, 3, 6, 6, 3, 1, 1, 1, 1][i % 18]))
    s.carve(5700, 9000, lambda i, n: (None, 1 if i < 40 else 0))
    # Salvage heaps and a crane over the shallows.
    s.turret(700, "floor")
    s.turret(1000, "floor", 1)
    s.sinking(1180)
    s.turret(1400, "floor")
    # Inside the wrecked hull: a bulkhead of scrap, hooks from the deck, a turret.
    s.turret(2000, "ceil")
    s.gate(2500, 1, 4)
    s.rising(2800)
    s.turret(2950, "floor", 2)
    s.sinking(3150)
    # Back on the surface: cranes and a second scrap wall.
    s.sinking(3900)
    s.rising(4150)
    s.gate(4450, 2, 3)
    # The dredging yard at speed: turrets on the heaps.
    s.turret(4900, "floor", 3)
    s.turret(5150, "floor", 11)
    s.turret(5400, "floor", 3)
    # The yard's end: a last crane pair.
    s.sinking(6300)
    s.rising(6700)
    s.turret(7000, "floor")

    Y = s.open_y
    s.comment("Items: 0 speed, 1 power (+4), 2 extra life. Shots: 0 aimed, 1 three aimed, 2 right, 3 left.")
    s.begin("gulls of scrap: a gentle stream over the water, the last one drops power.")
    stream(s, 180, 58, 0, 660, Y(180, 640, 0.25), 6, 16, 3, item_last=1)
    stream(s, 300, 58, 0, 660, Y(300, 640, 0.7), 6, 16, 3, item_last=1)
    s.begin("swaying pairs: sine streams cross over the first heap.")
    stream(s, 440, 8, 0, 660, Y(440, 640, 0.2), 5, 14, 3)
    stream(s, 447, 9, 0, 660, Y(447, 640, 0.75), 5, 14, 3, item_last=1)
    s.begin("the first light sprites turn away up and down, shooting once.")
    s.add(560, 63, 1, 660, Y(560, 640, 0.7), 18, 60, 0, -1)
    s.add(600, 64, 1, 660, Y(600, 640, 0.2), 18, 60, 0, 1)
    s.add(640, 63, 1, 660, Y(640, 640, 0.6), 18, 0, -1, -1)
    s.comment("quiet: the first salvage heaps")
    s.begin("a V of rust puffs, the leader shoots.")
    vee(s, 820, 58, 4, 660, Y(820, 640, 0.4), 5, 9, 50, 0, 1)
    s.begin("scrap kicked up from behind: puffs overtake the player, then two sprites from the left.")
    stream(s, 960, 59, 4, -30, Y(960, 100, 0.15), 4, 12, 6)
    s.add(1040, 10, 1, -30, Y(1040, 100, 0.1), 20, 40, 0, -1)
    s.add(1060, 12, 1, -30, Y(1060, 100, 0.9), 20, 40, 0, 1)
    s.begin("the crane comes down: drops fall from its hook, bubbles rise behind the heaps.")
    row(s, 1150, 55, 0, [420, 480, 540], -20, 10, 4)
    row(s, 1200, 56, 0, [300, 380, 460], 470, 12, 4, item_index=1, item=1)
    s.begin("a heavy salvage boat glides in and hovers, firing lines to the left.")
    s.add(1280, 61, 2, 660, Y(1280, 640, 0.5), 70, 80, 3, 1)
    stream(s, 1320, 44, 0, 650, Y(1320, 640, 0.7), 4, 22, 3)
    s.comment("quiet before the wreck")
    s.begin("the dive into the hull: bubbles in a row, puffs curving up out of the dark.")
    row(s, 1540, 22, 0, [320, 400, 480, 560], 470, 14, 3)
    stream(s, 1620, 3, 4, 660, 380, 4, 16, 9, item_last=1)
    s.begin("inside the hull: two chasers home on the player, a stream behind them.")
    s.add(1720, 47, 1, 660, Y(1720, 640, 0.3), 22, 90, 0, 1)
    s.add(1740, 47, 1, 660, Y(1740, 640, 0.8), 22, 90, 0, -1)
    stream(s, 1790, 58, 0, 660, Y(1790, 640, 0.5), 4, 14, 3)
    s.begin("the hull's dark hold: sine puffs fill the upper and lower half.")
    stream(s, 1900, 6, 4, 660, Y(1900, 640, 0.3), 4, 20, 9, 60, 0, shoot_every=2)
    stream(s, 1910, 7, 4, 660, Y(1910, 640, 0.8), 4, 20, 9, 60, 0, item_last=0, shoot_every=2)
    s.begin("loopers drift in under the deck.")
    stream(s, 2060, 44, 1, 660, Y(2060, 640, 0.5), 3, 30, 25, 100, 0, item_last=1)
    s.begin("the bulkhead of scrap: while it is shot open, puffs sneak in from behind.")
    stream(s, 2300, 66, 4, -30, Y(2300, 100, 0.1), 3, 20, 9, 70, 0, item_last=1, shoot_every=2)
    stream(s, 2390, 65, 4, -30, Y(2390, 100, 0.9), 3, 20, 9, 70, 0, shoot_every=2)
    s.begin("past the bulkhead: lanterns of the salvage crew stay and fire lines left.")
    s.add(2650, 39, 1, 560, Y(2650, 560, 0.25), 30, 30, 3, 1)
    s.add(2650, 39, 1, 560, Y(2650, 560, 0.75), 30, 30, 3, -1)
    vee(s, 2760, 58, 4, 660, Y(2760, 640, 0.5), 5, 9, 40, 0, -1)
    s.begin("loopers with aimed triplets circle the hold.")
    stream(s, 2900, 35, 2, 660, Y(2900, 640, 0.6), 3, 30, 40, 60, 1, item_last=1)
    s.begin("hooks from the deck: drops fall between the pillars; zig-zags cross the hold.")
    stream(s, 3060, 23, 4, 660, Y(3060, 640, 0.85), 4, 16, 9)
    stream(s, 3070, 24, 4, 660, Y(3070, 640, 0.15), 4, 16, 9, item_last=1)
    s.begin("the climb out of the hull: swayers rise with the player.")
    stream(s, 3320, 25, 0, 560, 470, 4, 16, 5)
    s.add(3380, 69, 1, 500, 470, 22, 60, 0, 1)
    s.add(3420, 69, 1, 420, 470, 22, 60, 0, -1)
    s.comment("quiet on the surface")
    s.begin("crane hooks: puffs pour from the top, pairs curl up from below.")
    stream(s, 3700, 14, 4, 660, Y(3700, 640, 0.1), 4, 18, 9)
    stream(s, 3709, 17, 4, 660, Y(3709, 640, 0.9), 4, 18, 9, item_last=1)
    s.add(3800, 0, 4, 660, Y(3800, 640, 0.3), 9, 60, 0, -1)
    s.add(3820, 1, 4, 660, Y(3820, 640, 0.6), 9, 60, 0, -1)
    s.begin("the first scavenger gunship: it comes in from the left, fires straight ahead and leaves.")
    s.add(3950, 4, 2, -30, Y(3950, 100, 0.25), 45, 20, 2, 1)
    s.add(3990, 5, 2, -30, Y(3990, 100, 0.75), 45, 20, 2, -1)
    s.begin("stragglers in square turns before the scrap wall.")
    stream(s, 4120, 53, 4, 660, Y(4120, 640, 0.5), 5, 12, 9)
    stream(s, 4200, 54, 4, 660, Y(4200, 640, 0.5), 5, 12, 9, item_last=1)
    s.begin("at the scrap wall: heavy hoverers guard it from behind.")
    s.add(4380, 62, 2, -30, Y(4380, 150, 0.3), 50, 80, 2, 1)
    stream(s, 4420, 28, 0, -30, Y(4420, 60, 0.8), 4, 14, 4)
    s.comment("quiet: the yard opens up")
    s.begin("the fast run over the dredging yard: quick streams low and high.")
    stream(s, 4760, 27, 0, 660, Y(4760, 640, 0.2), 6, 10, 4)
    stream(s, 4850, 27, 0, 660, Y(4850, 640, 0.55), 6, 10, 4, item_last=1)
    s.begin("drag nets: sprites sweep down and back out.")
    stream(s, 4980, 51, 1, 660, Y(4980, 640, 0.15), 3, 24, 20, 50, 0)
    stream(s, 5070, 52, 1, 660, Y(5070, 640, 0.7), 3, 24, 20, 50, 0, item_last=1)
    s.begin("diving gulls over the heaps.")
    stream(s, 5220, 15, 4, 660, Y(5220, 640, 0.1), 4, 16, 9)
    stream(s, 5300, 18, 4, 660, Y(5300, 640, 0.7), 4, 16, 9, item_last=0)
    s.begin("the yard's end: a chaser pair from above and below.")
    s.add(5480, 49, 1, 420, 470, 25, 60, 0, 1)
    s.add(5500, 50, 1, 480, -20, 25, 60, 0, -1)
    s.comment("quiet: the salvage barges")
    s.begin("barges: loops from the right and from behind.")
    stream(s, 5800, 31, 1, 660, Y(5800, 640, 0.3), 3, 30, 22, 120, 0)
    stream(s, 5900, 32, 1, -30, Y(5900, 100, 0.6), 3, 30, 22, 120, 0, item_last=1)
    s.begin("the extra life, carried by a fat salvage drone behind a screen of puffs.")
    vee(s, 6150, 58, 4, 660, Y(6150, 640, 0.5), 7, 10, 40, 0, -1)
    s.add(6220, 20, 3, -30, Y(6220, 100, 0.5), 90, 60, 1, 2)
    s.begin("under the last crane: drops and hoppers from the water.")
    row(s, 6400, 21, 0, [300, 360, 420, 480], -20, 8, 4)
    row(s, 6480, 70, 0, [500, 560, 620], 470, 12, 5, item_index=2, item=1)
    s.begin("wave turns: sprites dodge up and down the shallows.")
    stream(s, 6620, 2, 1, 660, Y(6620, 640, 0.3), 3, 26, 22, 60, 0)
    stream(s, 6700, 3, 1, 660, Y(6700, 640, 0.6), 3, 26, 22, 60, 0, item_last=1)
    s.begin("rust spirals wheel through the calm water.")
    stream(s, 6900, 33, 0, 660, Y(6900, 640, 0.8), 5, 14, 4)
    stream(s, 6980, 34, 0, -30, Y(6980, 100, 0.8), 5, 14, 4, item_last=1)
    s.begin("Dalmer's guard: loopers and a hovering gunship before the bosses.")
    s.add(7200, 36, 2, -30, Y(7200, 100, 0.4), 40, 60, 1, 1)
    s.add(7260, 46, 2, -30, Y(7260, 100, 0.6), 40, 60, 1, -1)
    s.add(7350, 61, 2, 660, Y(7350, 640, 0.4), 70, 60, 3, 1)
    stream(s, 7400, 8, 0, 660, Y(7400, 640, 0.2), 5, 14, 4)
    stream(s, 7410, 9, 0, 660, Y(7410, 640, 0.8), 5, 14, 4, item_last=1)
    s.begin("the last stragglers, then calm water.")
    stream(s, 7700, 58, 0, 660, Y(7700, 640, 0.5), 6, 14, 4, item_last=1)
    s.add(7800, 57, 1, 660, Y(7800, 640, 0.5), 30, 60, 0, 1)
    return s


def stage2():
    """The Coral Avenue: the drowned capital's main street. Rooftops break the waves,
    then the view sinks two storeys to the avenue: arcades overhead, coral colonnades
    underfoot, lantern posts in rows, a fast run down the avenue and a steep climb out
    past the fountain square to the palace gate."""
    s = Stage(2, "the Coral Avenue", 8500, 24,
              [(1400, 1, 1, "sink between the houses"), (1640, 1, 0, "under the arcades"),
               (3000, 1, 2, "drop a storey"), (3120, 1, 0, "the lower avenue, the double gate"),
               (4400, 2, 0, "fast run down the avenue"), (5400, 1, 0, "the fountain square"),
               (6000, 1, -2, "steep climb out"), (6240, 1, 0, "the palace gate and calm water")])
    roofs = [1, 1, 1, 4, 4, 4, 1, 2, 2, 1, 1, 5, 5, 1, 1, 1, 3, 3, 3, 1]
    s.carve(1, 1400, lambda i, n: (None, 0 if i < 10 else roofs[i % len(roofs)]))
    s.carve(1400, 1640, lambda i, n: (1 if i > 3 else None, 1))
    arches = [1, 1, 2, 3, 3, 2, 1, 1]
    colonnade = lambda i: 4 if i % 8 == 4 else 1
    s.carve(1640, 3000, lambda i, n: (arches[i % 8], colonnade(i)))
    s.carve(3000, 3120, lambda i, n: (1, 1))
    s.carve(3120, 4400, lambda i, n: (arches[(i + 4) % 8], 1 if i % 10 < 7 else 3))
    s.carve(4400, 5400, lambda i, n: (1 if i % 12 < 9 else 2, 1 if i % 7 else 3))
    s.carve(5400, 6000, lambda i, n: (2 if i % 6 < 3 else 1, 1))
    s.carve(6000, 6240, lambda i, n: (1, 1))
    fountain = [1, 1, 2, 3, 2, 1, 1, 1, 1, 1]
    s.carve(6240, 9000, lambda i, n: (None, fountain[i % 10] if i < 60 else 1))
    # Rooftops: a lamp-keeper's turret on a roof, a hanging sign.
    s.turret(600, "floor")
    s.sinking(900)
    s.turret(1200, "floor", 1)
    # Under the arcades: lantern turrets in the arches, coral columns that rise.
    s.turret(1800, "ceil", 2)
    s.rising(2100)
    s.turret(2400, "ceil", 2)
    s.gate(2700, 1, 4)
    s.rising(2900)
    # The lower avenue.
    s.sinking(3300)
    s.turret(3550, "floor", 1)
    s.rising(3800)
    s.gate(4150, 2, 3)
    # The fast run: lamp posts on both sides.
    s.turret(4650, "ceil")
    s.turret(4900, "floor", 3)
    s.turret(5150, "ceil")
    # The fountain square and the palace gate.
    s.rising(5600)
    s.sinking(5800)
    s.turret(6600, "floor", 2)
    s.gate(7000, 2, 3)
    s.turret(7300, "floor", 3)

    d = 1.3
    s.comment("Items: 0 speed, 1 power (+4), 2 extra life. Shots: 0 aimed, 1 three aimed, 2 right, 3 left.")
    s.begin("over the rooftops: a stream high, sine pairs over the chimneys.")
    w_stream(s, 180, d, 0.25, item=1)
    w_sines(s, 320, d, item=1)
    s.begin("the street's sentries turn away from the player, shooting once.")
    w_turnaway(s, 480, d, item=1)
    s.begin("a V over the roofs.")
    w_vee(s, 640, d, 0.4, item=1)
    s.comment("quiet: the roofs thin out")
    s.begin("a procession of standing lanterns lines the street: they fire lines to the left.")
    w_lanterns(s, 860, d, item=1, xs=(560, 600))
    w_stream(s, 900, d, 0.5)
    s.begin("drops from the eaves and bubbles from the street below.")
    w_drops(s, 1060, d, item=1)
    w_bubbles(s, 1120, d)
    s.begin("a gunship hovers over the last roof.")
    w_gunship(s, 1220, d, item=1)
    s.begin("the dive between the houses: bubbles rise, puffs curve up from the avenue.")
    w_bubbles(s, 1430, d, pat=56)
    w_curls(s, 1500, d, 0, item=0)
    s.begin("under the arcades: loopers weave between the columns.")
    w_figures(s, 1700, d, item=1)
    s.begin("crossers from both ends of the arcade.")
    w_crossers(s, 1880, d, item=1)
    s.begin("sine puffs in the arcade's upper and lower aisle.")
    w_cave_sines(s, 2060, d, item=1)
    s.comment("quiet: the first coral column")
    s.begin("at the arcade gate: puffs sneak up from behind while it is shot open.")
    w_sneak(s, 2560, d, item=1)
    s.begin("beyond the gate: zig-zags, then chasers.")
    w_zigzag(s, 2780, d)
    w_chasers(s, 2880, d, item=1)
    s.begin("the second dive: spirals sink with the view.")
    w_spirals(s, 3000, d, item=1)
    s.begin("the lower avenue: a colonnade of lanterns stands ahead; heavy loopers circle it.")
    w_lanterns(s, 3250, d, item=1, xs=(520, 600))
    w_loopers(s, 3400, d, 35, item=1)
    s.begin("swayers drift up and down between the columns.")
    w_swayers(s, 3620, d)
    s.begin("square turns along the street.")
    w_squares(s, 3800, d, item=1)
    s.begin("at the double gate: a gunship behind the player.")
    w_rear_gunship(s, 4050, d, item=1)
    s.comment("quiet: the avenue opens for the fast run")
    s.begin("the fast run: quick streams along the avenue.")
    w_fast(s, 4450, d, 0.3)
    w_fast(s, 4530, d, 0.7, item=1)
    s.begin("nets drag across the avenue.")
    w_nets(s, 4700, d, item=1)
    s.begin("dodgers weave between the lamp posts.")
    w_dodgers(s, 4900, d, item=0)
    s.begin("the end of the run: curls from above and below.")
    w_curls(s, 5150, d, 1, item=1)
    s.comment("quiet: the fountain square")
    s.begin("around the fountain: wheels from behind, figure loops ahead.")
    w_wheels(s, 5500, d, item=1)
    w_sines(s, 5660, d)
    s.begin("the climb out: climbers and hoppers rise from the square.")
    w_climbers(s, 5980, d, item=1)
    s.begin("the extra life: a heavy drifter wanders the square, guarded by a V.")
    w_vee(s, 6300, d, 0.5)
    w_wander(s, 6360, d, item=2, heavy=True)
    s.begin("rain from the palace roofs.")
    w_rain(s, 6560, d, 8, item=1)
    s.begin("the palace gate: hooks swing out while it is shot open.")
    w_hooks(s, 6800, d, item=1)
    w_overtake(s, 6950, d)
    s.begin("Zelim's guard: big loops and turn-backs.")
    w_big_loops(s, 7250, d, item=1)
    w_turnback(s, 7450, d)
    s.begin("last stragglers before the bosses.")
    w_stream(s, 7700, d, 0.5, item=1)
    w_boxes(s, 7820, d, item=1)
    return s


def stage3():
    """The Tide Garden: a storm over the palace's terraced gardens. The view rides the
    swell down and up three times; terraces step up and fall away, hedges hang from
    balconies, tide columns rise between the beds, and garden sprites man every ledge.
    The storm blows wanderers in from behind and rain from above."""
    s = Stage(3, "the Tide Garden", 8500, 16,
              [(1200, 1, 1, "down the first swell"), (1360, 1, 0, "under the balconies"),
               (2400, 1, -1, "up the swell"), (2560, 1, 0, "the high terraces"),
               (3600, 1, 1, "down the third swell"), (3760, 1, 0, "the sunken garden, the water gate"),
               (4600, 2, 0, "the tide race"), (5600, 1, 0, "the hanging hedges"),
               (6400, 1, -1, "the last swell up"), (6560, 1, 0, "the palace steps and calm water")])
    steps = [1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 1, 1]
    s.carve(1, 1200, lambda i, n: (None, 0 if i < 8 else steps[i % 14]))
    s.carve(1200, 1360, lambda i, n: (1, 1))
    balconies = lambda i: 3 if i % 9 in (5, 6) else 1
    s.carve(1360, 2400, lambda i, n: (balconies(i), steps[(i + 6) % 14]))
    s.carve(2400, 2560, lambda i, n: (1, 1))
    s.carve(2560, 3600, lambda i, n: (None, [1, 2, 3, 4, 4, 3, 2, 1, 1, 1][i % 10]))
    s.carve(3600, 3760, lambda i, n: (1, 1))
    s.carve(3760, 4600, lambda i, n: (balconies(i + 3), 1 if i % 8 < 5 else 2))
    s.carve(4600, 5600, lambda i, n: (1 + (i % 15 in (3, 4, 5)), 1 + (i % 11 in (8, 9))))
    s.carve(5600, 6400, lambda i, n: (1 if i % 10 < 6 else 2, steps[i % 14]))
    s.carve(6400, 6560, lambda i, n: (1, 1))
    s.carve(6560, 9000, lambda i, n: (None, steps[i % 14] if i < 50 else 1))
    for f, where in [(500, "floor"), (800, "floor"), (1000, "floor")]:
        s.turret(f, where)
    s.rising(700)
    s.turret(1500, "ceil", 1)
    s.sinking(1700)
    s.rising(1950)
    s.gate(2200, 1, 4)
    s.turret(2300, "floor")
    s.turret(2800, "floor", 2)
    s.rising(3050)
    s.turret(3300, "floor", 1)
    s.sinking(3950)
    s.gate(4250, 1, 3)
    s.rising(4450)
    s.turret(4800, "floor", 2)
    s.turret(5000, "ceil", 1)
    s.turret(5300, "floor", 2)
    s.sinking(5800)
    s.rising(6050)
    s.turret(6250, "ceil", 1)
    s.gate(6800, 2, 4)
    s.turret(7100, "floor", 1)
    s.rising(7400)

    d = 1.6
    s.comment("Items: 0 speed, 1 power (+4), 2 extra life. Shots: 0 aimed, 1 three aimed, 2 right, 3 left.")
    s.begin("the storm's first gust: wind-blown puffs wander in from behind.")
    w_wander(s, 160, d, item=1)
    w_stream(s, 240, d, 0.3, item=1)
    s.begin("rain over the first terrace.")
    w_rain(s, 400, d, 8, item=1)
    s.begin("hoppers spring from the flower beds.")
    w_climbers(s, 560, d, item=1)
    s.begin("a V of storm puffs, the leader shoots.")
    w_vee(s, 760, d, 0.3, item=1)
    s.begin("gardeners turn back at the hedge.")
    w_turnback(s, 900, d, item=1)
    s.comment("quiet: the swell lifts the garden")
    s.begin("down the swell: bubbles rise, curls sweep the lower terraces.")
    w_bubbles(s, 1210, d, pat=38)
    w_curls(s, 1280, d, 2, item=1)
    s.begin("under the balconies: wind-blown gusts and a heavy wanderer.")
    w_wander(s, 1420, d)
    w_wander(s, 1500, d, item=1, heavy=True)
    s.begin("figure loops between the hedges.")
    w_figures(s, 1700, d, item=0)
    s.begin("drifters cross the garden from behind.")
    w_drifters(s, 1880, d, item=1)
    s.begin("at the hedge gate: sneakers from behind, zig-zags ahead.")
    w_sneak(s, 2080, d, item=1)
    w_zigzag(s, 2220, d)
    s.begin("up the swell: swayers ride the water up.")
    w_swayers(s, 2420, d, item=1)
    s.comment("quiet: the storm's eye over the high terraces")
    s.begin("the eye: loopers circle the fountain, firing triplets.")
    w_loopers(s, 2700, d, 35, item=1)
    s.begin("a gunship hovers over the terraces.")
    w_gunship(s, 2950, d, item=1, at=0.35)
    s.begin("rain again, heavier.")
    w_rain(s, 3200, d, 10)
    w_sines(s, 3300, d, item=1)
    s.begin("the third swell: chasers dive with the view.")
    w_chasers(s, 3620, d, item=1)
    s.begin("the sunken garden: crossers and a gunship behind.")
    w_crossers(s, 3850, d, item=1)
    w_rear_gunship(s, 4050, d, item=-1)
    s.begin("at the water gate: hooks swing in.")
    w_hooks(s, 4200, d, item=1)
    s.comment("quiet: the tide runs out")
    s.begin("the tide race: fast streams and square turns.")
    w_fast(s, 4650, d, 0.3)
    w_fast(s, 4720, d, 0.7, item=1)
    w_squares(s, 4850, d)
    s.begin("storm gusts from behind during the race.")
    w_wander(s, 5050, d, item=1)
    w_overtake(s, 5150, d)
    s.begin("nets at the end of the race.")
    w_nets(s, 5350, d, item=1, pats=(71, 72))
    s.begin("the extra life: a lone heavy wanderer in the rain.")
    w_rain(s, 5650, d, 6)
    w_wander(s, 5700, d, item=2, heavy=True)
    s.begin("dodgers between the hanging hedges.")
    w_dodgers(s, 5900, d, item=1)
    s.begin("the last swell up: bubbles and climbers.")
    w_risers(s, 6380, d, 6)
    w_climbers(s, 6450, d, item=1)
    s.begin("the palace steps: wheels from behind, spirals.")
    w_wheels(s, 6700, d, item=1)
    w_spirals(s, 6900, d)
    s.begin("Osmara's storm: big loops, ghosts and a V.")
    w_big_loops(s, 7150, d, item=1)
    w_ghosts(s, 7350, d, item=1, n=2)
    w_vee(s, 7550, d, 0.5)
    s.begin("the last gust.")
    w_wander(s, 7750, d, item=1)
    w_stream(s, 7850, d, 0.6)
    return s


def stage4():
    """The Sunken Bell Tower: under the full moon the view sinks into the tower's
    flooded foundations, climbs its stairwell, crosses the great hall under the bell
    chamber, runs the bell gallery at speed and climbs out onto the balconies. Bell
    clappers swing down, floors must be broken through, and the tower's wardens haunt
    the corridors."""
    s = Stage(4, "the Sunken Bell Tower", 8500, 20,
              [(1100, 1, 1, "sink into the flooded foundations"), (1420, 1, 0, "the foundations"),
               (2500, 1, -2, "up the stairwell"), (2660, 1, 0, "the great hall"),
               (3800, 1, 2, "down a storey"), (3880, 1, 0, "the clock room"),
               (4600, 2, 0, "the bell gallery at speed"), (5400, 1, 0, "the gallery's end"),
               (5600, 1, -2, "the last climb"), (5680, 1, 0, "the balconies and calm water")])
    waves = [0, 0, 1, 1, 2, 1, 1, 0, 0, 0, 1, 3, 3, 1]
    s.carve(1, 1100, lambda i, n: (None, 0 if i < 8 else waves[i % 14]))
    s.carve(1100, 1420, lambda i, n: (1, 1))
    s.carve(1420, 2500, lambda i, n: (1 + (i % 10 in (4, 5)) * 2, 1 + (i % 13 in (9, 10)) * 2))
    s.carve(2500, 2660, lambda i, n: (1, 1))
    hall = lambda i: [1, 1, 2, 3, 4, 3, 2, 1][i % 8]
    s.carve(2660, 3800, lambda i, n: (hall(i), 1 if i % 9 else 2))
    s.carve(3800, 3880, lambda i, n: (1, 1))
    s.carve(3880, 4600, lambda i, n: (1 + (i % 7 == 3), 1 + (i % 7 == 6)))
    s.carve(4600, 5400, lambda i, n: (1 if i % 10 < 7 else 3, 1 if i % 13 < 10 else 3))
    s.carve(5400, 5600, lambda i, n: (1, 1))
    s.carve(5600, 5680, lambda i, n: (1, 1))
    s.carve(5680, 9000, lambda i, n: (None if i > 6 else 1, [1, 2, 2, 1, 1, 1, 3, 1][i % 8] if i < 60 else 1))
    s.turret(500, "floor")
    s.turret(900, "floor", 1)
    s.sinking(1500)
    s.gate(1750, 1, 4)
    s.turret(1900, "ceil", 1)
    s.sinking(2050)
    s.rising(2250)
    s.gate(2420, 1, 3)
    s.sinking(2800)
    s.turret(2950, "floor")
    s.sinking(3150)
    s.turret(3300, "ceil", 4)
    s.rising(3450)
    s.gate(3700, 2, 4)
    s.sinking(4000)
    s.turret(4200, "floor", 1)
    s.rising(4400)
    s.turret(4750, "ceil")
    s.turret(4950, "floor", 2)
    s.turret(5150, "ceil", 1)
    s.gate(5350, 1, 3)
    s.sinking(5900)
    s.turret(6200, "floor", 1)
    s.rising(6500)
    s.gate(6900, 2, 4)
    s.turret(7200, "floor", 1)
    s.sinking(7500)

    d = 1.9
    s.comment("Items: 0 speed, 1 power (+4), 2 extra life. Shots: 0 aimed, 1 three aimed, 2 right, 3 left.")
    s.begin("moonlit sea: streams and sines around the tower's foot.")
    w_stream(s, 160, d, 0.3, item=1)
    w_sines(s, 280, d, item=1)
    s.begin("the wardens' first patrol turns away, shooting.")
    w_turnaway(s, 440, d, item=1)
    s.begin("a V and a gunship over the moat.")
    w_vee(s, 600, d, 0.4, item=1)
    w_gunship(s, 760, d, item=1, at=0.3)
    s.begin("drops from the tower's walls.")
    w_drops(s, 960, d, item=1, pat=55)
    s.begin("the dive into the foundations: ghosts rise with the view.")
    w_ghosts(s, 1120, d, item=1, n=3)
    s.begin("the flooded foundations: sine puffs and a clapper.")
    w_cave_sines(s, 1450, d, item=1)
    s.begin("the first floor to break: wheels behind, zig-zags ahead.")
    w_wheels(s, 1620, d, item=1)
    w_zigzag(s, 1780, d)
    s.begin("crossers in the corridor.")
    w_crossers(s, 1950, d, item=0)
    s.begin("loopers fire triplets down the corridor.")
    w_loopers(s, 2150, d, 35, item=1)
    s.comment("quiet: the stairwell")
    s.begin("up the stairwell: climbers and swayers.")
    w_climbers(s, 2470, d, item=1)
    w_swayers(s, 2560, d)
    s.begin("the great hall: ghosts of the bell-ringers drift towards the player.")
    w_ghosts(s, 2750, d, item=1, n=4)
    s.begin("lanterns hang in the hall, firing lines.")
    w_lanterns(s, 3000, d, item=1, xs=(520, 600))
    s.begin("chasers from every side under the bell chamber.")
    w_ambush(s, 3250, d, item=1)
    s.begin("square turns between the clappers.")
    w_squares(s, 3450, d, item=1)
    s.begin("at the hall's end: a gunship behind while the floor is broken.")
    w_rear_gunship(s, 3620, d, item=1)
    s.begin("down a storey: spirals.")
    w_spirals(s, 3800, d, item=1)
    s.begin("the clock room: dodgers and nets.")
    w_dodgers(s, 4000, d)
    w_nets(s, 4200, d, item=1)
    s.comment("quiet: the bell gallery ahead")
    s.begin("the bell gallery at speed: fast streams.")
    w_fast(s, 4640, d, 0.25)
    w_fast(s, 4700, d, 0.75, item=1)
    s.begin("hooks swing across the gallery.")
    w_hooks(s, 4850, d, item=1)
    s.begin("drifters from behind in the gallery.")
    w_drifters(s, 5050, d, item=0)
    s.begin("the gallery's end: boxes from behind.")
    w_boxes(s, 5200, d, item=1)
    s.begin("the last climb: bubbles and curls.")
    w_risers(s, 5560, d, 6)
    w_curls(s, 5650, d, 2, item=1)
    s.comment("quiet: out onto the balconies")
    s.begin("the balconies: the extra life rides a heavy wanderer.")
    w_wander(s, 5950, d, item=2, heavy=True)
    w_vee(s, 6050, d, 0.3)
    s.begin("big loops in the moonlight.")
    w_big_loops(s, 6250, d, item=1)
    s.begin("overtakers and figure loops.")
    w_overtake(s, 6500, d, item=1)
    w_figures(s, 6650, d)
    s.begin("the great hall's door: rain and sneakers while it is broken.")
    w_rain(s, 6850, d, 8)
    w_sneak(s, 6950, d, item=1)
    s.begin("Osmara's guard: an ambush and ghosts.")
    w_ambush(s, 7250, d, item=1)
    w_ghosts(s, 7450, d, item=1, n=3)
    s.begin("the last patrol.")
    w_turnback(s, 7700, d)
    w_stream(s, 7820, d, 0.5, item=1)
    return s


def stage5():
    """The Bell Loft above the clouds: a short, dense climb among the belfry's floating
    beams over a sea of cloud. Bell ropes drop from above, the loft's guardians come
    from every side, and a fast stretch races the wind to the bell."""
    s = Stage(5, "the Bell Loft", 1500, 12, [(500, 2, 0, "race the wind"), (900, 1, 0, "the bell's guardians")])
    beams = lambda i: 0
    s.carve(1, 9000, lambda i, n: (None, [0, 0, 1, 1, 0, 0, 0, 2, 1, 0][i % 10] if i > 6 else 0))
    # Floating beams: short rock slabs in open sky.
    for f, rows in [(300, (3,)), (420, (7,)), (640, (4,)), (780, (2,)), (1000, (6,)), (1150, (3,)), (1350, (5,))]:
        for dx in range(3):
            s.block(f, rows, "#", dx)
    s.turret(300, "floor", 1)
    s.block(300, (2,), "E", 1)
    s.block(640, (3,), "E", 1)
    s.sinking(520)
    s.sinking(880)
    s.block(1000, (5,), "E", 1)
    s.block(1150, (2,), "E", 1)
    s.turret(1250, "floor")

    d = 2.2
    s.comment("Items: 0 speed, 1 power (+4), 2 extra life. Shots: 0 aimed, 1 three aimed, 2 right, 3 left.")
    s.begin("the loft's doves: a stream and a V at once, the power comes early and often.")
    w_stream(s, 60, d, 0.3, item=1)
    w_vee(s, 100, d, 0.7, item=1)
    w_sines(s, 170, d, item=1)
    s.begin("ghosts of the loft and lanterns on the beams.")
    w_ghosts(s, 250, d, item=1, n=3)
    w_lanterns(s, 300, d, item=1, xs=(600,))
    s.begin("rain of bell dust and climbers from the clouds.")
    w_rain(s, 380, d, 8, item=1)
    w_climbers(s, 420, d, item=1)
    s.begin("the wind race: fast streams, wanderers from behind.")
    w_fast(s, 500, d, 0.2, item=1)
    w_fast(s, 540, d, 0.8, item=1)
    w_wander(s, 600, d, item=1)
    w_overtake(s, 660, d, item=1)
    s.begin("nets and hooks across the race.")
    w_nets(s, 720, d, item=1)
    w_hooks(s, 800, d, item=1)
    s.begin("the bell's guardians: an ambush, wheels and loopers.")
    w_ambush(s, 900, d, item=1)
    w_wheels(s, 980, d, item=1)
    w_loopers(s, 1060, d, 35, item=1)
    s.begin("the last rush before Talva: crossers, curls and a gunship.")
    w_crossers(s, 1160, d, item=1)
    w_curls(s, 1220, d, 0, item=1)
    w_gunship(s, 1300, d, item=1)
    return s


def stage6():
    """The sea floor, the Deep Toll's realm: a fast fall into the abyss, a trench of bell
    shards and a race along the bottom. The hardest waves of the game: the shards come
    from every side and everything shoots."""
    s = Stage(6, "the Deep Toll's realm", 1300, 20, [(60, 1, 2, "the fall into the abyss"), (220, 1, 0, "the trench of bell shards"),
               (650, 2, 0, "race along the bottom"), (950, 1, 0, "the Deep Toll's heralds")])
    shards = [1, 2, 1, 1, 3, 1, 2, 1, 1, 1, 4, 2]
    s.carve(1, 60, lambda i, n: (None, 1))
    s.carve(60, 220, lambda i, n: (1, 1))
    s.carve(220, 9000, lambda i, n: (shards[(i * 5) % 12] if i > 2 else 1, shards[i % 12] if i > 2 else 1))
    s.turret(300, "ceil")
    s.turret(420, "floor", 1)
    s.sinking(500)
    s.turret(620, "ceil", 1)
    s.rising(760)
    s.turret(880, "floor", 2)
    s.turret(1050, "ceil", 1)
    s.turret(1150, "floor")

    d = 2.5
    s.comment("Items: 0 speed, 1 power (+4), 2 extra life. Shots: 0 aimed, 1 three aimed, 2 right, 3 left.")
    s.begin("the fall: shards rise past the players, a V below.")
    w_risers(s, 40, d, 6, item=1)
    w_stream(s, 80, d, 0.3, item=1)
    w_vee(s, 140, d, 0.6, item=1)
    s.begin("the trench: echoes from every side.")
    w_ambush(s, 230, d, item=1)
    w_cave_sines(s, 260, d, item=1)
    w_sneak(s, 320, d, item=1)
    s.begin("ghosts of the drowned bells and standing shards.")
    w_ghosts(s, 420, d, item=1, n=3)
    w_lanterns(s, 470, d, item=1, xs=(560,))
    w_zigzag(s, 520, d, item=1)
    s.begin("the race along the bottom.")
    w_fast(s, 650, d, 0.3, item=1)
    w_fast(s, 690, d, 0.7, item=1)
    w_wander(s, 720, d, item=1, heavy=True)
    w_squares(s, 780, d, item=1)
    s.begin("the Deep Toll's heralds: loopers, wheels and an ambush.")
    w_loopers(s, 860, d, 35, item=1)
    w_wheels(s, 940, d, item=1)
    w_ambush(s, 1000, d, item=1)
    s.begin("the last shards before the dark.")
    w_spirals(s, 1080, d, item=1)
    w_gunship(s, 1110, d, item=1)
    w_curls(s, 1140, d, 2, item=1)
    # The echoes of the deep all answer: every other enemy that would not
    # shoot fires one aimed bullet soon after it appears.
    for i, e in enumerate(s.entries):
        if e[7] == -1 and i % 2 == 0:
            s.entries[i] = e[:6] + (45, 0) + e[8:]
    return s


def all_stages():
    return [stage1(), stage2(), stage3(), stage4(), stage5(), stage6()]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    for s in all_stages():
        s.write(root)
        print(s.summary())


if __name__ == "__main__":
    main()
