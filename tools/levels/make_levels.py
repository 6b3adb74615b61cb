#!/usr/bin/env python3
"""Builds tools/levels/levels.txt, the source of the forty Quobble levels.

Level 1 is the classic hand drawing, copied as it is. Every other level starts from a skeleton laid
out by the rules of its theme: a lattice of straight channels (its line positions chosen for the
theme, mirrored as the level asks), whose segments are floor, covered tunnel or left out. A fitter
then touches the skeleton up until the level holds exactly its floor and tunnel counts: it adds or
removes whole features (tunnel dens, U passages, tunnel rings around a core, straight cross
passages, covered stretches of a channel, short dead-end stubs) and switches whole channel
segments, always as a mirrored set, and it prices every touch so that few and large ones win. The
same seeds give the same file every time.

    python3 tools/levels/make_levels.py            rewrite levels.txt
    python3 tools/levels/make_levels.py --only 5   remake level 5 in levels.txt, keep the others

A level is fitted with the seeds of its block (VARIANTS below), in order, until one fits well
enough, and keeps the best fitting; the header of each level names its seed.
"""

import math
import os
import random
import sys

SIDE = 32
WALL, FLOOR, TUNNEL = 1, 0, 2
CHAR = {WALL: "#", FLOOR: ".", TUNNEL: "o"}
THEMES = ["grass", "desert", "snow", "lava"]

# Floor and tunnel cells of each level, level 1 first.
COUNTS = [
    (279, 27), (246, 58), (374, 16), (316, 18), (284, 30), (444, 20), (304, 58), (232, 96),
    (340, 50), (197, 141), (449, 0), (320, 70), (304, 88), (320, 78), (240, 36), (140, 148),
    (336, 60), (372, 36), (304, 76), (264, 48), (276, 81), (320, 152), (342, 66), (281, 160),
    (308, 118), (352, 28), (312, 71), (329, 83), (333, 88), (356, 92), (299, 93), (244, 112),
    (216, 100), (368, 88), (403, 68), (368, 60), (294, 144), (322, 142), (352, 36), (288, 150),
]

LEVEL_ONE = [
    "################################", "#..............###.............#",
    "#.####.#######.###.######.####.#", "#.####.#######.###.######.####.#",
    "#.####.#######.###.######.####.#", "#..........###.###.###.........#",
    "#.########.###.###.###.#######.#", "#.########.###.###.###.#######.#",
    "#.########.............#######.#", "#.########.####o#o####.#######.#",
    "#.########.####o#o####.#######.#", "#..........##ooo#ooo##.........#",
    "####.#####.##o#####o##.####.####", "####.#####.##o#####o##.####.####",
    "####.#####.##o#####o##.####.####", "#....#####.##o#####o##.####....#",
    "####.#####.##o#####o##.####.####", "####.#####.##ooooooo##.####.####",
    "####.#####.###########.####.####", "####.#####.###########.####.####",
    "####.###.................##.####", "####.###.####.#####.####.##.####",
    "####.###.####.#####.####.##.####", "#........####.#####.####.......#",
    "#.####.######.......#####.####.#", "#.####.#########.########.####.#",
    "#.####.....#####.#####....####.#", "#.########.#####.#####.#######.#",
    "#.########.#####.#####.#######.#", "#.########.#####.#####.#######.#",
    "#..............................#", "################################",
]

DIRS = [(1, 0), (-1, 0), (0, 1), (0, -1)]


# --- symmetry -------------------------------------------------------------------------------------

def transforms(sym):
    """The mirror images a level keeps: functions on (column, row)."""
    ident = lambda c, r: (c, r)
    lr = lambda c, r: (SIDE + 1 - c, r)
    tb = lambda c, r: (c, SIDE + 1 - r)
    rot = lambda c, r: (SIDE + 1 - c, SIDE + 1 - r)
    return {"lr": [ident, lr], "tb": [ident, tb], "both": [ident, lr, tb, rot],
            "rot": [ident, rot], "none": [ident]}[sym]


def mirrored_positions(rng, lo_choices, half_span, center_gap_choices):
    """Line positions from 2 up to 31 that pair up around the middle (x <-> 33 - x)."""
    for _ in range(1000):
        pos = [2]
        while True:
            step = rng.choice(lo_choices)
            if pos[-1] + step > half_span:
                break
            pos.append(pos[-1] + step)
        gap = (SIDE + 1 - pos[-1]) - pos[-1]
        if gap in center_gap_choices:
            return pos + [SIDE + 1 - p for p in reversed(pos)]
    raise RuntimeError("no mirrored layout")


def free_positions(rng, choices):
    """Line positions from 2 to 31 with no mirror."""
    for _ in range(1000):
        pos = [rng.choice((2, 2, 3))]
        while pos[-1] < 30:
            pos.append(pos[-1] + rng.choice(choices))
        if pos[-1] in (30, 31):
            return pos
    raise RuntimeError("no layout")


# --- the lattice skeleton -------------------------------------------------------------------------

