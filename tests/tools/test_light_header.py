#!/usr/bin/env python3
"""The header every component header includes first stays cheap to compile:
it preprocesses to under 40,000 lines and pulls in no JSON, fmt or glm."""
import subprocess
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
COMPILER = sys.argv.pop(1) if len(sys.argv) > 1 else "c++"
BUDGET = 40_000


def preprocess(header):
    return subprocess.run(
        [COMPILER, "-std=c++20", "-E", "-x", "c++", f"-I{ROOT}",
         "-DGLM_FORCE_XYZW_ONLY", "-DGLM_ENABLE_EXPERIMENTAL", "-D_REENTRANT", str(ROOT / header)],
        check=True, capture_output=True, text=True).stdout


class LightHeader(unittest.TestCase):
    def test_behaviour_header_stays_within_its_budget(self):
        text = preprocess("platform/core/Behaviour.h")
        lines = text.count("\n")
        print(f"platform/core/Behaviour.h: {lines} preprocessed lines (budget {BUDGET})")
        self.assertLess(lines, BUDGET)
        for heavy in ("nlohmann/", "fmt/", "glm/", "/functional\"", "/memory\"", "/filesystem\""):
            self.assertNotIn(heavy, text, f"Behaviour.h reaches {heavy}")


if __name__ == "__main__":
    unittest.main()
