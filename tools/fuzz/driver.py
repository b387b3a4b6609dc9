"""Seeded random driver requests built from the real command, key, object,
component, field and operation names (taken from Level1's scene file),
with hostile values. Every request must get one JSON answer, the session
must end cleanly on quit, no sanitizer may report, and a value stored at
the start must still be there at the end."""

import json
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _common import REPO, Driver, Fault, arguments, deep, hostile_number, hostile_value  # noqa: E402

COMMANDS = {
    "load": ["scene"], "frames": ["n"], "advance": ["seconds"],
    "until": ["path", "component", "field", "equals", "atLeast", "atMost", "timeout"],
    "find": ["path", "name", "tag", "type", "includeInactive"],
    "get": ["path", "component", "field"], "set": ["path", "component", "field", "value"],
    "statics": ["class"], "statics.set": ["class", "field", "value"],
    "call": ["path", "component", "operation", "args"], "click": ["path"],
    "touch": ["finger", "phase", "x", "y"], "key": ["key", "down"], "aim": ["x", "y", "z"],
    "prefs.get": ["key", "type"], "prefs.set": ["key", "type", "value"], "prefs.dump": [],
    "events": ["since"], "log": ["since"], "scene": [], "timescale": ["value"], "screenshot": ["file"],
}
# Requests that run frames get small valid values, so a seeded run stays short.
TIMED = {"n": lambda r: r.randrange(0, 20), "seconds": lambda r: r.uniform(0, 0.3),
         "timeout": lambda r: r.uniform(0, 0.3)}
SENTINEL = "fuzz.sentinel"


def names_from_scene():
    doc = json.load(open(os.path.join(REPO, "assets", "scenes", "Level1.json")))
    paths, types, fields, ops, tags = [], set(), set(), set(), set()

    def operations(v):
        if isinstance(v, dict):
            if isinstance(v.get("operation"), str):
                ops.add(v["operation"])
            for x in v.values():
                operations(x)
        elif isinstance(v, list):
            for x in v:
                operations(x)

    def walk(o, parent):
        path = (parent + "/" if parent else "") + o.get("name", "GameObject")
        paths.append(path)
        tags.add(o.get("tag", "Untagged"))
        for c in o.get("components", []):
            types.add(c.get("type", ""))
            for k, v in c.get("fields", {}).items():
                fields.add(k)
                operations(v)
        for ch in o.get("children", []):
            walk(ch, path)

    for o in doc["objects"]:
        walk(o, "")
    operations(doc)  # overrides name operations too
    # Operations that wipe or end things would make the checks below say nothing.
    ops = {o for o in ops if not any(w in o.lower() for w in ("delete", "reset", "clear", "quit"))}
    return paths, sorted(types), sorted(fields), sorted(ops), sorted(tags)


def request(rng, names, work):
    paths, types, fields, ops, tags = names
    cmd = rng.choice(list(COMMANDS))
    if cmd == "aim" and rng.random() < 0.8:
        cmd = "scene"  # up to ten seconds of frames each: seldom
    parts = {"cmd": json.dumps(cmd)}
    for key in COMMANDS[cmd]:
        if rng.random() < 0.15:
            continue  # a missing key
        if rng.random() < 0.2:
            parts[key] = hostile_value(rng)
        elif key in TIMED:
            parts[key] = json.dumps(TIMED[key](rng))
        elif key == "path":
            parts[key] = json.dumps(rng.choice(paths))
        elif key in ("component", "type", "class"):
            parts[key] = json.dumps(rng.choice(types + ["GameManager", "LevelSelection", "NoSuchType"]))
        elif key == "field":
            parts[key] = json.dumps(rng.choice(fields + ["enabled", "EnemyCount", "selectedLevel"]))
        elif key == "operation":
            parts[key] = json.dumps(rng.choice(ops))
        elif key == "tag":
            parts[key] = json.dumps(rng.choice(tags))
        elif key == "scene":
            parts[key] = rng.choice(['"Level1"', '"Menu"', '"Sample"', "1", "3", '"../x"', hostile_number(rng)])
        elif key == "key" and cmd.startswith("prefs"):
            parts[key] = json.dumps(rng.choice(["coins", "currentGunSelected", "UnlockedGuns", "x" * 300]))
        elif key == "key":
            parts[key] = json.dumps(rng.choice(["back", "fire", "zoom", "weapon", "space", ""]))
        elif key == "type":
            parts[key] = json.dumps(rng.choice(["int", "float", "text", "blob"]))
        elif key == "phase":
            parts[key] = json.dumps(rng.choice(["began", "moved", "stationary", "ended", "cancelled", "x"]))
        elif key == "file":
            parts[key] = json.dumps(rng.choice([os.path.join(work, "shot.png"), "/dev/full", "", os.path.join(work, "no/such/x.png")]))
        elif key in ("x", "y", "z", "finger", "since", "value", "equals", "atLeast", "atMost"):
            parts[key] = hostile_value(rng) if rng.random() < 0.3 else json.dumps(rng.uniform(-50, 1300))
        elif key in ("down", "includeInactive"):
            parts[key] = rng.choice(["true", "false", "1"])
        elif key == "args":
            parts[key] = "[" + ",".join(hostile_value(rng) for _ in range(rng.randrange(3))) + "]"
        else:
            parts[key] = hostile_value(rng)
    line = "{" + ",".join(f"{json.dumps(k)}:{v}" for k, v in parts.items()) + "}"
    k = rng.random()
    if k < 0.05:
        return line[: rng.randrange(1, len(line) + 1)]  # cut short (a blank line gets no answer)
    if k < 0.07:
        return deep(rng)
    if k < 0.08:
        return "x" * rng.choice([10, (1 << 20) + 10])
    return line


def main():
    a = arguments(__doc__)
    rng = random.Random(a.seed)
    names = names_from_scene()
    deadline = time.monotonic() + a.seconds
    requests = sessions = 0
    try:
        while time.monotonic() < deadline:
            sessions += 1
            d = Driver(a.binary, a.work, f"session{sessions}", ["--level", "1"])
            ok = d.ask(json.dumps({"cmd": "prefs.set", "key": SENTINEL, "type": "int", "value": 4242}))
            if not ok or not ok["ok"]:
                raise Fault(f"the sentinel was not stored: {ok}")
            ended = False
            while time.monotonic() < deadline:
                requests += 1
                if d.ask(request(rng, names, a.work)) is None:
                    ended = True  # the game quit itself (its quit page): a new session
                    break
            if not ended:
                got = d.ask(json.dumps({"cmd": "prefs.get", "key": SENTINEL, "type": "int"}))
                if got is not None and got.get("value") != 4242:
                    raise Fault(f"the stored value is gone: {got}")
            d.finish(expect_clean=True)
    except Fault as e:
        print(f"fuzz driver: FAULT after {requests} requests in {sessions} sessions (seed {a.seed}): {e}", file=sys.stderr)
        return 1
    print(f"fuzz driver: {requests} requests in {sessions} sessions, seed {a.seed}, no faults")
    return 0


if __name__ == "__main__":
    sys.exit(main())
