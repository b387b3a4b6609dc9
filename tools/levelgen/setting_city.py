"""City levels: a main street between blocks of buildings, cross streets where
the fights are, soldiers on the tarmac, behind sandbags and on the rooftops,
tanks and parked cars; and the city tutorial "TutorialHelp2".

The helicopter flies up the street (+z). Each area is a stretch of street
ahead of its firing position; the firing position's yaw is worked out from
where the area's enemies stand (and walk), so all of them lie inside the
turret's reach and the view.
"""

import math

import common as c

STREET_HALF = 8        # tarmac from -8 to 8 on x
BLOCK_NEAR = 11        # building fronts start here on either side
FIRE_HEIGHT = 21
FIRE_PITCH = 8
# The turret turns -15..+45 degrees about the firing position's yaw; keep
# every enemy a little inside that.
YAW_LOW, YAW_HIGH = -10, 38

FACADES = [  # wall colour, window colour
    ((0.62, 0.58, 0.52), (0.42, 0.46, 0.52)),
    ((0.56, 0.47, 0.4), (0.36, 0.36, 0.4)),
    ((0.7, 0.68, 0.64), (0.46, 0.52, 0.6)),
    ((0.5, 0.47, 0.44), (0.34, 0.36, 0.4)),
    ((0.64, 0.54, 0.44), (0.42, 0.4, 0.4)),
    ((0.44, 0.47, 0.52), (0.62, 0.68, 0.74)),
]


def facade(size, k):
    """Window rows: a fine checker of panes or floor bands, a few units each whatever the block's size."""
    return ("checker" if k % 2 == 0 else "stripes"), max(3, round(max(size) / (1.4 if k % 2 == 0 else 2.8)))


CAR_COLOURS = [(0.62, 0.1, 0.1), (0.12, 0.22, 0.5), (0.85, 0.82, 0.75), (0.15, 0.15, 0.16), (0.8, 0.62, 0.1),
               (0.3, 0.45, 0.32)]


# ---------------------------------------------------------------- scenery

def building(name, x, z, width, depth, height, rng, roof_tank=False):
    """A block of flats: solid box with rows of windows, a parapet, maybe roof furniture."""
    k = rng.randrange(len(FACADES))
    wall, glass = FACADES[k]
    texture, scale = facade((width, height, depth), k)
    children = [c.prop("Parapet", (0, height / 2 + 0.25, 0), (depth + 0.3, 0.5, width + 0.3),
                       [v * 0.8 for v in wall])]
    if roof_tank:
        children.append(c.obj("RoofTank", (rng.uniform(-depth / 5, depth / 5), height / 2, rng.uniform(-width / 5, width / 5)),
                              prefab="StreetBlockRoofTank"))
    return c.block(name, (x, height / 2, z), (depth, height, width), wall, texture=texture, texture_color=glass,
                   texture_scale=scale, children=children)


def street(rng, z_from, z_to, reserved, crossings):
    """Buildings on both sides from z_from to z_to.

    reserved: (side, z_lo, z_hi) stretches left free for an area's own buildings;
    crossings: z of the cross streets (gaps of 14 units)."""
    objs, n = [], 0
    for side in (-1, 1):
        z = z_from
        while z < z_to:
            width = rng.uniform(12, 22)
            gap_hit = [cz for cz in crossings if z - 8 < cz < z + width + 7]
            res_hit = [(lo, hi) for s, lo, hi in reserved if s == side and z - 1 < hi and z + width + 1 > lo]
            if gap_hit:
                z = gap_hit[0] + 8
                continue
            if res_hit:
                z = max(hi for _, hi in res_hit) + 1.5
                continue
            depth = rng.uniform(12, 18)
            height = rng.uniform(7, 26)
            n += 1
            objs.append(building(f"Block{n}", side * (BLOCK_NEAR + depth / 2 + rng.uniform(0, 1.5)), z + width / 2,
                                 width, depth, height, rng, roof_tank=rng.random() < 0.35))
            z += width + rng.uniform(1, 3)
    return objs


def roads(z_from, z_to, crossings):
    length = z_to - z_from
    mid = (z_from + z_to) / 2
    objs = [c.prop("Road", (0, 0.05, mid), (2 * STREET_HALF, 0.1, length), (0.18, 0.18, 0.19), texture="noise",
                   texture_color=(0.14, 0.14, 0.15), texture_scale=40),
            c.prop("KerbLeft", (-STREET_HALF - 1.5, 0.12, mid), (3, 0.24, length), (0.55, 0.54, 0.52)),
            c.prop("KerbRight", (STREET_HALF + 1.5, 0.12, mid), (3, 0.24, length), (0.55, 0.54, 0.52)),
            c.prop("CentreLine", (0, 0.11, mid), (0.25, 0.02, length), (0.9, 0.85, 0.6), texture="stripes",
                   texture_color=(0.18, 0.18, 0.19), texture_scale=int(length / 6))]
    for k, cz in enumerate(crossings, start=1):
        objs.append(c.prop(f"CrossRoad{k}", (0, 0.06, cz), (260, 0.1, 14), (0.18, 0.18, 0.19)))
        objs.append(c.prop(f"Zebra{k}", (0, 0.12, cz - 8.5), (2 * STREET_HALF, 0.02, 3), (0.92, 0.92, 0.9),
                           texture="stripes", texture_color=(0.18, 0.18, 0.19), texture_scale=8))
    return objs


