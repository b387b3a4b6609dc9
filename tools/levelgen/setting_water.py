"""Port levels ("Caribbean Sea": quay, piers, cranes, containers, warehouses,
moored ships) and sea levels ("Indian Ocean": open water, freighters, gun
ships, speed boats, enemy helicopters).

Every area is laid out in its own frame: the firing position hovers over the
water at (x0, FIRE_Y, 0) and looks north (+z), and everything the area counts
stands in the wedge the turret can cover from there. The route runs east from
area to area, so an area's leftovers lie off to the west of the next one.
`Layout.check` refuses a level in which a counted enemy (at any point of its
path) is out of the turret's reach or hidden behind a solid we placed.
"""

import json
import math
import pathlib

import common as C
from common import obj, prop, block, mesh, box_collider, PLAYER

PREFABS = pathlib.Path(__file__).resolve().parent.parent.parent / "assets" / "prefabs"

FIRE_Y = 20
FIRE_PITCH = 8
FIRE_YAW = -15            # the turret turns -15..+45 about this, so north is in the middle
REACH_YAW = (-11, 41)     # a little inside the limits, measured from FIRE_YAW
MAX_DOWN = 56             # degrees below the horizon (turret -50 plus the 8 of the hover pitch, less a margin)
MAX_RANGE = 62            # soldiers' muzzles reach 60
HELI_RANGE = 110          # an enemy helicopter's guns reach 120; it is in sight from where it starts
SPACING = 130             # between area frames along x

PORT_TITLE = "Caribbean Sea:"
PORT_TEXT = "Kill the terrorist group at port area to complete the mission."
PORT_TEXT2 = "The terrorists are loading weapons at the docks.\nClear the piers and the quay before their ships sail."
SEA_TITLE = "Indian Ocean:"
SEA_TEXT = "Stop the weapon export, kill all the enemies & get rewarded."

SOLDIER_HEAD = 0.95
SOLDIER_FEET = 0.8        # pivot above the feet
QUAY_TOP = 1.5
PIER_TOP = 1.8
CONTAINER_H = 2.6
DECK_TOP = 5.0            # CargoShip main deck
BOAT_RIDE = 0.8           # SpeedBoat deck


# ---------------------------------------------------------------- geometry for the checks

def _yaw_rot(yaw, x, z):
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


def _prefab_boxes(name, cache={}):
    """Local (center, half size) of every box collider of a prefab (its children carry no rotation)."""
    if name not in cache:
        boxes = []

        def walk(o, at):
            pos = o.get("position", [0, 0, 0])
            here = [at[i] + pos[i] for i in range(3)]
            for c in o.get("components", []):
                if c["type"] == "BoxCollider":
                    f = c["fields"]
                    cen = f.get("center", [0, 0, 0])
                    boxes.append(([here[i] + cen[i] for i in range(3)], [s / 2 for s in f["size"]]))
            for ch in o.get("children", []):
                walk(ch, here)

        root = json.loads((PREFABS / f"{name}.json").read_text(encoding="utf-8"))
        walk({k: v for k, v in root.items() if k != "position"}, [0, 0, 0])
        cache[name] = boxes
    return cache[name]


