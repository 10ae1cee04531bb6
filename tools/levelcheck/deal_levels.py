#!/usr/bin/env python3
"""Authoring aid for levels 2 to 40: deals candidate boards for the plan below, measures every
candidate with the level checker (the C++ program is the judge of what a board is worth) and
writes the chosen boards into levels.txt, below the hand-made tutorial. The seeds are fixed, so
the same plan and checker give the same levels.

  python3 tools/levelcheck/deal_levels.py --levelcheck build/release/tools/levelcheck/levelcheck
  python3 tools/levelcheck/build_levels.py

A wave of the plan: K kinds of bird with P birds each on K+E trees of P perches (E trees'
worth of free room), NEED trees to fill, V vine trees, B booms (with SLACK moves to spare over
the tightest boom count that still lets the wave be won), L loop trees, and a target for the
fewest moves. Options: vine_bare (a vine tree holds only its vine bird), boom_alone (the booms
start on one tree), cands (how many boards to deal).
"""
import argparse
import json
import math
import pathlib
import random
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import build_levels  # noqa: E402

MARK = "# ---- levels 2 to 40: dealt by deal_levels.py, do not edit below by hand ----"


def W(k, p, e, moves, need=None, v=0, b=0, slack=3, l=0, **opt):
    return dict(k=k, p=p, e=e, moves=moves, need=need or k, v=v, b=b, slack=slack, l=l, **opt)


