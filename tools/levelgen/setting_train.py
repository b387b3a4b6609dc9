"""Train levels: the helicopter rides along a moving weapons train.

Every train level has the same skeleton as the hand-made Level6: the route has
one real area whose arrival also arrives in the empty area 2; the Train waits,
then sets off along a straight track (+z) carrying the helicopter, and its own
area scheme opens the enemy groups on the cars one after the other. The
helicopter rides on the left of the train (x = -7, 7 up) looking ahead and to
the right, so each area's soldiers stand on the car 6 to 18 units ahead of its
seat, the jeep drives on the road on the right, and enemy helicopters hover
above that road further ahead.

All positions of the train's parts are train-local; the train stands at the
origin until it starts, so its first seat is also the route's first firing
position in world space.
"""

import math

import common as c

SEAT_X, SEAT_Y = -7, 7
SEAT_YAW = 25      # ahead and to the right: the cars, the road and the air above it lie within the turret's reach
SEAT_PITCH = 8
CAR_PITCH = 16     # one car per train area
FIRST_CAR_Z = -18
# A bullet hits at once whatever lies within 20 units of the gun; beyond, it flies, and a soldier riding the
# train has moved on by the time it gets there. So every soldier of a car stands within about 19 units of its
# seat: the seat is close behind the car and a little above it.
SEAT_BEHIND_CAR = 12
DECK_TOP = 1.5
SOLDIER_Y = DECK_TOP + 0.8     # a soldier's origin is the middle of its body
BOX_ROOF_Y = 4.3 + 0.8         # soldiers on a box car's roof
TANK_Y = DECK_TOP + 0.72
JEEP_X, JEEP_Y = 7, 0.75     # the road close beside the track: the jeep's gunners stay within a bullet's instant reach
TRACK_END = 3000
REACH_TIME = 12    # intro, flight in and the 5 s glide into the first seat are over by then (as Level6)


def car_z(k):
    return FIRST_CAR_Z + CAR_PITCH * (k - 1)


def seat(k):
    return (SEAT_X, SEAT_Y, car_z(k) - SEAT_BEHIND_CAR)


def seat_rotation():
    return (SEAT_PITCH, SEAT_YAW, 0)


# ---------------------------------------------------------------- scenery

def _long(name, x, y, size, color, z_mid, texture=None, tcol=None, tscale=None, collider=False):
    if isinstance(color, dict):
        return _glowing(name, (x, y, z_mid), size, color)
    make = c.block if collider else c.prop
    return make(name, (x, y, z_mid), size, color, texture=texture, texture_color=tcol, texture_scale=tscale)


def _glowing(name, position, size, mat):
    """Lamps and signs: drawn only, with their own light."""
    return c.obj(name, position, components=[{"type": "MeshRenderer", "fields": {
        "mesh": "box", "size": c.r(list(size)), "materials": [mat]}}])


def track(theme, length):
    z_mid = length / 2 - 100
    span = length + 200
    bed = theme["trackbed"]
    return [
        _long("Trackbed", 0, 0.12, (3.6, 0.24, span), bed, z_mid, "stripes", [x * 0.7 for x in bed], span / 2),
        _long("RailLeft", -0.72, 0.32, (0.1, 0.16, span), (0.55, 0.55, 0.58), z_mid),
        _long("RailRight", 0.72, 0.32, (0.1, 0.16, span), (0.55, 0.55, 0.58), z_mid),
        _long("ServiceRoad", JEEP_X, 0.03, (5, 0.06, span), theme["road"], z_mid, "noise",
              [x * 0.85 for x in theme["road"]], 50),
    ]