class Layout:
    """Solid boxes (for sight lines) and the points each area must be able to hit."""

    def __init__(self, name):
        self.name = name
        self.solids = []   # (center, half, yaw)
        self.aims = []     # (area fire position, label, point)

    def solid(self, center, size, yaw=0):
        self.solids.append((list(center), [s / 2 for s in size], yaw))

    def solid_prefab(self, prefab, pos, yaw=0):
        for cen, half in _prefab_boxes(prefab):
            x, z = _yaw_rot(yaw, cen[0], cen[2])
            self.solids.append(([pos[0] + x, pos[1] + cen[1], pos[2] + z], half, yaw))

    def aim(self, fire, label, point, max_range=None):
        self.aims.append((fire, label, list(point), max_range or MAX_RANGE))

    def _blocked(self, a, b):
        for cen, half, yaw in self.solids:
            # into the box's frame
            pa = [a[i] - cen[i] for i in range(3)]
            pb = [b[i] - cen[i] for i in range(3)]
            pa[0], pa[2] = _yaw_rot(-yaw, pa[0], pa[2])
            pb[0], pb[2] = _yaw_rot(-yaw, pb[0], pb[2])
            t0, t1 = 0.0, 1.0
            for i in range(3):
                d = pb[i] - pa[i]
                if abs(d) < 1e-9:
                    if abs(pa[i]) > half[i]:
                        break
                    continue
                u0, u1 = (-half[i] - pa[i]) / d, (half[i] - pa[i]) / d
                if u0 > u1:
                    u0, u1 = u1, u0
                t0, t1 = max(t0, u0), min(t1, u1)
                if t0 > t1:
                    break
            else:
                if t1 > 0.0 and t0 < 0.98:
                    return True
        return False

    def check(self):
        problems = []
        for fire, label, p, max_range in self.aims:
            dx, dy, dz = p[0] - fire[0], p[1] - fire[1], p[2] - fire[2]
            flat = math.hypot(dx, dz)
            yaw = (math.degrees(math.atan2(dx, dz)) - FIRE_YAW + 180) % 360 - 180
            down = math.degrees(math.atan2(-dy, flat))
            dist = math.sqrt(flat * flat + dy * dy)
            if not REACH_YAW[0] <= yaw <= REACH_YAW[1]:
                problems.append(f"{label}: yaw {yaw:.1f} out of reach")
            if down > MAX_DOWN or down < -15:
                problems.append(f"{label}: {down:.1f} degrees below the horizon")
            if dist > max_range:
                problems.append(f"{label}: {dist:.1f} away")
            if self._blocked(fire, p):
                problems.append(f"{label}: hidden behind scenery")
        if problems:
            raise SystemExit(f"{self.name}: " + "; ".join(problems))


# ---------------------------------------------------------------- an area