# Groups of levels: a theme each, a mechanic introduced at the start of some, difficulty
# rising inside a group and falling back at the start of the next.
PLAN = {
    # First flights (plain trees, green).
    2: ("green", [W(2, 3, 1, 4)]),
    3: ("green", [W(3, 3, 1, 6), W(3, 4, 1, 9)]),
    # Vines (yellow): guide 0 on wave 0 shows a vine holding a bird, guide 1 on wave 1 an
    # empty vine tree that takes only its own kind.
    4: ("yellow", [W(2, 3, 1, 4, v=1), W(3, 3, 1, 6, v=1, vine_bare=1)]),
    5: ("yellow", [W(3, 3, 1, 6, v=1), W(3, 4, 1, 8, v=1)]),
    6: ("yellow", [W(3, 4, 1, 8, v=1), W(4, 3, 1, 9, v=2), W(4, 4, 2, 10, v=1)]),
    7: ("yellow", [W(4, 3, 1, 9, v=1), W(4, 4, 1, 12, v=2)]),
    8: ("yellow", [W(4, 4, 2, 10, v=2), W(5, 3, 1, 11, v=2), W(5, 4, 2, 13, v=2)]),
    9: ("yellow", [W(4, 4, 1, 12, v=2), W(5, 4, 2, 14, v=3), W(5, 4, 2, 15, v=2)]),
    10: ("yellow", [W(5, 3, 1, 11, v=2), W(5, 4, 2, 14, v=2), W(6, 4, 2, 16, v=3),
                    W(6, 4, 2, 17, v=3)]),
    # Booms (purple): guide 2 on level 11 wave 0.
    11: ("purple", [W(2, 3, 1, 5, b=1, slack=4, boom_alone=1), W(3, 3, 1, 7, b=1, slack=4)]),
    12: ("purple", [W(3, 3, 1, 7, b=1, slack=3), W(3, 4, 1, 9, b=1, slack=3)]),
    13: ("purple", [W(3, 4, 1, 9, b=1, slack=2), W(4, 3, 1, 10, b=2, slack=3),
                    W(4, 4, 2, 11, b=1, slack=2)]),
    14: ("purple", [W(4, 3, 1, 10, b=2, slack=2), W(4, 4, 1, 12, b=2, slack=2)]),
    15: ("purple", [W(4, 4, 2, 11, b=2, slack=2), W(5, 3, 1, 12, b=2, slack=2),
                    W(5, 4, 2, 14, b=2, slack=2)]),
    16: ("purple", [W(4, 4, 1, 13, b=2, slack=1), W(5, 4, 2, 15, b=3, slack=2),
                    W(5, 4, 1, 16, b=2, slack=1)]),
    # Booms and vines together (black).
    17: ("black", [W(3, 4, 1, 9, b=1, v=1, slack=3), W(4, 4, 2, 11, b=1, v=1, slack=2)]),
    18: ("black", [W(4, 3, 1, 10, b=1, v=2, slack=2), W(4, 4, 1, 13, b=2, v=1, slack=2),
                   W(5, 4, 2, 14, b=2, v=2, slack=2)]),
    19: ("black", [W(5, 3, 1, 12, b=2, v=2, slack=2), W(5, 4, 2, 15, b=2, v=2, slack=1),
                   W(5, 4, 1, 16, b=1, v=2, slack=1)]),
    20: ("black", [W(5, 4, 2, 14, b=2, v=2, slack=2), W(6, 4, 2, 16, b=2, v=2, slack=1),
                   W(6, 4, 2, 17, b=3, v=2, slack=1), W(6, 3, 1, 15, b=2, v=3, slack=1)]),
    21: ("black", [W(5, 4, 1, 16, b=2, v=2, slack=1), W(6, 4, 2, 17, b=2, v=3, slack=1),
                   W(6, 4, 2, 18, b=3, v=2, slack=1), W(7, 4, 2, 19, b=2, v=3, slack=1)]),
    # Loop trees (green): guide 3 on level 22 wave 0.
    22: ("green", [W(2, 3, 1, 4, l=1), W(3, 3, 1, 6, l=1)]),
    23: ("green", [W(3, 3, 1, 6, l=1), W(3, 4, 1, 8, l=1)]),
    24: ("green", [W(3, 4, 1, 8, l=1), W(4, 3, 1, 9, l=1), W(4, 4, 2, 10, l=1)]),
    25: ("green", [W(4, 3, 1, 9, l=1), W(4, 4, 1, 11, l=2)]),
    26: ("green", [W(4, 4, 2, 10, l=2), W(5, 3, 1, 11, l=1), W(5, 4, 2, 13, l=1)]),
    27: ("green", [W(4, 4, 1, 12, l=1), W(5, 4, 2, 14, l=2), W(5, 4, 1, 15, l=1)]),
    # Loops with vines (yellow).
    28: ("yellow", [W(3, 4, 1, 8, l=1, v=1), W(4, 4, 2, 10, l=1, v=1)]),
    29: ("yellow", [W(4, 3, 1, 10, l=1, v=2), W(4, 4, 1, 12, l=1, v=1),
                    W(5, 4, 2, 13, l=1, v=2)]),
    30: ("yellow", [W(5, 3, 1, 12, l=1, v=2), W(5, 4, 2, 14, l=2, v=1),
                    W(5, 4, 1, 15, l=1, v=2)]),
    31: ("yellow", [W(5, 4, 2, 14, l=1, v=2), W(6, 4, 2, 16, l=1, v=2),
                    W(6, 4, 2, 17, l=2, v=2), W(6, 3, 1, 15, l=1, v=3)]),
    # Loops with booms (purple).
    32: ("purple", [W(3, 4, 1, 9, l=1, b=1, slack=3), W(4, 4, 2, 11, l=1, b=1, slack=2)]),
    33: ("purple", [W(4, 3, 1, 10, l=1, b=1, slack=2), W(4, 4, 1, 12, l=1, b=2, slack=2),
                    W(5, 4, 2, 14, l=1, b=2, slack=2)]),
    34: ("purple", [W(5, 3, 1, 12, l=1, b=2, slack=2), W(5, 4, 2, 15, l=1, b=2, slack=1),
                    W(5, 4, 1, 16, l=1, b=1, slack=1)]),
    35: ("purple", [W(5, 4, 2, 14, l=1, b=2, slack=2), W(6, 4, 2, 16, l=1, b=2, slack=1),
                    W(6, 4, 2, 17, l=1, b=3, slack=1)]),
    # Everything together (black), up to the longest levels.
    36: ("black", [W(4, 4, 1, 11, l=1, v=1, b=1, slack=2), W(5, 4, 2, 13, l=1, v=1, b=1, slack=2),
                   W(5, 4, 2, 14, v=2, b=2, slack=2)]),
    37: ("black", [W(5, 3, 1, 12, l=1, v=2, b=1, slack=2), W(5, 4, 2, 14, l=2, v=1),
                   W(6, 4, 2, 16, v=2, b=2, slack=1), W(5, 4, 1, 16, l=1, v=1, b=1, slack=1)]),
    38: ("black", [W(5, 4, 2, 14, l=1, v=1, b=1, slack=2), W(6, 4, 2, 16, l=1, v=2, b=1, slack=1),
                   W(6, 4, 2, 17, v=3, b=2, slack=1), W(6, 4, 2, 17, l=2, v=2),
                   W(6, 3, 1, 16, l=1, v=2, b=2, slack=1)]),
    39: ("black", [W(5, 4, 1, 16, l=1, v=2, b=1, slack=1), W(6, 4, 2, 17, l=1, v=2, b=2, slack=1),
                   W(6, 4, 2, 18, v=3, b=3, slack=1), W(7, 4, 2, 19, l=1, v=2),
                   W(7, 4, 2, 19, l=1, v=2, b=2, slack=1)]),
    40: ("black", [W(5, 4, 2, 15, l=1, v=1, b=1, slack=2), W(6, 4, 2, 17, l=1, v=2, b=2, slack=1),
                   W(6, 4, 2, 18, v=3, b=3, slack=1), W(7, 4, 2, 19, l=2, v=2),
                   W(7, 4, 2, 20, l=1, v=3, b=2, slack=1), W(6, 4, 2, 20, l=1, v=3, b=2, slack=1)]),
}

