#!/usr/bin/env python3
"""Every kind of enemy and mover appears in at least one level the game ships,
and every enemy's health bar follows something other than itself.

Reads assets/scenes/build.json, follows prefab instances into assets/prefabs,
and lists the component types each level scene holds. A kind that no level
uses any more (a level rewritten without its boats, say) fails here, naming it.
"""

import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"

KINDS = {
    "Enemy": "a rifleman", "EnemyHideShoot": "a hide-shooter", "EnemyShotGun": "a shotgunner",
    "EnemyMachineGun": "a machine gunner", "EnemyPatrol": "a patroller", "EnemySniper": "a sniper",
    "EnemyHiding": "a soldier that hides", "EnemyWayPoints": "a soldier walking waypoints",
    "EnemyTank": "a tank", "ShipTank": "a gun ship", "HelicopterAi": "an enemy helicopter",
    "SpeedBoats": "a speed boat", "JeepMovement": "a jeep", "TrainMovement": "a weapons train",
}


def types_in(o, prefabs, seen):
    found = set()
    name = o.get("prefab")
    if name:
        if name not in prefabs:
            prefabs[name] = json.loads((ASSETS / "prefabs" / f"{name}.json").read_text(encoding="utf-8"))
        if name not in seen:  # a prefab holding itself would loop
            found |= types_in(prefabs[name], prefabs, seen | {name})
    for c in o.get("components", []):
        found.add(c["type"])
    for child in o.get("children", []):
        found |= types_in(child, prefabs, seen)
    return found


def bars_on_themselves():
    """Health bars that follow their own object: the bar moves itself to screen
    coordinates each frame, so following itself it drifts off its enemy."""
    wrong = []
    for path in sorted((ASSETS / "prefabs").glob("*.json")):
        def walk(o, trail):
            for c in o.get("components", []):
                target = c.get("fields", {}).get("target", "")
                if c["type"] == "EnemyHealth" and target.split("#")[0] == "/".join(trail[1:]):
                    wrong.append(f"{path.name}: {'/'.join(trail)}")
            for child in o.get("children", []):
                walk(child, trail + [child["name"]])
        root = json.loads(path.read_text(encoding="utf-8"))
        walk(root, [root.get("name", path.stem)])
    return wrong


def main():
    build = json.loads((ASSETS / "scenes" / "build.json").read_text(encoding="utf-8"))["scenes"]
    levels = [s for s in build if re.fullmatch(r"Level\d+|TutorialHelp\d", s)]
    prefabs, used = {}, {}
    for level in levels:
        scene = json.loads((ASSETS / "scenes" / f"{level}.json").read_text(encoding="utf-8"))
        for t in set().union(*(types_in(o, prefabs, set()) for o in scene["objects"])):
            used.setdefault(t, []).append(level)
    missing = [f"{kind} ({what})" for kind, what in KINDS.items() if kind not in used]
    for kind in KINDS:
        print(f"{kind:16} {', '.join(used.get(kind, ['-']))}")
    if missing:
        print("no level uses: " + "; ".join(missing), file=sys.stderr)
    wrong = bars_on_themselves()
    if wrong:
        print("health bars that follow themselves: " + "; ".join(wrong), file=sys.stderr)
    return 1 if missing or wrong else 0


if __name__ == "__main__":
    sys.exit(main())
