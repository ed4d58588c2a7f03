"""The districts of the open map, each one template in world coordinates: the city, the
village, the military base, the airfield, the survival arena and the outskirts (checkpoint,
fuel station, hill outpost, docks)."""
import math
import random

import buildings as B
import destructibles as X
import props as P
from worldlib import Model, Colliders, obj, renderer, box_collider, compact, visual, yaw_point, v3

CONCRETE, WOOD, METAL, DIRT, ASPHALT = ("world_concrete", "world_wood", "world_metal",
                                        "world_dirt", "world_asphalt")
NATURE = "world_nature"

# Level ground of each district, registered with the terrain before it is built.
FLAT = []

# Named places for the report: (district, name, (x, y, z), what it is).
places = []


def place_note(district, name, position, note):
    places.append((district, name, tuple(round(c, 1) for c in position), note))


def prop(kind, name, position, yaw=0.0):
    """A prop where fights happen: its breakable version when the kind has one."""
    return X.breakable(kind, name, position, yaw) or P.place(kind, name, position, yaw)


def inst(template, name, position, yaw=0.0):
    return obj(name, template=template, position=position, rotation=(0, yaw, 0))


def facing(position, target):
    """Yaw that turns a building's front (its -z side) towards target."""
    dx, dz = target[0] - position[0], target[2] - position[2]
    return math.degrees(math.atan2(-dx, -dz))


def archetypes():
    """The building templates the districts instance."""
    B.storey_building("TowerA", 20, 20, 6, wall="#C4C9CD", trim="#A5ADB3",
                      doors=(("S", 0.25), ("S", 0.75)), shopfront=("S",), seed=11)
    B.storey_building("TowerE", 14, 14, 8, wall="#A9B6C1", trim="#8F9EAB",
                      doors=(("S", 0.5),), window=(2.2, 0.6, 2.9), spacing=2.8, seed=16)
    B.storey_building("OfficeB", 16, 26, 4, wall="#D8CDB6", trim="#C3B69C",
                      doors=(("S", 0.5), ("N", 0.5)), seed=12)
    B.storey_building("ApartmentC", 14, 18, 3, wall="#C98F6E", trim="#B47D5F",
                      doors=(("S", 0.5),), stairs=False, ladder=("N", 0.5), seed=13)
    B.storey_building("ShopD", 12, 10, 1, storey=3.6, wall="#E2DED2", trim="#6C7A86",
                      doors=(("S", 0.5),), shopfront=("S",), stairs=False, ladder=("N", 0.15),
                      window=(1.4, 1.0, 2.4), seed=14)
    B.storey_building("Warehouse", 24, 32, 1, storey=7.0, wall="#8C9399", trim="#6F767C",
                      floor_color="#6E6C68", doors=(("S", 0.5, 6.0, 5.0), ("N", 0.3)),
                      window=(2.0, 4.6, 6.0), spacing=6.0, parapet=0.5, ladder=("E", 0.85),
                      shell_material=METAL, shell_tag="Metal", furniture=False, roof_props=False,
                      seed=15)
    B.storey_building("HouseA", 10, 7, 1, storey=3.0, wall="#E4D9BE", trim="#D3C6A8",
                      doors=(("S", 0.5),), stairs=False, roof="gable", roof_rise=2.4,
                      roof_color="#8E3F2E", roof_material=WOOD, roof_tag="Wood", parapet=0,
                      window=(1.2, 1.0, 2.2), spacing=2.6, roof_props=False, seed=21)
    B.storey_building("HouseB", 8, 6, 1, storey=2.8, wall="#A07850", trim="#7E5C3A",
                      doors=(("S", 0.35),), stairs=False, roof="gable", roof_rise=2.0,
                      roof_color="#5A5048", shell_material=WOOD, shell_tag="Wood", parapet=0,
                      window=(1.1, 1.0, 2.1), spacing=2.4, roof_props=False, seed=22)
    B.storey_building("HouseC", 12, 10, 2, storey=3.0, wall="#D9CBA8", trim="#C7B890",
                      doors=(("S", 0.6),), roof="gable", roof_rise=2.8, roof_color="#7A3A2C",
                      roof_material=WOOD, roof_tag="Wood", parapet=0, window=(1.2, 1.0, 2.2),
                      spacing=2.6, roof_props=False, seed=23)
    B.storey_building("Barn", 16, 10, 1, storey=5.0, wall="#8E3B2A", trim="#6E2E22",
                      doors=(("S", 0.5, 4.0, 4.0),), stairs=False, roof="gable", roof_rise=3.5,
                      roof_color="#4F4A44", shell_material=WOOD, shell_tag="Wood", parapet=0,
                      window=(1.0, 3.2, 4.2), spacing=4.0, furniture=False, roof_props=False,
                      seed=24)
    B.storey_building("Church", 18, 10, 1, storey=5.5, wall="#EDE7D8", trim="#DDD5C2",
                      doors=(("S", 0.5, 2.4, 3.2),), stairs=False, roof="gable", roof_rise=3.5,
                      roof_color="#5C5A58", roof_material=WOOD, roof_tag="Wood", parapet=0,
                      window=(1.2, 2.2, 4.6), spacing=3.6, roof_props=False, seed=25)
    B.storey_building("ChurchTower", 4.4, 4.4, 4, storey=3.5, wall="#E6E0D0", trim="#BDB49E",
                      doors=(), stairs=False, ladder=("N", 0.5), window=(0.9, 1.2, 2.4),
                      spacing=2.0, blank_sides=("N",), furniture=False, roof_props=False,
                      seed=26)
    B.storey_building("Barracks", 24, 10, 1, storey=3.4, wall="#8E9478", trim="#80866B",
                      doors=(("S", 0.12), ("S", 0.88)), stairs=False, roof="gable",
                      roof_rise=1.8, roof_color="#5C6258", roof_material=METAL,
                      roof_tag="Metal", parapet=0, window=(1.2, 1.0, 2.1), spacing=3.0,
                      roof_props=False, seed=31)
    B.storey_building("HQ", 18, 14, 2, storey=3.4, wall="#A8A68E", trim="#96947C",
                      doors=(("S", 0.5),), parapet=1.1, seed=32)
    B.storey_building("Hangar", 30, 34, 1, storey=10.0, wall="#9AA3AA", trim="#7A838A",
                      floor_color="#77777A", doors=(("S", 0.5, 22.0, 8.5),), stairs=False,
                      ladder=("N", 0.85), window=(2.4, 7.0, 9.0), spacing=5.0, parapet=0.6,
                      shell_material=METAL, shell_tag="Metal", furniture=False,
                      roof_props=False, plinth=0.05, seed=41, extra=_hangar_doors)
    B.storey_building("ControlTower", 8, 10, 4, wall="#D9D6CC", trim="#9DA3A8",
                      doors=(("E", 0.3),), window=(1.0, 1.1, 2.1), spacing=2.6,
                      top_window=(2.0, 0.5, 2.9), roof_props=False, seed=42)
    B.watch_tower("WatchTowerWood")
    B.watch_tower("WatchTowerMetal", height=8.0, material=METAL, tag="Metal",
                  leg_color="#5E665A", wall_color="#6E7763", roof_color="#4C5446")
    B.storey_building("Boathouse", 10, 8, 1, storey=3.2, wall="#6F8A8E", trim="#4E6468",
                      doors=(("S", 0.5, 3.0, 2.6),), stairs=False, roof="gable", roof_rise=2.0,
                      roof_color="#40484C", shell_material=WOOD, shell_tag="Wood", parapet=0,
                      window=(1.0, 1.0, 2.0), spacing=2.6, roof_props=False, seed=51)