class Lattice:
    """Straight channels on lines xs (columns) and ys (rows); each segment between two crossings
    is floor, tunnel or absent."""

    def __init__(self, xs, ys):
        self.xs, self.ys = xs, ys
        self.edges = {}
        for j in range(len(ys)):
            for i in range(len(xs) - 1):
                self.edges[("h", i, j)] = None
        for i in range(len(xs)):
            for j in range(len(ys) - 1):
                self.edges[("v", i, j)] = None
        self.by_cells = {tuple(sorted(self.cells_of(k)[0])): k for k in self.edges}
        self.masks = {}
        for k in self.edges:
            cells, ends = self.cells_of(k)
            self.masks[k] = (mask_of(cells), mask_of((xs[i], ys[j]) for i, j in ends))

    def cells_of(self, key):
        k, i, j = key
        if k == "h":
            return [(c, self.ys[j]) for c in range(self.xs[i] + 1, self.xs[i + 1])], [(i, j), (i + 1, j)]
        return [(self.xs[i], r) for r in range(self.ys[j] + 1, self.ys[j + 1])], [(i, j), (i, j + 1)]

    def image(self, key, t):
        """The segment that transform t maps `key` onto, or None when it is not on the lattice."""
        cells, _ = self.cells_of(key)
        return self.by_cells.get(tuple(sorted(t(c, r) for c, r in cells)))

    def orbit(self, key, sym):
        out = []
        for t in transforms(sym):
            img = self.image(key, t)
            if img is None:
                return None
            if img not in out:
                out.append(img)
        return out


# --- grids as bit sets: bit r * 34 + c is cell (c, r); columns and rows 0 and 33 are padding --------

STRIDE = SIDE + 2


OUTSIDE = 1 << (STRIDE * STRIDE)  # stands for any cell off the grid


def bit(c, r):
    if not (0 <= c < STRIDE and 0 <= r < STRIDE):
        return OUTSIDE
    return 1 << (r * STRIDE + c)


def mask_of(cells):
    m = 0
    for c, r in cells:
        m |= bit(c, r)
    return m


INSIDE = mask_of((c, r) for c in range(2, SIDE) for r in range(2, SIDE))


def spread(m):
    """Every cell that shares a side with a cell of m."""
    return (m << 1) | (m >> 1) | (m << STRIDE) | (m >> STRIDE)


def popcount(m):
    return bin(m).count("1")


# --- features: whole shapes laid into the wall ----------------------------------------------------

class Feature:
    """Cells of one value laid into wall (or, for a cover, over plain floor); `mouths` are the
    outside cells it may touch, which must be walkable."""

    def __init__(self, kind, cells, value, mouths, over=False, asym=False):
        self.kind, self.cells, self.value, self.mouths = kind, cells, value, mouths
        self.over, self.asym = over, asym
        self.mask = mask_of(cells)
        self.mouth_mask = mask_of(mouths)

    def mapped(self, t):
        return Feature(self.kind, [t(c, r) for c, r in self.cells], self.value,
                       [t(c, r) for c, r in self.mouths], self.over, self.asym)


def add(p, d, k=1):
    return (p[0] + d[0] * k, p[1] + d[1] * k)


def make_stub(a, d, k, v):
    return Feature("stub", [add(a, d, i) for i in range(1, k + 1)], v, [a])


def make_den(a, d, k):
    cells = [add(a, d, i) for i in range(1, k + 2)]
    center = add(a, d, k + 2)
    p = (d[1], d[0])
    cells += [center, add(center, p), add(center, p, -1), add(center, d)]
    return Feature("den", cells, TUNNEL, [a])


def make_u(a, d, p, w, depth, v):
    b = add(a, p, w)
    cells = []
    for i in range(1, depth + 1):
        cells += [add(a, d, i), add(b, d, i)]
    for j in range(1, w):
        cells.append(add(add(a, d, depth), p, j))
    return Feature("u", cells, v, [a, b])


def make_ring(a, d, p, off, w, h):
    cells = [add(a, d, 1)]
    corner = add(add(a, d, 2), p, -off)
    for i in range(w):
        for j in range(h):
            if i in (0, w - 1) or j in (0, h - 1):
                cells.append(add(add(corner, p, i), d, j))
    return Feature("ring", cells, TUNNEL, [a])


def make_cross(walk, a, d, v, longest):
    cells = []
    q = add(a, d)
    while inside(q) and not walk & bit(*q) and len(cells) < longest:
        cells.append(q)
        q = add(q, d)
    if len(cells) < 3 or not inside(q) or not walk & bit(*q):
        return None
    return Feature("cross", cells, v, [a, q])


def make_cover(floor, a, d, k):
    """Covers k cells of a straight floor channel starting at a, running along d."""
    p = (d[1], d[0])
    cells = []
    q = a
    walk = floor
    for _ in range(k):
        if not inside(q) or not floor & bit(*q):
            return None
        cells.append(q)
        q = add(q, d)
    m = mask_of(cells)
    side = mask_of(add(c, p) for c in cells) | mask_of(add(c, p, -1) for c in cells)
    before, after = add(a, d, -1), q
    if side & walk or not floor & bit(*before) or not floor & bit(*after):
        return None
    del m
    return Feature("cover", cells, TUNNEL, [before, after], over=True)


