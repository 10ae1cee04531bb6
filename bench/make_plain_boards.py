#!/usr/bin/env python3
"""Deals the synthetic boards of bench/plain_boards.json: ten trees of four perches, eight kinds
of four birds each dealt over eight trees, two trees empty, every kind to be completed. Fixed
seeds, so the file is the same every time: python3 bench/make_plain_boards.py > bench/plain_boards.json
"""
import json
import random

KINDS, TREES, PERCHES = 8, 10, 4


def deal(seed):
    rng = random.Random(seed)
    birds = [k for k in range(1, KINDS + 1) for _ in range(PERCHES)]
    while True:
        rng.shuffle(birds)
        trees = [birds[i * PERCHES:(i + 1) * PERCHES] for i in range(KINDS)]
        # No tree starts complete.
        if all(len(set(t)) > 1 for t in trees):
            return trees + [[] for _ in range(TREES - KINDS)]


print(json.dumps({"boards": [{"seed": s, "need": KINDS, "trees": deal(s)} for s in range(1, 6)]},
                 indent=1))
