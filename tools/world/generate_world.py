#!/usr/bin/env python3
"""Writes the open map's world as scene data: templates assets/templates/World*.json, their
mesh, material and texture recipes (assets/*/world_*.json) and the viewing scene
assets/scenes/world_view.json. Run it from anywhere; it is deterministic, so running it
again rewrites the same files. See tools/world/README.md for the layout it produces."""
import math
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import buildings as B  # noqa: E402
import destructibles as X  # noqa: E402
import districts as D  # noqa: E402
import markers as M  # noqa: E402
import missions as MI  # noqa: E402
import props as P  # noqa: E402
import roads as R  # noqa: E402
import terrain as T  # noqa: E402
import vehicles as V  # noqa: E402
from worldlib import (ROOT, obj, write_asset, write_file, remove_stale,  # noqa: E402
                      meshes_written, yaw_point)


def textures():
    noise = lambda size, scale, seed, a, b, octaves=4: {  # noqa: E731
        "type": "noise", "size": size, "scale": scale, "octaves": octaves, "seed": seed,
        "colors": [a, b]}
    return {
        "world_grass": noise(256, 26, 101, "#587A3A", "#879E55", 5),
        "world_concrete": noise(128, 10, 102, "#B4B3AE", "#D6D5D0"),
        "world_asphalt": noise(128, 18, 103, "#8C8E92", "#B2B4B8", 3),
        "world_wood": {"type": "stripes", "size": 64, "count": 6, "vertical": False,
                       "colors": ["#D9CDBE", "#B8A994"]},
        "world_metal": noise(64, 6, 104, "#C2C8CE", "#E2E6EA", 3),
        "world_nature": noise(128, 14, 105, "#B6B6B6", "#FFFFFF", 4),
        "world_dirt": noise(128, 12, 106, "#B8AA92", "#DDD2BE", 4),
        "world_water": noise(128, 6, 107, "#2C5260", "#3F6E7C", 3),
    }


def materials():
    return {
        "world_terrain": {"texture": "world_grass", "specular": 0.02},
        "world_concrete": {"texture": "world_concrete", "specular": 0.06},
        "world_asphalt": {"texture": "world_asphalt", "specular": 0.04},
        "world_wood": {"texture": "world_wood", "specular": 0.04},
        "world_metal": {"texture": "world_metal", "specular": 0.35},
        "world_nature": {"texture": "world_nature", "specular": 0.02},
        "world_dirt": {"texture": "world_dirt", "specular": 0.02},
        "world_water": {"texture": "world_water", "tiling": [16, 16], "specular": 0.9,
                        "vertexColors": False},
        "world_glass": {"color": "#7C9DB8A8", "blend": "transparent", "specular": 1.0},
        "world_glow": {"color": "#FFE2A0", "emission": "#FFB850", "unlit": True},
    }


def sky():
    return obj("WorldSky", children=[
        obj("Environment", behaviours=[{
            # Linear fog ending at the camera's far clip (150 m in a level): nothing pops
            # in, and below the horizon the sky shows the fog's own colour.
            "class": "RenderSettings", "skyTop": "#3C76C2", "skyHorizon": "#C6D6E3",
            "groundColor": "#B4C0C8", "ambientLight": "#7E8898", "fog": True,
            "fogMode": "Linear", "fogStartDistance": 40, "fogEndDistance": 148,
            "fogColor": "#C3D2DE"}]),
        # Hard shadows: a third of the soft ones' cost on the software renderer.
        obj("Sun", rotation=(44, -38, 0), behaviours=[{
            "class": "Light", "type": "Directional", "color": "#FFF0D6", "intensity": 1.15,
            "shadows": "Hard", "shadowStrength": 0.7}]),
    ])