def lamps(z_from, z_to, every=24):
    objs, k, z = [], 0, z_from
    while z < z_to:
        for side in (-1, 1):
            k += 1
            objs.append(c.obj(f"Lamp{k}", (side * (STREET_HALF + 1), 3, z), (0, 90 if side < 0 else 270, 0),
                              prefab="StreetBlockLamp"))
        z += every
    return objs


def skyline(rng, z_from, z_to):
    """Far towers behind the blocks, drawn only: the city goes on."""
    objs, k = [], 0
    for side in (-1, 1):
        z = z_from
        while z < z_to:
            k += 1
            w, h = rng.uniform(14, 26), rng.uniform(30, 70)
            f = rng.randrange(len(FACADES))
            wall, glass = FACADES[f]
            texture, scale = facade((w, h, w), f)
            objs.append(c.prop(f"Tower{k}", (side * rng.uniform(55, 80), h / 2, z), (w, h, w), [v * 0.85 for v in wall],
                               texture=texture, texture_color=glass, texture_scale=scale))
            z += w + rng.uniform(8, 20)
    return objs


def car(name, pos, yaw, colour):
    return c.obj(name, (pos[0], 0.6, pos[2]), (0, yaw, 0), prefab="CityCar",
                 overrides={".#MeshRenderer": {"materials": [c.r(list(colour))]},
                            "Roof#MeshRenderer": {"materials": [c.r(list(colour))]}})


# ---------------------------------------------------------------- areas

def _head(p):
    """Head height of a soldier standing at p (p's y is 0 on the street, the feet-plus-0.8 on a roof)."""
    return (p[0], (p[1] if p[1] > 0.5 else 0.8) + 0.95, p[2])


# ---------------------------------------------------------------- line of sight
# Every counted enemy must be in plain view from its firing position, so the
# generator refuses a layout where a block, car, sandbag wall or tank stands
# between the gunner and a head (or a tank's hull). Boxes are axis-aligned
# bounds of the solid scenery; a turned box gets the bounds of its turned corners.

def _bounds(centre, size, yaw=0.0):
    a = math.radians(yaw)
    hx = abs(math.cos(a)) * size[0] / 2 + abs(math.sin(a)) * size[2] / 2
    hz = abs(math.sin(a)) * size[0] / 2 + abs(math.cos(a)) * size[2] / 2
    return ((centre[0] - hx, centre[1] - size[1] / 2, centre[2] - hz), (centre[0] + hx, centre[1] + size[1] / 2, centre[2] + hz))


PREFAB_SOLIDS = {"CityCar": ((0, 0.3, 0), (1.8, 1.3, 4.2)), "StreetBlockSandbags": ((0, 0, 0), (3.2, 1.1, 0.9)),
                 "EnemyTank": ((0, 0, 0), (3.2, 1.4, 5.4)), "RdxBox": ((0, 0, 0), (1, 1, 1)),
                 "BlastBarrel": ((0, 0, 0), (0.7, 1.1, 0.7))}


def explosives(a, rng):
    """Barrels and explosive crates beside some of the street soldiers: a shot there takes them out too."""
    beside = [o for o in a.objs if o.get("prefab") in ("EnemyRifleman", "EnemyMachineGunner") and o["position"][1] < 1]
    for k, o in enumerate(beside[::2], start=1):
        x, _, z = o["position"]
        side = 1.7 if x < 0 else -1.7
        if k % 2:
            a.objs += c.barrel(f"A{a.n}Barrel{k}", (x + side, 0.55, z + 1.2))
        else:
            a.objs += c.rdx_box(f"A{a.n}RdxBox{k}", (x + side, 0.5, z + 1.2))


def solids(objects, offset=(0, 0, 0)):
    out = []
    for o in objects:
        pos = o.get("position", [0, 0, 0])
        at = (pos[0] + offset[0], pos[1] + offset[1], pos[2] + offset[2])
        yaw = o.get("rotation", [0, 0, 0])[1]
        if o.get("prefab") in PREFAB_SOLIDS:
            centre, size = PREFAB_SOLIDS[o["prefab"]]
            out.append((o["name"], _bounds((at[0] + centre[0], at[1] + centre[1], at[2] + centre[2]), size, yaw)))
        for comp in o.get("components", []):
            if comp["type"] == "BoxCollider" and o.get("tag") != "GroundCollider":
                out.append((o["name"], _bounds(at, comp["fields"]["size"], yaw)))
        out += solids(o.get("children", []), at)
    return out


def _ray_hits(a, b, box):
    lo, hi = box
    t0, t1 = 0.0, 1.0
    for k in range(3):
        d = b[k] - a[k]
        if abs(d) < 1e-9:
            if a[k] < lo[k] or a[k] > hi[k]:
                return False
            continue
        u, v = (lo[k] - a[k]) / d, (hi[k] - a[k]) / d
        t0, t1 = max(t0, min(u, v)), min(t1, max(u, v))
        if t0 > t1:
            return False
    return t1 > 0 and t0 < 0.999


def check_sight(area, yaw, boxes):
    a = math.radians(yaw)
    # The gunner's camera sits on the turret, a little right of and ahead of the helicopter's middle.
    eye = (area.fire[0] + 1.25 * math.cos(a) + 0.6 * math.sin(a), area.fire[1] + 0.55,
           area.fire[2] - 1.25 * math.sin(a) + 0.6 * math.cos(a))
    for target in area.sights:
        for name, box in boxes:
            inside = all(box[0][k] - 0.05 <= target[k] <= box[1][k] + 0.05 for k in range(3))
            if not inside and _ray_hits(eye, target, box):
                raise SystemExit(f"area {area.n}: {name} hides the enemy at {c.r(list(target))} from the firing position")