def cliffs(rng, theme, length, x_inner=27, segment=150):
    """Rock walls of the rail cut on both sides, a slab per stretch at its own height."""
    out = []
    col, tcol = theme["rock"], theme["rockTexture"]
    n = int((length + 200) // segment) + 1
    for side, sign in (("Left", -1), ("Right", 1)):
        for i in range(n):
            z = -150 + segment * (i + 0.5)
            h = rng.uniform(*theme["cliffHeight"])
            w = rng.uniform(6, 12)
            x = sign * (x_inner + w / 2 + rng.uniform(0, 3))
            # Only a slight twist: a slab turned further would reach into the air where the gunships hover.
            out.append(c.block(f"Cliff{side}{i + 1}", (x, h / 2, z), (w, h, segment + 2), col,
                               rotation=(0, c.r(rng.uniform(-0.5, 0.5), 1), 0),
                               texture="noise", texture_color=tcol, texture_scale=30))
            if theme.get("capColor"):
                out.append(c.prop(f"Cap{side}{i + 1}", (x, h + 0.3, z), (w + 0.4, 0.6, segment + 2), theme["capColor"],
                                  texture="noise", texture_color=theme["capTexture"], texture_scale=20))
    return out


def poles(theme, length, every=90):
    """Telegraph poles along the far side of the road."""
    out = []
    for i, z in enumerate(range(-100, length, every), start=1):
        out.append(c.prop(f"Pole{i}", (15, 4, z), (0.25, 8, 0.25), theme["pole"], kind="cylinder"))
    return out


def bridges(theme, zs):
    """Road bridges high over the cut: scenery only, well above every line of fire."""
    out = []
    for i, z in enumerate(zs, start=1):
        out.append(obj_group(f"Bridge{i}", (0, 0, z), [
            c.prop("Deck", (0, 19, 0), (60, 1.2, 8), theme["bridge"], texture="noise",
                   texture_color=[x * 0.85 for x in theme["bridge"]], texture_scale=10),
            c.prop("RailingLeft", (0, 20, -3.8), (60, 0.8, 0.2), (0.2, 0.2, 0.2)),
            c.prop("RailingRight", (0, 20, 3.8), (60, 0.8, 0.2), (0.2, 0.2, 0.2)),
        ]))
    return out


def obj_group(name, position, children):
    return c.obj(name, position, children=children)


def pines(rng, theme, length, count):
    """Trees on the rim of the cut."""
    out = []
    for i in range(count):
        side = -1 if i % 2 == 0 else 1
        x = side * rng.uniform(34, 60)
        z = rng.uniform(-100, length)
        h = rng.uniform(6, 11)
        out.append(obj_group(f"Pine{i + 1}", (x, theme["cliffHeight"][0], z), [
            c.prop("Trunk", (0, 1, 0), (0.5, 2, 0.5), (0.3, 0.22, 0.15), kind="cylinder"),
            c.prop("Crown", (0, 2 + h / 2, 0), (h * 0.45, h, h * 0.45), theme["tree"], kind="cone"),
        ]))
    return out


def tunnel(theme, length, stations):
    """An underground line: walls, strip lights and a station every so often."""
    z_mid = length / 2 - 100
    span = length + 200
    wall, wtex = theme["rock"], theme["rockTexture"]
    out = [
        _long("WallLeft", -24.5, 9, (1, 18, span), wall, z_mid, "noise", wtex, 60, collider=True),
        _long("WallRight", 24.5, 9, (1, 18, span), wall, z_mid, "noise", wtex, 60, collider=True),
        _long("Ceiling", 0, 18.5, (50, 1, span), [x * 0.8 for x in wall], z_mid, "noise", wtex, 60),
        _long("LightsLeft", -23.9, 13, (0.2, 0.3, span), theme["lamp"], z_mid),
        _long("LightsRight", 23.9, 13, (0.2, 0.3, span), theme["lamp"], z_mid),
    ]
    for i, z in enumerate(stations, start=1):
        kids = [
            c.block("Platform", (-16, 0.55, 0), (10, 1.1, 90), theme["platform"], texture="checker",
                    texture_color=[x * 0.85 for x in theme["platform"]], texture_scale=30),
            c.prop("PlatformEdge", (-10.9, 1.11, 0), (0.3, 0.02, 90), (0.9, 0.75, 0.1)),
            _glowing("Sign", (-23.9, 6, 0), (0.1, 1.4, 8), theme["sign"]),
        ]
        for p, pz in enumerate((-36, -12, 12, 36), start=1):
            kids.append(c.block(f"Pillar{p}", (-19, 9, pz), (0.8, 18, 0.8), theme["pillar"]))
        # The far platform has no pillars: the air above the road beside it is where gunships hover.
        kids += [
            c.block("PlatformFar", (19, 0.55, 0), (10, 1.1, 90), theme["platform"], texture="checker",
                    texture_color=[x * 0.85 for x in theme["platform"]], texture_scale=30),
            c.prop("PlatformFarEdge", (14.1, 1.11, 0), (0.3, 0.02, 90), (0.9, 0.75, 0.1)),
            _glowing("SignFar", (23.9, 6, 0), (0.1, 1.4, 8), theme["sign"]),
            _glowing("RoofLights", (0, 17.9, 0), (30, 0.1, 0.8), theme["lamp"]),
        ]
        for b, bz in enumerate((-20, 0, 20), start=1):
            kids.append(c.prop(f"Bench{b}", (21, 1.5, bz), (1, 0.8, 4), (0.35, 0.25, 0.18)))
        out.append(obj_group(f"Station{i}", (0, 0, z), kids))
    return out


def scenery(name, rng, theme, length):
    kids = track(theme, length)
    if theme["kind"] == "tunnel":
        kids += tunnel(theme, length, theme["stations"])
    else:
        kids += cliffs(rng, theme, length)
        kids += poles(theme, length)
        kids += bridges(theme, theme.get("bridges", []))
        if theme.get("trees"):
            kids += pines(rng, theme, length, theme["trees"])
    kids.append(c.obj("TrackEnd", (0, 0, length)))
    return c.obj(name, children=kids)


def ground_strip(theme, length):
    z_mid = length / 2 - 100
    return c.obj("Ground", (0, -0.1, z_mid), tag="GroundCollider", components=[
        c.mesh("box", (140, 0.2, length + 400), theme["ground"], "noise", theme["groundTexture"], 60),
        c.box_collider((140, 0.2, length + 400))])


def material_emissive(color, emission):
    return {"color": c.r(list(color)), "emission": c.r(list(emission))}


# ---------------------------------------------------------------- the train

def consist(kinds):
    """The cars, one per train area (kinds[k-1] is "flat" or "box"), and the locomotive ahead."""
    out = []
    for k, kind in enumerate(kinds, start=1):
        prefab = "RailCarBox" if kind == "box" else "RailCarFlat"
        out.append(c.obj(f"Car{k}", (0, 0, car_z(k)), prefab=prefab))
    out.append(c.obj("Locomotive", (0, 0, car_z(len(kinds)) + CAR_PITCH + 1), prefab="Locomotive"))
    return out


def _face(pos, k):
    return c.yaw_towards(pos, seat(k))


def soldiers_for_area(k, plan, car_kind):
    """plan: soldier kinds for train area k, placed along its car from the rear to the front.

    Every soldier keeps its own slot along the car: those that step, run or rise out of cover move across the
    car, never along it, so no two ever stand in one place (two soldiers in one spot hide each other's heads
    from the seat for good). A tank takes the front of its car, so the soldiers nearer the seat are never
    behind it."""
    group = f"Train/Enemies/Area{k}"
    z0 = car_z(k)
    soldiers = [kind for kind in plan if kind != "tank"]
    tanks = len(plan) - len(soldiers)
    rear, front = -5.0, (-0.8 if tanks else 5.0)   # the crates stand at the very ends
    n = len(soldiers)
    out = []
    if tanks:
        pos = (0, TANK_Y, z0 + 3.6)
        out += c.tank(f"T{k}Tank", pos, _face(pos, k))
    on_roof = car_kind == "box"
    y = BOX_ROOF_Y if on_roof else SOLDIER_Y
    for i, kind in enumerate(soldiers):
        name = f"T{k}Soldier{i + 1}"
        z = z0 + (rear + (front - rear) * i / (n - 1) if n > 1 else (rear + front) / 2)
        near, far = -0.6, 0.9   # the seat's side of the car, and the side away from it
        x = 0.4 if i % 2 == 0 else -0.3
        pos = (x, y, z)
        if kind == "rifle":
            spot = (near, y, z)
            out += c.rifleman(group, name, (far, y, z), 270, spot=spot, spot_face=_face(spot, k), train=True)
        elif kind == "mg":
            out += c.machine_gunner(name, pos, _face(pos, k), train=True)
        elif kind == "hide":
            spot = (near, y, z)
            out += c.hide_shooter(group, name, (far, y, z), _face(spot, k), spot, spot_face=_face(spot, k), train=True)
        elif kind == "shot":
            spot = (near, y, z)
            out += c.shotgunner(group, name, (1.1, y, z), _face(spot, k), spot, train=True)
        elif kind == "sniper":
            out += c.sniper(name, pos, _face(pos, k), train=True)
        else:
            raise ValueError(f"unknown soldier kind {kind}")
    return out


HELI_HEALTH = 150


def enemy_helicopter(group, name, k, ahead, side_x, height):
    """A gunship that follows the train: its approach and hover points are train-local, and its slides are
    short, so the world-space slide leaves it at most a few units behind the points while the train runs."""
    base_z = seat(k)[2]
    # It drops in from above and behind, out of the turret's view, and is soon on its hover points.
    start = (side_x + 4, height + 22, base_z - 30)
    approach = (side_x + 6, height + 2, base_z + ahead + 10)
    hover1 = (side_x, height, base_z + ahead + 6)
    hover2 = (side_x + 3, height + 1, base_z + ahead + 14)
    # It flies along with the train, broadside on to the seat: its length then covers the few units a rocket
    # from the riding helicopter falls behind on its way.
    look = 350
    return [
        c.obj(name, start, (0, look, 0), prefab="EnemyHelicopter", overrides={
            ".#HelicopterAi": {"target": f"{group}/{name}Approach#Transform",
                               "reachedTarget": f"{group}/{name}Hover1#Transform",
                               "changeTarget": f"{group}/{name}Hover2#Transform",
                               "smoothPosition": 1, "smoothRotation": 1, "speed": 20},
            # The prefab's 500 takes a rifle a hundred hits or more; one riding gunner
            # should bring a gunship down within a magazine or two of the better rifles.
            ".#Hit_Helicopter": {"objectHealth": HELI_HEALTH},
            "GunLeft#EnemyShoot": {"player": c.PLAYER}, "GunRight#EnemyShoot": {"player": c.PLAYER}}),
        c.obj(f"{name}Approach", approach, (0, look, 0)),
        c.obj(f"{name}Hover1", hover1, (0, look, 0)),
        c.obj(f"{name}Hover2", hover2, (0, look, 0)),
    ]


def jeep(n_areas, gunners, start_ahead=12, lead_ahead=13):
    """The escort jeep on the road beside the train, shown from train area 2 on, already in view of that seat;
    it overtakes the train slowly (faster than the seats move up) and stops beside the last cars, where the
    last seat still reaches it."""
    group = "Train/Enemies/Jeep"
    start = (JEEP_X, JEEP_Y, seat(2)[2] + start_ahead)
    lead = (JEEP_X, JEEP_Y, seat(n_areas)[2] + lead_ahead)
    kids = []
    for g in range(gunners):
        local = (-0.45 + 0.9 * g, 1.45, -0.9 - 1.1 * g)  # side by side: neither hides the other from the seats
        face = 225
        kids += [c.obj(f"JeepGunner{g + 1}", local, (0, face, 0), prefab="EnemyMachineGunner",
                       overrides={".#EnemyMachineGun": {"yRot": face}, "EnemyShoot#EnemyShoot": {"player": c.PLAYER}})]
    return [c.obj("Jeep", start, active=False, prefab="Jeep",
                  overrides={".#JeepMovement": {"target": "Train/JeepLead#Transform"}}, children=kids)], \
        c.obj("JeepLead", lead)


def train(n_areas, car_kinds, plans, helis, jeep_gunners):
    groups = []
    targets = []
    for k in range(1, n_areas + 1):
        kids = soldiers_for_area(k, plans[k - 1], car_kinds[k - 1])
        targets.append(len(plans[k - 1]))
        for h in helis:
            if h["area"] == k:
                kids += enemy_helicopter(f"Train/Enemies/Area{k}", h["name"], k, h["ahead"], h["x"], h["y"])
        groups.append(c.area_group(f"Area{k}", kids))
    jeep_objs, jeep_lead = jeep(n_areas, jeep_gunners)
    enemies = c.obj("Enemies", active=False, children=groups + jeep_objs)
    seats = [c.obj(f"FiringSpot{k}", seat(k), seat_rotation()) for k in range(2, n_areas + 1)]
    movement = {"type": "TrainMovement", "fields": {
        "target": "Rail/TrackEnd#Transform", "speed": 0, "reachTime": REACH_TIME, "Helicopter": "Helicopter",
        "jeep": "Train/Enemies/Jeep", "allTargetList": targets,
        "allPositionsList": [f"Train/FiringSpot{k}#Transform" for k in range(2, n_areas + 1)],
        "allEnemies": [f"Train/Enemies/Area{k}" for k in range(1, n_areas + 1)],
        "smoothPosition": 6, "smoothRotation": 4}}
    kills = sum(targets) + jeep_gunners + len(helis)
    return c.obj("Train", tag="enemiesTrain", components=[movement],
                 children=consist(car_kinds) + [enemies] + seats + [jeep_lead]), kills


# ---------------------------------------------------------------- a level

TITLES = {
    "Level8": ("Subway Mode:", "Weapon Transport Area\nStop the train while shooting down all the enemies."),
    "Level13": ("Weapon Transport Area:", "Stop the train while shooting down all the enemies."),
    "Level18": ("Subway Mode:", "Weapon Transport Area\nStop the train while shooting down all the enemies."),
    "Level19": ("Subway Mode:", "Weapon Transport Area\nStop the train while shooting down all the enemies."),
}


def build_level(name, seed, theme, car_kinds, plans, helis=(), jeep_gunners=1):
    rng = c.rnd(seed)
    n = len(car_kinds)
    first = seat(1)
    train_obj, kills = train(n, car_kinds, plans, list(helis), jeep_gunners)
    route_obj, route_fields = c.route([([(SEAT_X, SEAT_Y + 0.5, first[2] - 4)], first, seat_rotation())])
    # The one real route area: its arrival also arrives in the empty area 2, whose group is the whole train.
    route_fields["area2TweenObj"] = "Route/Area1Fire"
    heli = c.helicopter((SEAT_X, SEAT_Y + 1, first[2] - 8), route_fields, ["Train/Enemies/Area1", "Train/Enemies"])
    title, text = TITLES[name]
    objects = [
        c.sun(theme["sun"], theme["sunIntensity"], theme["sunColor"]),
        c.sky(theme["skyTop"], theme["skyBottom"], theme["ambient"], theme["fog"], theme["fogDensity"]),
        ground_strip(theme, TRACK_END),
        scenery("Rail", rng, theme, TRACK_END),
        train_obj,
        route_obj,
        heli,
    ] + c.level_tail(title, text, [kills, kills], ambience=theme.get("ambience", "ambience"))
    return c.scene(name, objects)


DESERT_CUT = {
    "kind": "cut", "sun": (50, -30, 0), "sunIntensity": 1.0, "sunColor": (1, 0.95, 0.85),
    "skyTop": (0.33, 0.55, 0.85), "skyBottom": (0.8, 0.78, 0.7), "ambient": (0.45, 0.43, 0.4),
    "fog": (0.78, 0.74, 0.66), "fogDensity": 0.004,
    "ground": (0.66, 0.56, 0.4), "groundTexture": (0.58, 0.48, 0.33),
    "rock": (0.6, 0.45, 0.32), "rockTexture": (0.5, 0.36, 0.25), "cliffHeight": (9, 17),
    "trackbed": (0.42, 0.38, 0.33), "road": (0.5, 0.44, 0.35), "pole": (0.35, 0.27, 0.18),
    "bridge": (0.55, 0.53, 0.5), "bridges": [300, 900, 1600, 2300],
}

SNOW_PASS = {
    "kind": "cut", "sun": (35, 20, 0), "sunIntensity": 0.8, "sunColor": (0.92, 0.95, 1),
    "skyTop": (0.55, 0.62, 0.72), "skyBottom": (0.85, 0.88, 0.9), "ambient": (0.5, 0.52, 0.56),
    "fog": (0.82, 0.85, 0.88), "fogDensity": 0.007,
    "ground": (0.88, 0.9, 0.93), "groundTexture": (0.78, 0.8, 0.85),
    "rock": (0.38, 0.38, 0.4), "rockTexture": (0.3, 0.3, 0.33), "cliffHeight": (12, 22),
    "capColor": (0.93, 0.94, 0.97), "capTexture": (0.85, 0.87, 0.9),
    "trackbed": (0.3, 0.28, 0.27), "road": (0.7, 0.72, 0.75), "pole": (0.25, 0.2, 0.15),
    "bridge": (0.45, 0.45, 0.47), "bridges": [500, 1400], "trees": 26, "tree": (0.14, 0.28, 0.18),
    "ambience": "ambience",
}

NIGHT_SUBWAY = {
    "kind": "tunnel", "sun": (70, 10, 0), "sunIntensity": 0.7, "sunColor": (0.8, 0.85, 1),
    "skyTop": (0.05, 0.06, 0.09), "skyBottom": (0.12, 0.13, 0.16), "ambient": (0.5, 0.5, 0.56),
    "fog": (0.12, 0.13, 0.17), "fogDensity": 0.008,
    "ground": (0.24, 0.25, 0.28), "groundTexture": (0.19, 0.2, 0.23),
    "rock": (0.3, 0.32, 0.36), "rockTexture": (0.24, 0.26, 0.3),
    "trackbed": (0.26, 0.24, 0.22), "road": (0.18, 0.18, 0.2),
    "lamp": material_emissive((0.6, 0.85, 1), (0.35, 0.6, 0.8)),
    "platform": (0.5, 0.52, 0.56), "pillar": (0.35, 0.37, 0.42),
    "sign": material_emissive((0.7, 0.2, 0.15), (0.45, 0.1, 0.06)),
    "stations": [60, 420, 780, 1140, 1500, 1860, 2220, 2580],
}

RED_CANYON = {
    "kind": "cut", "sun": (18, -60, 0), "sunIntensity": 0.9, "sunColor": (1, 0.7, 0.45),
    "skyTop": (0.3, 0.25, 0.45), "skyBottom": (0.95, 0.55, 0.3), "ambient": (0.42, 0.33, 0.3),
    "fog": (0.75, 0.45, 0.3), "fogDensity": 0.006,
    "ground": (0.55, 0.3, 0.18), "groundTexture": (0.46, 0.24, 0.14),
    "rock": (0.62, 0.3, 0.18), "rockTexture": (0.5, 0.23, 0.13), "cliffHeight": (16, 30),
    "trackbed": (0.36, 0.28, 0.24), "road": (0.45, 0.3, 0.22), "pole": (0.25, 0.18, 0.12),
    "bridge": (0.3, 0.28, 0.27), "bridges": [250, 700, 1200, 1800, 2400],
}


def level8():
    return build_level("Level8", 8008, DESERT_CUT, ["flat", "flat", "box"],
                       [["rifle", "mg", "rifle"],
                        ["rifle", "shot", "mg", "rifle", "hide"],
                        ["rifle", "mg", "shot", "rifle", "rifle"]])


def level13():
    return build_level("Level13", 1313, SNOW_PASS, ["flat", "box", "flat", "flat"],
                       [["rifle", "mg", "rifle"],
                        ["rifle", "mg", "sniper", "rifle", "rifle"],
                        ["hide", "rifle", "shot", "mg", "shot"],
                        ["rifle", "hide", "mg", "shot", "rifle", "sniper"]],
                       helis=[{"area": 3, "name": "Gunship1", "ahead": 20, "x": 9, "y": 9},
                              {"area": 4, "name": "Gunship2", "ahead": 30, "x": 9, "y": 9}])


def level18():
    return build_level("Level18", 1818, NIGHT_SUBWAY, ["flat", "flat", "box", "flat", "flat"],
                       [["rifle", "mg", "rifle", "hide"],
                        ["hide", "rifle", "mg", "rifle", "shot"],
                        ["rifle", "mg", "rifle", "sniper", "rifle"],
                        ["shot", "hide", "mg", "rifle", "hide", "rifle"],
                        ["rifle", "mg", "shot", "rifle", "hide", "rifle"]],
                       helis=[{"area": 4, "name": "Gunship1", "ahead": 30, "x": 9, "y": 9},
                              {"area": 5, "name": "Gunship2", "ahead": 20, "x": 10, "y": 8}],
                       jeep_gunners=2)


def level19():
    return build_level("Level19", 1919, RED_CANYON, ["flat", "box", "flat", "flat", "flat"],
                       [["rifle", "mg", "rifle", "hide", "rifle"],
                        ["rifle", "mg", "rifle", "sniper", "rifle", "hide"],
                        ["shot", "hide", "mg", "rifle", "rifle", "shot"],
                        ["hide", "rifle", "mg", "shot", "rifle", "sniper", "rifle"],
                        ["rifle", "mg", "hide", "shot", "tank"]],
                       helis=[{"area": 4, "name": "Gunship1", "ahead": 30, "x": 9, "y": 9},
                              {"area": 5, "name": "Gunship2", "ahead": 20, "x": 10, "y": 8}],
                       jeep_gunners=2)


LEVELS = {"Level8": level8, "Level13": level13, "Level18": level18, "Level19": level19}
