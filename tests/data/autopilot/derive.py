#!/usr/bin/env python3
"""Writes the autopilot test's private scenes next to this file, derived from
the shipped first level and first tutorial: the intro variants of levels 3
and 4 and the second tutorial's steps, each with only the objects and
bindings those steps need. Run it again after the shipped scenes change:
    python3 tests/data/autopilot/derive.py
"""
import copy
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
ASSETS = HERE.parents[2] / "assets" / "scenes"


def load(name):
    return json.loads((ASSETS / f"{name}.json").read_text())


def obj(scene, name):
    return next(o for o in scene["objects"] if o["name"] == name)


def rect(pos, size):
    return {"type": "RectTransform", "fields": {"anchoredPosition": pos, "sizeDelta": size}}


def panel(name, text, pos=(0, 0), size=(520, 140)):
    return {"name": name, "active": False,
            "components": [rect(list(pos), list(size)), {"type": "Image", "fields": {"color": [0, 0, 0, 0.6], "raycastTarget": False}}],
            "children": [{"name": "Label", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "Text", "fields": {"text": text, "fontSize": 24, "alignment": "middleCenter", "raycastTarget": False}}]}]}


def button(name, operation, pos=(0, -40)):
    return {"name": name, "components": [
        rect(list(pos), [220, 60]), {"type": "Image", "fields": {"color": [0.2, 0.6, 0.25, 1]}},
        {"type": "Button", "fields": {"onClick": [{"target": "GameManager", "component": "GameManager", "operation": operation}]}}]}


def manager(scene):
    return obj(scene, "GameManager")["components"][0]["fields"]


def write(scene):
    (HERE / "scenes" / f"{scene['name']}.json").write_text(json.dumps(scene, indent=1) + "\n")


def level3():
    s = load("Level1")
    s["name"] = "Level3"
    intro = obj(s, "IntroCanvas")["overrides"]
    intro["LevelIntroObjects2/introText2#Text"] = {"text": "Switch to the launcher."}
    intro["LevelIntroObjects2/ContinueButton2#Button"]["onClick"][0]["operation"] = "ContinueLauncherTutorial"
    obj(s, "HUD").setdefault("children", []).append(panel("Level3Help", "Press SWAP for the launcher", (0, 120)))
    manager(s)["level3HelpObjects"] = "HUD/Level3Help"
    write(s)


def level4():
    s = load("Level1")
    s["name"] = "Level4"
    popup = panel("Level4Popup", "Level 4", (0, 0), (600, 300))
    popup["children"].append(button("ContinueButton", "ConrinueLevel4", (0, -100)))
    obj(s, "IntroCanvas").setdefault("children", []).append(popup)
    manager(s)["level4Popup"] = "IntroCanvas/Level4Popup"
    write(s)


def tutorial2():
    s = load("TutorialHelp1")
    s["name"] = "TutorialHelp2"
    intro = obj(s, "IntroCanvas")["overrides"]
    intro.pop("LevelIntroObjects2/ContinueButton2#Button", None)
    hud = obj(s, "HUD")
    hud["children"] = [c for c in hud.get("children", []) if c["name"] != "SwipeHelp"]
    hud["children"].append(panel("ZoomHelp", "Zoom in on the enemy", (0, 200)))
    bullets = panel("BulletHelp", "Your bullets", (0, 0), (600, 260))
    bullets["children"].append(button("NextButton", "ShowHealthTutorial", (0, -80)))
    health = panel("HealthHelp", "Your health", (0, 0), (600, 260))
    health["children"].append(button("OkButton", "DisableAllHelps", (0, -80)))
    hud["children"] += [bullets, health]
    heli = obj(s, "Helicopter")["overrides"]
    heli["Turret/Gunner/AimProbe#BulletPointRayCast"] = {"hud": "HUD", "zoomHelp": "HUD/ZoomHelp"}
    m = manager(s)
    m.pop("tutorialLevelCompletePopup1", None)
    m["numberOfBulletsObj"] = "HUD/BulletHelp"
    m["healthObj"] = "HUD/HealthHelp"
    m["tutorialLevelCompletePopup2"] = "TutorialPopups/TutorialComplete2"
    popups = obj(s, "TutorialPopups")
    done = copy.deepcopy(popups["children"][0])
    done["name"] = "TutorialComplete2"
    done["children"] = [c for c in done["children"] if c["name"] != "NextTutorial"]
    popups["children"] = [done]
    write(s)


if __name__ == "__main__":
    level3()
    level4()
    tutorial2()