class Area:
    """One fight: the enemies of "Areas/AreaN" and the firing position they are fought from."""

    def __init__(self, n, fire):
        self.n = n
        self.group = f"Areas/Area{n}"
        self.fire = fire
        self.objs = []
        self.points = []   # every place a counted enemy stands or walks
        self.sights = []   # what must be seen there: a soldier's head, a tank's hull
        self.kills = 0
        self.soldiers = 0
        self.kinds = {}
        self.k = 0

    def _name(self, kind):
        self.k += 1
        self.kinds[kind] = self.kinds.get(kind, 0) + 1
        return f"A{self.n}{kind}{self.k}"

    def face(self, p):
        return c.yaw_towards(p, self.fire)

    def _count(self, *points, soldier=True):
        self.points.extend(points)
        self.sights.extend(_head(q) if soldier else (q[0], 1.0, q[2]) for q in points)
        self.kills += 1
        self.soldiers += 1 if soldier else 0

    def rifleman(self, p, step=(0.6, -1.2)):
        name = self._name("Rifleman")
        spot = (p[0] + step[0], 0.8, p[2] + step[1])
        self.objs += c.rifleman(self.group, name, (p[0], 0.8, p[2]), self.face(p), spot, self.face(spot))
        self._count(p, spot)

    def hide_shooter(self, p):
        """Behind a sandbag wall on the helicopter's side of it."""
        name = self._name("HideShooter")
        f = self.face(p)
        spot = (p[0] + 0.8, 0.8, p[2])
        ahead = (math.sin(math.radians(f)) * 1.4, math.cos(math.radians(f)) * 1.4)
        self.objs += c.hide_shooter(self.group, name, (p[0], 0.8, p[2]), f, spot, self.face(spot))
        self.objs.append(c.obj(f"{name}Cover", (p[0] + 0.4 + ahead[0], 0.55, p[2] + ahead[1]), (0, f, 0),
                               prefab="StreetBlockSandbags"))
        self._count(p, spot)

    def shotgunner(self, p, spot):
        name = self._name("Shotgunner")
        self.objs += c.shotgunner(self.group, name, (p[0], 0.8, p[2]), self.face(p), (spot[0], 0.8, spot[2]))
        self._count(p, spot)

    def machine_gunner(self, p):
        name = self._name("MachineGunner")
        self.objs += c.machine_gunner(name, (p[0], 0.8, p[2]), self.face(p))
        f = math.radians(self.face(p))
        self.objs.append(c.obj(f"{name}Cover", (p[0] + math.sin(f) * 1.3, 0.55, p[2] + math.cos(f) * 1.3),
                               (0, self.face(p), 0), prefab="StreetBlockSandbags"))
        self._count(p)

    def patroller(self, p, half=4):
        name = self._name("Patroller")
        left, right = (p[0] - half, 0.8, p[2]), (p[0] + half, 0.8, p[2])
        self.objs += c.patroller(self.group, name, (p[0], 0.8, p[2]), left, right, self.face(p))
        self._count(left, right)

    def sniper(self, p, roof):
        """On a rooftop `roof` units up (or a watchtower)."""
        name = self._name("Sniper")
        self.objs += c.sniper(name, (p[0], roof + 0.8, p[2]), self.face(p))
        self._count((p[0], roof + 0.8, p[2]))

    def walker(self, path, speed=1):
        """A soldier who walks the path once when the area opens, then stands and fights."""
        name = self._name("Walker")
        start = path[0]
        pts = [c.obj(f"{name}P{k}", (x, 0.8, z)) for k, (x, _, z) in enumerate(path[1:], start=1)]
        self.objs.append(c.obj(name, (start[0], 0.8, start[2]), (0, c.yaw_towards(start, path[1]), 0), prefab="EnemyWalker",
                               overrides={".#EnemyWayPoints": {"speed": speed, "wayPointList": [
                                   f"{self.group}/{name}Path/{name}P{k}#Transform" for k in range(1, len(path))]},
                                   "Soldier#Enemy": {"yRot": 0},
                                   "Soldier/EnemyShoot#EnemyShoot": {"player": c.PLAYER, "range": 60}}))
        self.objs.append(c.obj(f"{name}Path", children=pts))
        self._count(*path)

    def hider(self, p, covers):
        """Patrols a few steps, sprints to its firing spot on the alert, then runs between up to three covers."""
        name = self._name("Hider")
        g = self.group
        left, right = (p[0] - 2, 0.8, p[2]), (p[0] + 2, 0.8, p[2])
        run = (p[0], 0.8, p[2] - 2)
        fields = {"target1": f"{g}/{name}Left#Transform", "target2": f"{g}/{name}Right#Transform",
                  "runningTarget": f"{g}/{name}Run#Transform", "yRot": self.face(run), "totalAreas": len(covers)}
        extra = [c.obj(f"{name}Left", left, (0, 270, 0)), c.obj(f"{name}Right", right, (0, 90, 0)),
                 c.obj(f"{name}Run", run, (0, self.face(run), 0))]
        prev = run
        for k, cover in enumerate(covers, start=1):
            cover = (cover[0], 0.8, cover[2])
            mid = ((prev[0] + cover[0]) / 2, 0.8, (prev[2] + cover[2]) / 2 - 1)
            key = "wayPointList" if k == 1 else f"wayPointListArea{k}"
            # Element 0 of later paths is never walked to (the walk resumes from the last point).
            pts = [mid, cover] if k == 1 else [prev, mid, cover]
            extra.append(c.obj(f"{name}Path{k}", children=[c.obj(f"P{i}", q) for i, q in enumerate(pts, start=1)]))
            fields[key] = [f"{g}/{name}Path{k}/P{i}#Transform" for i in range(1, len(pts) + 1)]
            extra.append(c.obj(f"{name}Cover{k}", cover, (0, self.face(cover), 0)))
            fields[f"area{k}TweenObj"] = f"{g}/{name}Cover{k}"
            self.points += [mid, cover]
            self.sights += [_head(mid), _head(cover)]
            prev = cover
        self.objs.append(c.obj(name, (p[0], 0.8, p[2]), (0, 90, 0), prefab="EnemyHider",
                               overrides={".#EnemyHiding": fields, "EnemyShoot#EnemyShoot": {"player": c.PLAYER, "range": 60}}))
        self.objs += extra
        self._count(left, right, run)

    def tank(self, p):
        name = self._name("Tank")
        # The first tank of an area is what the sights rest on at arrival: fought
        # first, before its shells add up.
        if getattr(self, "center_on", None) is None:
            self.center_on = p
        self.objs += c.tank(name, (p[0], 0.72, p[2]), self.face(p))
        self._count(p, soldier=False)

    def scenery(self, o):
        self.objs.append(o)

    def rotation(self):
        """Firing yaw that keeps every enemy between YAW_LOW and YAW_HIGH of it."""
        bearings = [self.bearing(p) for p in self.points]
        lo, hi = min(bearings), max(bearings)
        if hi - lo > YAW_HIGH - YAW_LOW:
            raise SystemExit(f"area {self.n}: enemies spread over {hi - lo:.0f} degrees, more than the turret reaches")
        yaw = min(max((lo + hi) / 2 - 14, hi - YAW_HIGH), lo - YAW_LOW)
        if getattr(self, "center_on", None) is not None:
            # Facing a chosen enemy at rest, as far as the others allow.
            yaw = min(max(self.bearing(self.center_on), hi - YAW_HIGH), lo - YAW_LOW)
        return [FIRE_PITCH, c.r(yaw, 1), 0]

    def bearing(self, p):
        b = math.degrees(math.atan2(p[0] - self.fire[0], p[2] - self.fire[2]))
        return b

    def check_distances(self):
        for p in self.points:
            d = math.dist((p[0], p[2]), (self.fire[0], self.fire[2]))
            if not 14 <= d <= 58:
                raise SystemExit(f"area {self.n}: enemy point {p} is {d:.0f} units from its firing position")


