"""Shared building blocks of the generated level scenes.

A level is a list of scene objects (plain dicts in the scene format of
assets/scenes). The pieces every level has (light, sky, the player's
helicopter, the controller, HUD, intro, pause and quit pages, sounds) come
from here; a setting module (city, water, train) adds its ground, scenery and
enemies. Everything is deterministic: the same call writes the same file.
"""

import json
import math
import random

# The player's helicopter references soldiers aim their muzzles at.
PLAYER = "Helicopter#Transform"


def rnd(seed):
    """A private random stream per level, so one level's edit never moves another's content."""
    return random.Random(seed)


def r(v, digits=2):
    """Rounds numbers for stable, readable files."""
    if isinstance(v, (list, tuple)):
        return [r(x, digits) for x in v]
    if isinstance(v, float):
        v = round(v, digits)
        return int(v) if v == int(v) else v
    return v


def obj(name, position=None, rotation=None, components=None, children=None, tag=None, active=None, prefab=None,
        overrides=None, scale=None):
    o = {"name": name}
    if prefab:
        o["prefab"] = prefab
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r(list(position))
    if rotation is not None:
        o["rotation"] = r(list(rotation))
    if scale is not None:
        o["scale"] = r(list(scale))
    if components:
        o["components"] = components
    if overrides:
        o["overrides"] = overrides
    if children:
        o["children"] = children
    return o


def material(color, texture=None, texture_color=None, texture_scale=None):
    if texture is None:
        return r(list(color))
    m = {"color": r(list(color)), "texture": texture}
    if texture_color is not None:
        m["textureColor"] = r(list(texture_color))
    if texture_scale is not None:
        m["textureScale"] = texture_scale
    return m


def mesh(kind, size, color, texture=None, texture_color=None, texture_scale=None, seed=None, cast_shadows=None):
    fields = {"mesh": kind, "size": r(list(size)), "materials": [material(color, texture, texture_color, texture_scale)]}
    if seed is not None:
        fields["seed"] = seed
    if cast_shadows is not None:
        fields["castShadows"] = cast_shadows
    return {"type": "MeshRenderer", "fields": fields}


def box_collider(size, center=None):
    fields = {"size": r(list(size))}
    if center is not None:
        fields["center"] = r(list(center))
    return {"type": "BoxCollider", "fields": fields}


def block(name, position, size, color, collider=True, rotation=None, tag=None, texture=None, texture_color=None,
          texture_scale=None, children=None, kind="box"):
    """A solid box (building, crate, wall): drawn and, by default, in the way of bullets and sight."""
    comps = [mesh(kind, size, color, texture, texture_color, texture_scale)]
    if collider:
        comps.append(box_collider(size))
    return obj(name, position, rotation, comps, children=children, tag=tag)


def prop(name, position, size, color, rotation=None, texture=None, texture_color=None, texture_scale=None, kind="box"):
    """Scenery that is only drawn (road marks, lamps, far buildings): never in the way."""
    return block(name, position, size, color, collider=False, rotation=rotation, texture=texture,
                 texture_color=texture_color, texture_scale=texture_scale, kind=kind)


# ---------------------------------------------------------------- sky and light

def sun(rotation, intensity, color):
    return obj("Sun", rotation=rotation, components=[{"type": "Light", "fields": {"intensity": intensity, "color": r(list(color))}}])


def sky(top, bottom, ambient, fog_color, fog_density):
    return obj("Sky", components=[{"type": "RenderSettings", "fields": {
        "skyTop": r(list(top)), "skyBottom": r(list(bottom)), "ambientLight": r(list(ambient)),
        "fog": True, "fogColor": r(list(fog_color)), "fogDensity": fog_density}}])


def ground(size, color, seed, center=(0, 0, 0), hills=3, texture=None, texture_color=None):
    """Terrain with a flat collider at y = 0 tagged for GroundCheck."""
    return obj("Ground", position=center if center != (0, 0, 0) else None, tag="GroundCollider", components=[
        mesh("terrain", (size[0], hills, size[1]), color, texture, texture_color, seed=seed),
        box_collider((size[0], 0.2, size[1]), (0, -0.1, 0))])


# ---------------------------------------------------------------- route and helicopter

def route(areas):
    """areas: [(waypoints, fire_position, fire_rotation)], one per area (at most five).

    Writes "Route/AreaN/WPk" and "Route/AreaNFire"; returns the Route object and
    the HelicopterManager overrides that reference them."""
    children, fields = [], {}
    for n, (waypoints, fire_pos, fire_rot) in enumerate(areas, start=1):
        children.append(obj(f"Area{n}", children=[obj(f"WP{k}", wp) for k, wp in enumerate(waypoints, start=1)]))
        children.append(obj(f"Area{n}Fire", fire_pos, fire_rot))
        key = "wayPointList" if n == 1 else f"wayPointListArea{n}"
        fields[key] = [f"Route/Area{n}/WP{k}#Transform" for k in range(1, len(waypoints) + 1)]
        fields[f"area{n}TweenObj"] = f"Route/Area{n}Fire"
    return obj("Route", children=children), fields