MAX_STATES = 600_000  # keeps the whole set quick to check


def deal(rng, w):
    """One random board for wave plan w: a list of trees (codes, leaf, boomStep)."""
    n, p = w["k"] + w["e"], w["p"]
    # Booms take perches too: keep at least one tree's worth of free room.
    while n * p - (w["k"] * p + w["b"]) < p:
        n += 1
    for _ in range(1000):
        kinds = rng.sample(range(1, 11), w["k"])
        pool = [k for k in kinds for _ in range(p)] + [0] * w["b"]
        rng.shuffle(pool)
        stacks = [[] for _ in range(n)]
        if w.get("boom_alone") and w["b"]:
            pool = [x for x in pool if x != 0]
            stacks[rng.randrange(n)].extend([0] * w["b"])
        for piece in pool:
            room = [i for i in range(n) if len(stacks[i]) < p]
            stacks[rng.choice(room)].append(piece)
        if any(len(s) == p and s[0] >= 1 and len(set(s)) == 1 for s in stacks):
            continue  # a tree already complete
        leaves = [0] * n
        vine_ok = [i for i in range(n) if stacks[i] and stacks[i][0] >= 1]
        if len(vine_ok) < w["v"]:
            continue
        if w.get("vine_bare"):
            bare = [i for i in vine_ok if len(stacks[i]) == 1]
            if not bare:
                # Make one: lift the birds above a vine bird onto trees with room.
                i = rng.choice(vine_ok)
                extra = stacks[i][1:]
                stacks[i] = stacks[i][:1]
                room = [j for j in range(n) if j != i]
                ok = True
                for piece in extra:
                    cand = [j for j in room if len(stacks[j]) < p]
                    if not cand:
                        ok = False
                        break
                    stacks[rng.choice(cand)].append(piece)
                if not ok or any(len(s) == p and s[0] >= 1 and len(set(s)) == 1 for s in stacks):
                    continue
                bare = [i]
            vines = [bare[0]] + rng.sample([i for i in vine_ok if i != bare[0]], w["v"] - 1)
        else:
            vines = rng.sample(vine_ok, w["v"])
        for i in vines:
            leaves[i] = 2
        others = [i for i in range(n) if leaves[i] == 0]
        for i in rng.sample(others, w["l"]):
            leaves[i] = 1
        trees = []
        for i in range(n):
            codes = stacks[i] + [-1] * (p - len(stacks[i]))
            trees.append([codes, leaves[i], 0])
        rng.shuffle(trees)
        return trees
    raise SystemExit(f"cannot deal {w}")


def with_steps(trees, steps):
    return [[c, leaf, steps if 0 in c else 0] for c, leaf, _ in trees]


def token(tree):
    codes, leaf, boom = tree
    mods = ("v" if leaf == 2 else "o" if leaf == 1 else "") + (f"b{boom}" if boom else "")
    cells = ["B" if c == 0 else "." if c == -1 else str(c) for c in codes if c != -2]
    return mods + "[" + " ".join(cells) + "]"


def rows(trees):
    n = len(trees)
    up = 0 if n <= 3 else n // 2
    return trees[:up], trees[up:]