# ---------------------------------------------------------------- whole level

def city_level(name, seed, title, text, look, build_areas, gm_extra=None, hud_children=None, second_panel_op=None,
               text2=None, intro_children=None, helicopter_overrides=None, extra_tail=None):
    """look: dict of sky/fog/ground colours; build_areas(rng) -> [Area] in route order."""
    # First pass: where the enemies are; then the firing positions slide
    # across the street to where the enemies spread least, and the areas are
    # built again facing those (soldiers face the helicopter).
    _FIRE_X.clear()
    best = {a.n: best_fire_x(a) for a in build_areas(c.rnd(seed))}
    _FIRE_X.update(best)
    rng = c.rnd(seed)
    areas = build_areas(rng)
    _FIRE_X.clear()
    for a in areas:
        explosives(a, rng)
    z_first = areas[0].fire[2]
    z_last = max(p[2] for p in areas[-1].points)
    z_from, z_to = z_first - 110, z_last + 70
    crossings = [a.crossing for a in areas if getattr(a, "crossing", None) is not None]
    reserved = [r for a in areas for r in getattr(a, "reserved", [])]

    city = roads(z_from, z_to, crossings) + street(rng, z_from, z_to, reserved, crossings) + lamps(z_from + 6, z_to) \
        + skyline(rng, z_from, z_to + 60)
    for a in areas:
        city += getattr(a, "buildings", [])

    legs, prev = [], (0, 30, z_from + 20)
    for a in areas:
        a.check_distances()
        fx, fy, fz = a.fire
        wp1 = ((prev[0] + fx) / 2, 30, (prev[2] + fz) / 2)
        wp2 = (fx - 1, fy + 3, fz - 4)
        legs.append(([wp1, wp2], a.fire, a.rotation()))
        prev = a.fire
    route_obj, route_fields = c.route(legs)
    boxes = solids(city) + [b for a in areas for b in solids(a.objs)]
    for a, leg in zip(areas, legs):
        check_sight(a, leg[2][1], boxes)

    objects = [
        c.sun(look.get("sun", (48, -35, 0)), look.get("intensity", 1.15), look.get("light", (1, 0.95, 0.85))),
        c.sky(look["skyTop"], look["skyBottom"], look["ambient"], look["fog"], look.get("fogDensity", 0.004)),
        c.ground((460, (z_to - z_from) + 200), look["ground"], seed, center=(0, 0, c.r((z_from + z_to) / 2)), hills=0.05),
        c.obj("City", children=city),
        route_obj,
        c.obj("Areas", children=[c.area_group(f"Area{a.n}", a.objs) for a in areas]),
        c.helicopter((0, 30, z_from + 20), route_fields, [f"Areas/Area{a.n}" for a in areas], helicopter_overrides),
    ]
    objects += c.level_tail(title, text, [a.kills for a in areas], gm_extra, hud_children=hud_children,
                            second_panel_op=second_panel_op, text2=text2, intro_children=intro_children,
                            ambience="ambience")
    if extra_tail:
        objects += extra_tail
    return c.scene(name, objects)


