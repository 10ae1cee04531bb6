#!/usr/bin/env python3
"""Prints which source folders include which, and fails on a cycle or a forbidden arrow.

A folder is engine/<layer> inside the engine and the top folder elsewhere (play, ui, app,
...). Every `#include "folder/..."` of a .h or .cpp file is an arrow from its folder to the
included file's folder. The arrows must form no cycle: a cycle means folders that can only
be understood (and built, and tested) together. The rules of docs/ARCHITECTURE.md that a
cycle check cannot see are checked too: the engine includes no game folder, and
engine/time includes no engine folder but engine/io. The game's subsystems may include each
other where they call each other directly; a cycle among them alone is printed, not failed.

    tools/include_graph.py            arrows with their counts; exit 1 on a new cycle or rule
    tools/include_graph.py --dot      the same graph for Graphviz
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_FOLDERS = ["engine", "core", "play", "ui", "screens", "map", "tutorial", "ads", "fx",
                  "content", "app", "tools"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# Cycles that were there when this check came, to be taken apart by the folders' owners.
# Listed so the check can run from now on: a cycle outside these, or one that draws in a
# further folder, fails.
KNOWN_CYCLES = [
    {"engine/input", "engine/ui"},  # the event system raycasts the canvases
]
# The game's subsystems may call each other directly where they must (the board
# controller, the progress store), so a cycle among them only is reported, not failed.
GAME_SUBSYSTEMS = {"core", "play", "ui", "screens", "map", "tutorial", "ads", "fx"}


def forbidden(src, dst):
    """Why an arrow breaks a layer rule, or None."""
    if src.startswith("engine/") and not dst.startswith("engine/"):
        return "the engine includes no game folder"
    if src == "engine/time" and dst != "engine/io":
        return "engine/time depends on no engine folder but engine/io"
    return None


def folder_of(path):
    """engine/core/World.h -> engine/core; play/LevelControl.h -> play; else None."""
    parts = path.replace("\\", "/").split("/")
    if parts[0] == "engine":
        return "/".join(parts[:2]) if len(parts) > 2 else None
    return parts[0] if parts[0] in SOURCE_FOLDERS and len(parts) > 1 else None


def read_graph():
    edges = defaultdict(int)
    folders = set()
    for top in SOURCE_FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), ROOT)
                src = folder_of(rel)
                if src is None:
                    continue
                folders.add(src)
                with open(os.path.join(ROOT, rel), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for inc in INCLUDE.findall(text):
                    dst = folder_of(inc)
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


def main():
    folders, edges = read_graph()
    if "--dot" in sys.argv[1:]:
        print("digraph includes {")
        for (a, b), n in sorted(edges.items()):
            print(f'  "{a}" -> "{b}" [label={n}];')
        print("}")
        return 0
    width = max(len(f) for f in folders)
    for (a, b), n in sorted(edges.items()):
        print(f"{a:<{width}} -> {b:<{width}} {n:>4}")
    failed = False
    for (a, b), n in sorted(edges.items()):
        if why := forbidden(a, b):
            print(f"forbidden: {a} -> {b} ({n} includes): {why}", file=sys.stderr)
            failed = True
    known = 0
    for comp in cycles(folders, edges):
        members = set(comp)
        if any(members <= k for k in KNOWN_CYCLES):
            print("known cycle (to be taken apart): " + ", ".join(comp))
            known += 1
            continue
        if members <= GAME_SUBSYSTEMS:
            print("game subsystems that include each other: " + ", ".join(comp))
            known += 1
            continue
        failed = True
        print("cycle: " + ", ".join(comp), file=sys.stderr)
        for (a, b), n in sorted(edges.items()):
            if a in members and b in members:
                print(f"  {a} -> {b} ({n} includes)", file=sys.stderr)
    if failed:
        return 1
    print(f"{len(folders)} folders, {len(edges)} arrows, no new cycle ({known} known or allowed)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