def helicopter(start, route_fields, total_areas, extra_overrides=None, rotation=None):
    fields = dict(route_fields)
    fields["totalAreas"] = list(total_areas)
    overrides = {".#HelicopterManager": fields}
    if extra_overrides:
        overrides.update(extra_overrides)
    return obj("Helicopter", start, rotation, prefab="Helicopter", overrides=overrides)


def facing(frm, to, pitch=8):
    """Euler angles (pitch, yaw, 0) that look from `frm` towards `to` on the ground plane."""
    dx, dz = to[0] - frm[0], to[2] - frm[2]
    return [pitch, r(math.degrees(math.atan2(dx, dz)), 1), 0]


def yaw_towards(frm, to):
    dx, dz = to[0] - frm[0], to[2] - frm[2]
    return r(math.degrees(math.atan2(dx, dz)) % 360, 1)


# ---------------------------------------------------------------- controller, HUD, overlays

def game_manager(targets, extra=None):
    fields = {
        "allTargetsList": list(targets), "mainHelicopter": "Helicopter", "fanTop": "Helicopter/FanTop",
        "fanBehind": "Helicopter/FanBehind", "interior": "Helicopter/Interior", "mainPlayer": "Helicopter/Turret/Gunner",
        "fadeBg": "VictoryCanvas/FadeBg", "victoryAnimation": "VictoryCanvas/VictoryAnimation", "_hud": "HUD",
        "allPlayerGuns": "Helicopter/Turret/AllPlayerGuns", "levelIntroObjects": "IntroCanvas/LevelIntroObjects",
        "levelIntroObjects2": "IntroCanvas/LevelIntroObjects2",
        "levelIntroImage": "IntroCanvas/LevelIntroObjects/IntroImage#Image",
        "levelNameText": "IntroCanvas/LevelIntroObjects/title#Text",
        "levelIntroText": "IntroCanvas/LevelIntroObjects/introText#Text",
        "levelIntroImage2": "IntroCanvas/LevelIntroObjects2/IntroImage2#Image",
        "levelIntroText2": "IntroCanvas/LevelIntroObjects2/introText2#Text",
        "ContinueGameBtn": "IntroCanvas/LevelIntroObjects/ContinueButton", "reloadImage": "HUD/ReloadRing#Image"}
    if extra:
        fields.update(extra)
    return obj("GameManager", components=[{"type": "GameManager", "fields": fields}])


def call(target, component, operation):
    return {"target": target, "component": component, "operation": operation}


def hud(children=None, extra_overrides=None):
    guns = "Helicopter/Turret/AllPlayerGuns"
    overrides = {
        "ShootButton#PointerTrigger": {"onPointerDown": [call(guns, "CurrentGunHandling", "Shoot")],
                                       "onPointerUp": [call(guns, "CurrentGunHandling", "StopShoot")]},
        "GunChangeButton#Button": {"onClick": [call(guns, "CurrentGunHandling", "ChangeGun")]},
        "PauseButton#Button": {"onClick": [call("PauseMenu", "Pause", "PauseGame")]},
        "ZoomButton#Button": {"onClick": [call("Helicopter/Turret/Main Camera", "CamZoom", "CheckZoom")]}}
    if extra_overrides:
        overrides.update(extra_overrides)
    return obj("HUD", prefab="Hud", overrides=overrides, children=children)


def intro(title, text, second_panel_op="ContinueGameAfterIntroducing", text2=None, extra_overrides=None, children=None):
    """The intro panels; the controller writes the level's own title and text over these at set-up."""
    overrides = {
        "LevelIntroObjects/title#Text": {"text": title},
        "LevelIntroObjects/introText#Text": {"text": text},
        "LevelIntroObjects/ContinueButton#Button": {"onClick": [call("GameManager", "GameManager", "ContinueGame")]},
        "LevelIntroObjects2/ContinueButton2#Button": {"onClick": [call("GameManager", "GameManager", second_panel_op)]}}
    if text2 is not None:
        overrides["LevelIntroObjects2/introText2#Text"] = {"text": text2}
    if extra_overrides:
        overrides.update(extra_overrides)
    return obj("IntroCanvas", prefab="IntroPanels", overrides=overrides, children=children)


def audio(name, clip, volume=None, loop=False, music=False):
    fields = {"clip": clip}
    if loop:
        fields["loop"] = True
    fields["playOnAwake"] = False
    if volume is not None:
        fields["volume"] = volume
    fields["spatialBlend"] = 0
    comps = [{"type": "AudioSource", "fields": fields}]
    if music:
        comps.append({"type": "MusicBgCheck"})
    return obj(name, components=comps)


