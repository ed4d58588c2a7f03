"""The campaign on the open map: where each of the eleven levels starts and who waits there.

Two templates the game map instances:
- MissionSpawns (root "Spawns"): one start point per level, Level0 .. Level10.
- MissionEnemies (root "Enemies"): one inactive group per level, Level0 .. Level10, holding
  its soldiers (guard posts or patrol routes), the cover points they fight from, the zombies
  of the levels that have them, the jets circling over it and the drones rising from its
  drone nest, the rocket launcher lying where a level offers one, the car a level's start
  would otherwise lack, and the end points a level's own design needs.

Jets fly a ring of six waypoints about 70 m up and 90 m round the fight: the player's camera
sees 150 m, so a jet on a wider route would be out of sight (and out of reach) most of the
time.

The soldier count of a group is the level's kill target (the map's level table): only
soldiers count kills. The arena's survival (level 9) has no soldiers: its waves end it.
Soldiers stand at ground height; end points stay clear of patrol routes, since anything that
walks into one ends the level.
"""
import math

import terrain as T
from worldlib import obj

# Level index -> design. Spawns: (x, z, yaw[, height]); the level places the player there but
# keeps the player's own facing (north), so targets lie north of their start where the map
# allows. Soldiers: (x, z, yaw[, height]) guards, or ("route", [(x, z), ...]) patrols (the
# soldier starts at the first point); "grenadiers" numbers the soldiers (from 1) who carry a
# grenade launcher instead of a rifle. Covers: (x, z, yaw, peek side). Heights default to the
# ground's.
LEVELS = [
    {   # 0: the checkpoint across the main street; the way back south is the end point.
        "spawn": (0, -150, 0),
        "soldiers": [(-11, -61.5, 180), (11, -61.5, 180), ("route", [(-4, -76), (5, -76)])],
        "covers": [(-9, -57.6, 180, 1), (9, -57.6, 180, -1), (-13.8, -55.4, 180, 1),
                   (15.3, -54.6, 180, -1), (13, -67.4, 180, 1), (-16, -66.6, 180, -1)],
    },
    {   # 1: the city's south streets, from the highway to the park; pistol magazines are sold
        # at the highway, out of the soldiers' sight.
        "spawn": (4, -12, 0),
        "soldiers": [(9, 48, 200), (-12, 44, 160),
                     ("route", [(18, 54), (36, 54), (36, 71), (18, 71)]), (0, 72, 180),
                     ("route", [(-22, 58), (-22, 81)])],
        "covers": [(2.6, 61.4, 180, 1), (-3.5, 47, 180, -1), (14, 46, 180, 1),
                   (27.5, 67, 180, -1), (-17, 56, 150, 1), (8, 76, 180, -1)],
    },
    {   # 2: a convoy stopped on the highway west, seen from the plateau's edge. Its guards
        # watch the plateau, and the rally point lies up the bank across the highway behind
        # them: every way there crosses their ground, so it is fought for, not run to (a
        # sprint there is shot down). It keeps 16 m clear of the northern patrol's beat.
        "spawn": (-125, -62, 0),
        "soldiers": [(-114, -7, 170), (-127, 4, 190), ("route", [(-134, 9), (-106, 9)]),
                     (-104, -11, 160), (-139, -9, 200),
                     ("route", [(-120, -11), (-132, -11), (-140, -11)])],
        "covers": [(-116.5, -5.5, 90, 1), (-123.5, -0.5, 90, -1), (-110, 3, 110, 1),
                   (-136, -3, 100, -1)],
        "end": ("RallyPoint", (-120, 28)),
    },
    {   # 3: the hill outpost, dug in behind a ring of sandbags, approached across the plateau.
        "spawn": (-100, -145, 0),
        "soldiers": "outpost",
        "covers": "outpost",
        "drones": [(-110, -82)],  # from the nest on the bunker
    },
    {   # 4: the airfield's apron, guarding the transport helicopter.
        "spawn": (-250, 18, 0),
        "soldiers": [(-222, 128, 180), (-200, 124, 200), (-228, 150, 200),
                     ("route", [(-236, 118), (-196, 118), (-196, 158)]), (-266, 110, 140),
                     ("route", [(-256, 88), (-256, 128)])],
        "covers": [(-262, 100, 180, 1), (-240, 185, 180, -1), (-204, 185, 180, 1)],
        # Two jets over the apron, one that has no flares left and one that drops them; a
        # launcher lies by the road.
        "jets": {"centre": (-228, 130), "flares": [False, True]},
        "launcher": (-246, 24),
    },
    {   # 5: the docks on the lake, reached by the dirt road from the arena.
        "spawn": (5, -195, 78),
        "soldiers": [(140, -281, 250), (128, -292, 270), (158, -283, 270, 0.55),
                     ("route", [(118, -270), (142, -270)]), (150, -300, 300),
                     ("route", [(132, -300), (132, -310), (120, -310)])],
        "covers": [(122, -276, 250, 1), (136, -292, 270, -1)],
    },
    {   # 6: a drop over the village; zombies roam its southern fields. The church guard
        # watches the square, not the sky, and the zombies start beyond the field fences, so a
        # player who lands by the pickup north-east of the square meets the soldiers first and
        # the zombies only later.
        "spawn": (-220, -100, 180, 120),
        "soldiers": [(-220, -142, 180), (-232, -155, 120), (-208, -158, 240),
                     ("route", [(-220, -124), (-196, -136), (-200, -168)]), (-221, -114, 200),
                     (-164, -164, 270), ("route", [(-244, -140), (-244, -170)])],
        "covers": [(-222.5, -150, 180, 1), (-217.5, -150, 180, -1)],
        "zombies": [(-176, -222), (-196, -236), (-250, -228), (-268, -210)],
    },
    {   # 7: a drop over the airfield's hangars.
        "spawn": (-240, 150, 0, 120),
        "soldiers": [(-240, 182, 180), (-204, 182, 180), (-222, 190, 180),
                     ("route", [(-258, 176), (-186, 176)]), (-286, 200, 90),
                     ("route", [(-300, 170), (-300, 240)]), (-190, 214, 270),
                     (-262, 222, 90)],
        "covers": [(-255, 186, 180, 1), (-189, 186, 180, -1)],
        "jets": {"centre": (-225, 190), "flares": [True]},
    },
    {   # 8: a drop onto the city's north side.
        "spawn": (0, 100, 0, 120),
        "soldiers": [(-4, 120, 180), (4, 134, 180), (-20, 145, 180), (20, 145, 180),
                     ("route", [(-40, 145), (40, 145)]), (-55, 120, 90), (55, 118, 270),
                     ("route", [(-8, 152), (-8, 166), (8, 166)]), (36, 108, 200)],
        "covers": [(-7, 126, 180, 1), (7, 140, 180, -1)],
    },
    {   # 9: survival in the arena: beasts come over the wall in waves (the wave spawner on the
        # score object) after a 25 s countdown, with a stake of 1000 to spend on sentry guns; no
        # soldiers, so the kill target of 1 is never met and only the waves end the level.
        "spawn": (0, -245, 0),
        "soldiers": [],
        "covers": [],
        "survival": (25.0, 1000),
    },
    {   # 10: the final strike on the fenced base, its gate and helipad held by sentry guns.
        # A car waits on the road by the start. The guns are turned so that their arcs leave a
        # way in that a player can find: the gate's gun covers the gate's west half and the
        # yard west of it, and from the road's east side it stands in sight through the gate but
        # outside its arc, where a player can shoot it; the pad's gun covers the yard between
        # the headquarters and the pad, not the way from the gate.
        "spawn": (260, 30, 0),
        "car": ("SUV", (263.5, 40), 0),
        "sentries": [(260, 124, 240), (283, 151, 290)],
        "soldiers": [(254, 112, 180), (266, 112, 180), ("route", [(240, 124), (280, 124)]),
                     (232, 140, 180), (244, 160, 200), (225, 196, 180), (255, 196, 180),
                     (285, 196, 180), ("route", [(300, 130), (300, 200)]), (212, 178, 120)],
        # The guard on the yard's west side carries a grenade launcher.
        "grenadiers": [10],
        "covers": [(256, 118, 180, 1), (264, 118, 180, -1), (232, 146, 180, 1)],
        # The base's defence: jets overhead and two drones from the nest by the yard; the
        # launcher is sold at the base's station.
        "jets": {"centre": (262, 150), "flares": [True, False]},
        "drones": [(300, 212), (296, 208)],
    },
]