def inside(p):
    return 2 <= p[0] <= SIDE - 1 and 2 <= p[1] <= SIDE - 1


# --- a design: skeleton plus features --------------------------------------------------------------

class Design:
    def __init__(self, lattice, sym):
        self.lat, self.sym = lattice, sym
        self.base = dict(lattice.edges)  # the skeleton as laid out, before any fitting
        self.features = []

    def copy(self):
        d = Design.__new__(Design)
        d.lat = Lattice.__new__(Lattice)
        d.lat.xs, d.lat.ys, d.lat.edges = self.lat.xs, self.lat.ys, dict(self.lat.edges)
        d.lat.by_cells, d.lat.masks = self.lat.by_cells, self.lat.masks
        d.sym, d.base, d.features = self.sym, self.base, list(self.features)
        return d

    def skeleton_masks(self):
        fl = tu = nf = nt = 0
        for key, v in self.lat.edges.items():
            if v is None:
                continue
            cells, ends = self.lat.masks[key]
            if v == FLOOR:
                fl |= cells
                nf |= ends
            else:
                tu |= cells
                nt |= ends
        return fl | nf, tu | (nt & ~nf)

    def render(self):
        """(floor, tunnel) bit sets, or None when a feature overlaps something it may not."""
        fl, tu = self.skeleton_masks()
        for f in self.features:
            if f.over:
                continue
            if f.mask & ~INSIDE or f.mask & (fl | tu):
                return None
            if f.value == FLOOR:
                fl |= f.mask
            else:
                tu |= f.mask
        for f in self.features:
            if not f.over:
                continue
            if f.mask & ~fl:
                return None
            fl &= ~f.mask
            tu |= f.mask
        return fl, tu


BITS = STRIDE * STRIDE


def reverse(m):
    return int(format(m, f"0{BITS}b")[::-1], 2)


def fill_up(seed, m):
    """Seed bits (inside m) spread towards higher bits to the end of their runs in m: one sweep to
    the right along every row, since the padding columns stop the carry."""
    return (m & ~(m + seed)) | seed


def connected(w):
    if not w:
        return False
    reach = w & -w
    w_rev = reverse(w)
    while True:
        grown = fill_up(reach, w)
        grown = reverse(fill_up(reverse(grown), w_rev))
        grown |= ((grown << STRIDE) | (grown >> STRIDE)) & w
        if grown == reach:
            return reach == w
        reach = grown


def valid(design, g):
    if g is None:
        return False
    fl, tu = g
    w = fl | tu
    a, b, e, f = w, w >> 1, w >> STRIDE, w >> (STRIDE + 1)
    if a & b & e & f:
        return False  # two cells wide
    if (a & f & ~b & ~e) | (b & e & ~a & ~f):
        return False  # channels touching only at a corner
    for ft in design.features:
        if ft.mouth_mask & ~w:
            return False
        if spread(ft.mask) & ~ft.mask & w & ~ft.mouth_mask:
            return False  # a dead-end shape that leaks into another channel
    return connected(w)


def counts(g):
    return popcount(g[0]), popcount(g[1])


def dead_ends(w):
    """Walkable cells with exactly one walkable neighbour."""
    x1, x2, x3, x4 = w << 1, w >> 1, w << STRIDE, w >> STRIDE
    s1, c1, s2, c2 = x1 ^ x2, x1 & x2, x3 ^ x4, x3 & x4
    return w & (s1 ^ s2) & ~(c1 | c2) & ~(s1 & s2)


def to_grid(g):
    fl, tu = g
    out = {}
    for c in range(1, SIDE + 1):
        for r in range(1, SIDE + 1):
            b = bit(c, r)
            out[(c, r)] = FLOOR if fl & b else TUNNEL if tu & b else WALL
    return out


# --- the fitter ------------------------------------------------------------------------------------

class Style:
    """How a theme likes its touches: feature weights for proposals and prices in the cost."""

    def __init__(self, propose, price, edge_price, dead_price, longest_cross=12, edge_states=None,
                 short_price=15, short_len=2):
        self.propose, self.price, self.short_price = propose, price, short_price
        self.short_len = short_len
        self.edge_price, self.dead_price = edge_price, dead_price
        self.longest_cross = longest_cross
        self.edge_states = edge_states or [None, FLOOR, TUNNEL]


def penalty(design, g, style):
    cost = 0.0
    den_mask = 0
    for f in design.features:
        cost += style.price.get(f.kind, 5) + (40 if f.asym else 0)
        if f.kind == "den":
            den_mask |= f.mask
    for key, v in design.lat.edges.items():
        if v != design.base[key]:
            cost += style.edge_price
    fl, tu = g
    ends = dead_ends(fl | tu)
    cost += style.dead_price * popcount(ends & fl)
    cost += 2 * style.dead_price * popcount(ends & tu & ~den_mask)
    for key, v in design.lat.edges.items():
        if v == TUNNEL:
            cells, ends_mask = design.lat.masks[key]
            if popcount(cells) <= style.short_len and ends_mask & fl == ends_mask:
                cost += style.short_price  # a covered bit too short to read as a passage
    return cost