def _hangar_doors(metal, cols, **unused):
    """Sliding door leaves pushed aside in front of the hangar's walls, and a roof trim."""
    for sign in (-1, 1):
        x = sign * 12.6
        metal.box((x, 4.4, -17.25), (5.2, 8.8, 0.2), "#7F8A92")
        for k in range(-2, 3):
            metal.box((x + k * 1.0, 4.4, -17.37), (0.08, 8.6, 0.05), "#6A747C")
        cols.box((x, 4.4, -17.25), (5.2, 8.8, 0.2), "Metal")
    metal.box((0, 8.95, -17.3), (24.0, 0.3, 0.3), "#5E686F")


# ---------------------------------------------------------------------------------------
# City: four blocks between streets at x = -55, 0, 55 and z = 35, 90, 145.

CITY_BLOCKS = {"NW": (-50, -5, 95, 140), "NE": (5, 50, 95, 140), "SW": (-50, -5, 40, 85),
               "SE": (5, 50, 40, 85)}
SLAB = 0.15


def city():
    FLAT.append(("rect", (-108, 100, 22, 178)))
    slab, curb, cols = Model(), Model(), Colliders()
    for key, (x0, x1, z0, z1) in CITY_BLOCKS.items():
        if key == "SE":
            continue
        slab.tiled_plane(x0, x1, z0, z1, SLAB, 4.5, "#B7B3AA")
        for a, b, c, d in ((x0, x1, z0, z0 + 0.3), (x0, x1, z1 - 0.3, z1),
                           (x0, x0 + 0.3, z0, z1), (x1 - 0.3, x1, z0, z1)):
            curb.box_span(a, b, -0.2, SLAB + 0.01, c, d, "#8F8C86")
        cols.box_span(x0, x1, -0.3, SLAB, z0, z1, "Concrete")
    # Paving joints on the blocks, and zebra crossings where the main street meets the
    # cross streets.
    joints = Model()
    for key, (x0, x1, z0, z1) in CITY_BLOCKS.items():
        if key == "SE":
            continue
        for i in range(1, 15):
            joints.box(((x0 + x1) / 2, SLAB + 0.004, z0 + i * 3.0), (x1 - x0 - 0.6, 0.008, 0.06),
                       "#8E8B84")
            joints.box((x0 + i * 3.0, SLAB + 0.004, (z0 + z1) / 2), (0.06, 0.008, z1 - z0 - 0.6),
                       "#8E8B84")
    for z in (35, 90, 145):
        for side in (-1, 1):
            for i in range(6):
                joints.box((-3.75 + i * 1.5, 0.06, z + side * 7.5), (0.7, 0.01, 3.0), "#ECEAE2")
    children = compact([
        visual("Pavement", slab, "world_city_pavement", CONCRETE, tag="Concrete", shadows=False),
        visual("PavingJoints", joints, "world_city_paving_joints", CONCRETE, shadows=False),
        visual("Curbs", curb, "world_city_curbs", CONCRETE, tag="Concrete", shadows=False),
        cols.group(),
        inst("WorldBldTowerA", "TowerA", (-28, SLAB, 118), -90),
        inst("WorldBldShopD", "ShopNW", (-43, SLAB, 102), 0),
        inst("WorldBldOfficeB", "OfficeB", (28, SLAB, 127), 90),
        inst("WorldBldApartmentC", "ApartmentNE", (26, SLAB, 105), 0),
        inst("WorldBldApartmentC", "ApartmentSW", (-36, SLAB, 64), 0),
        inst("WorldBldShopD", "ShopSW1", (-12, SLAB, 50), -90),
        inst("WorldBldShopD", "ShopSW2", (-12, SLAB, 70), -90),
        inst("WorldBldWarehouse", "WarehouseA", (-80, 0, 62), -90),
        inst("WorldBldWarehouse", "WarehouseB", (-80, 0, 115), -90),
        inst("WorldBldShopD", "ShopNW2", (-11, SLAB, 102), -90),
        inst("WorldBldShopD", "ShopNW3", (-11, SLAB, 134), -90),
        inst("WorldBldShopD", "ShopNE", (44, SLAB, 106), -90),
        inst("WorldBldTowerE", "TowerE", (72, 0, 125), 90),
        inst("WorldBldTowerE", "TowerEWest", (-80, 0, 148), -90),
        inst("WorldBldShopD", "ShopNorthW", (-24, 0, 160), 0),
        inst("WorldBldShopD", "ShopNorthE", (24, 0, 160), 0),
        inst("WorldBldApartmentC", "ApartmentNorth", (42, 0, 162), 0),
        inst("WorldBldOfficeB", "OfficeNorth", (-44, 0, 162), 90),
    ])
    place_note("City", "TowerA", (-28, SLAB, 118),
               "6 storeys, stairs to the roof (roof at y 19.5), lobby doors facing east")
    place_note("City", "OfficeB", (28, SLAB, 127), "4 storeys, stairs to the roof (y 13.1); "
               "another north of the city at (-44, 0, 162)")
    place_note("City", "TowerE", (72, 0, 125), "8 storeys of glass, stairs to the roof (y "
               "25.7); another at (-80, 0, 148)")
    place_note("City", "ApartmentNE / ApartmentSW", (26, SLAB, 105),
               "3 storeys, ground floor open, ladder to the roof on the north wall; the other "
               "at (-36, 0.15, 64)")
    place_note("City", "Shops", (-12, SLAB, 50), "one storey, glass fronts, ladders to the "
               "roofs; also (-12, 0.15, 70) and (-43, 0.15, 102)")
    place_note("City", "Warehouses", (-80, 0, 62), "metal sheds with 6 m doors facing east; "
               "also (-80, 0, 115)")

    # Courtyard cover in the south-west block, crates behind the shops.
    rng = random.Random(5)
    props = []
    for i, (x, z, yaw, kind) in enumerate([
            (-24, 48, 0, "container_blue"), (-24, 80, 90, "container_red"),
            (-20, 60, 10, "crate"), (-21.5, 61.2, 35, "crate"), (-20.6, 60.5, 0, "crate"),
            (-42, 46, 0, "crate"), (-27, 70, 0, "barrier"), (-27, 74, 0, "barrier"),
            (-44, 88.5, 90, "ammo_crate"), (-36, 138, 0, "container_green"),
            (40, 98, 0, "barrel_red"), (41, 98.8, 0, "barrel_blue"), (40.6, 97.6, 0,
                                                                        "barrel_red")]):
        props.append(prop(kind, "Prop%d" % i, (x, SLAB, z), yaw))
        # The courtyard's containers are climbed onto, its barriers vaulted over.
        if kind.startswith("container") or kind == "barrier":
            props[-1]["children"] = [parkour_mark(kind, kind == "barrier")]
    place_note("City", "Courtyard", (-24, 0, 64), "containers (climbed onto) and concrete barriers "
               "(vaulted) behind the shops carry ParkourMark volumes")
    # Park in the south-east block: lawn, paths, fountain, trees and benches.
    park, path_cols = Model(), Colliders()
    park.tiled_plane(25, 30, 40, 85, 0.04, 5.0, "#B9B5AA")
    park.tiled_plane(5, 50, 60, 65, 0.045, 5.0, "#B9B5AA")
    props.append(visual("ParkPaths", park, "world_city_park_paths", CONCRETE, tag="Concrete",
                        shadows=False))
    props.append(P.place("fountain", "Fountain", (27.5, 0.0, 62.5)))
    for i, (x, z) in enumerate([(12, 48), (14, 76), (40, 47), (44, 74), (10, 58), (46, 58),
                                (20, 80), (36, 79), (18, 45), (34, 52)]):
        kind = "oak_%d" % (i % 3)
        props.append(P.place(kind, "ParkTree%d" % i, (x, -0.1, z), rng.uniform(0, 360),
                             rng.uniform(0.8, 1.1)))
    for i, (x, z, yaw) in enumerate([(23, 55, 90), (32, 55, -90), (23, 70, 90), (32, 70, -90),
                                     (15, 67, 0), (40, 58, 180)]):
        props.append(P.place("bench", "Bench%d" % i, (x, 0.0, z), yaw))
    place_note("City", "Park", (27.5, 0, 62.5), "lawn, fountain, trees; buy station at its "
               "south-west corner")
    # Street lamps along the main street and the cross streets.
    lamps = []
    n = 0
    def ground(x, z):
        x0, x1, z0, z1 = CITY_BLOCKS["SE"]
        return 0.0 if x0 <= x <= x1 and z0 <= z <= z1 else SLAB

    for z in (44, 60, 76, 100, 116, 132):
        for x, yaw in ((-6.2, 180), (6.2, 0)):
            lamps.append(X.street_lamp("Lamp%d" % n, (x, ground(x, z), z), yaw))
            n += 1
    for x in range(-45, 50, 18):
        for z, yaw in ((40.8, 90), (84.2, -90), (95.8, 90), (139.2, -90)):
            lamps.append(X.street_lamp("Lamp%d" % n, (x, ground(x, z), z), yaw))
            n += 1
    # A car park east of the city.
    lot, lot_lines, lot_cols = Model(), Model(), Colliders()
    lot.tiled_plane(61, 79, 48, 92, 0.04, 6.0, "#505256")
    for z in range(50, 92, 3):
        lot_lines.box((66, 0.052, z), (5.0, 0.01, 0.12), "#E8E6DE")
        lot_lines.box((74, 0.052, z), (5.0, 0.01, 0.12), "#E8E6DE")
    lot_cols.box_span(61, 79, -0.2, 0.04, 48, 92, "Concrete")
    children += props + lamps + compact([
        visual("CarPark", lot, "world_city_carpark", ASPHALT, tag="Concrete", shadows=False),
        visual("CarParkLines", lot_lines, "world_city_carpark_lines", CONCRETE, shadows=False),
        lot_cols.group("CarParkColliders")])
    place_note("City", "Car park", (70, 0, 70), "asphalt lot east of the city")
    return obj("WorldCity", static=True, children=children)