EYE = 1.1  # the player object's height above the ground it starts on


# A soldier this far from the player neither thinks nor is drawn: well past the far clip and
# the fog (150 m), and past any soldier's sight and hearing, so no fight in view changes.
SOLDIERS_REST_BEYOND = 170


def _outpost():
    """Three behind the south sandbags, two by the bunker, one at the mast and a patrol on
    each flank: the approach from the south meets them a few at a time."""
    ox, oy, oz = -110.0, 16.0, -86.0
    soldiers, covers = [], []
    for i in (3, 5):  # the ring's south-east and south-west sandbags (4 is the track's gap)
        a = i * math.pi / 4 + 0.3
        soldiers.append((ox + math.sin(a) * 7.5, oz + math.cos(a) * 7.5, math.degrees(a)))
    soldiers.append((ox - 1.5, oz - 6.5, 180))
    soldiers += [(ox - 2.5, oz + 9, 200), (ox + 3.5, oz + 8, 160), (ox - 6.5, oz - 2.5, 220)]
    soldiers += [("route", [(ox + 16, oz - 4), (ox + 16, oz + 12)]),
                 ("route", [(ox - 16, oz + 10), (ox - 16, oz - 6)])]
    for i in range(8):
        if i == 4:
            continue
        a = i * math.pi / 4 + 0.3
        covers.append((ox + math.sin(a) * 8.6, oz + math.cos(a) * 8.6, math.degrees(a),
                       1 if i % 2 else -1))
    return soldiers, covers