class Area:
    def __init__(self, layout, n, x0):
        self.layout = layout
        self.n = n
        self.group = f"Areas/Area{n}"
        self.x0 = x0
        self.fire = (x0, FIRE_Y, 0)
        self.children = []
        self.kills = 0
        self.soldiers = 0

    def at(self, u, y, v):
        return (self.x0 + u, y, v)

    def face(self, pos):
        return C.yaw_towards(pos, self.fire)

    def _soldier_aims(self, label, pos):
        self.layout.aim(self.fire, label + " head", (pos[0], pos[1] + SOLDIER_HEAD, pos[2]))
        self.layout.aim(self.fire, label + " body", (pos[0], pos[1] + 0.1, pos[2]))

    def _count(self, name, *points):
        self.kills += 1
        self.soldiers += 1
        for i, p in enumerate(points):
            self._soldier_aims(f"{self.group}/{name}" + (f" at {i}" if i else ""), p)

    def name(self, kind):
        return f"A{self.n}{kind}{self.kills + 1}"

    # soldiers standing on something at height `floor` (the top of the quay, pier, deck or container)
    def rifleman(self, u, v, floor, step=(0.6, -0.8)):
        pos = self.at(u, floor + SOLDIER_FEET, v)
        spot = (pos[0] + step[0], pos[1], pos[2] + step[1])
        n = self.name("Rifleman")
        self.children += C.rifleman(self.group, n, pos, self.face(pos), spot, self.face(spot))
        self._count(n, pos, spot)

    def gunner(self, u, v, floor):
        pos = self.at(u, floor + SOLDIER_FEET, v)
        n = self.name("Gunner")
        self.children += C.machine_gunner(n, pos, self.face(pos))
        self._count(n, pos)

    def sniper(self, u, v, floor):
        pos = self.at(u, floor + SOLDIER_FEET, v)
        n = self.name("Sniper")
        self.children += C.sniper(n, pos, self.face(pos))
        self._count(n, pos)

    def shotgunner(self, u, v, floor, to):
        pos = self.at(u, floor + SOLDIER_FEET, v)
        spot = self.at(to[0], floor + SOLDIER_FEET, to[1])
        n = self.name("Shotgunner")
        self.children += C.shotgunner(self.group, n, pos, self.face(pos), spot)
        self._count(n, pos, spot)

    def hider(self, u, v, floor, spot, cover):
        """Crouches behind a low crate and rises to fire."""
        pos = self.at(u, floor + SOLDIER_FEET, v)
        sp = self.at(spot[0], floor + SOLDIER_FEET, spot[1])
        n = self.name("Hider")
        self.children += C.hide_shooter(self.group, n, pos, self.face(pos), sp, self.face(sp))
        cu, cv = cover
        self.children.append(block(f"{n}Cover", self.at(cu, floor + 0.5, cv), (1.6, 1.0, 0.8), (0.42, 0.33, 0.2),
                                   texture="stripes", texture_color=(0.33, 0.25, 0.15)))
        self._count(n, pos, sp)

    def patroller(self, u, v, floor, left, right):
        pos = self.at(u, floor + SOLDIER_FEET, v)
        lp = self.at(left[0], floor + SOLDIER_FEET, left[1])
        rp = self.at(right[0], floor + SOLDIER_FEET, right[1])
        n = self.name("Patroller")
        items = C.patroller(self.group, n, pos, lp, rp, self.face(pos))
        self.children += items
        self._count(n, pos, lp, rp)

    # vehicles
    def speed_boat(self, u, v, radius, riders=1, speed=5, clockwise=True, points=6, phase=0.0):
        """A boat circling (u, v) with gunners aboard; every corner of its round is checked."""
        n = f"A{self.n}Boat{sum(1 for c in self.children if c.get('prefab') == 'SpeedBoat') + 1}"
        wps = []
        for k in range(points):
            a = phase + (k if clockwise else -k) * 2 * math.pi / points
            wps.append(self.at(u + radius * math.sin(a), 0, v + radius * math.cos(a)))
        start = wps[0]
        heading = C.yaw_towards(start, wps[1])
        riders_objs = []
        for i in range(riders):
            local = (0, BOAT_RIDE + SOLDIER_FEET, -0.6 - 1.4 * i)
            rn = f"{n}Gunner{i + 1}"
            riders_objs += C.machine_gunner(rn, local, 180 if i % 2 else 0)
            self.kills += 1
            self.soldiers += 1
            for k, w in enumerate(wps):
                self._soldier_aims(f"{self.group}/{n}/{rn} at {k}", (w[0], local[1], w[2]))
        self.children.append(obj(n, start, (0, heading, 0), prefab="SpeedBoat", children=riders_objs, overrides={
            ".#SpeedBoats": {"wayPointList": [f"{self.group}/{n}WP{k + 1}#Transform" for k in range(points)],
                             "speed": speed}}))
        self.children += [obj(f"{n}WP{k + 1}", w) for k, w in enumerate(wps)]

    def helicopter(self, spawn, approach, hover1, hover2, health, pace=None):
        """An enemy helicopter: flies in from `spawn` and slides between two hover points (u, y, v)."""
        n = f"A{self.n}Heli{sum(1 for c in self.children if c.get('prefab') == 'EnemyHelicopter') + 1}"
        pts = {k: self.at(*p) for k, p in (("Approach", approach), ("Hover1", hover1), ("Hover2", hover2))}
        start = self.at(*spawn)
        ai = {"target": f"{self.group}/{n}Approach#Transform", "reachedTarget": f"{self.group}/{n}Hover1#Transform",
              "changeTarget": f"{self.group}/{n}Hover2#Transform"}
        if pace:
            ai["smoothPosition"] = pace  # longer slides: fewer salvoes a minute
        self.children.append(obj(n, start, (0, self.face(start), 0), prefab="EnemyHelicopter", overrides={
            ".#HelicopterAi": ai, ".#Hit_Helicopter": {"objectHealth": health},
            "GunLeft#EnemyShoot": {"player": PLAYER}, "GunRight#EnemyShoot": {"player": PLAYER}}))
        for k, p in pts.items():
            self.children.append(obj(f"{n}{k}", p, (0, self.face(p), 0)))
        self.kills += 1
        for k, p in [("spawn", start)] + list(pts.items()):
            self.layout.aim(self.fire, f"{self.group}/{n} {k}", p, HELI_RANGE)
        # the way in, too
        for t in (0.33, 0.66):
            mid = [start[i] + (pts["Approach"][i] - start[i]) * t for i in range(3)]
            self.layout.aim(self.fire, f"{self.group}/{n} way in {t}", mid, HELI_RANGE)

    def gun_ship(self, u, v, yaw, patrol=None, speed=2):
        """An armed ship (not a counted kill); with `patrol` (du, dv) it steams to and fro."""
        n = f"A{self.n}GunShip{sum(1 for c in self.children if c.get('prefab') == 'EnemyShip') + 1}"
        pos = self.at(u, 0.5, v)
        comps, extra = None, []
        if patrol:
            a, b = pos, (pos[0] + patrol[0], pos[1], pos[2] + patrol[1])
            comps = [{"type": "SpeedBoats", "fields": {
                "wayPointList": [f"{self.group}/{n}WP1#Transform", f"{self.group}/{n}WP2#Transform"],
                "speed": speed, "rotationSpeed": 0.6}}]
            extra = [obj(f"{n}WP1", a), obj(f"{n}WP2", b)]
            yaw = C.yaw_towards(a, b)
        self.children.append(obj(n, pos, (0, yaw, 0), comps, prefab="EnemyShip",
                                 overrides={"Gun/Muzzle#EnemyShoot": {"player": PLAYER}}))
        self.children += extra

    def route_leg(self):
        x0 = self.x0
        return ([(x0 - 70, 32, -34), (x0 - 14, 27, -12)], self.fire, (FIRE_PITCH, FIRE_YAW, 0))