def image_masks(f, sym):
    """The cells of a feature and of its mirror images: a feature goes with its images."""
    if f.asym:
        return {f.mask}
    return {f.mapped(t).mask for t in transforms(sym)}


def propose(design, g, rng, style, allow_asym):
    """A changed copy of the design, or None."""
    d = design.copy()
    sym = "none" if allow_asym else design.sym
    kind = rng.choices(list(style.propose), weights=list(style.propose.values()))[0]
    if kind == "drop":
        if not d.features:
            return None
        victim = rng.choice(d.features)
        gone = image_masks(victim, design.sym)
        d.features = [f for f in d.features if f.mask not in gone]
        return d
    if kind == "run":
        # A straight run of segments along one line becomes floor, tunnel or wall as a whole.
        key = rng.choice(list(d.lat.edges))
        k, i, j = key
        length = rng.randint(2, 5)
        new = rng.choice([s for s in style.edge_states])
        for step in range(length):
            cur = (k, i + step, j) if k == "h" else (k, i, j + step)
            if cur not in d.lat.edges:
                break
            orbit = d.lat.orbit(cur, design.sym)
            if orbit is None:
                return None
            for o in orbit:
                d.lat.edges[o] = new
        return d
    if kind == "edge":
        key = rng.choice(list(d.lat.edges))
        orbit = d.lat.orbit(key, design.sym)
        if orbit is None:
            return None
        states = [s for s in style.edge_states if s != d.lat.edges[key]]
        new = rng.choice(states)
        for k in orbit:
            d.lat.edges[k] = new
        return d
    fl, tu = g
    w = fl | tu
    while True:
        a = (rng.randint(2, SIDE - 1), rng.randint(2, SIDE - 1))
        if w & bit(*a):
            break
    dd = rng.choice(DIRS)
    p = rng.choice([(dd[1], dd[0]), (-dd[1], -dd[0])])
    f = None
    if kind == "stubF":
        f = make_stub(a, dd, rng.randint(1 if allow_asym else 2, 4), FLOOR)
    elif kind == "den":
        f = make_den(a, dd, rng.choice([0, 0, 1]))
    elif kind == "uT":
        f = make_u(a, dd, p, rng.randint(2, 6), rng.randint(2, 6), TUNNEL)
    elif kind == "uF":
        f = make_u(a, dd, p, rng.randint(2, 6), rng.randint(2, 5), FLOOR)
    elif kind == "ring":
        rw, rh = rng.randint(3, 7), rng.randint(3, 7)
        f = make_ring(a, dd, p, rng.randint(1, rw - 2), rw, rh)
    elif kind == "crossT":
        f = make_cross(w, a, dd, TUNNEL, style.longest_cross)
    elif kind == "crossF":
        f = make_cross(w, a, dd, FLOOR, style.longest_cross)
    elif kind == "cover":
        f = make_cover(fl, a, dd, rng.randint(3, 8))
    if f is None:
        return None
    # The shape and its mirror images, merged into one feature when they meet.
    images = [f.mapped(t) for t in transforms(sym)]
    merged = []
    for im in images:
        if any(im.mask & m.mask for m in merged):
            if any(im.mask == m.mask for m in merged):
                continue
            return None
        merged.append(im)
    for im in merged:
        im.asym = allow_asym
    d.features.extend(merged)
    return d


def fit(design, target, style, rng, iterations):
    g = design.render()
    if not valid(design, g):
        return None, None
    ft, tt = target
    odd_needed = sum(1 for x in target if x % len(transforms(design.sym)) != 0)

    def cost_of(dsg, grid):
        fl, tu = counts(grid)
        return 60 * (abs(fl - ft) + abs(tu - tt)) + penalty(dsg, grid, style)

    cur, cur_g = design, g
    cur_cost = cost_of(cur, cur_g)
    best = (cur_cost, cur, cur_g)
    for it in range(iterations):
        temp = 40.0 * (1 - it / iterations) + 0.3
        asym_now = sum(1 for f in cur.features if f.asym)
        allow_asym = odd_needed and asym_now < 2 and rng.random() < 0.25
        cand = propose(cur, cur_g, rng, style, allow_asym)
        if cand is None:
            continue
        cg = cand.render()
        if not valid(cand, cg):
            continue
        c = cost_of(cand, cg)
        if c <= cur_cost or rng.random() < math.exp((cur_cost - c) / temp):
            cur, cur_g, cur_cost = cand, cg, c
            if c < best[0]:
                best = (c, cand, cg)
    return best[1], best[2]


