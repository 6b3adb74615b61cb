#!/usr/bin/env python3
"""Finds level layouts for the order of difficulty within each theme: the first level of a theme
the easiest, the tenth the hardest.

A level's difficulty is how the simulator's leading player (a person who presses a little ahead of
the mice it saw 400 ms before) fares on it over the game seeds 1 to N (or A to B), as quobble-sim
measures it: the fewer runs won the harder, and between equal win counts the longer median time to
win. A fit is measured on the seeds it was fitted with: check it on other seeds before trusting it.
make_levels.py fits a level with a block of its seeds (VARIANTS there); this script fits one level
with other seed blocks, plays every candidate with quobble-sim (--levels-file: the current
levels.txt with just that level replaced, so nothing is rebuilt) and prints one line per candidate:
the block, the seed the fitter kept, the player's wins, its median time to win, the quartiles of the
win times, the median number of births in a run, and the median time to a loss with nobody playing.
Put the block that fits the theme's order into VARIANTS in make_levels.py and remake the level.

    python3 tools/levels/order_levels.py 10 --blocks 1-12
    python3 tools/levels/order_levels.py 10 --blocks 3,7 --seeds 80     measure two again, more seeds
    python3 tools/levels/order_levels.py --theme 1 --seeds 40           measure a theme as it stands
    python3 tools/levels/order_levels.py --theme 1 --seeds 101-180      and on seeds no fit has seen
    python3 tools/levels/order_levels.py 20 --blocks 0-5 --recipe '{"period": 6}'   a changed recipe
    python3 tools/levels/order_levels.py --theme 1 --player expert      as another player sees it

A recipe change that is kept goes into RECIPES in make_levels.py, where the level's header reads it.

Candidates are kept under build/order_levels/ (level_L_block_K.txt: the drawing and its header, in a
folder named after the generator's code), so measuring them again with other seeds does not fit
them again. Fitting is the slow part (some 15 s for one candidate); it runs on two processes, and
quobble-sim runs on every core.
"""

import argparse
import hashlib
import json
import multiprocessing
import os
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import make_levels  # noqa: E402

LEVELS_TXT = os.path.join(HERE, "levels.txt")
CACHE = os.path.join(ROOT, "build", "order_levels")


def numbers(text):
    """'1-4,7' -> [1, 2, 3, 4, 7]."""
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(part))
    return out


def generator_key():
    """A short hash of make_levels.py without its VARIANTS table: a fitted candidate stays good
    while nothing else in the generator changes."""
    text = open(os.path.join(HERE, "make_levels.py")).read()
    text = re.sub(r"^VARIANTS = \{.*?\}$", "", text, flags=re.S | re.M)
    return hashlib.sha1(text.encode()).hexdigest()[:10]


def cache_path(level, block, recipe):
    name = f"level_{level}_block_{block}"
    if recipe:
        name += "_recipe_" + hashlib.sha1(json.dumps(recipe, sort_keys=True).encode()).hexdigest()[:8]
    return os.path.join(CACHE, generator_key(), name + ".txt")


def fit(job):
    """Fits `level` with seed block `block` and the recipe changes `recipe`; the drawing and header
    lines, kept in the cache."""
    level, block, recipe = job
    path = cache_path(level, block, recipe)
    if os.path.exists(path):
        lines = open(path).read().splitlines()
        header = [x[2:] for x in lines if x.startswith("; ")]
        rows = [x for x in lines if x and not x.startswith(";")]
        return level, block, rows, header
    make_levels.RECIPES[level] = dict(make_levels.RECIPES[level], **recipe)
    rows, header = make_levels.make_one(level, block)
    if rows is not None:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("\n".join(["; " + h for h in header] + rows) + "\n")
    return level, block, rows, header


