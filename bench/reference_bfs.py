#!/usr/bin/env python3
"""The plain breadth-first search the level checker is measured against.

Written from the game's move and completion rules alone, for plain boards (every tree of four
perches, no vines, loops or booms): a move takes the top bird of one tree onto an empty tree or
onto a top bird of its kind with a free perch above; a tree is complete when its four perches hold
four birds of one kind; a board is won when `need` trees are complete. Trees are interchangeable,
so a state is the sorted tuple of its trees.

    python3 bench/reference_bfs.py [bench/plain_boards.json]

prints, per board, the fewest moves, the states reached and the states per second.
"""
import json
import pathlib
import sys
import time

PERCHES = 4


def complete(trees):
    return sum(1 for t in trees if len(t) == PERCHES and t.count(t[0]) == PERCHES)


def solve(trees, need):
    start = tuple(sorted(tuple(t) for t in trees))
    if complete(start) >= need:
        return 0, 1
    seen = {start}
    frontier = [start]
    depth = 0
    while frontier:
        depth += 1
        following = []
        for state in frontier:
            for i, source in enumerate(state):
                if not source:
                    continue
                bird = source[-1]
                for j, target in enumerate(state):
                    if i == j or len(target) == PERCHES or (target and target[-1] != bird):
                        continue
                    child = list(state)
                    child[i] = source[:-1]
                    child[j] = target + (bird,)
                    if complete(child) >= need:
                        return depth, len(seen)
                    key = tuple(sorted(child))
                    if key not in seen:
                        seen.add(key)
                        following.append(key)
        frontier = following
    return None, len(seen)


def main():
    path = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                        pathlib.Path(__file__).with_name("plain_boards.json"))
    boards = json.loads(path.read_text())["boards"]
    total_states, total_seconds = 0, 0.0
    for n, board in enumerate(boards, 1):
        t0 = time.perf_counter()
        moves, states = solve(board["trees"], board["need"])
        seconds = time.perf_counter() - t0
        total_states += states
        total_seconds += seconds
        print(f"board {n}: {moves} moves, {states} states, {seconds * 1000:.0f} ms, "
              f"{states / seconds:,.0f} states/s")
    print(f"all: {total_states} states, {total_seconds * 1000:.0f} ms, "
          f"{total_states / total_seconds:,.0f} states/s")


if __name__ == "__main__":
    main()
