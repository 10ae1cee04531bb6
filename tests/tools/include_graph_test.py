#!/usr/bin/env python3
"""The include check on small trees of its own: a folder table and a few folders that include
each other, one fault per tree."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                      "include_graph.py")

TABLE = """# Architecture

| Folder | What lives there | May include |
|---|---|---|
| `engine/io` | files | nothing of ours |
| `engine/core` | objects | `engine/io` |
| `rules` | the rules | `engine/io` |
| `board` | the board | engine folders, `rules` |
| `shell` | the root | engine folders, `rules`, `board` (the start-up) |

Text after the table is not read.
"""

# Every include the table allows, the engine's included.
ALLOWED = {
    "engine/io/Log.h": [],
    "engine/core/Object.h": ["engine/io/Log.h"],
    "rules/Rules.cpp": ["rules/Rules.h", "engine/io/Log.h"],
    "rules/Rules.h": [],
    "board/Board.cpp": ["board/Board.h", "rules/Rules.h", "engine/core/Object.h"],
    "board/Board.h": [],
    "shell/Main.cpp": ["board/Board.h", "rules/Rules.h", "engine/io/Log.h"],
    # outside the layers, and so in no row
    "tests/BoardTest.cpp": ["board/Board.h", "shell/Main.cpp"],
}


def run(files, table=TABLE):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "docs"))
        with open(os.path.join(root, "docs", "ARCHITECTURE.md"), "w") as f:
            f.write(table)
        for path, includes in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write("".join(f'#include "{inc}"\n' for inc in includes))
                f.write("#include <vector>\n")  # system headers are no arrows
        done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True,
                              text=True)
        return done.returncode, done.stdout, done.stderr


class IncludeGraphTest(unittest.TestCase):
    def test_a_tree_the_table_allows_passes_and_prints_its_arrows(self):
        rc, out, err = run(ALLOWED)
        self.assertEqual(rc, 0, err)
        self.assertIn("board", out)
        self.assertRegex(out, r"shell\s+-> rules\s+1")
        self.assertIn("every one allowed, no cycle", out)

    def test_each_broken_rule_fails_and_names_the_arrow(self):
        cases = [
            # an include the table does not list, in the game and in the engine
            ("rules -> board", {"rules/Rules.cpp": ["board/Board.h"]}, "not allowed: rules -> board"),
            ("engine -> game", {"engine/io/Log.h": ["rules/Rules.h"]}, "not allowed: engine/io -> rules"),
            ("engine layer upwards", {"engine/io/Log.h": ["engine/core/Object.h"]},
             "not allowed: engine/io -> engine/core"),
            # a folder the table has no row for
            ("no row", {"engine/audio/Clip.h": []}, "no row: engine/audio"),
            ("no row, top folder", {"sound/Synth.cpp": ["rules/Rules.h"]}, "no row: sound"),
        ]
        for name, change, message in cases:
            with self.subTest(name):
                files = {k: list(v) for k, v in ALLOWED.items()}
                files.update(change)
                rc, _, err = run(files)
                self.assertEqual(rc, 1, name)
                self.assertIn(message, err)

    def test_a_cycle_fails_even_when_the_table_allows_both_arrows(self):
        table = TABLE.replace("| the board | engine folders, `rules` |",
                              "| the board | engine folders, `rules`, `shell` |")
        files = {k: list(v) for k, v in ALLOWED.items()}
        files["board/Board.cpp"].append("shell/Main.h")
        files["shell/Main.h"] = []
        rc, _, err = run(files, table)
        self.assertEqual(rc, 1)
        self.assertIn("cycle: board, shell", err)
        self.assertIn("board -> shell (1 includes)", err)
        self.assertNotIn("not allowed", err)

    def test_a_table_row_it_cannot_read_is_an_error_not_a_pass(self):
        table = TABLE.replace("engine folders, `rules`, `board` (the start-up)", "most things")
        rc, _, err = run(ALLOWED, table)
        self.assertNotEqual(rc, 0)
        self.assertIn("row shell says nothing the check can read", err)


if __name__ == "__main__":
    unittest.main()