# ---------------------------------------------------------------------------------------
# Village round a square at (-220, 0, -150).

VILLAGE = (-220.0, 0.0, -150.0)


def village():
    FLAT.append(("circle", (VILLAGE[0], VILLAGE[2], 78)))
    cx, _, cz = VILLAGE
    rng = random.Random(7)
    square, cols = Model(), Colliders()
    square.tiled_plane(cx - 16, cx + 16, cz - 16, cz + 16, 0.05, 4.0, "#A08A66")
    children = [visual("Square", square, "world_village_square", DIRT, tag="Dirt",
                       shadows=False)]
    children.append(P.place("well", "Well", (cx, 0, cz)))
    houses = [("HouseA", 205), ("HouseB", 232), ("HouseC", 262), ("HouseA", 292),
              ("HouseB", 322), ("HouseA", 352), ("HouseC", 25), ("HouseB", 52),
              ("HouseA", 140), ("HouseB", 168)]
    for i, (kind, angle) in enumerate(houses):
        a = math.radians(angle)
        radius = 34 + (i % 3) * 4
        pos = (cx + math.sin(a) * radius, 0.0, cz + math.cos(a) * radius)
        yaw = facing(pos, VILLAGE)
        children.append(inst("WorldBld" + kind, "%s_%d" % (kind, i), pos, yaw))
        # A garden fence behind every other house.
        if i % 2 == 0:
            bx, bz = pos[0] + math.sin(a) * 10, pos[2] + math.cos(a) * 10
            corners = []
            for du, dv in ((-6, -3), (6, -3), (6, 5), (-6, 5)):
                ux, uz = yaw_point(du, dv, yaw)
                corners.append((bx + ux, bz + uz))
            for j in range(4):
                if j == 0:
                    continue
                children += P.fence_line("fence_wood", "Fence%d_%d_" % (i, j), corners[j],
                                         corners[(j + 1) % 4], loose=True)
            children.append(P.place("woodpile", "Woodpile%d" % i, (bx, 0, bz), yaw))
    church = (cx, 0.0, cz + 44)
    children.append(inst("WorldBldChurch", "Church", church, 0))
    children.append(inst("WorldBldChurchTower", "ChurchTower", (cx - 11.6, 0, cz + 44), 0))
    children.append(inst("WorldBldBarn", "Barn", (cx + 58, 0, cz - 22), facing(
        (cx + 58, 0, cz - 22), VILLAGE)))
    place_note("Village", "Square", VILLAGE, "dirt square with a well; ten houses round it")
    place_note("Village", "Church", church, "nave; its tower at (-231.6, 0, -106) has a ladder "
               "on the north wall to a roof 14.1 m up")
    place_note("Village", "Barn", (cx + 58, 0, cz - 22), "tall wooden barn, 4 m door")
    for i, (dx, dz) in enumerate([(10, -8), (-9, 9), (12, 10), (52, -8), (64, -10), (50, -34),
                                  (-44, -30), (-30, 40)]):
        children.append(P.place("haybale", "Hay%d" % i, (cx + dx, 0, cz + dz),
                                rng.uniform(0, 180)))
    for i, (dx, dz, yaw) in enumerate([(8, 6, 30), (-12, -6, 110), (46, -18, 80)]):
        children.append(P.place("cart", "Cart%d" % i, (cx + dx, 0, cz + dz), yaw))
    for i in range(14):
        a = rng.uniform(0, 2 * math.pi)
        radius = rng.uniform(52, 72)
        children.append(P.place("oak_%d" % (i % 3), "VillageTree%d" % i,
                                (cx + math.sin(a) * radius, -0.1, cz + math.cos(a) * radius),
                                rng.uniform(0, 360), rng.uniform(0.8, 1.2)))
    # Field fences to the south.
    children += P.fence_line("fence_wood", "FieldFenceA", (cx - 40, cz - 52), (cx + 20, cz - 60),
                             loose=True)
    children += P.fence_line("fence_wood", "FieldFenceB", (cx + 20, cz - 60), (cx + 30, cz - 40),
                             loose=True)
    return obj("WorldVillage", static=True, children=compact(children))