# ---------------------------------------------------------------- looks

DAY = {"skyTop": (0.32, 0.48, 0.72), "skyBottom": (0.82, 0.8, 0.74), "ambient": (0.42, 0.42, 0.45),
       "fog": (0.78, 0.76, 0.7), "ground": (0.42, 0.4, 0.33)}
HAZE = {"skyTop": (0.45, 0.5, 0.56), "skyBottom": (0.8, 0.74, 0.62), "ambient": (0.44, 0.42, 0.4),
        "fog": (0.76, 0.7, 0.6), "fogDensity": 0.006, "ground": (0.45, 0.41, 0.32), "light": (1, 0.9, 0.75)}
DUSK = {"skyTop": (0.2, 0.22, 0.38), "skyBottom": (0.92, 0.55, 0.32), "ambient": (0.36, 0.32, 0.34),
        "fog": (0.62, 0.44, 0.36), "fogDensity": 0.005, "ground": (0.36, 0.33, 0.3), "sun": (18, -60, 0),
        "intensity": 1.0, "light": (1, 0.72, 0.5)}
SMOKE = {"skyTop": (0.3, 0.3, 0.32), "skyBottom": (0.62, 0.56, 0.5), "ambient": (0.38, 0.36, 0.36),
         "fog": (0.5, 0.47, 0.44), "fogDensity": 0.007, "ground": (0.34, 0.32, 0.3), "sun": (35, 20, 0),
         "intensity": 0.95, "light": (0.95, 0.85, 0.75)}


_FIRE_X = {}


def best_fire_x(a):
    def span(x):
        b = [math.degrees(math.atan2(p[0] - x, p[2] - a.fire[2])) for p in a.points]
        return max(b) - min(b)
    return min((k / 2 for k in range(-12, 13)), key=lambda x: (round(span(x), 1), abs(x - a.fire[0])))


def area_at(n, z, fire_back=32.0):
    """An area whose enemies stand around z; its firing position is fire_back units before,
    on the side of the street where they spread least (see city_level)."""
    a = Area(n, (_FIRE_X.get(n, 0.0), FIRE_HEIGHT, z - fire_back))
    a.crossing = None
    a.reserved = []
    a.buildings = []
    return a


def roof_block(a, side, z, height, width=14, depth=14):
    """A low block reserved for the area, whose roof a sniper can be seen on."""
    x = side * (BLOCK_NEAR + depth / 2)
    a.reserved.append((side, z - width / 2 - 1, z + width / 2 + 1))
    f = (a.n + int(z)) % len(FACADES)
    wall, glass = FACADES[f]
    texture, scale = facade((depth, height, width), f)
    a.buildings.append(c.block(f"A{a.n}Roof{len(a.buildings) + 1}", (x, height / 2, z), (depth, height, width), wall,
                               texture=texture, texture_color=glass, texture_scale=scale))
    # The sniper stands just inside the roof edge facing the street.
    return (side * (BLOCK_NEAR + 1.2), 0, z)


def parked(a, rng, spots):
    for k, (x, z, yaw) in enumerate(spots, start=1):
        a.scenery(car(f"A{a.n}Car{k}", (x, 0, z), yaw, CAR_COLOURS[rng.randrange(len(CAR_COLOURS))]))


# ---------------------------------------------------------------- the levels

def level3():
    def areas(rng):
        a1 = area_at(1, -40)
        # The tank straight ahead and farthest: the nearest thing to the sights on
        # arrival, and the reason to take the launcher the help points at.
        a1.tank((1, 0, -26))
        a1.rifleman((-5, 0, -36))
        a1.hide_shooter((6, 0, -40))
        a1.rifleman((3, 0, -44))
        # Off to the side, so the tank stays nearest the sights; he fires unprovoked.
        a1.sniper(roof_block(a1, 1, -46, 8), 8)
        parked(a1, rng, [(-6.5, -48, 10), (6.5, -22, 180)])
        a2 = area_at(2, 30)
        a2.crossing = 34
        a2.rifleman((-3, 0, 26))
        a2.walker([(-9, 0, 40), (-4, 0, 38), (2, 0, 36)])
        a2.hide_shooter((6, 0, 42))
        a2.sniper(roof_block(a2, -1, 20, 9), 9)
        parked(a2, rng, [(-6, 14, 0)])
        a3 = area_at(3, 100)
        a3.crossing = 108
        a3.rifleman((-4, 0, 94))
        a3.hide_shooter((4, 0, 100))
        a3.machine_gunner((0, 0, 112))
        a3.walker([(9, 0, 112), (5, 0, 108), (2, 0, 104)])
        a3.sniper(roof_block(a3, 1, 90, 10), 10)
        parked(a3, rng, [(6.5, 80, 180), (-6.5, 104, 0)])
        return [a1, a2, a3]
    help3 = launcher_help()
    return city_level(
        "Level3", 303, "LRA Group traced:", "You’ll need a powerful weapon to eliminate them.", HAZE, areas,
        gm_extra={"level3HelpObjects": "HUD/Level3Help"}, hud_children=[help3],
        second_panel_op="ContinueLauncherTutorial",
        text2="Tanks guard the LRA hideout.\nSwitch to the rocket launcher with the weapon button and blow them up.")