def nature(grid, zones):
    """Woods on the hills, lone trees and rocks in the fields, none on roads or districts."""
    rng = random.Random(2024)
    children = []
    trees = rocks = bushes = 0
    step = 11.0
    z = -490.0
    while z < 490.0:
        x = -490.0
        while x < 490.0:
            px, pz = x + rng.uniform(-4.5, 4.5), z + rng.uniform(-4.5, 4.5)
            x += step
            w, _ = zones.weight(px, pz)
            if w > 0.02:
                continue
            if T.river_distance(px, pz) < T.RIVER_HALF + 9 or T.lake_distance(px, pz) < 9:
                continue
            h = T.sample(grid, px, pz)
            slope = T.slope_degrees(grid, px, pz)
            forest = T.fbm(px / 170.0 + 3.0, pz / 170.0 + 9.0, 4, 61)
            roll = rng.random()
            p_tree = 0.07 + 0.8 * T.smoothstep(0.46, 0.64, forest)
            if h > 58 or slope > 34:
                p_tree *= 0.2
            if roll < p_tree:
                low = min(T.sample(grid, px + dx, pz + dz) for dx in (-0.5, 0.5)
                          for dz in (-0.5, 0.5))
                pine = h > 14 or rng.random() < 0.45
                kind = ("pine_%d" if pine else "oak_%d") % rng.randrange(3)
                children.append(P.place(kind, "Tree%d" % trees, (px, low - 0.15, pz),
                                        rng.uniform(0, 360), rng.uniform(0.8, 1.3),
                                        lod_path="Tree%d" % trees))
                trees += 1
            elif roll < p_tree + 0.025:
                low = min(T.sample(grid, px + dx, pz + dz) for dx in (-1, 1) for dz in (-1, 1))
                children.append(P.place("rock_%d" % rng.randrange(3), "Rock%d" % rocks,
                                        (px, low - 0.3, pz), rng.uniform(0, 360),
                                        rng.uniform(0.7, 1.6), lod_path="Rock%d" % rocks))
                rocks += 1
            elif roll < p_tree + 0.07 and slope < 25:
                children.append(P.place("bush", "Bush%d" % bushes, (px, h - 0.1, pz),
                                        rng.uniform(0, 360), rng.uniform(0.7, 1.3),
                                        collide=False))
                bushes += 1
        z += step
    return obj("WorldNature", static=True, children=children), (trees, rocks, bushes)


