"""Roads: asphalt and dirt strips on levelled ground, their markings, the highway bridge
over the river and the power line along the highway.

Roads that cross lie at different heights (a centimetre or two apart) so their surfaces
never fight for the same depth.
"""
import math

import props as P
from worldlib import Model, Colliders, obj, renderer, box_collider, compact, visual, \
    write_mesh, polyline_distance

ROADS = [
    # name, points (x, z), width, surface, height, centre line, edge lines
    ("Highway", [(-262, 0), (275, 0)], 12.0, "asphalt", 0.03, True, True),
    ("MainStreet", [(0, -214), (0, 172)], 10.0, "asphalt", 0.045, True, False),
    ("CityStreet35", [(-61, 35), (61, 35)], 10.0, "asphalt", 0.035, True, False),
    ("CityStreet90", [(-61, 90), (61, 90)], 10.0, "asphalt", 0.035, True, False),
    ("CityStreet145", [(-61, 145), (61, 145)], 10.0, "asphalt", 0.035, True, False),
    ("CityWest", [(-55, 30), (-55, 150)], 10.0, "asphalt", 0.04, True, False),
    ("CityEast", [(55, 30), (55, 150)], 10.0, "asphalt", 0.04, True, False),
    ("AirfieldRoad", [(-250, 6), (-250, 112)], 10.0, "asphalt", 0.045, True, False),
    ("BaseRoad", [(260, 6), (260, 190)], 10.0, "asphalt", 0.045, True, False),
    ("Taxiway", [(-284, 150), (-262, 150)], 18.0, "asphalt", 0.05, False, False),
    ("VillageRoad", [(-150, -6), (-168, -58), (-205, -112), (-216, -134)], 7.0, "dirt", 0.06,
     False, False),
    ("DocksRoad", [(5, -185), (78, -200), (132, -270), (146, -286)], 6.0, "dirt", 0.06, False,
     False),
]

BRIDGE = (106.0, 150.0, 0.0)  # x from, x to, z: the highway over the river


def flat_zones():
    return [(points, width / 2 + 4.0) for _, points, width, *_ in ROADS]


def inside_other_road(x, z, own):
    for name, points, width, *_ in ROADS:
        if name != own and polyline_distance(x, z, points) < width / 2 + 0.6:
            return True
    return False


def road_template():
    children = []
    for name, points, width, surface, y, centre_line, edge_lines in ROADS:
        material = "world_asphalt" if surface == "asphalt" else "world_dirt"
        tag = "Concrete" if surface == "asphalt" else "Dirt"
        color = "#5A5C60" if surface == "asphalt" else "#A08A66"
        lines = Model()
        segments = []
        for i in range(len(points) - 1):
            (ax, az), (bx, bz) = points[i], points[i + 1]
            length = math.hypot(bx - ax, bz - az)
            yaw = math.degrees(math.atan2(bx - ax, bz - az))
            ext0 = width / 2 if i > 0 else 0.0
            ext1 = width / 2 if i < len(points) - 2 else 0.0
            total = length + ext0 + ext1
            offset = (ext1 - ext0) / 2
            model = Model()
            lift = 0.006 * (i % 2)
            tiles = max(1, int(round(total / width)))
            for t in range(tiles):
                z = -total / 2 + (t + 0.5) * total / tiles
                model.plane((0, y + lift, z + offset), (width, total / tiles), color)
            mesh = write_mesh("world_road_%s_%d" % (name.lower(), i), model)
            cx, cz = (ax + bx) / 2, (az + bz) / 2
            segments.append(obj("%s_%d" % (name, i), position=(cx, 0, cz), rotation=(0, yaw, 0),
                                tag=tag, static=True,
                                behaviours=[renderer(mesh, material, shadows=False),
                                            box_collider((width, 0.3, total),
                                                         (0, y + lift - 0.15, offset))]))
            ux, uz = (bx - ax) / length, (bz - az) / length
            if centre_line:
                s = 4.0
                while s < length - 4.0:
                    x, z = ax + ux * s, az + uz * s
                    if not inside_other_road(x, z, name):
                        lines.box((x, y + lift + 0.012, z), (0.15, 0.01, 3.0), "#ECEAE2",
                                  rotation=(0, yaw, 0))
                    s += 9.0
            if edge_lines:
                s = 3.0
                while s < length - 3.0:
                    for side in (-1, 1):
                        x = ax + ux * s + uz * side * (width / 2 - 0.45)
                        z = az + uz * s - ux * side * (width / 2 - 0.45)
                        if not inside_other_road(x, z, name):
                            lines.box((x, y + lift + 0.012, z), (0.15, 0.01, 6.0), "#ECEAE2",
                                      rotation=(0, yaw, 0))
                    s += 6.0
        children.append(obj(name, static=True, children=segments + compact([
            visual("Markings", lines, "world_road_%s_lines" % name.lower(), "world_concrete",
                   shadows=False)])))
    children.append(bridge())
    children += power_line()
    return obj("WorldRoads", static=True, children=children)


def bridge():
    x0, x1, z = BRIDGE
    deck, cols = Model(), Colliders()
    top = 0.22
    deck.box(((x0 + x1) / 2, top - 0.3, z), (x1 - x0, 0.6, 13.0), "#A9A69E")
    cols.box(((x0 + x1) / 2, top - 0.3, z), (x1 - x0, 0.6, 13.0), "Concrete")
    for side in (-1, 1):
        zz = z + side * 6.3
        deck.box(((x0 + x1) / 2, top + 0.45, zz), (x1 - x0, 0.9, 0.4), "#B5B2AA")
        cols.box(((x0 + x1) / 2, top + 0.45, zz), (x1 - x0, 0.9, 0.4), "Concrete")
    for x in (x0 + 12, (x0 + x1) / 2, x1 - 12):
        deck.box((x, -2.3, z), (1.6, 4.4, 9.0), "#9A978F")
        cols.box((x, -2.3, z), (1.6, 4.4, 9.0), "Concrete")
    for x, sign in ((x0, -1), (x1, 1)):
        angle = math.degrees(math.atan2(top - 0.03, 3.0))
        centre = (x + sign * 1.5, (top + 0.03) / 2 - 0.1, z)
        deck.box(centre, (3.05, 0.2, 12.0), "#A9A69E", rotation=(0, 0, -sign * angle))
        cols.box(centre, (3.05, 0.2, 12.0), "Concrete", rotation=(0, 0, -sign * angle))
    return obj("HighwayBridge", static=True, children=compact([
        visual("Deck", deck, "world_road_bridge", "world_concrete", tag="Concrete"),
        cols.group()]))


def power_line():
    out = []
    n = 0
    for x in range(-236, 240, 36):
        if BRIDGE[0] - 8 < x < BRIDGE[1] + 8 or abs(x) < 10:
            continue
        out.append(P.place("power_pole", "PowerPole%d" % n, (x, 0, 9.5), 0))
        n += 1
    return out