def launcher_help():
    return c.obj("Level3Help", active=False, components=[
        {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-420, 330],
                                             "sizeDelta": [380, 90]}},
        {"type": "Image", "fields": {"color": [0, 0, 0, 0.55], "raycastTarget": False}}], children=[
        c.obj("Label", components=[
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Text", "fields": {"text": "Tap the weapon button to take the rocket launcher  >>", "fontSize": 22,
                                        "alignment": "middleCenter", "raycastTarget": False}}])])


def level4_popup():
    panel = [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [720, 360]}},
        {"type": "Image", "fields": {"color": [0.05, 0.06, 0.08, 0.92]}}]
    title = c.obj("Title", components=[
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 120], "sizeDelta": [640, 60]}},
        {"type": "Text", "fields": {"text": "WATCH THE ROOFTOPS", "fontSize": 38, "color": [1, 0.8, 0.2, 1],
                                    "alignment": "middleCenter", "raycastTarget": False}}])
    body = c.obj("Text", components=[
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 20], "sizeDelta": [640, 120]}},
        {"type": "Text", "fields": {"text": "Snipers fire from the roofs and gunmen duck behind sandbags.\n"
                                            "Zoom in and go for the head.", "fontSize": 24,
                                    "alignment": "middleCenter", "raycastTarget": False}}])
    button = c.obj("ContinueButton", components=[
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, -110], "sizeDelta": [260, 70]}},
        {"type": "Image", "fields": {"color": [0.9, 0.55, 0.1, 1]}},
        {"type": "Button", "fields": {"onClick": [c.call("GameManager", "GameManager", "ConrinueLevel4")]}}], children=[
        c.obj("Label", components=[
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Text", "fields": {"text": "CONTINUE", "fontSize": 30, "alignment": "middleCenter",
                                        "raycastTarget": False}}])])
    return c.obj("Level4Popup", active=False, components=panel, children=[title, body, button])


def level4():
    def areas(rng):
        a1 = area_at(1, -40)
        a1.rifleman((-5, 0, -30))
        a1.rifleman((3, 0, -26))
        a1.hide_shooter((6, 0, -40))
        a1.sniper(roof_block(a1, 1, -22, 7), 7)
        parked(a1, rng, [(-6.5, -46, 0), (6.5, -30, 180)])
        a2 = area_at(2, 30)
        a2.crossing = 36
        a2.patroller((0, 0, 40), half=4)
        a2.hider((-4, 0, 28), [(-6, 0, 36), (-2, 0, 40)])
        a2.rifleman((5, 0, 44))
        a2.sniper(roof_block(a2, -1, 22, 9), 9)
        parked(a2, rng, [(6.5, 24, 180)])
        a3 = area_at(3, 100)
        a3.crossing = 108
        a3.rifleman((-5, 0, 94))
        a3.walker([(8, 0, 110), (3, 0, 104), (-1, 0, 100)])
        a3.hide_shooter((5, 0, 96))
        a3.machine_gunner((0, 0, 114))
        a3.shotgunner((-6, 0, 112), (-4, 0, 106))
        a3.sniper(roof_block(a3, 1, 88, 8), 8)
        parked(a3, rng, [(-6.5, 84, 0), (-6.5, 118, 0)])
        return [a1, a2, a3]
    return city_level("Level4", 404, "Downtown Siege:", "Eliminate enemies and complete the mission.", DAY, areas,
                      gm_extra={"level4Popup": "IntroCanvas/Level4Popup"}, intro_children=[level4_popup()])


def level5():
    def areas(rng):
        a1 = area_at(1, -40)
        a1.tank((2, 0, -28))
        a1.rifleman((-4, 0, -36))
        a1.hide_shooter((-6, 0, -42))
        a1.sniper(roof_block(a1, 1, -44, 8), 8)
        parked(a1, rng, [(6.5, -50, 180)])
        a2 = area_at(2, 30)
        a2.crossing = 36
        a2.walker([(-10, 0, 36), (-5, 0, 34), (0, 0, 30)])
        a2.rifleman((5, 0, 28))
        a2.machine_gunner((2, 0, 44))
        a2.shotgunner((-5, 0, 46), (-3, 0, 40))
        a2.sniper(roof_block(a2, -1, 18, 9), 9)
        a3 = area_at(3, 100)
        a3.crossing = 106
        a3.tank((0, 0, 112))
        a3.patroller((3, 0, 96))
        a3.hide_shooter((-5, 0, 92))
        a3.rifleman((6, 0, 100))
        parked(a3, rng, [(-6.5, 116, 0), (6.5, 118, 180)])
        a4 = area_at(4, 170)
        a4.crossing = 178
        a4.hider((-3, 0, 164), [(-5, 0, 172), (0, 0, 176), (-4, 0, 168)])
        a4.rifleman((4, 0, 166))
        a4.walker([(-9, 0, 186), (-5, 0, 182), (-2, 0, 178)])
        a4.sniper(roof_block(a4, -1, 160, 10), 10)
        parked(a4, rng, [(6.5, 156, 180)])
        return [a1, a2, a3, a4]
    return city_level("Level5", 505, "Terror City:", "Shoot enemies and destroy their vehicles to end terror.", DUSK,
                      areas)