# ---------------------------------------------------------------- scenery pieces

def water(name, size, color, texture_color, center):
    """The sea: a plane at y = 0 with a thin collider under it, so bullets that miss splash there."""
    return obj(name, center, tag="GroundCollider", components=[
        mesh("plane", (size[0], 0, size[1]), color, "noise", texture_color, 60),
        box_collider((size[0], 0.2, size[1]), (0, -0.1, 0))])


def placed(layout, name, prefab, pos, yaw=0):
    layout.solid_prefab(prefab, pos, yaw)
    return obj(name, pos, (0, yaw, 0) if yaw else None, prefab=prefab)


def warehouse(layout, name, pos, size, color, stripe):
    w, h, d = size
    layout.solid((pos[0], pos[1] + h / 2, pos[2]), size)
    return obj(name, pos, children=[
        obj("Walls", (0, h / 2, 0), components=[mesh("box", size, color, "stripes", stripe, 14), box_collider(size)]),
        prop("Roof", (0, h + 0.4, 0), (w + 1, 0.8, d + 1), (0.35, 0.37, 0.4)),
        prop("Door", (0, 2.5, -d / 2 - 0.05), (5, 5, 0.1), (0.22, 0.24, 0.27))])


def container_stack(layout, name, pos, colours, yaw=0):
    """Containers one on another; returns the object and the height of its top."""
    kids = []
    for i, c in enumerate(colours):
        p = (pos[0], pos[1] + i * CONTAINER_H, pos[2])
        layout.solid_prefab(f"Container{c}", p, yaw)
        kids.append(obj(f"{name}_{i + 1}", p, (0, yaw, 0) if yaw else None, prefab=f"Container{c}"))
    return kids, pos[1] + len(colours) * CONTAINER_H


COLOURS = ["Red", "Blue", "Green", "Yellow"]


# ---------------------------------------------------------------- the two settings

def port_scenery(layout, rng, x_from, x_to):
    """The long quay (front edge at z = 42), its warehouses and far hills; the areas add piers and cranes."""
    length = x_to - x_from
    cx = (x_from + x_to) / 2
    kids = [obj("Quay", (cx, 0, 102), components=[
        mesh("box", (length, 3, 120), (0.55, 0.54, 0.5), "noise", (0.47, 0.46, 0.43)),
        box_collider((length, 3, 120))])]
    layout.solid((cx, 0, 102), (length, 3, 120))
    kids.append(prop("QuayEdge", (cx, 1.55, 42.4), (length, 0.12, 0.8), (0.85, 0.72, 0.2)))
    kids.append(prop("Fender", (cx, 0.6, 41.9), (length, 1.2, 0.3), (0.12, 0.12, 0.12)))
    x = x_from + 20
    i = 0
    while x < x_to - 20:
        i += 1
        w, h, d = rng.uniform(22, 32), rng.uniform(9, 14), rng.uniform(16, 22)
        shade = rng.uniform(0.45, 0.7)
        kids.append(warehouse(layout, f"Warehouse{i}", (x, QUAY_TOP, rng.uniform(82, 92)), (w, h, d),
                              (shade * 0.8, shade * 0.85, shade), (shade * 0.6, shade * 0.65, shade * 0.75)))
        x += w + rng.uniform(6, 14)
    kids.append(obj("Hills", (cx, -1, 260), components=[mesh("terrain", (length + 300, 38, 160), (0.28, 0.42, 0.25),
                                                                 "noise", (0.22, 0.34, 0.2), seed=7)]))
    return obj("Port", children=kids)