# ---------------------------------------------------------------------------------------
# Military base: fenced x 195..325, z 115..225, gate on the south side at x = 260.

BASE = (195.0, 325.0, 115.0, 225.0)


def base():
    x0, x1, z0, z1 = BASE
    FLAT.append(("rect", (x0 - 8, x1 + 8, z0 - 8, z1 + 8)))
    children = []
    gravel, gravel_cols = Model(), Colliders()
    gravel.tiled_plane(x0 + 1, x1 - 1, z0 + 1, z1 - 1, 0.02, 10.0, "#8C8C88")
    gravel_cols.box_span(x0 + 1, x1 - 1, -0.3, 0.02, z0 + 1, z1 - 1, "Dirt")
    children += compact([visual("Gravel", gravel, "world_base_gravel", DIRT, tag="Dirt",
                                shadows=False), gravel_cols.group("GravelColliders")])
    gate = (254.0, 266.0)
    children += P.fence_line("fence_metal", "FenceWest", (x0, z0), (x0, z1))
    children += P.fence_line("fence_metal", "FenceEast", (x1, z0), (x1, z1))
    children += P.fence_line("fence_metal", "FenceNorth", (x0, z1), (x1, z1))
    children += P.fence_line("fence_metal", "FenceSouthW", (x0, z0), (gate[0], z0))
    children += P.fence_line("fence_metal", "FenceSouthE", (gate[1], z0), (x1, z0))
    children.append(P.place("booth", "GateBooth", (268.5, 0, 118)))
    children.append(P.place("barrier_arm", "GateBarrier", (254.6, 0, 116.5)))
    for i, x in enumerate((250.5, 269.5)):
        children.append(P.place("t_wall", "GateWall%d" % i, (x, 0, 113.5), 0))
    for i, (x, z) in enumerate([(x0 + 6, z0 + 6), (x1 - 6, z0 + 6), (x0 + 6, z1 - 6),
                                (x1 - 6, z1 - 6)]):
        yaw = facing((x, 0, z), (260, 0, 170))
        children.append(inst("WorldBldWatchTowerMetal", "WatchTower%d" % i, (x, 0, z),
                             round(yaw / 90) * 90))
    for i, x in enumerate((225, 255, 285)):
        children.append(inst("WorldBldBarracks", "Barracks%d" % i, (x, 0, 205), 0))
    children.append(inst("WorldBldHQ", "HQ", (232, 0, 152), 0))
    # Helipad of the extraction helicopter.
    pad, pad_cols = Model(), Colliders()
    hx, hz = 295.0, 140.0
    pad.box((hx, 0.075, hz), (20, 0.15, 20), "#A7A59E")
    for box in (((hx - 2.5, 0.16, hz), (1.0, 0.02, 8.0)), ((hx + 2.5, 0.16, hz), (1.0, 0.02, 8.0)),
                ((hx, 0.16, hz), (4.0, 0.02, 1.0))):
        pad.box(box[0], box[1], "#F2F0E8")
    for i in range(16):
        a = i * math.pi / 8
        pad.box((hx + math.sin(a) * 8.2, 0.16, hz + math.cos(a) * 8.2), (3.0, 0.02, 0.6),
                "#E8C030", rotation=(0, math.degrees(a) + 90, 0))
    pad_cols.box((hx, 0.075, hz), (20, 0.15, 20), "Concrete")
    children += compact([visual("Helipad", pad, "world_base_helipad", CONCRETE, tag="Concrete",
                                shadows=False), pad_cols.group("HelipadColliders")])
    place_note("Base", "Helipad", (hx, 0.15, hz), "20 m pad; the extraction helicopter HeliObj "
               "stands on it (inactive)")
    # Vehicle shed: a roof on posts.
    shed, shed_cols = Model(), Colliders()
    sx, sz = 300.0, 178.0
    for dx in (-7, 0, 7):
        for dz in (-4, 4):
            shed.box((sx + dx, 2.1, sz + dz), (0.25, 4.2, 0.25), "#5F665A")
            shed_cols.box((sx + dx, 2.1, sz + dz), (0.25, 4.2, 0.25), "Metal")
    shed.box((sx, 4.3, sz), (15.4, 0.2, 9.4), "#6E7566", rotation=(3, 0, 0))
    shed_cols.box((sx, 4.3, sz), (15.4, 0.2, 9.4), "Metal", rotation=(3, 0, 0))
    children += compact([visual("VehicleShed", shed, "world_base_shed", METAL, tag="Metal"),
                         shed_cols.group("ShedColliders")])
    # Inner road from the gate.
    rng = random.Random(9)
    props = []
    for i, (x, z, yaw, kind) in enumerate([
            (208, 130, 0, "container_green"), (208, 130, 0, "container_green"),
            (208, 134, 0, "container_tan"), (216, 128, 90, "container_blue"),
            (212, 168, 0, "container_green"), (212, 171, 0, "container_tan"),
            (318, 196, 0, "fuel_tank"), (318, 204, 0, "fuel_tank"), (306, 214, 0, "radar_mast"),
            (250, 140, 0, "sandbags"), (270, 140, 0, "sandbags"), (283, 128, 90, "sandbags"),
            (307, 128, 90, "sandbags"), (246, 192, 0, "ammo_crate"), (247, 189.8, 20,
                                                                     "ammo_crate"),
            (276, 192, 0, "crate"), (277.4, 192.3, 15, "crate"), (276.6, 192.1, 0, "crate"),
            (310, 190, 0, "generator"), (224, 140, 0, "barrel_olive"), (225, 140.8, 0,
                                                                       "barrel_olive"),
            (224.4, 141.6, 0, "barrel_red"), (202, 150, 90, "barrier"), (202, 154, 90,
                                                                         "barrier"),
            (222, 180, 0, "tent"), (236, 180, 0, "tent"), (250, 180, 0, "tent"),
            (264, 180, 0, "tent"), (228, 140.5, 0, "sandbags"), (236, 140.5, 0, "sandbags"),
            (242, 122, 0, "floodlight"), (280, 122, 0, "floodlight"), (256, 160, 0, "flagpole"),
            (214, 186, 0, "woodpile"), (318, 160, 90, "container_red"),
            (318, 160, 90, "container_tan")]):
        pos = (x, 2.6 if i in (1, 35) else 0.02, z)
        props.append(prop(kind, "Prop%d" % i, pos, yaw))
    children += props
    place_note("Base", "Gate", (260, 0, 115), "south gate on road B1: booth, barrier, T-walls")
    place_note("Base", "Watch towers", (x0 + 6, 0, z0 + 6), "four 8 m towers with ladders at the "
               "corners: (201, 121), (319, 121), (201, 219), (319, 219)")
    place_note("Base", "Barracks", (255, 0, 205), "three long barracks at x 225, 255, 285")
    place_note("Base", "HQ", (232, 0, 152), "2 storeys, stairs to a roof with a parapet (y 6.9)")
    place_note("Base", "Radar mast", (306, 0, 214), "18 m lattice mast")
    return obj("WorldBase", static=True, children=compact(children))