def finish(design, g, target, style):
    """Closes a small gap left by the fitter: one shape off the mirror (a floor or tunnel niche, a
    den or a covered stretch), on its own or together with one mirrored switch of a segment or
    the removal of one feature. Needed where a count is odd, since mirrored touches come in pairs."""
    if counts(g) == tuple(target):
        return design, g
    base = counts(g)

    def delta(d):
        r = d.render()
        if not valid(d, r):
            return None, None
        f, t = counts(r)
        return (f - base[0], t - base[1]), r

    paired = {}
    seen_orbits = set()
    for key in design.lat.edges:
        orbit = design.lat.orbit(key, design.sym)
        if orbit is None or tuple(sorted(orbit)) in seen_orbits:
            continue
        seen_orbits.add(tuple(sorted(orbit)))
        for new in style.edge_states:
            if new == design.lat.edges[key]:
                continue
            d = design.copy()
            for k in orbit:
                d.lat.edges[k] = new
            dl, r = delta(d)
            if dl is not None:
                paired.setdefault(dl, []).append(("edges", orbit, new))
    for f in design.features:
        d = design.copy()
        gone = image_masks(f, design.sym)
        d.features = [x for x in d.features if x.mask not in gone]
        dl, r = delta(d)
        if dl is not None:
            paired.setdefault(dl, []).append(("drop", f, None))

    fl, tu = g
    w = fl | tu
    best = None
    for c in range(2, SIDE):
        for r in range(2, SIDE):
            a = (c, r)
            if not w & bit(*a):
                continue
            for dd in DIRS:
                shapes = [make_stub(a, dd, k, v) for k in (1, 2, 3) for v in (FLOOR, TUNNEL)]
                shapes += [make_den(a, dd, k) for k in (0, 1)]
                shapes += [x for x in (make_cover(fl, a, dd, k) for k in (3, 4, 5)) if x is not None]
                for f in shapes:
                    f.asym = True
                    d = design.copy()
                    d.features.append(f)
                    dl, rg = delta(d)
                    if dl is None:
                        continue
                    need = (target[0] - base[0] - dl[0], target[1] - base[1] - dl[1])
                    options = [None] if need == (0, 0) else paired.get(need, [])
                    for opt in options:
                        dd2 = d.copy()
                        if opt is not None:
                            what, arg, new = opt
                            if what == "edges":
                                for k in arg:
                                    dd2.lat.edges[k] = new
                            else:
                                gone = image_masks(arg, design.sym)
                                dd2.features = [x for x in dd2.features if x.mask not in gone]
                        r2 = dd2.render()
                        if not valid(dd2, r2) or counts(r2) != tuple(target):
                            continue
                        cost = penalty(dd2, r2, style)
                        if best is None or cost < best[0]:
                            best = (cost, dd2, r2)
    if best is None:
        return design, g
    return best[1], best[2]


# --- theme skeletons -------------------------------------------------------------------------------

def lay_all(lat, v=FLOOR):
    for key in lat.edges:
        lat.edges[key] = v


def positions(rng, sym_axis, choices, center_gaps):
    if sym_axis:
        return mirrored_positions(rng, choices, 15, center_gaps)
    return free_positions(rng, choices)


def skeleton(level, recipe, rng):
    """The lattice of a level laid out by its theme's rules, with a text saying how."""
    sym = recipe["sym"]
    lr = sym in ("lr", "both", "rot")
    tb = sym in ("tb", "both", "rot")
    xs = positions(rng, lr, recipe["xstep"], recipe.get("xgap", (3, 4, 5, 6, 7)))
    ys = positions(rng, tb, recipe["ystep"], recipe.get("ygap", (3, 4, 5, 6, 7)))
    lat = Lattice(xs, ys)
    lay_all(lat)
    rule = recipe["rule"]
    if rule == "corridors":
        # Long rows along ys; short connectors between neighbouring rows, staggered like bricks.
        period = recipe["period"]
        for (k, i, j) in lat.edges:
            if k == "v":
                lat.edges[(k, i, j)] = None
        for (k, i, j) in list(lat.edges):
            if k == "v" and ((i + 2 * j) % period == 0 or (i in (0, len(xs) - 1) and recipe.get("sides"))):
                for key in lat.orbit((k, i, j), sym) or [(k, i, j)]:
                    lat.edges[key] = FLOOR
    if rule == "maze":
        # A mirrored spanning tree over the crossings plus a few extra loops: an icy maze.
        for key in lat.edges:
            lat.edges[key] = None
        nodes = [(i, j) for i in range(len(xs)) for j in range(len(ys))]
        start = rng.choice(nodes)
        joined = {start}
        frontier = [k for k in lat.edges if start in lat.cells_of(k)[1]]
        while frontier:
            key = frontier.pop(rng.randrange(len(frontier)))
            ends = lat.cells_of(key)[1]
            new = [n for n in ends if n not in joined]
            if not new:
                continue
            orbit = lat.orbit(key, sym) or [key]
            for k in orbit:
                lat.edges[k] = FLOOR
                for n in lat.cells_of(k)[1]:
                    if n not in joined:
                        joined.add(n)
                        frontier.extend(e for e in lat.edges if n in lat.cells_of(e)[1] and lat.edges[e] is None)
        extra = recipe.get("loops", 0)
        keys = [k for k, v in lat.edges.items() if v is None]
        rng.shuffle(keys)
        for key in keys[:extra]:
            for k in lat.orbit(key, sym) or [key]:
                lat.edges[k] = FLOOR
    if rule in ("islands", "fields"):
        # Big islands: drop whole inner segments so blocks merge, keep the shore roads.
        drop = recipe["drop"]
        keys = [k for k in lat.edges]
        rng.shuffle(keys)
        dropped = 0
        for key in keys:
            if dropped >= drop:
                break
            orbit = lat.orbit(key, sym)
            if orbit is None or any(lat.edges[k] is None for k in orbit):
                continue
            saved = {k: lat.edges[k] for k in orbit}
            for k in orbit:
                lat.edges[k] = None
            d = Design(lat, sym)
            g = d.skeleton_masks()
            if not valid(d, g) or dead_ends(g[0] | g[1]):
                for k, v in saved.items():
                    lat.edges[k] = v
                continue
            dropped += 1
    if rule == "islands" and recipe.get("broken"):
        # Broken roads: on some inner lines a stretch of two or three segments runs under the
        # crust, leaving open road at both ends.
        lines = [("h", j) for j in range(1, len(ys) - 1)] + [("v", i) for i in range(1, len(xs) - 1)]
        rng.shuffle(lines)
        for kind, n in lines[: recipe["broken"]]:
            keys = sorted(k for k in lat.edges if k[0] == kind and (k[2] if kind == "h" else k[1]) == n)
            length = rng.choice((2, 3))
            first = rng.randint(1, max(1, len(keys) - length - 1))
            for key in keys[first:first + length]:
                if lat.edges[key] == FLOOR:
                    for k in lat.orbit(key, sym) or [key]:
                        lat.edges[k] = TUNNEL
    if "tunnel_lines" in recipe:
        # Whole channel segments that run under the surface.
        keys = [k for k, v in lat.edges.items() if v is not None]
        rng.shuffle(keys)
        for key in keys[: recipe["tunnel_lines"]]:
            for k in lat.orbit(key, sym) or [key]:
                if lat.edges[k] is not None:
                    lat.edges[k] = TUNNEL
    how = (f"{THEMES[(level - 1) // 10]}, {recipe['rule']} on columns {','.join(map(str, xs))} "
           f"and rows {','.join(map(str, ys))}, {describe_sym(sym)}")
    return Design(lat, sym), how