def level_tail(title, text, targets, gm_extra=None, hud_children=None, hud_overrides=None, second_panel_op=None,
               text2=None, intro_overrides=None, intro_children=None, ambience="ambience"):
    """Controller, clock, HUD, overlays and sounds, in the order Level1 has them."""
    return [
        game_manager(targets, gm_extra),
        hud(hud_children, hud_overrides),
        obj("LevelClock", components=[{"type": "Timer", "fields": {"timerTxt": "HUD/Clock/Time#Text"}}]),
        intro(title, text, second_panel_op or "ContinueGameAfterIntroducing", text2, intro_overrides, intro_children),
        obj("PauseMenu", prefab="PauseMenu"),
        obj("QuitMenu", prefab="QuitMenu"),
        obj("VictoryCanvas", prefab="VictoryOverlay"),
        audio("rdxBlast", "explosion"),
        audio("enemyFire1", "shot_rifle", 0.5),
        audio("enemyFire2", "shot_chaingun", 0.5),
        audio("tankShoot", "shot_cannon", 0.7),
        audio("bgSound", "music_level", 0.3, loop=True, music=True),
        audio("ambiance", ambience, 0.3, loop=True, music=True),
    ]


# ---------------------------------------------------------------- enemies
# `group` is the path of the enemy group the soldier stands in ("Areas/Area2",
# "Train/Enemies/Area1"); spots are siblings named <name>Spot.

def _shoot(range_=60):
    o = {"player": PLAYER}
    if range_ is not None:
        o["range"] = range_
    return {"EnemyShoot#EnemyShoot": o}


def _train(components, counted_by_train):
    return components + ([{"type": "OnDestroyEnemy"}] if counted_by_train else [])


def rifleman(group, name, pos, face, spot=None, spot_face=None, range_=60, train=False):
    """Stands, then on the alert steps to its spot (a little aside) and fires."""
    spot = spot or (pos[0], pos[1], pos[2] - 0.6)
    spot_face = spot_face if spot_face is not None else face
    comps = _train([], train)
    return [obj(name, pos, (0, face, 0), comps or None, prefab="EnemyRifleman",
                overrides={".#Enemy": {"target": f"{group}/{name}Spot#Transform", "yRot": spot_face}, **_shoot(range_)}),
            obj(f"{name}Spot", spot, (0, spot_face, 0))]


def hide_shooter(group, name, pos, face, spot, spot_face=None, range_=60, train=False):
    """Ducks behind cover and rises to fire."""
    spot_face = spot_face if spot_face is not None else face
    return [obj(name, pos, (0, face, 0), _train([], train) or None, prefab="EnemyHideShooter",
                overrides={".#EnemyHideShoot": {"target": f"{group}/{name}Spot#Transform", "yRot": spot_face}, **_shoot(range_)}),
            obj(f"{name}Spot", spot, (0, spot_face, 0))]


def shotgunner(group, name, pos, face, spot, speed=3, range_=60, train=False):
    """Runs to its spot on the alert."""
    return [obj(name, pos, (0, face, 0), _train([], train) or None, prefab="EnemyShotgunner",
                overrides={".#EnemyShotGun": {"isRunning": True, "target": f"{group}/{name}Spot#Transform", "speed": speed},
                           **_shoot(range_)}),
            obj(f"{name}Spot", spot, (0, face, 0))]


def machine_gunner(name, pos, face, range_=60, train=False):
    return [obj(name, pos, (0, face, 0), _train([], train) or None, prefab="EnemyMachineGunner",
                overrides={".#EnemyMachineGun": {"yRot": face}, **_shoot(range_)})]


def patroller(group, name, pos, left, right, face, range_=60, train=False):
    """Walks between two points."""
    return [obj(name, pos, (0, 90, 0), _train([], train) or None, prefab="EnemyPatroller",
                overrides={".#EnemyPatrol": {"target1": f"{group}/{name}Left#Transform",
                                             "target2": f"{group}/{name}Right#Transform", "yRot": face}, **_shoot(range_)}),
            obj(f"{name}Left", left, (0, 270, 0)), obj(f"{name}Right", right, (0, 90, 0))]


def sniper(name, pos, face, range_=60, train=False):
    return [obj(name, pos, (0, face, 0), _train([], train) or None, prefab="EnemySniper", overrides=_shoot(range_))]


def tank(name, pos, face, counted_by_train=False):
    return [obj(name, pos, (0, face, 0), prefab="EnemyTank", overrides={"Gun/Muzzle#EnemyShoot": {"player": PLAYER}})]


def rdx_box(name, pos):
    return [obj(name, pos, prefab="RdxBox")]


def barrel(name, pos):
    return [obj(name, pos, prefab="BlastBarrel")]


def board(name, pos, face):
    return [obj(name, pos, (0, face, 0), prefab="Board")]


def area_group(name, children, active=False):
    return obj(name, active=active, children=children)


# ---------------------------------------------------------------- writing

def scene(name, objects):
    return {"name": name, "objects": objects}


def dumps(scene_dict):
    """The checked-in form: one-space indent like the hand-written scenes, UTF-8 kept."""
    return json.dumps(scene_dict, indent=1, ensure_ascii=False) + "\n"