def late_area(a, plan):
    """Fills an area from a compact plan of (kind, args...)."""
    for kind, *args in plan:
        if kind == "sniper":
            side, z, roof = args
            a.sniper(roof_block(a, side, z, roof), roof)
        else:
            getattr(a, kind)(*args)


def late_level(seed, plans, cars):
    """Areas every 70 units up the street, from plans written relative to the area's middle z."""
    def areas(rng):
        out = []
        for n, plan in enumerate(plans, start=1):
            z0 = -40 + 70 * (n - 1)
            a = area_at(n, z0)
            a.crossing = z0 + 8

            def shift(v):
                if isinstance(v, tuple) and len(v) == 3:
                    return (v[0], v[1], v[2] + z0)
                if isinstance(v, list):
                    return [shift(q) for q in v]
                return v
            late_area(a, [(kind, *[shift(x) for x in args]) if kind != "sniper" else (kind, args[0], args[1] + z0, args[2])
                          for kind, *args in plan])
            parked(a, rng, [(x, z + z0, yaw) for x, z, yaw in cars[n - 1]])
            out.append(a)
        return out
    return areas


# Plans: positions relative to the area's middle; ("sniper", side, z, roof height).
A_TANK_FRONT = [("tank", (1, 0, 12)), ("rifleman", (-5, 0, 0)), ("hide_shooter", (6, 0, 4)),
                ("walker", [(-10, 0, -2), (-5, 0, 2), (-1, 0, 6)]), ("sniper", 1, 18, 8)]
A_PATROL = [("patroller", (0, 0, 10)), ("hider", (-4, 0, -2), [(-6, 0, 6), (-2, 0, 12)]),
            ("machine_gunner", (5, 0, 16)), ("rifleman", (-6, 0, 16)), ("sniper", -1, -10, 9)]
A_STREET = [("rifleman", (-5, 0, -6)), ("hide_shooter", (4, 0, -4)), ("walker", [(9, 0, 12), (4, 0, 6), (0, 0, 2)]),
            ("rifleman", (-2, 0, 12)), ("sniper", 1, -12, 9)]
A_CROSSING = [("hider", (-3, 0, -6), [(-5, 0, 2), (0, 0, 8), (-4, 0, -2)]), ("rifleman", (4, 0, -4)),
              ("machine_gunner", (0, 0, 14)), ("rifleman", (5, 0, 16)), ("sniper", -1, -10, 10)]
A_TANK_DEPOT = [("tank", (0, 0, 16)), ("rifleman", (4, 0, -4)), ("hide_shooter", (-5, 0, -4)), ("patroller", (2, 0, 4)),
                ("rifleman", (6, 0, 12)), ("sniper", 1, -12, 10)]
CARS = [[(6.5, -8, 180)], [(-6.5, -14, 0)], [(-6.5, -16, 0)], [(6.5, -14, 180), (-6.5, 18, 0)], [(-6.5, 20, 0), (6.5, -14, 180)]]


def level11():
    areas = late_level(1111, [A_TANK_FRONT, A_PATROL, A_STREET, A_CROSSING + [("tank", (-4, 0, 12))]], CARS)
    return city_level("Level11", 1111, "Crime City:", "Eliminate all the enemies hiding in the city.", DAY, areas)


def level12():
    areas = late_level(1212, [A_TANK_FRONT, A_PATROL, A_STREET + [("tank", (1, 0, 16))], A_CROSSING, A_TANK_DEPOT],
                       CARS)
    return city_level("Level12", 1212, "Terror City:", "Shoot enemies and destroy their vehicles to end terror.", SMOKE,
                      areas)


def level16():
    more = [("walker", [(10, 0, 8), (6, 0, 4), (2, 0, 2)])]
    areas = late_level(1616, [A_TANK_FRONT, A_PATROL + more,
                              A_STREET + [("tank", (1, 0, 16))],
                              A_CROSSING + [("walker", [(-9, 0, 18), (-5, 0, 14), (-2, 0, 10)])],
                              A_TANK_DEPOT], CARS)
    return city_level("Level16", 1616, "Terror City:", "Shoot enemies and destroy their vehicles to end terror.", DUSK,
                      areas)


# ---------------------------------------------------------------- tutorial 2

def _panel(name, anchor, pos, size, text, button=None, active=False):
    children = [c.obj("Label", components=[
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0.35 if button else 0], "anchorMax": [1, 1],
                                             "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": text, "fontSize": 24, "alignment": "middleCenter", "raycastTarget": False}}])]
    if button:
        label, op = button
        children.append(c.obj(label[0], components=[
            {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 45],
                                                 "sizeDelta": [220, 60]}},
            {"type": "Image", "fields": {"color": [0.9, 0.55, 0.1, 1]}},
            {"type": "Button", "fields": {"onClick": [c.call("GameManager", "GameManager", op)]}}], children=[
            c.obj("Label", components=[
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "Text", "fields": {"text": label[1], "fontSize": 26, "alignment": "middleCenter",
                                            "raycastTarget": False}}])]))
    return c.obj(name, active=active, components=[
        {"type": "RectTransform", "fields": {"anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos,
                                             "sizeDelta": size}},
        {"type": "Image", "fields": {"color": [0, 0, 0, 0.6], "raycastTarget": bool(button)}}], children=children)