def describe_sym(sym):
    return {"lr": "mirrored left to right", "tb": "mirrored top to bottom",
            "both": "mirrored both ways", "rot": "turned half round onto itself",
            "none": "not mirrored"}[sym]


def describe_features(design):
    names = {"stub": "dead-end stub", "den": "tunnel den", "u": "U passage", "ring": "tunnel ring",
             "cross": "cross passage", "cover": "covered stretch"}
    tally = {}
    for f in design.features:
        v = "tunnel" if f.value == TUNNEL and f.kind in ("stub", "u", "cross") else ""
        name = (v + " " if v else "") + names[f.kind]
        tally[name] = tally.get(name, 0) + 1
        del v
    changed = sum(1 for k, v in design.lat.edges.items() if v != design.base[k])
    plural = lambda name: name + ("es" if name.endswith("h") else "s")
    parts = [f"{n} {plural(name) if n > 1 else name}" for name, n in sorted(tally.items())]
    if changed:
        parts.append(f"{changed} segments switched")
    asym = sum(1 for f in design.features if f.asym)
    if asym:
        parts.append(f"of these shapes {asym} off the mirror to hit the counts exactly")
    return ", ".join(parts) if parts else "nothing"


# --- the forty recipes -----------------------------------------------------------------------------

GRASS_STYLE = Style(
    propose={"edge": 5, "run": 3, "drop": 4, "stubF": 1, "den": 2, "uT": 4, "uF": 1, "ring": 3,
             "crossT": 2, "cover": 1},
    price={"stub": 24, "den": 10, "u": 8, "ring": 8, "cross": 12, "cover": 14},
    edge_price=2, dead_price=8)
DESERT_STYLE = Style(
    propose={"edge": 3, "run": 6, "drop": 4, "stubF": 1, "den": 1, "uT": 2, "uF": 1, "ring": 1,
             "crossT": 2, "crossF": 1, "cover": 4},
    price={"stub": 24, "den": 14, "u": 12, "ring": 12, "cross": 12, "cover": 8},
    edge_price=2, dead_price=6)
SNOW_STYLE = Style(
    propose={"edge": 3, "run": 6, "drop": 4, "stubF": 1, "den": 3, "uT": 2, "uF": 1, "ring": 2,
             "crossT": 2, "cover": 3},
    price={"stub": 24, "den": 8, "u": 10, "ring": 10, "cross": 12, "cover": 10},
    edge_price=1, dead_price=3, short_price=6)
LAVA_STYLE = Style(
    propose={"edge": 3, "run": 5, "drop": 4, "stubF": 1, "den": 2, "uT": 3, "uF": 1, "ring": 4,
             "crossT": 1, "cover": 2},
    price={"stub": 24, "den": 12, "u": 10, "ring": 8, "cross": 16, "cover": 14},
    edge_price=2, dead_price=8, short_price=25, short_len=3)
STYLES = [GRASS_STYLE, DESERT_STYLE, SNOW_STYLE, LAVA_STYLE]