def port_area(area, rng, *, soldiers, boat=None, gun_ship=False, heli=None, sniper_first=False):
    """A dock: a pier out from the quay, containers, a crane each side, and who holds them.

    soldiers: how many stand on the pier, quay and containers."""
    L = area.layout
    scen = []
    pu = rng.choice([-7, 7])            # the pier sits left or right of the middle
    pier = area.at(pu, PIER_TOP - 0.2, 30)
    scen.append(placed(L, f"A{area.n}Pier", "Pier", pier))
    for side, cu in (("L", -30), ("R", 30)):
        scen.append(placed(L, f"A{area.n}Crane{side}", "Crane", area.at(cu + rng.uniform(-2, 2), QUAY_TOP, 45), 180))
    # container rows on the quay behind the front line, stacked one to three high
    tops = []
    for k, cu in enumerate((-15, -5, 5, 15)):
        colours = [rng.choice(COLOURS) for _ in range(rng.choice([1, 2, 2, 3]))]
        kids, top = container_stack(L, f"A{area.n}Stack{k + 1}", area.at(cu + rng.uniform(-1, 1), QUAY_TOP, 58), colours)
        scen += kids
        tops.append((cu, top))
    for k in range(3):
        cu = rng.choice([-24, -20, 20, 24])
        kids, _ = container_stack(L, f"A{area.n}Far{k + 1}", area.at(cu, QUAY_TOP, 64 + 8 * k),
                                  [rng.choice(COLOURS) for _ in range(rng.choice([2, 3]))], 90)
        scen += kids
    moored = area.at(-pu * 3.6, 0, 18)
    scen.append(placed(L, f"A{area.n}Freighter", "CargoShip", moored, 180))

    # who stands where, in the order they are added; the first is the one that fires unprovoked
    spots = []
    if sniper_first:
        # these two fire without waiting for the alert, so holding fire loses
        cu, top = max(tops, key=lambda t: t[1])
        spots.append(("sniper", cu, 58, top))
        spots.append(("shotgun", -15, 47, QUAY_TOP))
    pier_u = pu + rng.choice([-1, 1])
    spots += [("rifle", pier_u, 34, PIER_TOP), ("gunner", pu, 24, PIER_TOP),
              ("rifle", -10, 45, QUAY_TOP), ("rifle", 9, 46, QUAY_TOP),
              ("hider", 0, 48, QUAY_TOP), ("patrol", pu, 28, PIER_TOP),
              ("gunner", 14, 44, QUAY_TOP), ("rifle", -2, 52, QUAY_TOP),
              ("shotgun", -15, 47, QUAY_TOP)]
    tops_sorted = sorted(tops, key=lambda t: -t[1])
    for cu, top in tops_sorted[:2]:
        spots.append(("sniper" if not sniper_first else "rifle", cu, 58, top))
    for kind, u, v, floor in spots[:soldiers]:
        if kind == "rifle":
            area.rifleman(u, v, floor, step=(0.6 if u < 0 else -0.6, -0.8))
        elif kind == "gunner":
            area.gunner(u, v, floor)
        elif kind == "sniper":
            area.sniper(u, v, floor)
        elif kind == "hider":
            area.hider(u, v, floor, spot=(u, v - 1.2), cover=(u, v - 2.2))
        elif kind == "patrol":
            area.patroller(u, v, floor, (u - 0.01, v - 3), (u + 0.01, v + 5))
        elif kind == "shotgun":
            area.shotgunner(u, v, floor, (u + 3, v - 2))
    if boat:
        area.speed_boat(-pu * 0.6, 25, 5, riders=boat, speed=4)
    if gun_ship:
        area.gun_ship(-pu * 1.5, 36, 90)
    if heli:
        area.helicopter((10, 24, 95), (4, 17, 48), (-9, 15, 40), (11, 17, 43), heli)
    return scen