def spots():
    L = P.local_to_world
    tower = ((-28, D.SLAB, 118), -90)
    office = ((28, D.SLAB, 127), 90)
    roof = 0.12 + 6 * 3.2
    ox, oy, oz = D.OUTPOST
    dx, dy, dz = D.DOCKS
    vx, _, vz = D.VILLAGE
    barn_pos = (vx + 58, 0, vz - 22)
    barn_yaw = D.facing(barn_pos, D.VILLAGE)
    church_tower = (vx - 11.6, 0, vz + 44)
    return {
        "weapons": [
            ("WeaponSpot_TowerRoof", L(*tower, (5, roof, 5)), -90, "PickupSniper"),
            ("WeaponSpot_OfficeLobby", L(*office, (6.6, 0.12, -6)), 90, "PickupSMG"),
            ("WeaponSpot_Warehouse", L((-80, 0, 62), -90, (0, 0.12, 8)), 0, "PickupShotgun"),
            ("WeaponSpot_Barracks", L((255, 0, 205), 0, (-8, 0.12, 2.5)), 0, "PickupRifle"),
            ("WeaponSpot_Hangar", L((-240, 0, 203), 0, (10, 0.05, 10)), 0, "PickupLMG"),
            ("WeaponSpot_Barn", L(barn_pos, barn_yaw, (4, 0.12, 2)), barn_yaw, "PickupShotgun"),
            ("WeaponSpot_Arena", (1.2, 3.2, -258.6), 0, "PickupLMG"),
            ("WeaponSpot_Outpost", (ox + 3, oy, oz - 6), 20, "PickupSniper"),
            ("WeaponSpot_Docks", (dx + 12, 0.61, dz + 1.4), 0, "PickupPistol"),
            ("WeaponSpot_Checkpoint", (-12, 0.0, -66), 90, "PickupRifle"),
            # By the start of the outpost mission: the pistol alone is no match for eight.
            ("WeaponSpot_Plateau", (-104, 17.09, -147), 0, "PickupRifle"),
            ("WeaponSpot_ControlTower", L((-274, 0, 100), 0, (1.8, 0.12 + 3 * 3.2, 3.2)), 0,
             "PickupSniper"),
        ],
        "sentry": [
            ("SentrySpot_Arena%d" % i, (math.sin(math.radians(a)) * 15, 0.04,
                                        -260 + math.cos(math.radians(a)) * 15))
            for i, a in enumerate((45, 135, 225, 315))] + [
            ("SentrySpot_BaseGate", (260, 0.045, 124)),
            ("SentrySpot_BaseHelipad", (283, 0.15, 151)),
            ("SentrySpot_CityJunction", (0, 0.045, 90)),
            ("SentrySpot_TowerRoof", L(*tower, (-5, roof, 5))),
            ("SentrySpot_Checkpoint", (0, 0.045, -52)),
        ],
        "drones": [
            ("DroneNest_OfficeRoof", L(*office, (-4, 0.12 + 4 * 3.2, 8))),
            ("DroneNest_Outpost", (ox, oy + 2.65, oz + 4)),
            ("DroneNest_Base", (300, 0.0, 212)),
            ("DroneNest_ChurchTower", L(church_tower, 0, (0.8, 0.12 + 4 * 3.5, -0.8))),
            ("DroneNest_Docks", (dx - 10, 2.6, dz + 8)),
            ("DroneNest_HangarRoof", (-196, 10.05, 213)),
        ],
        "ends": [
            ("EndPoint_South", (0, 0.045, -120)),
            ("EndPoint_CityRoof", L(*tower, (-4, roof, -4))),
            ("EndPoint_Base", (282, 0.0, 164)),
            ("EndPoint_Airfield", (-300, 0.03, 368)),
            ("EndPoint_Village", (-220, 0.05, -138)),
            ("EndPoint_Docks", (181, 0.61, dz)),
            ("EndPoint_Outpost", (ox, oy, oz - 6)),
            ("EndPoint_Arena", (0, 3.2, -260)),
        ],
    }


# The viewpoints of the viewing scene; the first three are the measured ones.
VIEWS = [
    ("ViewCity", (4.6, 1.8, 47.0), (-4.0, -14.0, 0.0),
     "City: from the park up the main street"),
    ("ViewBase", (246.0, 1.8, 127.0), (-3.0, -58.0, 0.0), "Base: inside the gate"),
    ("ViewAirfield", (-194.0, 1.8, 122.0), (-3.0, -30.0, 0.0),
     "Airfield: apron, helipad and hangars"),
    ("ViewVillage", (-186.0, 5.0, -104.0), (8.0, -140.0, 0.0), "Village square and church"),
    ("ViewArena", (52.0, 14.0, -282.0), (13.0, -67.0, 0.0), "Survival arena from the east"),
    ("ViewOverview", (-30.0, 40.0, -30.0), (23.0, 18.0, 0.0), "Over the junction to the city"),
    ("ViewRiver", (127.0, 3.5, 8.0), (4.0, 8.0, 0.0), "Up the river from the highway bridge"),
]

WORLD_TEMPLATES = ["WorldSky", "WorldTerrain", "WorldRoads", "WorldCity", "WorldVillage",
                   "WorldBase", "WorldAirfield", "WorldArena", "WorldOutskirts",
                   "WorldNature", "WorldMarkers", "WorldAmbience"]