def measure(sim, levels_file, first, last, seeds, player):
    """Per level: the player's wins and runs, win times (s), births per run, times to loss with
    nobody playing (s). Runs are capped at 5 minutes of game time; a capped run is not a win."""
    cmd = [sim, "--levels-file", levels_file, "--levels", f"{first}-{last}", "--seeds", str(seeds),
           "--player", f"none,{player}", "--minutes", "5"]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    result = {}
    for line in out.splitlines():
        if not line.startswith("{"):
            continue
        r = json.loads(line)
        t = result.setdefault(r["level"], {"wins": 0, "runs": 0, "win_s": [], "births": [], "loss_s": []})
        if r["player"] == player:
            t["runs"] += 1
            t["births"].append(r["births"])
            if r["outcome"] == "win":
                t["wins"] += 1
                t["win_s"].append(r["sim_ms"] / 1000)
        elif r["outcome"] == "loss":
            t["loss_s"].append(r["sim_ms"] / 1000)
    return result


def median(values):
    return statistics.median(values) if values else float("nan")


def hardness(t):
    """Sorts from the easiest to the hardest: more wins first, then the shorter median win."""
    return (-t["wins"] / max(1, t["runs"]), median(t["win_s"]) if t["win_s"] else float("inf"))


def describe(t):
    """One line: wins, the median win time, its quartiles, the median births in a run, and the
    median loss with nobody playing."""
    wins = t["win_s"]
    q = statistics.quantiles(wins, n=4) if len(wins) >= 2 else [float("nan")] * 3
    return (f"{t['wins']}/{t['runs']} won, median {median(wins):6.1f} s, quartiles {q[0]:5.1f}-{q[2]:5.1f}, "
            f"births {median(t['births']):g}, loss alone {median(t['loss_s']):.1f} s")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("level", type=int, nargs="?", help="the level to fit anew (2 to 40)")
    ap.add_argument("--blocks", default="1-8", help="seed blocks to try, e.g. 1-12 or 3,7 (0 is the first block)")
    ap.add_argument("--seeds", default="20",
                    help="game seeds per candidate: N for 1 to N, or A-B (seeds a fit never saw)")
    ap.add_argument("--recipe", default="{}",
                    help='changes to the level\'s recipe in make_levels.py, as JSON: \'{"period": 6}\'')
    ap.add_argument("--theme", type=int, help="measure the ten levels of theme 1 to 4 as levels.txt has them")
    ap.add_argument("--player", default="leading", help="whose wins measure a level: casual, leading or expert")
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "quobble-sim"))
    ap.add_argument("--levels-txt", default=LEVELS_TXT, help="the levels the candidates are put into")
    args = ap.parse_args()
    current = make_levels.read_levels(args.levels_txt)

    if args.theme:
        first = (args.theme - 1) * 10 + 1
        result = measure(args.sim, args.levels_txt, first, first + 9, args.seeds, args.player)
        for n in range(first, first + 10):
            print(f"level {n:2}: {describe(result[n])}")
        order = sorted(range(first, first + 10), key=lambda n: hardness(result[n]))
        print(f"easiest to hardest: {' '.join(map(str, order))}; the first level is "
              f"{'' if order[0] == first else 'NOT '}the easiest, the tenth {'' if order[-1] == first + 9 else 'NOT '}"
              "the hardest")
        return
    if args.level is None or not 2 <= args.level <= 40:
        ap.error("give a level from 2 to 40, or --theme")

    recipe = json.loads(args.recipe)
    for key, value in recipe.items():
        if isinstance(value, list):
            recipe[key] = tuple(value)  # steps and gaps are tuples in the recipes
    jobs = [(args.level, k, recipe) for k in numbers(args.blocks)]
    with multiprocessing.Pool(2) as pool:
        fitted = pool.map(fit, jobs)
    for level, block, rows, header in fitted:
        if rows is None:
            print(f"block {block:3}: no layout")
            continue
        levels = dict(current)
        levels[level] = (rows, header)
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write(make_levels.levels_text(levels))
        try:
            t = measure(args.sim, f.name, level, level, args.seeds, args.player)[level]
        except subprocess.CalledProcessError as e:
            print(f"block {block:3}: refused by quobble-sim: {e.stderr.strip()}")
            continue
        finally:
            os.unlink(f.name)
        seed = header[-1].split(":")[0].replace("fitted with ", "").split(" (")[0]
        print(f"block {block:3} ({seed}): {describe(t)}", flush=True)


if __name__ == "__main__":
    main()
