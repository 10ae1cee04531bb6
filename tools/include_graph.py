#!/usr/bin/env python3
"""Prints which source folders include which, and fails on a cycle or an include the layers forbid.

A folder is engine/<layer> inside the engine and the top folder elsewhere (play, ui, app,
...). Every `#include "folder/..."` of a .h or .cpp file is an arrow from its folder to the
included file's folder. Two rules hold:

- Every arrow is one that the folder table of docs/ARCHITECTURE.md allows: its "May include"
  column names the folders in backticks (`play`), or says "engine folders" (every engine/...
  row) or "nothing of ours". Every folder with sources has a row.
- The arrows form no cycle: a cycle means folders that can only be understood (and built, and
  tested) together. The one engine cycle that predates the check is listed below as known.

    tools/include_graph.py             arrows with their counts; exit 1 on a broken rule
    tools/include_graph.py --dot       the same graph for Graphviz
    tools/include_graph.py --root DIR  check another tree (the check's own test uses this)
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
TABLE_HEADER = re.compile(r"^\|\s*Folder\s*\|.*\|\s*May include\s*\|\s*$", re.I)
BACKTICKED = re.compile(r"`([^`]+)`")
# Top folders with code that no layer includes: the tests, the benchmarks, build trees.
OUTSIDE_LAYERS = {"tests", "bench"}

# Cycles that were there when this check came, to be taken apart by the folders' owners.
KNOWN_CYCLES = [
    {"engine/input", "engine/ui"},  # the event system raycasts the canvases
]


def read_table(root):
    """{folder: set of folders it may include, or the word "engine" for every engine folder}."""
    path = os.path.join(root, "docs", "ARCHITECTURE.md")
    rows = {}
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = next((i for i, line in enumerate(lines) if TABLE_HEADER.match(line)), None)
    if start is None:
        raise SystemExit(f"{path}: no folder table (| Folder | ... | May include |)")
    for line in lines[start + 2:]:
        if not line.startswith("|"):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        names = BACKTICKED.findall(cells[0])
        if len(names) != 1:
            raise SystemExit(f"{path}: a folder row names one folder in backticks: {line}")
        may = cells[-1]
        allowed = set(BACKTICKED.findall(may))
        if "engine folders" in may:
            allowed.add("engine")
        if not allowed and "nothing of ours" not in may:
            raise SystemExit(f"{path}: row {names[0]} says nothing the check can read: {may}")
        rows[names[0]] = allowed
    return rows


def may_include(rows, src, dst):
    allowed = rows.get(src, set())
    return dst in allowed or ("engine" in allowed and dst.startswith("engine/"))


def folder_of(path, tops):
    """engine/core/World.h -> engine/core; play/LevelControl.h -> play; else None."""
    parts = path.replace("\\", "/").split("/")
    if parts[0] == "engine":
        return "/".join(parts[:2]) if len(parts) > 2 else None
    return parts[0] if parts[0] in tops and len(parts) > 1 else None


def unlisted_tops(root, tops):
    """Top folders holding sources that the table has no row for."""
    out = []
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if (name in tops or name in OUTSIDE_LAYERS or name.startswith((".", "build"))
                or not os.path.isdir(path)):
            continue
        if any(f.endswith((".h", ".cpp")) for _, _, files in os.walk(path) for f in files):
            out.append(name)
    return out


def read_graph(root, tops):
    edges = defaultdict(int)
    folders = set()
    for top in sorted(tops):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), root)
                src = folder_of(rel, tops)
                if src is None:
                    continue
                folders.add(src)
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for inc in INCLUDE.findall(text):
                    dst = folder_of(inc, tops)
                    if dst and dst != src:
                        edges[(src, dst)] += 1
    return folders, edges


def cycles(folders, edges):
    """Strongly connected components of more than one folder (Tarjan, iterative)."""
    succ = defaultdict(list)
    for a, b in edges:
        succ[a].append(b)
    index, low, on_stack, stack, out = {}, {}, set(), [], []
    counter = 0
    for start in sorted(folders):
        if start in index:
            continue
        work = [(start, iter(sorted(succ[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, it = work[-1]
            nxt = next(it, None)
            if nxt is None:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    comp = []
                    while True:
                        w = stack.pop()
                        on_stack.discard(w)
                        comp.append(w)
                        if w == node:
                            break
                    if len(comp) > 1:
                        out.append(sorted(comp))
            elif nxt not in index:
                index[nxt] = low[nxt] = counter
                counter += 1
                stack.append(nxt)
                on_stack.add(nxt)
                work.append((nxt, iter(sorted(succ[nxt]))))
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
    return out


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if "--root" in argv:
        root = os.path.abspath(argv[argv.index("--root") + 1])
    rows = read_table(root)
    tops = {name.split("/")[0] for name in rows}
    folders, edges = read_graph(root, tops)
    if "--dot" in argv:
        print("digraph includes {")
        for (a, b), n in sorted(edges.items()):
            print(f'  "{a}" -> "{b}" [label={n}];')
        print("}")
        return 0
    width = max((len(f) for f in folders), default=1)
    for (a, b), n in sorted(edges.items()):
        print(f"{a:<{width}} -> {b:<{width}} {n:>4}")
    failed = False
    for folder in sorted((folders - set(rows)) | set(unlisted_tops(root, tops))):
        print(f"no row: {folder} has sources but no row in the folder table", file=sys.stderr)
        failed = True
    for (a, b), n in sorted(edges.items()):
        if a in rows and not may_include(rows, a, b):
            print(f"not allowed: {a} -> {b} ({n} includes): the folder table does not let "
                  f"{a} include {b}", file=sys.stderr)
            failed = True
    known = 0
    for comp in cycles(folders, edges):
        if any(set(comp) <= k for k in KNOWN_CYCLES):
            print("known cycle (to be taken apart): " + ", ".join(comp))
            known += 1
            continue
        failed = True
        print("cycle: " + ", ".join(comp), file=sys.stderr)
        for (a, b), n in sorted(edges.items()):
            if a in comp and b in comp:
                print(f"  {a} -> {b} ({n} includes)", file=sys.stderr)
    if failed:
        return 1
    print(f"{len(folders)} folders, {len(edges)} arrows, every one allowed, no cycle "
          f"but {known} known")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