G = dict(rule="fields", xstep=(4, 5, 6, 7), ystep=(4, 5, 6, 7), drop=3)
D = dict(rule="corridors", xgap=(3, 5), ygap=(3, 4, 5))
S = dict(rule="maze", xstep=(3,), ystep=(3,), xgap=(3, 5), ygap=(3, 5))
L = dict(rule="islands", xstep=(4, 5, 6), ystep=(4, 5, 6))
RECIPES = {
    2: dict(G, sym="lr", xstep=(5, 6, 7), ystep=(5, 6, 7)),
    3: dict(G, sym="tb", xstep=(3, 4, 5), ystep=(3, 4, 5)),
    4: dict(G, sym="lr", xstep=(4, 5)),
    5: dict(G, sym="tb"),
    6: dict(G, sym="lr", xstep=(3, 4), ystep=(3, 4), drop=2),
    7: dict(G, sym="tb", ystep=(4, 5)),
    8: dict(G, sym="both", xstep=(5, 6, 7), ystep=(5, 6, 7)),
    9: dict(G, sym="lr", xstep=(3, 4, 5), ystep=(4, 5)),
    10: dict(G, sym="rot", xstep=(5, 6, 7), ystep=(5, 6, 7), drop=4),
    11: dict(D, sym="lr", xstep=(2,), ystep=(2, 2, 2, 3), period=7, sides=True, xgap=(5,)),
    12: dict(D, sym="lr", xstep=(2, 3), ystep=(3,), period=5),
    13: dict(D, sym="lr", xstep=(3,), ystep=(3, 4), period=4, transpose=True),
    14: dict(D, sym="tb", xstep=(2, 3), ystep=(3,), period=5, ygap=(5,)),
    15: dict(D, sym="lr", xstep=(3, 4), ystep=(4,), period=3, ygap=(3, 4, 5, 6), transpose=True),
    16: dict(D, sym="lr", xstep=(3, 4), ystep=(4, 5), period=3, ygap=(3, 4, 5, 6), tunnel_lines=10),
    17: dict(D, sym="both", xstep=(2, 3), ystep=(3,), period=5, ygap=(3, 5), transpose=True),
    18: dict(D, sym="tb", xstep=(2,), ystep=(2, 3), period=6, xgap=(5,), ygap=(3,)),
    19: dict(D, sym="lr", xstep=(2, 3), ystep=(3,), period=4, transpose=True),
    # A connector every other crossing: more corners to turn at, a longer hunt.
    20: dict(D, sym="rot", xstep=(3,), ystep=(3, 4), period=2, ygap=(3, 5)),
    # Fewer extra loops than the other icy mazes: of the layouts measured, the one a person clears
    # most surely, the easiest of the snow fields.
    21: dict(S, sym="lr", xstep=(3, 4), ystep=(3, 4), loops=3),
    22: dict(S, sym="lr", loops=10),
    23: dict(S, sym="tb", ystep=(3, 4), loops=8),
    24: dict(S, sym="rot", loops=10),
    25: dict(S, sym="lr", loops=8),
    26: dict(S, sym="both", loops=12),
    27: dict(S, sym="tb", loops=10),
    28: dict(S, sym="lr", loops=12),
    29: dict(S, sym="rot", loops=12),
    30: dict(S, sym="lr", loops=14),
    # Islands four cells apart both ways: roads close together, the easiest of the lava fields.
    31: dict(L, sym="lr", xstep=(4,), ystep=(4,), drop=4, broken=2),
    32: dict(L, sym="tb", xstep=(5, 6, 7), drop=4, broken=3),
    33: dict(L, sym="both", xstep=(5, 6, 7), ystep=(5, 6, 7), drop=3, broken=2),
    34: dict(L, sym="lr", xstep=(4, 5), ystep=(4, 5), drop=4, broken=3),
    35: dict(L, sym="tb", xstep=(4,), ystep=(4, 5), drop=2, broken=3),
    36: dict(L, sym="lr", xstep=(4, 5), ystep=(4, 5), drop=4, broken=3),
    37: dict(L, sym="lr", drop=4, broken=4),
    38: dict(L, sym="both", xstep=(4, 5), ystep=(4, 5), drop=4, broken=4),
    39: dict(L, sym="tb", xstep=(4, 5, 6), ystep=(4, 5), drop=4, broken=2),
    40: dict(L, sym="rot", drop=6, broken=5),
}