def sea_area(area, rng, *, deck, boats=(), gun_ships=0, helis=0, heli_health=80, heli_pace=None, sniper_first=False):
    """Open water: a freighter lying across the view with a crew on deck, boats and gun ships nearer."""
    L = area.layout
    scen = []
    fu = rng.uniform(-3, 3)
    fv = rng.uniform(46, 50)
    yaw = rng.choice([90, 270])
    ship = area.at(fu, 0, fv)
    scen.append(placed(L, f"A{area.n}Freighter", "CargoShip", ship, yaw))
    # open deck: fore and aft of the containers, front side (towards the player)
    sign = 1 if yaw == 90 else -1
    fore = [fu + sign * d for d in (13, 15.5, 18)]
    aft = [fu - sign * d for d in (6, 9, 12)]
    front = fv - 2.8
    spots = []
    if sniper_first:
        # these two fire without waiting for the alert, so holding fire loses
        spots.append(("sniper", aft[0], front))
        spots.append(("shotgun", fore[1], front + 1))
    spots += [("rifle", fore[0], front), ("gunner", aft[1], front + 1), ("rifle", fore[2], front + 1.5),
              ("rifle", aft[2], front), ("gunner", fore[1], front + 2.5), ("sniper", aft[0], front + 2.5),
              ("rifle", aft[1], front + 2.8)]
    for kind, u, v in spots[:deck]:
        if kind == "rifle":
            area.rifleman(u, v, DECK_TOP, step=(0.5, 0.6))
        elif kind == "shotgun":
            area.shotgunner(u, v, DECK_TOP, (u - sign * 2, v + 0.8))
        elif kind == "gunner":
            area.gunner(u, v, DECK_TOP)
        else:
            area.sniper(u, v, DECK_TOP)
    boat_spots = [(-6, 27, 6), (8, 30, 6), (0, 22, 5)]
    for (u, v, radius), riders in zip(boat_spots, boats):
        area.speed_boat(u, v, radius, riders=riders, speed=5, clockwise=rng.random() < 0.5, phase=rng.uniform(0, 6.28))
    ship_spots = [(-14, 38, (10, 0)), (15, 40, (-9, 0)), (-2, 36, (8, 0))]
    for u, v, patrol in ship_spots[:gun_ships]:
        area.gun_ship(u, v, 90, patrol=patrol)
    heli_spots = [((22, 26, 95), (6, 18, 50), (-10, 16, 41), (9, 18, 44)),
                  ((-20, 27, 95), (-5, 19, 52), (12, 15, 42), (-8, 17, 45)),
                  ((5, 30, 100), (0, 21, 55), (3, 14, 38), (16, 16, 46))]
    for spawn, approach, h1, h2 in heli_spots[:helis]:
        area.helicopter(spawn, approach, h1, h2, heli_health, heli_pace)
    return scen


# ---------------------------------------------------------------- levels

PORT_LOOK = dict(sun=((42, -30, 0), 1.2, (1, 0.96, 0.88)),
                 sky=((0.22, 0.5, 0.86), (0.8, 0.9, 0.95), (0.46, 0.48, 0.5), (0.74, 0.86, 0.92), 0.0032),
                 water=((0.08, 0.46, 0.5), (0.05, 0.36, 0.42)))
SEA_LOOK = dict(sun=((30, 40, 0), 1.05, (1, 0.93, 0.82)),
                sky=((0.16, 0.3, 0.58), (0.66, 0.74, 0.8), (0.4, 0.42, 0.46), (0.6, 0.68, 0.76), 0.0045),
                water=((0.05, 0.22, 0.4), (0.03, 0.16, 0.3)))


def _level(name, look, scenery_fn, area_fns, seed, second_panel=False, title="", text=""):
    rng = C.rnd(seed)
    layout = Layout(name)
    areas = [Area(layout, n, n * SPACING) for n in range(1, len(area_fns) + 1)]
    x_from, x_to = SPACING - 160, len(areas) * SPACING + 160
    scen = []
    for area, fn in zip(areas, area_fns):
        scen += fn(area, rng)
    scenery = scenery_fn(layout, rng, x_from, x_to) if scenery_fn else None
    layout.check()
    objects = [C.sun(*look["sun"]), C.sky(*look["sky"]),
               water("Water", (x_to - x_from + 900, 900), *look["water"], center=((x_from + x_to) / 2, 0, 100))]
    if scenery:
        objects.append(scenery)
    objects.append(obj("Docks" if scenery else "Shipping", children=scen))
    route, fields = C.route([a.route_leg() for a in areas])
    objects.append(route)
    objects.append(obj("Areas", children=[C.area_group(f"Area{a.n}", a.children) for a in areas]))
    first = areas[0].x0
    objects.append(C.helicopter((first - 120, 34, -60), fields, [f"Areas/Area{a.n}" for a in areas], rotation=(0, 60, 0)))
    objects += C.level_tail(title, text, [a.kills for a in areas],
                            text2=PORT_TEXT2 if second_panel else None, ambience="ambience")
    return C.scene(name, objects)