def world_view(spot_list):
    # Instanced under their own root names ("Terrain" must keep its name: footsteps ask it).
    objects = [obj(None, template=name) for name in WORLD_TEMPLATES]
    # As in the map: the nav mesh cut from every static collider, and the pick-ups.
    objects.append(obj("Navigation", static=True, behaviours=[
        {"class": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8, "maxClimb": 0.4,
         "cellSize": 0.25, "minRegionArea": 16}, {"class": "StaticColliderNavGeometry"}]))
    objects += M.pickups(spot_list)
    # Only in this scene: the helicopter of the airfield pad shown, since the level keeps its
    # own (ZhiShengJI) hidden until it needs it.
    objects.append(obj("HelicopterPreview", template="Helicopter", position=(-215, 0.06, 138),
                       rotation=(0, 200, 0)))
    for i, (name, position, rotation, _) in enumerate(VIEWS):
        objects.append(obj(name, position=position, rotation=rotation,
                           behaviours=[{"class": "TogglePanel", "panel": name + "/Camera"}],
                           children=[obj("Camera", tag="MainCamera", active=(i == 0),
                                         behaviours=[{"class": "Camera", "fieldOfView": 60,
                                                      "farClipPlane": 150}])]))
    objects.append(obj("Overlay", behaviours=[
        {"class": "Canvas"},
        {"class": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}], children=[
        obj("Stats", position=(-16, -12, 0), behaviours=[
            {"class": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
             "pivot": [1, 1], "sizeDelta": [460, 30]},
            {"class": "Text", "fontSize": 18, "alignment": "UpperRight", "shadow": True,
             "raycastTarget": False},
            {"class": "StatsLabel"}])]))
    return {"objects": objects}


def climb_scenes():
    """Test scenes: the player in the world at the foot of stairs or a ladder, and an end
    point where the climb should bring them. tests/scenarios/world_climb.cmake walks them."""
    L = P.local_to_world
    hq, hq_yaw = (232.0, 0.0, 152.0), 0.0
    w, d, storey, plinth, t = 18.0, 14.0, 3.4, 0.12, 0.3
    lane_a = -w / 2 + t + 0.78
    lane_b = -w / 2 + t + 2.22
    z0 = -d / 2 + t + 1.8
    z1 = z0 + 5.4
    flat = 0.12 + 3 * 3.2 + D.SLAB
    cases = {
        # Up the first flight of the HQ's stairwell to the first floor.
        "hq_stairs": (L(hq, hq_yaw, (lane_a, 1.2, z0 - 0.7)), hq_yaw,
                      L(hq, hq_yaw, (lane_a, plinth + storey + 1.1, z1 + 1.5))),
        # From the first floor up the second flight, the other way, onto the roof.
        "hq_roof": (L(hq, hq_yaw, (lane_b, plinth + storey + 1.2, z1 + 0.9)), hq_yaw + 180,
                    L(hq, hq_yaw, (lane_b, plinth + 2 * storey + 1.1, z0 - 1.5))),
        # The outside ladder of the apartments north-east of the main street, onto the roof.
        "apartment_ladder": ((26.0, 1.3, 105.0 + 9.0 + 2.5), 180.0,
                             (26.0, flat + 1.0, 111.0)),
        # The checkpoint's wooden watch tower.
        "tower_ladder": ((22.8, 1.2, -64.0), -90.0, (18.0, 8.2, -64.0)),
        # The church tower's ladder, 14 m.
        "church_ladder": ((D.VILLAGE[0] - 11.6, 1.2, D.VILLAGE[2] + 44 + 2.2 + 2.8), 180.0,
                          (D.VILLAGE[0] - 11.6, 0.12 + 4 * 3.5 + 1.2, D.VILLAGE[2] + 44)),
        # The arena's central platform.
        "arena_ladder": ((0.0, 1.2, -265.0), 0.0, (0.0, 4.3, -260.0)),
    }
    for name, (start, yaw, goal) in cases.items():
        objects = [obj(None, template=t) for t in WORLD_TEMPLATES]
        objects.append(obj("PlayerController", template="Player", position=start,
                           rotation=(0, yaw, 0)))
        objects.append(obj("Goal", position=goal, behaviours=[
            {"class": "BoxCollider", "isTrigger": True, "size": [1.5, 2.0, 1.5]},
            {"class": "TargetCeShi"}]))
        objects.append(obj("LevelManager", behaviours=[{
            "class": "LevelManager", "m_Player": "PlayerController",
            "m_levels": [{"MissionStatements": ["Climb.", "Climbed."]}]}]))
        write_file("tests/scenarios/world_climb_%s.json" % name, {"objects": objects})