def _ground(grid, x, z):
    return round(T.sample(grid, x, z), 2)


def _check(grid, x, z, what):
    """Warns of a start point or post on steep ground or under water: a sign it was misplaced."""
    slope, y = T.slope_degrees(grid, x, z), T.sample(grid, x, z)
    if slope > 20.0 or y < T.WATER_Y + 0.3:
        print("missions: %s at (%g, %g) stands on %.0f degrees of slope, %.1f m high" % (
            what, x, z, slope, y))


def _spawns(grid):
    children = []
    for i, level in enumerate(LEVELS):
        x, z, yaw = level["spawn"][:3]
        _check(grid, x, z, "the start of level %d" % i)
        y = level["spawn"][3] if len(level["spawn"]) > 3 else _ground(grid, x, z) + EYE
        children.append(obj("Level%d" % i, position=(x, y, z), rotation=(0, yaw, 0)))
    return obj("Spawns", children=children)


def _group(grid, index, level):
    soldiers, covers = level["soldiers"], level["covers"]
    if soldiers == "outpost":
        soldiers, covers = _outpost()
    path = "Level%d" % index
    children = []
    for n, post in enumerate(soldiers, 1):
        name = "Soldier%d" % n
        if post[0] == "route":
            points = post[1]
            route = obj("Route%d" % n, children=[
                obj("P%d" % k, position=(x, _ground(grid, x, z), z))
                for k, (x, z) in enumerate(points)])
            children.append(route)
            (x, z), (nx, nz) = points[0], points[1]
            yaw = math.degrees(math.atan2(nx - x, nz - z))
            behaviours = [{"class": "SoldierAI", "patrolPoints": [
                "%s/Route%d/P%d" % (path, n, k) for k in range(len(points))]}]
        else:
            x, z, yaw = post[:3]
            behaviours = None
        y = post[3] if len(post) > 3 else _ground(grid, x, z)
        if len(post) <= 3:
            _check(grid, x, z, "%s/%s" % (path, name))
        kind = "SoldierGrenadier" if n in level.get("grenadiers", []) else "Soldier"
        resting = {"class": "DistanceBaseActivation1", "MinDistance": SOLDIERS_REST_BEYOND,
                   "body": "%s/%s/Hips" % (path, name)}
        children.append(obj(name, template=kind, position=(x, y, z),
                            rotation=(0, yaw, 0), behaviours=(behaviours or []) + [resting]))
    for n, (x, z, yaw, side) in enumerate(covers, 1):
        children.append(obj("Cover%d" % n, position=(x, _ground(grid, x, z), z),
                            rotation=(0, yaw, 0),
                            behaviours=[{"class": "CoverPoint", "peekSide": side}]))
    for n, (x, z) in enumerate(level.get("zombies", []), 1):
        children.append(obj("Zombie%d" % n, template="Zombie",
                            position=(x, _ground(grid, x, z) + 0.925, z),
                            rotation=(0, (n * 137) % 360, 0)))
    for n, (x, z, yaw) in enumerate(level.get("sentries", []), 1):
        children.append(obj("Sentry%d" % n, template="EnemySentryGun",
                            position=(x, _ground(grid, x, z) + 0.1, z), rotation=(0, yaw, 0)))
    if "survival" in level:
        countdown, stake = level["survival"]
        children.append(obj("Survival", behaviours=[
            {"class": "SurvivalStart", "firstCountdown": countdown, "startingScore": stake}]))
    jets = level.get("jets")
    if jets:
        cx, cz = jets["centre"]
        ring = []
        for k in range(6):
            a = math.radians(60 * k)
            ring.append(obj("W%d" % k, position=(round(cx + 90 * math.sin(a), 1),
                                                 70 + 6 * (k % 2),
                                                 round(cz + 90 * math.cos(a), 1))))
        children.append(obj("JetRoute", children=ring))
        for n, flares in enumerate(jets["flares"]):
            # Each jet starts at its own waypoint, heading for the next.
            start = 3 * n
            w = ring[start]["position"]
            children.append(obj("JetAI", template="JetFighter", position=w,
                                rotation=(0, 90 + 60 * start, 0), behaviours=[{
                                    "class": "FollowWaypointsNew",
                                    "waypoint": ["%s/JetRoute/W%d" % (path, k) for k in range(6)],
                                    "currentWaypoint": (start + 1) % 6,
                                    "enabledAntiRocket": flares}]))
    for n, (x, z) in enumerate(level.get("drones", []), 1):
        children.append(obj("Drone%d" % n, template="OrbDrone",
                            position=(x, _ground(grid, x, z) + 3.0, z)))
    if "car" in level:
        kind, (x, z), yaw = level["car"]
        children.append(obj("Car", template="Vehicle" + kind,
                            position=(x, _ground(grid, x, z), z), rotation=(0, yaw, 0)))
    if "launcher" in level:
        x, z = level["launcher"]
        children.append(obj("LauncherPickup", template="PickupLauncher",
                            position=(x, _ground(grid, x, z) + 0.1, z), rotation=(0, 90, 0)))
    if "end" in level:
        name, (x, z) = level["end"]
        children.append(obj(name, template="WorldEndPoint",
                            position=(x, _ground(grid, x, z) + 0.05, z)))
    return obj(path, active=False, children=children)


def build(grid):
    enemies = obj("Enemies", children=[_group(grid, i, level) for i, level in enumerate(LEVELS)])
    return {"MissionSpawns": _spawns(grid), "MissionEnemies": enemies}
