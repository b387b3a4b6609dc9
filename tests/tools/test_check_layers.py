#!/usr/bin/env python3
"""tools/check_layers.py run as the build runs it, over the small trees in
tests/tools/layers/: good/ keeps to layers.txt, bad/ breaks it every way the
checker must catch, and tables/ holds broken tables."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
SCRIPT = os.path.join(REPO, "tools", "check_layers.py")
FIXTURES = os.path.join(HERE, "layers")
TABLE = os.path.join(FIXTURES, "layers.txt")


def run(*args, script=SCRIPT):
    done = subprocess.run([sys.executable, script, *args], capture_output=True,
                          text=True, cwd=FIXTURES, timeout=60)
    return done.returncode, done.stdout, done.stderr.splitlines()


class GoodTree(unittest.TestCase):
    def test_passes_with_one_summary_line(self):
        # 22 includes: the ones in comments and in a raw string are not read,
        # and nothing under eng/mid/tests or app/build is.
        code, out, err = run("--root", "good", "--table", TABLE)
        self.assertEqual((code, out, err), (0, "layers: 10 files, 22 includes checked, ok\n", []))

    def test_graph_lists_folders_lowest_first(self):
        code, out, err = run("--root", "good", "--table", TABLE, "--graph")
        self.assertEqual((code, err), (0, []))
        self.assertEqual(out, "eng/low:\n"
                              "eng/mid:         eng/low\n"
                              "eng/side:        eng/low\n"
                              "game/high:       eng/mid\n"
                              "game/high/pages: game/high\n"
                              "app:             eng/side game/high/pages\n")

    def test_defaults_are_the_tree_around_the_script(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = os.path.join(tmp, "repo")
            shutil.copytree(os.path.join(FIXTURES, "good"), root)
            os.mkdir(os.path.join(root, "tools"))
            shutil.copy(TABLE, os.path.join(root, "tools", "layers.txt"))
            script = shutil.copy(SCRIPT, os.path.join(root, "tools"))
            self.assertEqual(run(script=script)[0], 0)

            os.makedirs(os.path.join(root, "game", "foo"))
            with open(os.path.join(root, "game", "foo", "X.cpp"), "w") as f:
                f.write('#include "eng/low/Base.h"\n')
            code, out, err = run(script=script)
            self.assertEqual((code, out), (1, ""))
            self.assertIn("game/foo/X.cpp: folder game/foo is not in tools/layers.txt", err)


class BadTree(unittest.TestCase):
    def test_every_violation_is_listed_once_with_file_and_line(self):
        code, out, err = run("--root", "bad", "--table", TABLE)
        self.assertEqual((code, out), (1, ""))
        self.assertEqual(err, [
            # upward, spelled from the root and relative to the file
            'eng/low/Up.cpp:2: includes "eng/mid/Middle.h" (folder eng/mid), which folder eng/low may not use',
            'eng/low/Up.cpp:3: includes "../mid/Middle.h" (folder eng/mid), which folder eng/low may not use',
            # system headers kept to a few folders; the indented directive counts
            'eng/low/Up.cpp:4: includes <SDL2/SDL.h> (only for app, game/high), which folder eng/low may not use',
            'eng/mid/Middle.h:3: includes <sqlite3.h> (only for eng/low), which folder eng/mid may not use',
            # our own header in angle brackets is still ours
            'eng/mid/Middle.h:4: includes <game/high/Top.h> (folder game/high), which folder eng/mid may not use',
            f'game/foo/Stray.cpp: folder game/foo is not in {TABLE}',
            # a subfolder with its own rule is not part of its parent; the
            # strings, digit separator and quote before it hide nothing
            'game/high/Top.cpp:5: includes "game/high/pages/Page.h" (folder game/high/pages), '
            'which folder game/high may not use',
            'game/high/Top.cpp:6: includes "game/high/Missing.h", which exists nowhere in the tree',
            # a folder beside the ones below is not below
            'game/high/Top.h:3: includes "eng/side/Side.h" (folder eng/side), which folder game/high may not use',
            # the longest system prefix decides
            'game/high/Top.h:4: includes <SDL2/SDL_opengl.h> (only for app), which folder game/high may not use',
            'layers: 10 error(s) in 8 files',
        ])


class BrokenTables(unittest.TestCase):
    CASES = {
        "cycle.txt": [
            "cycle.txt:2: cycle: eng/low -> game/high -> eng/mid -> eng/low",
            "cycle.txt:6: cycle: app -> app",
        ],
        "unknown.txt": [
            "unknown.txt:2: eng/mid names folder eng/nowhere, which has no rule of its own in the table",
            "unknown.txt:3: <SDL names folder app, which has no rule of its own in the table",
        ],
        "malformed.txt": [
            "malformed.txt:3: malformed rule (expected \"folder: dep ...\" or \"<prefix: folder ...\"): 'eng/mid'",
            "malformed.txt:4: malformed rule (a blank must follow the colon): 'eng/mid:eng/low'",
            "malformed.txt:5: malformed rule (a rule starts in the first column): 'eng/side: eng/low'",
            "malformed.txt:6: malformed rule ('#' is not a folder path): 'eng/mid: eng/low # a comment after a rule'",
            "malformed.txt:7: eng/mid lists a folder twice",
            "malformed.txt:8: malformed rule ('../eng/low' is not a folder path): 'eng/side: ../eng/low'",
            "malformed.txt:9: malformed rule ('<' is neither a folder path nor a <prefix): '<: eng/low'",
            "malformed.txt:10: a second rule for eng/low (the first is on line 2)",
        ],
    }

    def test_each_problem_names_the_table_and_line(self):
        for name, expected in self.CASES.items():
            for extra in ([], ["--graph"]):
                with self.subTest(table=name, args=extra):
                    code, out, err = run("--root", "good", "--table", "tables/" + name, *extra)
                    self.assertEqual((code, out), (1, ""))
                    self.assertEqual(err[:-1], ["tables/" + line for line in expected])
                    self.assertEqual(err[-1], f"layers: the table tables/{name} has "
                                              f"{len(expected)} error(s)")

    def test_a_missing_table_fails(self):
        code, out, err = run("--root", "good", "--table", "tables/none.txt")
        self.assertEqual((code, out), (1, ""))
        self.assertTrue(err[0].startswith("tables/none.txt: cannot read the table"), err)


class RepositoryTable(unittest.TestCase):
    def test_the_shipped_table_is_well_formed_and_acyclic(self):
        code, out, err = run("--graph")
        self.assertEqual((code, err), (0, []))
        self.assertEqual(out.splitlines()[0], "platform/math:")


if __name__ == "__main__":
    unittest.main()