def break_scene():
    """Test scene: the player on the main street facing a shop window of TowerA, with an
    explosive barrel in the shop behind it. tests/scenarios/world_break.cmake shoots both."""
    origin, yaw = (-28.0, D.SLAB, 118.0), -90.0
    windows = next(c for c in B.templates["WorldBldTowerA"]["children"]
                   if c["name"] == "ShopWindows")["children"]
    local = windows[0]["position"]
    centre = P.local_to_world(origin, yaw, local)
    # The shop front is the building's south side: outwards is its local -z.
    nx, nz = yaw_point(0.0, -1.0, yaw)
    player = (centre[0] + nx * 5.0, D.SLAB + 0.05, centre[2] + nz * 5.0)
    facing = math.degrees(math.atan2(-nx, -nz))
    barrel = (centre[0] - nx * 2.0, D.SLAB + 0.12, centre[2] - nz * 2.0)
    objects = [obj(None, template=t) for t in WORLD_TEMPLATES]
    objects += _armed_player(player, facing, ["Break.", "Broken."])
    objects.append(obj("ShopBarrel", template="WorldPropBarrelRed", position=barrel))
    write_file("tests/scenarios/world_break.json", {"objects": objects})


def _armed_player(position, facing, statements):
    """The player armed as in the map (the weapon rig under the view, the starter pistol in
    slot 1), with the HUD, the score and a one-level manager."""
    rig = ("MouseControl/CameraKick/ShakePivot/CameraRun/CameraBob/WeaponCamera/WeaponKick/"
           "WeaponHolder/WeaponSway/WeaponRoll")
    armed = obj("PlayerController", template="Player", position=position,
                rotation=(0, facing, 0),
                behaviours=[{"class": "PlayerController",
                             "PlayerWep": "PlayerController/" + rig + "/Weapons/Inventory"}],
                children=[{"template": "WeaponRig", "parent": rig}])
    return [obj(None, template="HudScoreManager"), armed, obj("HUD", template="HudCanvas"),
            obj("LevelManager", behaviours=[{
                "class": "LevelManager", "m_Player": "PlayerController",
                "m_levels": [{"MissionStatements": statements}]}])]


def fence_scene():
    """Test scene: a pickup on the runway with the player at its driver's door, a loose fence
    across the runway 16 m ahead. tests/scenarios/world_fence.cmake drives through it. The
    fence comes first, so that the report's first fence piece is the one in the car's way."""
    car = (-300.0, 0.05, 200.0)
    fence = P.fence_line("fence_wood", "RunwayFence", (-301.55, 216.0), (-292.25, 216.0),
                         y=0.03, loose=True)
    objects = fence + [obj(None, template=t) for t in WORLD_TEMPLATES]
    objects.append(obj("FenceCar", template="VehiclePickup", position=car))
    objects += _armed_player((car[0] - 2.3, 1.15, car[2]), 90.0, ["Drive.", "Driven."])
    write_file("tests/scenarios/world_fence.json", {"objects": objects})