def build_level(level, seeds, iterations):
    recipe = RECIPES[level]
    style = STYLES[(level - 1) // 10]
    target = COUNTS[level - 1]
    best = None
    for seed in seeds:
        rng = random.Random(level * 1000 + seed)
        try:
            design, how = skeleton(level, recipe, rng)
        except RuntimeError:
            continue
        fitted, g = fit(design, target, style, rng, iterations)
        if fitted is None:
            continue
        fl, tu = counts(g)
        score = 60 * (abs(fl - target[0]) + abs(tu - target[1])) + penalty(fitted, g, style)
        if best is None or score < best[0]:
            best = (score, seed, fitted, g, how)
        if (fl, tu) == target and penalty(fitted, g, style) < 30:
            break
    if best is not None and counts(best[3]) != tuple(target):
        score, seed, fitted, g, how = best
        done, done_g = finish(fitted, g, target, style)
        if counts(done_g) != tuple(target):
            # Both counts odd-off: mend the floor first, then the tunnels.
            done, done_g = finish(fitted, g, (target[0], counts(g)[1]), style)
            done, done_g = finish(done, done_g, target, style)
        fitted, g = done, done_g
        best = (score, seed, fitted, g, how)
    return best


def drawing(g, transpose=False):
    at = (lambda c, r: g[(r, c)]) if transpose else (lambda c, r: g[(c, r)])
    return ["".join(CHAR[at(c, r)] for c in range(1, SIDE + 1)) for r in range(1, SIDE + 1)]


def seed_block(level, variant=None):
    """The seeds a level is fitted with: block k of SEEDS seeds, k from VARIANTS unless given."""
    k = VARIANTS.get(level, 0) if variant is None else variant
    return range(k * SEEDS, (k + 1) * SEEDS)


def make_one(level, variant=None):
    """The drawing and header lines of one level (from seed block `variant` when given)."""
    if level == 1:
        return LEVEL_ONE, ["grass: the classic level, drawn by hand; its tunnel is a U passage around the",
                           "central block, opening onto the channel above it"]
    seeds = seed_block(level, variant)
    result = build_level(level, seeds, ITERATIONS)
    if result is None:
        print(f"level {level}: no layout", file=sys.stderr)
        return None, None
    _, seed, design, g, how = result
    fl, tu = counts(g)
    if (fl, tu) != COUNTS[level - 1]:
        print(f"level {level}: reached {fl}/{tu}, wants {COUNTS[level - 1]}", file=sys.stderr)
    transpose = RECIPES[level].get("transpose", False)
    if transpose:
        how += ", then turned on its side (rows become columns)"
    print(f"level {level} done", file=sys.stderr)
    picked = ""
    if seeds.start != 0:
        picked = f" (seed block {seeds.start}-{seeds.stop - 1}, picked for the level's place in the order of difficulty)"
    return drawing(to_grid(g), transpose), [f"{how};", f"fitted with seed {seed}{picked}: {describe_features(design)}"]


def read_levels(path):
    """The drawings and headers of a levels file, by level number."""
    levels = {}
    current = None
    for line in open(path).read().splitlines():
        if line.startswith("level "):
            current = int(line[6:])
            levels[current] = ([], [])
        elif current is not None and line.startswith("; "):
            levels[current][1].append(line[2:])
        elif current is not None and line:
            levels[current][0].append(line)
    return levels


def levels_text(levels):
    """The text of a levels file: the levels given as {number: (drawing, header)}, in order;
    those without a drawing are left out."""
    out = ["; Quobble levels: forty maps of 32 rows by 32 columns.",
           "; '#' wall, '.' floor, 'o' tunnel. Written by make_levels.py beside this file; the header",
           "; of each level says how it was made. quobble-levelc checks this file and writes",
           "; assets/levels.bin from it.", ""]
    for level in sorted(levels):
        rows, header = levels[level]
        if rows is None:
            continue
        out.append(f"level {level}")
        out.extend("; " + h for h in header)
        out.extend(rows)
        out.append("")
    return "\n".join(out)


SEEDS = 8
ITERATIONS = 4000

# Within each theme the first level is the easiest and the tenth the hardest, as the simulator's
# leading player (a person who presses a little ahead of the mice it saw 400 ms before) measures them
# on the game seeds 1 to 40: fewer runs won is harder, and between equal counts a longer median time
# to win. A level listed here is fitted with seed block k (the seeds k * SEEDS to
# k * SEEDS + SEEDS - 1) instead of the first one, chosen with order_levels.py beside this file for
# the place the level takes in its theme; every other level uses block 0.
VARIANTS = {
    2: 7, 6: 7, 9: 5, 10: 25,
    11: 14, 14: 3, 15: 11, 16: 2, 17: 6, 19: 8, 20: 17,
    21: 1, 27: 1, 29: 2, 30: 20,
    31: 2, 33: 10, 38: 1, 39: 4, 40: 27,
}


def main():
    import multiprocessing
    unknown = [a for i, a in enumerate(sys.argv[1:], 1) if a != "--only" and sys.argv[i - 1] != "--only"]
    if unknown:
        # Anything else (--help included) must not start a remake that rewrites levels.txt.
        print(__doc__, file=sys.stderr)
        sys.exit(0 if unknown[0] in ("-h", "--help") else 2)
    only = [int(x) for x in sys.argv[sys.argv.index("--only") + 1].split(",")] if "--only" in sys.argv else None
    wanted = only or list(range(1, 41))
    with multiprocessing.Pool(2) as pool:
        made = dict(zip(wanted, pool.map(make_one, wanted)))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels.txt")
    if only is not None and os.path.exists(path):
        # Remake just these levels and keep the others as the file has them.
        kept = read_levels(path)
        for level, entry in kept.items():
            made.setdefault(level, entry)
        wanted = sorted(made)
    with open(path, "w") as f:
        f.write(levels_text({level: made[level] for level in wanted}))


if __name__ == "__main__":
    main()