# ---------------------------------------------------------------------------------------
# Airfield: runway along z at x = -300, apron and hangars to its east.


def airfield():
    FLAT.append(("rect", (-338, -176, 42, 392)))
    runway, lines, cols = Model(), Model(), Colliders()
    rx, r0, r1, width = -300.0, 60.0, 380.0, 30.0
    runway.tiled_plane(rx - width / 2, rx + width / 2, r0, r1, 0.03, 10.0, "#56585C")
    cols.box_span(rx - width / 2, rx + width / 2, -0.3, 0.03, r0, r1, "Concrete")
    white = "#ECEAE2"
    for z in range(int(r0) + 40, int(r1) - 40, 40):
        lines.box((rx, 0.042, z + 10), (0.9, 0.01, 20.0), white)
    for side in (-1, 1):
        lines.box((rx + side * (width / 2 - 1.0), 0.042, (r0 + r1) / 2), (0.9, 0.01, r1 - r0 - 2),
                  white)
    for z in (r0 + 6, r1 - 6):
        for i in range(8):
            off = -11.5 + i * 3.3 if i < 4 else 1.6 + (i - 4) * 3.3
            lines.box((rx + off, 0.042, z), (1.8, 0.01, 12.0), white)
    apron, apron_cols = Model(), Colliders()
    apron.tiled_plane(-266, -184, 108, 182, 0.035, 8.2, "#A3A19A")
    apron_cols.box_span(-266, -184, -0.3, 0.035, 108, 182, "Concrete")
    for z in range(112, 180, 6):
        lines.box((-264, 0.047, z), (0.3, 0.01, 3.0), "#E8C030")
    # Joints between the apron's concrete slabs.
    for x in range(-266, -183, 8):
        lines.box((x + 0.5, 0.041, 145), (0.08, 0.01, 74.0), "#6E6C66")
    for z in range(108, 183, 8):
        lines.box((-225, 0.041, z + 0.5), (82.0, 0.01, 0.08), "#6E6C66")
    # Guide lines from the taxiway to the hangar doors.
    lines.box((-225, 0.047, 150), (78.0, 0.01, 0.3), "#E8C030")
    for x in (-240.0, -204.0):
        lines.box((x, 0.047, 168), (0.3, 0.01, 36.0), "#E8C030")
    children = compact([
        visual("Runway", runway, "world_airfield_runway", ASPHALT, tag="Concrete", shadows=False),
        visual("Apron", apron, "world_airfield_apron", CONCRETE, tag="Concrete", shadows=False),
        visual("Markings", lines, "world_airfield_markings", CONCRETE, shadows=False),
        cols.group("RunwayColliders"), apron_cols.group("ApronColliders"),
        inst("WorldBldHangar", "HangarA", (-240, 0, 203), 0),
        inst("WorldBldHangar", "HangarB", (-204, 0, 203), 0),
        inst("WorldBldControlTower", "ControlTower", (-274, 0, 100), 0),
    ])
    # The airfield's helipad, where the level's helicopter (ZhiShengJI) stands.
    pad = Model()
    hx, hz = -215.0, 138.0
    pad.cylinder((hx, 0.06, hz), 9.0, 0.05, "#8E8C86", segments=24)
    for box in (((hx - 2.5, 0.09, hz), (1.0, 0.01, 8.0)), ((hx + 2.5, 0.09, hz), (1.0, 0.01, 8.0)),
                ((hx, 0.09, hz), (4.0, 0.01, 1.0))):
        pad.box(box[0], box[1], "#F2F0E8")
    for i in range(20):
        a = i * math.pi / 10
        pad.box((hx + math.sin(a) * 7.6, 0.09, hz + math.cos(a) * 7.6), (2.2, 0.01, 0.5),
                "#E8C030", rotation=(0, math.degrees(a) + 90, 0))
    children.append(visual("Helipad", pad, "world_airfield_helipad", CONCRETE, shadows=False))
    place_note("Airfield", "Runway", (rx, 0, (r0 + r1) / 2), "30 m wide, z 60..380")
    place_note("Airfield", "Helipad", (hx, 0.04, hz), "on the apron; ZhiShengJI stands here "
               "(inactive)")
    place_note("Airfield", "Hangars", (-240, 0, 203), "30 x 34 m, 22 m doors facing south; "
               "HangarB at (-204, 0, 203)")
    place_note("Airfield", "Control tower", (-274, 0, 100), "4 storeys, glass control room, "
               "stairs to the roof (y 12.9)")
    # A light plane parked in hangar A.
    plane = Model()
    plane.cylinder((0, 1.6, 0), 0.75, 8.0, "#E2E4E6", segments=10, rotation=(90, 0, 0))
    plane.sphere((0, 1.6, 4.0), 0.75, "#E2E4E6", segments=10, rings=6, scale=(1, 1, 1.6))
    plane.box((0, 2.1, 0.8), (11.0, 0.14, 1.6), "#C8302A")
    plane.box((0, 1.9, -3.6), (3.6, 0.1, 0.9), "#C8302A")
    plane.box((0, 2.6, -3.7), (0.1, 1.5, 1.0), "#C8302A")
    plane.cylinder((0, 1.6, 5.3), 0.1, 0.3, "#2A2A2A", segments=6, rotation=(90, 0, 0))
    plane.box((0, 1.6, 5.45), (2.2, 0.16, 0.06), "#2A2A2A")
    for x in (-1.2, 1.2):
        plane.cylinder((x, 0.35, 1.2), 0.35, 0.2, "#1D1D1F", segments=8, rotation=(0, 0, 90))
    plane_cols = Colliders()
    plane_cols.box((0, 1.6, 0.5), (1.6, 2.0, 9.0), "Metal")
    plane_cols.box((0, 2.1, 0.8), (11.0, 0.2, 1.6), "Metal")
    children.append(obj("LightPlane", position=(-240, 0.05, 204), rotation=(0, 200, 0),
                        static=True, children=compact([
                            visual("Body", plane, "world_airfield_plane", METAL, tag="Metal"),
                            plane_cols.group()])))
    props = []
    for i, (x, z, yaw, kind) in enumerate([
            (-186, 118, 0, "fuel_tank"), (-186, 126, 0, "fuel_tank"), (-283, 92, 0, "windsock"),
            (-232, 176, 0, "barrel_red"), (-231, 176.8, 0, "barrel_red"),
            (-230.4, 175.8, 0, "barrel_blue"), (-196, 176, 0, "crate"), (-194.6, 176.3, 20,
                                                                        "crate"),
            (-195.5, 176, 0, "crate"), (-248, 210, 0, "crate"), (-250, 212, 10, "ammo_crate"),
            (-210, 214, 0, "container_blue"), (-200, 190, 0, "generator"),
            (-258, 181, 0, "container_red"), (-258, 177.5, 0, "container_tan"),
            (-186, 180, 90, "ammo_crate"), (-226, 178, 0, "barrel_olive"),
            (-225.3, 178.6, 0, "barrel_olive"), (-270, 128, 0, "sign")]):
        props.append(prop(kind, "Prop%d" % i, (x, 0.035 if x > -266 else 0.0, z), yaw))
    # Runway edge lights.
    lights = Model()
    for z in range(int(r0), int(r1) + 1, 30):
        for side in (-1, 1):
            lights.box((rx + side * (width / 2 + 1.0), 0.2, z), (0.25, 0.4, 0.25), "#FFE8A0")
    props.append(visual("EdgeLights", lights, "world_airfield_lights", "world_glow",
                        shadows=False))
    children += props
    return obj("WorldAirfield", static=True, children=compact(children))


