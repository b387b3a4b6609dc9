"""A seeded mutation loop over the files the game reads: scenes and prefabs
(loaded through a driver session over a copy of the assets), settings (each
session starts with a mutated settings file) and prefs imports (each must
import whole or leave the store exactly as it was). No sanitizer may
report, every load must be answered, and no import may lose progress."""

import json
import os
import random
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _common import REPO, Driver, Fault, arguments, check_stderr, deep, hostile_value  # noqa: E402

SCENES = ["Sample", "TutorialLevelComplete", "Level1"]
LOADS_PER_SESSION = 12
SETTINGS = {
    "remote_config_url": "http://127.0.0.1:9/", "network_available": False, "open_urls": False,
    "ads.admob": {"fill": True, "latency_s": 0.5, "outcome": "completed", "length_s": 5},
    "ads": {"videonetwork": {"fill": False, "latency_s": 0.1}}, "support_email": "x@example.org",
}


def mutate_tree(rng, doc):
    """Replaces, removes or multiplies one value somewhere in a JSON tree."""
    nodes = []

    def walk(v, parent, key):
        nodes.append((parent, key))
        if isinstance(v, dict):
            for k, x in v.items():
                walk(x, v, k)
        elif isinstance(v, list):
            for i, x in enumerate(v):
                walk(x, v, i)

    walk(doc, None, None)
    parent, key = rng.choice(nodes[1:] or nodes)
    if parent is None:
        return json.loads(hostile_value(rng)) if rng.random() < 0.5 else doc
    k = rng.randrange(4)
    if k == 0 and isinstance(parent, dict):
        del parent[key]
    elif k == 1 and isinstance(parent, list) and parent:
        parent.extend([parent[key]] * rng.choice([1, 10, 100]))
    else:
        text = hostile_value(rng)
        try:
            parent[key] = json.loads(text)
        except (ValueError, RecursionError):
            parent[key] = "x" * 70
    return doc


def mutate_text(rng, text, tree_ok=True):
    k = rng.random()
    if k < 0.6 and tree_ok:
        doc = mutate_tree(rng, json.loads(text))
        out = json.dumps(doc)
        # Deep nesting and numbers past double range only exist as text.
        if rng.random() < 0.3:
            at = rng.randrange(len(out))
            out = out[:at] + rng.choice(["1e400", deep(rng), "9" * 401]) + out[at:]
        return out
    b = bytearray(text.encode())
    if k < 0.75:
        return b[: rng.randrange(len(b) + 1)].decode(errors="replace")  # cut short
    for _ in range(rng.randrange(1, 8)):
        b[rng.randrange(len(b))] = rng.randrange(256)
    return b.decode(errors="replace")


def run(cmd, err, env=None, timeout=60):
    with open(err, "w") as e:
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=e, env=env, timeout=timeout)
    check_stderr(err, " ".join(cmd[:3]))
    if p.returncode < 0:
        raise Fault(f"{' '.join(cmd[:3])} died of signal {-p.returncode}")
    return p


def main():
    a = arguments(__doc__)
    rng = random.Random(a.seed)
    assets = os.path.join(a.work, "assets")
    shutil.copytree(os.path.join(REPO, "assets"), assets)
    env = dict(os.environ, VANTORRA_ASSETS=assets)
    scenes = {n: open(os.path.join(assets, "scenes", n + ".json")).read() for n in SCENES}
    prefab_names = sorted(f[:-5] for f in os.listdir(os.path.join(assets, "prefabs")) if f.endswith(".json"))

    # A store to import into: real progress, kept as its dump.
    store = os.path.join(a.work, "store")
    d = Driver(a.binary, a.work, "setup", env=env)
    for key, value in (("coins", 3200), ("currentGunSelected", 2)):
        d.ask(json.dumps({"cmd": "prefs.set", "key": key, "type": "int", "value": value}))
    d.ask(json.dumps({"cmd": "prefs.set", "key": "UnlockedGuns", "type": "text", "value": "10100000"}))
    d.finish()
    shutil.copytree(d.data, store)
    export = os.path.join(a.work, "export.json")
    run([a.binary, "prefs", "export", export, "--data-dir", store], os.path.join(a.work, "export.err"))
    export_text = open(export).read()

    def dump():
        return run([a.binary, "prefs", "dump", "--data-dir", store], os.path.join(a.work, "dump.err")).stdout

    counts = {"scene": 0, "prefab": 0, "settings": 0, "import": 0}
    deadline = time.monotonic() + a.seconds
    n = 0
    try:
        while time.monotonic() < deadline:
            settings = os.path.join(a.work, f"settings{counts['settings']}.json")
            with open(settings, "w") as f:
                f.write(mutate_text(rng, json.dumps(SETTINGS)))
            counts["settings"] += 1
            d = Driver(a.binary, a.work, f"files{counts['settings']}", ["--settings", settings], env=env)
            for _ in range(LOADS_PER_SESSION):
                if time.monotonic() >= deadline:
                    break
                n += 1
                name = f"Fuzz{n}"
                if rng.random() < 0.4:
                    prefab = rng.choice(prefab_names)
                    text = open(os.path.join(assets, "prefabs", prefab + ".json")).read()
                    with open(os.path.join(assets, "prefabs", f"FuzzPrefab{n}.json"), "w") as f:
                        f.write(mutate_text(rng, text))
                    scene = json.dumps({"name": name, "objects": [{"prefab": f"FuzzPrefab{n}"}]})
                    counts["prefab"] += 1
                else:
                    scene = mutate_text(rng, scenes[rng.choice(SCENES)])
                    counts["scene"] += 1
                with open(os.path.join(assets, "scenes", name + ".json"), "w") as f:
                    f.write(scene)
                if d.ask(json.dumps({"cmd": "load", "scene": name}), timeout=60) is None:
                    break  # a scene that ends the game (its quit page): the next session
                if rng.random() < 0.3 and time.monotonic() < deadline:
                    counts["import"] += 1
                    before = dump()
                    bad = os.path.join(a.work, "import.json")
                    with open(bad, "w") as f:
                        f.write(mutate_text(rng, export_text))
                    p = run([a.binary, "prefs", "import", bad, "--data-dir", store], os.path.join(a.work, "import.err"))
                    if p.returncode != 0 and dump() != before:
                        raise Fault(f"a refused import changed the store (import {counts['import']})")
                    if p.returncode == 0:  # it was still a valid export: start again from the real one
                        run([a.binary, "prefs", "import", export, "--data-dir", store], os.path.join(a.work, "import.err"))
            d.finish(expect_clean=True)
    except Fault as e:
        print(f"fuzz files: FAULT (seed {a.seed}) after {counts}: {e}", file=sys.stderr)
        return 1
    print(f"fuzz files: {counts['scene']} scenes, {counts['prefab']} prefabs, {counts['settings']} settings files, "
          f"{counts['import']} imports mutated, seed {a.seed}, no faults")
    return 0


if __name__ == "__main__":
    sys.exit(main())