def _sea_extras(layout, rng, x_from, x_to):
    """Far islands on the horizon; nothing solid."""
    kids = []
    for i, x in enumerate(range(int(x_from), int(x_to), 170)):
        kids.append(obj(f"Island{i + 1}", (x + rng.uniform(-40, 40), -2, rng.uniform(300, 380)),
                        components=[mesh("terrain", (rng.uniform(120, 200), rng.uniform(18, 34), 90),
                                         (0.34, 0.38, 0.24), "noise", (0.26, 0.3, 0.18), seed=rng.randint(1, 999))]))
    return obj("Horizon", children=kids)


def port(name, seed, areas, second_panel=False):
    return lambda: _level(name, PORT_LOOK, port_scenery, areas, seed, second_panel, PORT_TITLE, PORT_TEXT)


def sea(name, seed, areas):
    def build():
        s = _level(name, SEA_LOOK, None, areas, seed, title=SEA_TITLE, text=SEA_TEXT)
        rng = C.rnd(seed + 1000)
        n = len(areas)
        s["objects"].insert(3, _sea_extras(None, rng, SPACING - 160, n * SPACING + 160))
        return s
    return build


def P(**kw):
    return lambda area, rng: port_area(area, rng, **kw)


def S(**kw):
    return lambda area, rng: sea_area(area, rng, **kw)


LEVELS = {
    "Level2": port("Level2", 202, [P(soldiers=3, sniper_first=True), P(soldiers=4), P(soldiers=4, gun_ship=True)],
                   second_panel=True),
    "Level7": sea("Level7", 707, [S(deck=4, boats=(1,), sniper_first=True), S(deck=3, boats=(2,), gun_ships=1),
                                  S(deck=3, gun_ships=1, helis=1, heli_health=60)]),
    "Level9": sea("Level9", 909, [S(deck=4, boats=(1,), sniper_first=True), S(deck=4, boats=(1, 1), gun_ships=1),
                                  S(deck=3, gun_ships=1, helis=1, heli_health=70)]),
    "Level10": port("Level10", 1010, [P(soldiers=4, sniper_first=True), P(soldiers=4, boat=1),
                                      P(soldiers=3, gun_ship=True), P(soldiers=3, heli=70)]),
    "Level14": sea("Level14", 1414, [S(deck=4, boats=(1,), sniper_first=True), S(deck=3, boats=(1, 1), gun_ships=1),
                                     S(deck=3, boats=(1,), gun_ships=1, helis=1, heli_health=80),
                                     S(deck=3, gun_ships=1, helis=1, heli_health=80)]),
    "Level15": port("Level15", 1515, [P(soldiers=4, sniper_first=True, boat=1), P(soldiers=4, gun_ship=True),
                                      P(soldiers=4, boat=1, heli=80), P(soldiers=4, gun_ship=True, heli=80)]),
    "Level17": sea("Level17", 1717, [S(deck=4, boats=(1,), sniper_first=True),
                                     S(deck=4, boats=(1,), gun_ships=1, helis=1, heli_health=70, heli_pace=8),
                                     S(deck=4, boats=(1,), gun_ships=1, helis=1, heli_health=70, heli_pace=8),
                                     S(deck=3, gun_ships=2, helis=1, heli_health=70, heli_pace=8)]),
    # The finale: five areas; gun ships keep firing once alerted, so they come one an area.
    "Level20": sea("Level20", 2020, [S(deck=4, boats=(1,), sniper_first=True),
                                     S(deck=4, boats=(1,), gun_ships=1, helis=1, heli_health=90, heli_pace=8),
                                     S(deck=4, boats=(1,), helis=1, heli_health=90, heli_pace=8),
                                     S(deck=4, boats=(1,), gun_ships=1, helis=1, heli_health=90, heli_pace=8),
                                     S(deck=4, gun_ships=1, helis=2, heli_health=90, heli_pace=8)]),
}