def wave_text(need, trees):
    up, down = rows(trees)
    lines = [f"wave need={need}"]
    if up:
        lines.append("  up:   " + " ".join(token(t) for t in up))
    lines.append("  down: " + " ".join(token(t) for t in down))
    return "\n".join(lines)


def measure(levelcheck, boards):
    """boards: list of (need, trees). Returns [(minMoves or None, states)] in order."""
    with tempfile.TemporaryDirectory() as tmp:
        files = []
        for i, (need, trees) in enumerate(boards):
            src = f"level 99 theme green\n{wave_text(need, trees)}\n"
            level = build_levels.parse(src)[99]
            path = pathlib.Path(tmp) / f"cand{i}.json"
            path.write_text(build_levels.dump(build_levels.build(level)), encoding="utf-8")
            files.append(str(path))
        out = []
        for start in range(0, len(files), 400):
            chunk = files[start:start + 400]
            r = subprocess.run([levelcheck, "--json", "--max-states", str(MAX_STATES)] + chunk,
                               capture_output=True, text=True)
            data = json.loads(r.stdout)
            for lv in data["levels"]:
                w = lv["waves"][0] if lv.get("waves") else None
                if w and w["result"] == "solved":
                    out.append((w["minMoves"], w["states"]))
                else:
                    out.append((None, w["states"] if w else 0))
        return out


def choose(levelcheck, num, wi, w):
    rng = random.Random(num * 100 + wi)
    cands = [deal(rng, w) for _ in range(w.get("cands", 60))]
    loose = 99 if w["b"] else 0
    first = measure(levelcheck, [(w["need"], with_steps(t, loose)) for t in cands])
    target = w["moves"]

    def score(m, states):
        return abs(m - target) * 10 + abs(math.log10(max(states, 1)) - math.log10(50 * m * m))

    ranked = sorted((score(m, s), i) for i, (m, s) in enumerate(first) if m is not None)
    if not ranked:
        raise SystemExit(f"level {num} wave {wi}: no solvable board among the candidates")
    if not w["b"]:
        i = ranked[0][1]
        return with_steps(cands[i], 0), first[i]
    # Booms: find the fewest steps that still let each of the best boards be won, then give
    # the wave's slack on top of that.
    best = None
    for _, i in ranked[:8]:
        top = first[i][0]
        sweep = measure(levelcheck, [(w["need"], with_steps(cands[i], s)) for s in range(1, top + 1)])
        tight = next(s for s, (m, _) in zip(range(1, top + 1), sweep) if m is not None)
        steps = min(99, tight + w["slack"])
        final = measure(levelcheck, [(w["need"], with_steps(cands[i], steps))])[0]
        sc = score(*final)
        if best is None or sc < best[0]:
            best = (sc, with_steps(cands[i], steps), final)
    return best[1], best[2]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--levelcheck", required=True)
    ap.add_argument("--only", type=int, nargs="*")
    args = ap.parse_args()
    src_path = HERE / "levels.txt"
    text = src_path.read_text(encoding="utf-8")
    head, _, tail = text.partition(MARK)
    blocks = {}
    # Keep the blocks of levels not dealt again.
    if tail:
        cur = None
        for line in tail.splitlines():
            if line.startswith("level "):
                cur = int(line.split()[1])
                blocks[cur] = []
            if cur is not None:
                blocks[cur].append(line)
        blocks = {n: "\n".join(b).rstrip() for n, b in blocks.items()}
    for num in sorted(PLAN):
        if args.only and num not in args.only:
            continue
        theme, waves = PLAN[num]
        parts = []
        widest = [0, 0]
        for wi, w in enumerate(waves):
            trees, (m, s) = choose(args.levelcheck, num, wi, w)
            up, down = rows(trees)
            widest = [max(widest[0], len(up)), max(widest[1], len(down))]
            parts.append(f"# wave {wi}: {m} moves, {s} states (target {w['moves']})\n" +
                         wave_text(w["need"], trees))
            print(f"level {num} wave {wi}: {m} moves, {s} states (target {w['moves']})",
                  flush=True)
        blocks[num] = f"level {num} theme {theme}\n" + "\n".join(parts)
        body = "\n\n".join(blocks[n] for n in sorted(blocks))
        src_path.write_text(head.rstrip() + "\n\n" + MARK + "\n\n" + body + "\n",
                            encoding="utf-8")


if __name__ == "__main__":
    main()
