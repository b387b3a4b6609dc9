#!/usr/bin/env python3
"""Writes the generated level scenes into assets/scenes.

    python3 tools/levelgen/generate.py          # (re)write every generated scene
    python3 tools/levelgen/generate.py --check  # fail if a checked-in scene differs
    python3 tools/levelgen/generate.py Level7   # only the named scenes

Each setting module (setting_*.py beside this file) has LEVELS, a dict from
scene name to a function that returns the scene. The files are checked in;
the check keeps them what the generator makes, so an edit by hand is caught.
"""

import argparse
import importlib
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
SCENES = HERE.parent.parent / "assets" / "scenes"
sys.path.insert(0, str(HERE))

import common  # noqa: E402


def all_levels():
    levels = {}
    for path in sorted(HERE.glob("setting_*.py")):
        module = importlib.import_module(path.stem)
        for name, build in module.LEVELS.items():
            if name in levels:
                raise SystemExit(f"{path.name}: scene {name} is also made by {levels[name][0]}")
            levels[name] = (path.name, build)
    return levels


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the checked-in scenes, write nothing")
    parser.add_argument("scenes", nargs="*", help="scene names (default: all)")
    args = parser.parse_args()

    levels = all_levels()
    unknown = [s for s in args.scenes if s not in levels]
    if unknown:
        raise SystemExit(f"not a generated scene: {', '.join(unknown)} (generated: {', '.join(sorted(levels))})")
    stale = []
    for name in args.scenes or sorted(levels):
        text = common.dumps(levels[name][1]())
        target = SCENES / f"{name}.json"
        if args.check:
            if not target.exists() or target.read_text(encoding="utf-8") != text:
                stale.append(name)
        else:
            target.write_text(text, encoding="utf-8")
            print(f"wrote {target.relative_to(SCENES.parent.parent)}")
    if stale:
        print(f"these scenes differ from what tools/levelgen makes: {', '.join(stale)}\n"
              f"run: python3 tools/levelgen/generate.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