# ---------------------------------------------------------------------------------------
# Survival arena: a walled ring at (0, 0, -260), gates at the four points of the compass.

ARENA = (0.0, 0.0, -260.0)
ARENA_RADIUS = 42.0


PARKOUR_LAYER = 11


# The player's probe runs forward from the middle of the body, about 1.1 m up: a mark stands at
# least this tall so that low cover is met too.
PARKOUR_MARK_HEIGHT = 1.7


def parkour_mark(kind_name, vault):
    """The marked volume over a prop: a vault lands past it, a climb ends standing on top."""
    size, centre = P.KINDS[kind_name][3], P.KINDS[kind_name][4]
    end = (0.0, 0.0, min(size[0], size[2]) + 1.4) if vault else (0.0, size[1] + 0.1, 1.0)
    height = max(size[1], PARKOUR_MARK_HEIGHT)
    volume = (size[0], height, size[2])
    return obj("ParkourMark", layer=PARKOUR_LAYER, static=True, behaviours=[
        box_collider(volume, (centre[0], centre[1] - size[1] / 2 + height / 2, centre[2]), True),
        {"class": "ParkourConfigNew", "endPosition": v3(*end), "climbOver": vault}])


def arena():
    ax, _, az = ARENA
    FLAT.append(("circle", (ax, az, 80)))
    ground, wall, cols = Model(), Model(), Colliders()
    step = 3.0
    for i in range(-15, 15):
        for j in range(-15, 15):
            cxp, czp = (i + 0.5) * step, (j + 0.5) * step
            if math.hypot(cxp, czp) < ARENA_RADIUS - 0.2:
                ground.plane((ax + cxp, 0.04, az + czp), (step, step), "#968A76")
    segments = 36
    for i in range(segments):
        angle = (i + 0.5) * 360.0 / segments
        if any(abs(((angle - g + 180) % 360) - 180) < 8 for g in (0, 90, 180, 270)):
            continue
        a = math.radians(angle)
        length = 2 * math.pi * ARENA_RADIUS / segments + 0.25
        cx = ax + math.sin(a) * ARENA_RADIUS
        cz = az + math.cos(a) * ARENA_RADIUS
        color = "#A6A198" if i % 2 else "#9A958C"
        wall.box((cx, 2.5, cz), (length, 5.0, 1.2), color, rotation=(0, angle, 0))
        wall.box((cx, 5.15, cz), (length, 0.3, 1.5), "#8A857C", rotation=(0, angle, 0))
        cols.box((cx, 2.6, cz), (length, 5.2, 1.2), "Concrete", rotation=(0, angle, 0))
    for g in (0, 90, 180, 270):
        for side in (-1, 1):
            a = math.radians(g + side * 8.5)
            px, pz = ax + math.sin(a) * ARENA_RADIUS, az + math.cos(a) * ARENA_RADIUS
            wall.box((px, 3.25, pz), (1.6, 6.5, 1.6), "#8A857C", rotation=(0, g, 0))
            cols.box((px, 3.25, pz), (1.6, 6.5, 1.6), "Concrete", rotation=(0, g, 0))
    # The central platform: 5 m square at 3.2 m on concrete legs, rails, a ladder south.
    plat, plat_metal = Model(), Model()
    h = 3.2
    for dx in (-2.2, 2.2):
        for dz in (-2.2, 2.2):
            plat.box((ax + dx, h / 2, az + dz), (0.5, h, 0.5), "#9A968E")
            cols.box((ax + dx, h / 2, az + dz), (0.5, h, 0.5), "Concrete")
    plat.box((ax, h - 0.15, az), (5.4, 0.3, 5.4), "#A9A59C")
    cols.box((ax, h - 0.15, az), (5.4, 0.3, 5.4), "Concrete")
    for side in "NSEW":
        spans = [(-2.7, 2.7)] if side != "S" else [(-2.7, -0.6), (0.6, 2.7)]
        for u0, u1 in spans:
            if side in "NS":
                zz = az + (2.65 if side == "N" else -2.65)
                span = (ax + u0, ax + u1, h, h + 1.0, zz - 0.05, zz + 0.05)
            else:
                xx = ax + (2.65 if side == "E" else -2.65)
                span = (xx - 0.05, xx + 0.05, h, h + 1.0, az + u0, az + u1)
            plat_metal.box_span(*span, color="#5C636A")
            cols.box_span(*span, tag="Metal")
    for offset in (-0.4, 0.4):
        plat_metal.box((ax + offset, (h + 1.0) / 2, az - 2.95), (0.06, h + 1.0, 0.06), "#59606A")
    y = 0.3
    while y < h + 0.4:
        plat_metal.box((ax, y, az - 2.95), (0.8, 0.04, 0.04), "#6E757F")
        y += 0.3
    # A plate behind the rungs stops a climber walking in under the platform.
    cols.box((ax, (h - 0.3) / 2, az - 2.78), (1.2, h - 0.3, 0.1), "Metal")
    ladder_height = h + 1.0
    children = compact([
        visual("Ground", ground, "world_arena_ground", DIRT, tag="Dirt", shadows=False),
        visual("Wall", wall, "world_arena_wall", CONCRETE, tag="Concrete"),
        visual("Platform", plat, "world_arena_platform", CONCRETE, tag="Concrete"),
        visual("PlatformRails", plat_metal, "world_arena_platform_rails", METAL, tag="Metal"),
        cols.group(),
        obj("PlatformLadder", position=(ax, 0, az - 3.15), rotation=(0, 180, 0), tag="Ladder",
            static=True, behaviours=[box_collider((1.1, ladder_height, 0.8),
                                                  (0, ladder_height / 2, 0), True),
                                     {"class": "LadderEntity"}]),
    ])
    B.ladders.append(("WorldArena", (ax, az - 3.15), h))
    props = []
    cover = [(-14, 10, 20, "block", "Vault"), (14, -10, -20, "block", "Vault"),
             (-16, -14, 60, "barrier", "Vault"), (16, 14, -60, "barrier", "Vault"),
             (0, 20, 90, "barrier", "Vault"), (0, -20, 90, "barrier", "Vault"),
             (-26, 0, 90, "container_red", "Climb"), (26, 2, 90, "container_blue", "Climb"),
             (8, 26, 10, "crate", "Vault"), (9.3, 26.4, 30, "crate", "Vault"),
             (-9, -27, 0, "ammo_crate", "Vault"), (20, -24, 30, "sandbags", "Vault"),
             (-21, 24, -30, "sandbags", "Vault"), (-6, 8, 0, "barrel_red", "Prop"),
             (6.5, -7, 0, "barrel_blue", "Prop"), (30, -18, 0, "crate", "Vault"),
             (-30, 17, 0, "crate", "Vault"), (-12, -32, 30, "t_wall", "Cover"),
             (-10.9, -32.6, 30, "t_wall", "Cover"), (14, 32, -20, "t_wall", "Cover"),
             (15.1, 31.6, -20, "t_wall", "Cover"), (32, 10, 80, "t_wall", "Cover"),
             (-33, -10, 80, "t_wall", "Cover"), (22, -34, 0, "container_tan", "Climb"),
             (-20, 34, 40, "block", "Vault"), (-24, -20, 0, "barrel_olive", "Prop"),
             (-23.3, -19.4, 0, "barrel_olive", "Prop"), (10, 12, 45, "sandbags", "Vault"),
             (-12, -12, 45, "sandbags", "Vault")]
    counts = {}
    for dx, dz, yaw, kind, role in cover:
        counts[role] = counts.get(role, 0) + 1
        props.append(P.place(kind, "%s_%d" % (role, counts[role]), (ax + dx, 0.04, az + dz), yaw))
        if role in ("Vault", "Climb"):
            props[-1]["children"] = [parkour_mark(kind, role == "Vault")]
    # Crossed over the red one, so that half of the red one's roof stays free to climb onto
    # and to climb on from.
    props.append(P.place("container_green", "Climb_4", (ax - 26, 2.64, az - 1.5), 0))
    props[-1]["children"] = [parkour_mark("container_green", False)]
    for i, angle in enumerate((45, 135, 225, 315)):
        a = math.radians(angle)
        props.append(P.place("floodlight", "Floodlight%d" % i,
                             (ax + math.sin(a) * (ARENA_RADIUS + 4), 0,
                              az + math.cos(a) * (ARENA_RADIUS + 4)), angle + 180))
    children += props
    place_note("Arena", "Centre", ARENA, "ring wall r 42 m, 5 m high, gates N E S W; platform "
               "3.2 m with a ladder on its south side")
    place_note("Arena", "Cover", ARENA, "objects named Vault_* (low) and Climb_* (containers) "
               "carry a ParkourMark volume (layer 11) with ParkourConfigNew")
    return obj("WorldArena", static=True, children=compact(children))


