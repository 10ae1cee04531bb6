#!/usr/bin/env python3
"""Builds assets/levels/levelN.json from the compact level source tools/levelcheck/levels.txt.

The source, line by line ('#' starts a comment):
  level N theme green|yellow|purple|black [rows U D] [tutorial FILE]
  wave need=K
    up:   TREE TREE ...
    down: TREE TREE ...
A TREE is [c1 c2 c3 c4] with one to four perch codes from perch 1 (bottom) up: a bird kind
1..10, '.' for an empty perch, 'B' for a boom; perches not written do not exist. Prefixes:
'v' a vine holds perch 1, 'o' a loop tree, 'bN' the tree's boom steps (e.g. b7[B 1 .]).
'_' stands for a tree that is hidden in this wave. Upper-row trees are numbered first, in
order, then the lower row. 'rows U D' fixes how many trees each row has (default: the most
any wave shows); FILE is a JSON object merged in as the level's "tutorial" content.

Run from anywhere: python3 tools/levelcheck/build_levels.py [--check]
(--check only compares the built files with the ones in assets/levels.)
"""
import json
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
THEMES = {"green": 0, "yellow": 1, "purple": 2, "black": 3}
TREE = re.compile(r"^(?P<mods>(?:v|o|b\d+)*)\[(?P<codes>[^\]]*)\]$")


class SourceError(Exception):
    pass


def parse_tree(tok, where):
    if tok == "_":
        return None
    m = TREE.match(tok)
    if not m:
        raise SourceError(f"{where}: bad tree '{tok}'")
    mods = m.group("mods")
    leaf = 0
    boom = 0
    for mod in re.findall(r"v|o|b\d+", mods):
        if mod == "v":
            leaf = 2
        elif mod == "o":
            leaf = 1
        else:
            boom = int(mod[1:])
    codes = []
    for c in m.group("codes").split():
        if c == ".":
            codes.append(-1)
        elif c == "B":
            codes.append(0)
        elif c.isdigit() and 1 <= int(c) <= 10:
            codes.append(int(c))
        else:
            raise SourceError(f"{where}: bad perch code '{c}' in {tok}")
    if not 1 <= len(codes) <= 4:
        raise SourceError(f"{where}: a tree has one to four perches: {tok}")
    codes += [-2] * (4 - len(codes))
    return {"leafType": leaf, "boomStep": boom, "birdsData": codes, "IsShow": True}


def split_trees(text):
    # Trees are bracket groups with optional prefixes, or '_'.
    return re.findall(r"_|(?:v|o|b\d+)*\[[^\]]*\]", text)


def parse(src):
    levels = {}
    cur = None
    wave = None
    for n, raw in enumerate(src.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        where = f"levels.txt:{n}"
        if not line:
            continue
        words = line.split()
        if words[0] == "level":
            num = int(words[1])
            cur = {"num": num, "theme": None, "rows": None, "tutorial": None, "waves": []}
            i = 2
            while i < len(words):
                if words[i] == "theme":
                    cur["theme"] = THEMES[words[i + 1]]
                    i += 2
                elif words[i] == "rows":
                    cur["rows"] = (int(words[i + 1]), int(words[i + 2]))
                    i += 3
                elif words[i] == "tutorial":
                    cur["tutorial"] = words[i + 1]
                    i += 2
                else:
                    raise SourceError(f"{where}: unknown word '{words[i]}'")
            if cur["theme"] is None:
                raise SourceError(f"{where}: level {num} has no theme")
            levels[num] = cur
        elif words[0] == "wave":
            m = re.fullmatch(r"need=(\d+)", words[1]) if len(words) == 2 else None
            if not m or cur is None:
                raise SourceError(f"{where}: expected 'wave need=K'")
            wave = {"need": int(m.group(1)), "up": [], "down": []}
            cur["waves"].append(wave)
        elif words[0] in ("up:", "down:"):
            if wave is None:
                raise SourceError(f"{where}: a row outside a wave")
            row = words[0][:-1]
            rest = line[len(words[0]):]
            toks = split_trees(rest)
            if "".join(toks).replace(" ", "") != "".join(rest.split()):
                raise SourceError(f"{where}: cannot read the row '{rest.strip()}'")
            wave[row] = [parse_tree(t, where) for t in toks]
        else:
            raise SourceError(f"{where}: cannot read '{line}'")
    return levels


def build(level):
    waves = level["waves"]
    if not waves:
        raise SourceError(f"level {level['num']} has no wave")
    up_n = max(len(w["up"]) for w in waves)
    down_n = max(len(w["down"]) for w in waves)
    if level["rows"]:
        want_up, want_down = level["rows"]
        if want_up < up_n or want_down < down_n:
            raise SourceError(f"level {level['num']}: rows smaller than a wave's row")
        up_n, down_n = want_up, want_down
    hidden = {"leafType": 0, "boomStep": 0, "birdsData": [-2, -2, -2, -2], "IsShow": False}
    trees = []
    for row, count, is_up in (("up", up_n, True), ("down", down_n, False)):
        for i in range(count):
            tree = {"IsUp": is_up, "waves": []}
            for w in waves:
                t = w[row][i] if i < len(w[row]) else None
                tree["waves"].append(t if t is not None else dict(hidden))
            trees.append(tree)
    out = {
        "ThemeColor": level["theme"],
        "NeedFullTreeNums": [w["need"] for w in waves],
        "trees": trees,
    }
    if level["tutorial"]:
        out["tutorial"] = json.loads((HERE / level["tutorial"]).read_text(encoding="utf-8"))
    return out


def dump(obj):
    # One line per tree wave keeps the files readable and their diffs small.
    lines = ["{", f'  "ThemeColor": {obj["ThemeColor"]},',
             f'  "NeedFullTreeNums": {json.dumps(obj["NeedFullTreeNums"])},', '  "trees": [']
    for ti, tree in enumerate(obj["trees"]):
        lines.append(f'    {{"IsUp": {json.dumps(tree["IsUp"])}, "waves": [')
        for wi, w in enumerate(tree["waves"]):
            sep = "," if wi + 1 < len(tree["waves"]) else ""
            lines.append("      " + json.dumps(w) + sep)
        lines.append("    ]}" + ("," if ti + 1 < len(obj["trees"]) else ""))
    lines.append("  ]" + ("," if "tutorial" in obj else ""))
    if "tutorial" in obj:
        body = json.dumps(obj["tutorial"], indent=2, ensure_ascii=False).splitlines()
        lines.append('  "tutorial": ' + body[0])
        lines += ["  " + b for b in body[1:]]
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    try:
        levels = parse((HERE / "levels.txt").read_text(encoding="utf-8"))
        texts = {n: dump(build(levels[n])) for n in sorted(levels)}
    except (SourceError, KeyError, ValueError, IndexError) as e:
        print(f"build_levels: {e}", file=sys.stderr)
        return 2
    out_dir = ROOT / "assets" / "levels"
    stale = []
    for n, text in texts.items():
        path = out_dir / f"level{n}.json"
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(path.name)
        else:
            path.write_text(text, encoding="utf-8")
    if check and stale:
        print("build_levels: out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    print(f"build_levels: {len(texts)} levels " + ("up to date" if check else "written"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