def tutorial2():
    rng = c.rnd(2002)
    z_from, z_to = -170, 110
    crossings = [40]
    city = roads(z_from, z_to, crossings) + street(rng, z_from, z_to, [], crossings) + lamps(z_from + 6, z_to) \
        + skyline(rng, z_from, z_to + 60)
    a1 = Area(1, (-3, FIRE_HEIGHT, -62))
    for k, p in enumerate([(-3, 0, -34), (3, 0, -30), (6, 0, -40)], start=1):
        a1.objs.append(c.obj(f"A1Target{k}", (p[0], 0.8, p[2]), (0, a1.face(p), 0), prefab="Target"))
        a1._count(p)
    a1.objs.append(c.obj("A1Cover1", (-3, 0.55, -36.5), (0, 0, 0), prefab="StreetBlockSandbags"))
    a2 = Area(2, (3, FIRE_HEIGHT, 6))
    for k, p in enumerate([(-2, 0, 36), (4, 0, 40), (6, 0, 32)], start=1):
        a2.objs.append(c.obj(f"A2Target{k}", (p[0], 0.8, p[2]), (0, a2.face(p), 0), prefab="Target"))
        a2._count(p)
    legs, prev = [], (0, 30, -150)
    for a in (a1, a2):
        a.check_distances()
        fx, fy, fz = a.fire
        legs.append(([((prev[0] + fx) / 2, 30, (prev[2] + fz) / 2), (fx - 1, fy + 3, fz - 4)], a.fire, a.rotation()))
        prev = a.fire
    route_obj, route_fields = c.route(legs)

    helps = [
        _panel("ZoomHelp", [1, 0], [-360, 260], [360, 90], "Enemy in sight: tap ZOOM\nfor a closer aim"),
        _panel("BulletHelp", [1, 1], [-230, -300], [440, 200],
               "Bullets left in the magazine.\nAn empty magazine reloads by itself.", (("NextButton", "NEXT"),
                                                                                        "ShowHealthTutorial")),
        _panel("HealthHelp", [0, 1], [200, -150], [400, 200],
               "Your health. Every enemy hit lowers it:\nkill them before they kill you.", (("OkButton", "OK"),
                                                                                           "DisableAllHelps")),
    ]
    popup = c.obj("TutorialPopups", components=[{"type": "Canvas", "fields": {"referenceResolution": [1280, 800],
                                                                               "sortingOrder": 5}}], children=[
        c.obj("TutorialComplete2", active=False, components=[
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Image", "fields": {"color": [0, 0, 0, 0.75]}}], children=[
            c.obj("Title", components=[
                {"type": "RectTransform", "fields": {"anchoredPosition": [0, 170], "sizeDelta": [800, 80]}},
                {"type": "Text", "fields": {"text": "TUTORIAL 2 COMPLETE", "fontSize": 52, "color": [1, 0.85, 0.25, 1],
                                            "alignment": "middleCenter", "raycastTarget": False}}]),
            c.obj("Text", components=[
                {"type": "RectTransform", "fields": {"anchoredPosition": [0, 70], "sizeDelta": [800, 80]}},
                {"type": "Text", "fields": {"text": "You are ready for the city. Good luck, soldier!", "fontSize": 28,
                                            "alignment": "middleCenter", "raycastTarget": False}}]),
            c.obj("Finish", components=[
                {"type": "RectTransform", "fields": {"anchoredPosition": [0, -70], "sizeDelta": [320, 74]}},
                {"type": "Image", "fields": {"color": [0.85, 0.55, 0.1, 1]}},
                {"type": "Button", "fields": {"onClick": [c.call("GameManager", "GameManager",
                                                                 "LevelSelectionAfterTutorial")]}}], children=[
                c.obj("Label", components=[
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                    {"type": "Text", "fields": {"text": "FINISH", "fontSize": 28, "alignment": "middleCenter",
                                                "raycastTarget": False}}])])])])

    objects = [
        c.sun((48, -35, 0), 1.15, (1, 0.95, 0.85)),
        c.sky(DAY["skyTop"], DAY["skyBottom"], DAY["ambient"], DAY["fog"], 0.004),
        c.ground((460, 480), DAY["ground"], 22, center=(0, 0, -30), hills=0.05),
        c.obj("City", children=city),
        route_obj,
        c.obj("Areas", children=[c.area_group("Area1", a1.objs), c.area_group("Area2", a2.objs)]),
        c.helicopter((0, 30, -150), route_fields, ["Areas/Area1", "Areas/Area2"], {
            "Turret/Gunner/AimProbe#BulletPointRayCast": {"hud": "HUD", "zoomHelp": "HUD/ZoomHelp"}}),
    ]
    tail = c.level_tail("", "Let’s check your skills and go through the tutorials,\nwhich may help you in the game.",
                        [a1.kills, a2.kills],
                        {"numberOfBulletsObj": "HUD/BulletHelp", "healthObj": "HUD/HealthHelp",
                         "tutorialLevelCompletePopup2": "TutorialPopups/TutorialComplete2"}, hud_children=helps)
    # The tutorial's pop-up comes after the intro, as in the first tutorial; no enemy fire sounds here.
    tail = [o for o in tail if o["name"] not in ("rdxBlast", "enemyFire1", "enemyFire2", "tankShoot")]
    at = next(i for i, o in enumerate(tail) if o["name"] == "IntroCanvas") + 1
    objects += tail[:at] + [popup] + tail[at:]
    return c.scene("TutorialHelp2", objects)


LEVELS = {
    "Level3": level3,
    "Level4": level4,
    "Level5": level5,
    "Level11": level11,
    "Level12": level12,
    "Level16": level16,
    "TutorialHelp2": tutorial2,
}