# ---------------------------------------------------------------------------------------
# Outskirts: the checkpoint and fuel station south of the junction, the hill outpost, docks.

OUTPOST = (-110.0, 16.0, -86.0)
DOCKS = (150.0, 0.0, -286.0)


def outskirts():
    FLAT.append(("rect", (-28, 28, -82, -44)))
    FLAT.append(("rect", (6, 52, -46, -8)))
    FLAT.append(("circle", (OUTPOST[0], OUTPOST[2], 17), OUTPOST[1], 46))
    FLAT.append(("rect", (104, 150, -312, -258)))
    children = []
    # Checkpoint across the main street at z = -62.
    cp = []
    for i, (x, z, yaw, kind) in enumerate([
            (-9, -60, 0, "sandbags"), (-9, -64, 0, "sandbags"), (9, -60, 0, "sandbags"),
            (9, -64, 0, "sandbags"), (-2.5, -56, 0, "barrier"), (2.5, -68, 0, "barrier"),
            (-6.5, -62, 90, "barrier"), (6.5, -62, 90, "barrier"), (13, -70, 0, "booth"),
            (-13.5, -58, 0, "crate"), (-14.8, -58.2, 20, "crate"), (-14, -56.8, 0, "crate"),
            (15, -56, 0, "barrel_olive"), (15.7, -56.6, 0, "barrel_red"),
            (-16, -70, 90, "container_green")]):
        cp.append(prop(kind, "Checkpoint%d" % i, (x, 0, z), yaw))
    cp.append(P.place("barrier_arm", "CheckpointBarrier", (-5.0, 0, -62.5), 0))
    cp.append(inst("WorldBldWatchTowerWood", "CheckpointTower", (18, 0, -64), -90))
    children += cp
    place_note("Outskirts", "Checkpoint", (0, 0, -62), "sandbags, barriers, booth and a wooden "
               "watch tower (18, 0, -64) across the main street")
    # Fuel station at the junction's south-east corner.
    canopy, canopy_cols = Model(), Colliders()
    fx, fz = 28.0, -24.0
    for dx in (-7, 7):
        for dz in (-4, 4):
            canopy.box((fx + dx, 2.6, fz + dz), (0.4, 5.2, 0.4), "#D8D8D4")
            canopy_cols.box((fx + dx, 2.6, fz + dz), (0.4, 5.2, 0.4), "Concrete")
    canopy.box((fx, 5.4, fz), (18.0, 0.8, 12.0), "#E6E4DC")
    canopy.box((fx, 5.4, fz - 6.02), (18.0, 0.5, 0.05), "#C8302A")
    canopy_cols.box((fx, 5.4, fz), (18.0, 0.8, 12.0), "Concrete")
    for dx in (-3.5, 3.5):
        canopy.box((fx + dx, 0.2, fz), (1.4, 0.4, 5.0), "#B0ADA6")
        canopy_cols.box((fx + dx, 0.2, fz), (1.4, 0.4, 5.0), "Concrete")
        for dz in (-1.3, 1.3):
            canopy.box((fx + dx, 1.1, fz + dz), (0.8, 1.6, 0.5), "#C8302A")
            canopy_cols.box((fx + dx, 1.1, fz + dz), (0.8, 1.6, 0.5), "Metal")
    forecourt = Model()
    forecourt.tiled_plane(10, 48, -40, -9, 0.03, 6.4, "#9B9A95")
    forecourt_cols = Colliders()
    forecourt_cols.box_span(10, 48, -0.3, 0.03, -40, -9, "Concrete")
    children += compact([
        visual("FuelCanopy", canopy, "world_outskirts_canopy", CONCRETE, tag="Concrete"),
        visual("Forecourt", forecourt, "world_outskirts_forecourt", CONCRETE, tag="Concrete",
               shadows=False),
        canopy_cols.group("CanopyColliders"), forecourt_cols.group("ForecourtColliders"),
        inst("WorldBldShopD", "FuelShop", (42, 0.03, -34), -90)])
    place_note("Outskirts", "Fuel station", (fx, 0, fz), "canopy over two pump islands, a shop")
    # Hill outpost: sandbag ring, a bunker and a radio mast on a levelled hilltop.
    ox, oy, oz = OUTPOST
    bunker, bunker_cols = Model(), Colliders()
    bunker.box((ox, oy + 1.2, oz + 4), (7.0, 2.4, 5.0), "#8E8A7E")
    bunker.box((ox, oy + 2.5, oz + 4), (7.6, 0.3, 5.6), "#7A766C")
    bunker.box((ox, oy + 1.6, oz + 1.48), (4.0, 0.5, 0.06), "#262A2E")
    bunker_cols.box((ox, oy + 1.25, oz + 4), (7.6, 2.5, 5.6), "Concrete")
    children += compact([visual("Bunker", bunker, "world_outskirts_bunker", CONCRETE,
                                tag="Concrete"), bunker_cols.group("BunkerColliders")])
    for i in range(8):
        a = i * math.pi / 4 + 0.3
        if i == 4:
            continue
        children.append(P.place("sandbags", "OutpostSandbags%d" % i,
                                (ox + math.sin(a) * 10, oy, oz + math.cos(a) * 10),
                                math.degrees(a) + 90))
    children.append(P.place("radar_mast", "OutpostMast", (ox - 5, oy, oz - 4)))
    children.append(P.place("ammo_crate", "OutpostCrate", (ox + 3, oy, oz - 3), 30))
    place_note("Outskirts", "Hill outpost", OUTPOST, "levelled hilltop 16 m up: bunker, sandbag "
               "ring, radio mast")
    # Docks on the lake's west shore.
    dx, dy, dz = DOCKS
    pier, pier_cols = Model(), Colliders()
    px0, px1 = dx - 6, dx + 34
    for x in range(int(px0), int(px1), 2):
        pier.box((x + 1, 0.55, dz), (1.9, 0.12, 5.0), "#8A6A48" if x % 4 else "#7E6040")
    for x in range(int(px0), int(px1) + 1, 5):
        for side in (-2.3, 2.3):
            pier.box((x, -1.0, dz + side), (0.3, 3.2, 0.3), "#5E4632")
    pier_cols.box(((px0 + px1) / 2, 0.49, dz), (px1 - px0, 0.12, 5.0), "Wood")
    children += compact([visual("Pier", pier, "world_outskirts_pier", WOOD, tag="Wood"),
                         pier_cols.group("PierColliders")])
    children.append(inst("WorldBldBoathouse", "Boathouse", (dx - 20, 0, dz - 12), 90))
    boat = P.boat()
    children.append(obj("Boat", position=(dx + 20, -1.2, dz + 5.0), rotation=(0, 95, 4),
                        static=True, tag="Metal",
                        behaviours=[renderer(P.write_mesh("world_outskirts_boat", boat), METAL),
                                    box_collider((2.4, 1.8, 6.8), (0, 0.9, 0.3))]))
    for i, (x, z, yaw, kind) in enumerate([
            (dx - 10, dz + 8, 0, "container_tan"), (dx - 10, dz + 11, 0, "container_red"),
            (dx - 4, dz - 6, 0, "crate"), (dx - 2.7, dz - 6.3, 25, "crate"),
            (dx - 3.4, dz - 5.9, 0, "crate"), (dx - 14, dz - 2, 0, "barrel_blue"),
            (dx - 13.3, dz - 1.4, 0, "barrel_blue"), (dx - 13.8, dz - 0.6, 0, "barrel_red")]):
        children.append(prop(kind, "Docks%d" % i, (x, 0, z), yaw))
    place_note("Outskirts", "Docks", DOCKS, "wooden pier into the lake (to x 184), boathouse, "
               "boat, containers")
    return obj("WorldOutskirts", static=True, children=compact(children))