def main():
    P.build_kinds()
    X.build({k: (v[0], v[3], v[4]) for k, v in P.KINDS.items()})
    D.archetypes()
    M.helper_templates()
    districts = {"WorldCity": D.city(), "WorldVillage": D.village(), "WorldBase": D.base(),
                 "WorldAirfield": D.airfield(), "WorldArena": D.arena(),
                 "WorldOutskirts": D.outskirts()}
    zones = T.FlatZones()
    for entry in D.FLAT:
        kind, shape = entry[0], entry[1]
        height = entry[2] if len(entry) > 2 else 0.0
        falloff = entry[3] if len(entry) > 3 else 40.0
        if kind == "rect":
            zones.rect(*shape, height=height, falloff=falloff)
        else:
            zones.circle(*shape, height=height, falloff=falloff)
    for points, half_width in R.flat_zones():
        zones.road(points, half_width)
    print("terrain ...", flush=True)
    terrain_root, grid = T.write_terrain(zones)
    nature_root, counts = nature(grid, zones)
    roots = dict(districts)
    roots["WorldSky"] = sky()
    roots["WorldTerrain"] = terrain_root
    roots["WorldRoads"] = R.road_template()
    roots["WorldNature"] = nature_root
    spot_list = spots()
    roots["WorldMarkers"] = M.build(spot_list)
    roots["WorldAmbience"] = X.ambience(
        D.OUTPOST, D.DOCKS, (128.0, 0.0, 20.0),
        [(-150.0, T.sample(grid, -150, -60) + 2, -60.0), (-60.0, T.sample(grid, -60, -200) + 2,
                                                          -200.0)],
        [(-11.0, 0.2, -57.0), (-108.0, 16.1, -90.0), (158.0, 0.7, -286.0)])
    roots.update(MI.build(grid))
    vehicle_templates = V.build()
    written = (list(roots.items()) + list(B.templates.items()) + list(M.templates.items()) +
               list(X.templates.items()) + list(vehicle_templates.items()))
    for name, root in written:
        write_asset("templates/%s.json" % name, root, compact_lists=(name != "WorldTerrain"))
    for name, recipe in textures().items():
        write_asset("textures/%s.json" % name, recipe)
    for name, recipe in materials().items():
        write_asset("materials/%s.json" % name, recipe)
    write_asset("scenes/world_view.json", world_view(spot_list))
    climb_scenes()
    break_scene()
    fence_scene()
    remove_stale([("meshes", "world_"), ("materials", "world_"), ("textures", "world_"),
                  ("templates", "World"), ("../tests/scenarios", "world_climb_"),
                  ("meshes", "vehicle_"), ("templates", "Vehicle")])
    write_readme_tables(counts)
    print("trees %d, rocks %d, bushes %d; %d meshes, %d model triangles" % (
        counts[0], counts[1], counts[2], len(meshes_written), sum(meshes_written.values())))


def write_readme_tables(counts):
    """Refreshes the generated part of tools/world/README.md: places and markers."""
    path = os.path.join(ROOT, "tools", "world", "README.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    begin, end = "<!-- generated: begin -->", "<!-- generated: end -->"
    lines = [begin, "", "### Districts and landmarks", "",
             "| District | Place | x, y, z | What is there |", "|---|---|---|---|"]
    for district, name, position, note in D.places:
        lines.append("| %s | %s | %s | %s |" % (district, name, _xyz(position), note))
    lines += ["", "### Ladders", "", "| Template | x, z in the template | top |", "|---|---|---|"]
    for template, (x, z), top in B.ladders:
        lines.append("| %s | %.1f, %.1f | %.1f |" % (template, x, z, top))
    lines += ["", "### Markers (template WorldMarkers)", "",
              "| Group | Object | x, y, z | Note |", "|---|---|---|---|"]
    for group, name, position, note in M.markers:
        lines.append("| %s | %s | %s | %s |" % (group, name, _xyz(position), note))
    lines += ["", "Scattered nature: %d trees, %d rocks, %d bushes." % counts, "", end]
    if begin in text and end in text:
        text = text[:text.index(begin)] + "\n".join(lines) + text[text.index(end) + len(end):]
    else:
        text += "\n" + "\n".join(lines) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def _xyz(position):
    return ", ".join(("%.1f" % c).rstrip("0").rstrip(".") for c in position)


if __name__ == "__main__":
    main()
