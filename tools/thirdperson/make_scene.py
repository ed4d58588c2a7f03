#!/usr/bin/env python3
"""Writes the third-person kit's world: its templates (the character, its zombies, car, horse,
glider, door, trees, jerrycan, pane, cover wall, status bars), its terrain, materials and
sounds, and the scene that puts them together. Run from the repository root after
make_clips.py:
    python3 tools/thirdperson/make_scene.py
"""
import json
import math
import os

ASSETS = "assets"


def save(folder, name, data, compact=False):
    path = os.path.join(ASSETS, folder, name + ".json")
    with open(path, "w") as f:
        if compact:
            json.dump(data, f, separators=(",", ":"))
        else:
            json.dump(data, f, indent=1)
        f.write("\n")


def obj(name, position=None, rotation=None, scale=None, behaviours=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if behaviours:
        o["behaviours"] = behaviours
    if children:
        o["children"] = children
    return o


def mesh(name, shape, material, position=None, scale=None, rotation=None, shadows=True):
    r = {"class": "MeshRenderer", "mesh": shape, "material": material}
    if shadows:
        r["castShadows"] = True
    return obj(name, position, rotation, scale, [r])


def box(name, position, size, material, tag=None, static=True, layer=None, rotation=None, collider=True):
    b = [{"class": "MeshRenderer", "mesh": "Box", "material": material, "castShadows": True}]
    if collider:
        b.insert(0, {"class": "BoxCollider"})
    o = obj(name, position, rotation, size, b)
    if tag:
        o["tag"] = tag
    if static:
        o["static"] = True
    if layer is not None:
        o["layer"] = layer
    return o


# --- materials, sounds, terrain ---------------------------------------------------------

MATERIALS = {
    "tp_skin": {"color": "#C99C7E", "specular": 0.1},
    "tp_shirt": {"color": "#3E5A7A", "specular": 0.05},
    "tp_pants": {"color": "#4B4032", "specular": 0.05},
    "tp_boots": {"color": "#2A241E", "specular": 0.2},
    "tp_hair": {"color": "#3A2A1C", "specular": 0.05},
    "tp_zombie_skin": {"color": "#7E9A6A", "specular": 0.1},
    "tp_zombie_cloth": {"color": "#5A4A40", "specular": 0.05},
    "tp_horse": {"color": "#6B4427", "specular": 0.1},
    "tp_horse_mane": {"color": "#2B1A10", "specular": 0.05},
    "tp_saddle": {"color": "#3A2312", "specular": 0.3},
    "tp_car_paint": {"color": "#B0302A", "specular": 0.7},
    "tp_car_glass": {"color": "#9FC4D8A0", "blend": "transparent", "specular": 0.9},
    "tp_tyre": {"color": "#1C1C1C", "specular": 0.1},
    "tp_bark": {"color": "#5C4330", "specular": 0.05},
    "tp_leaves": {"color": "#3F6E32", "specular": 0.05},
    "tp_glider_cloth": {"color": "#E0A020", "specular": 0.2, "doubleSided": True},
    "tp_steel": {"color": "#5A5E66", "specular": 0.8},
    "tp_wood": {"color": "#8A6440", "specular": 0.1},
    "tp_plank": {"color": "#A57A4E", "specular": 0.1},
    "tp_jerrycan": {"color": "#C22A1E", "specular": 0.5},
    "tp_pane": {"color": "#B8D8E880", "blend": "transparent", "specular": 0.9},
    "tp_water": {"color": "#3A6E9AC0", "blend": "transparent", "specular": 0.9},
    "tp_tracer": {"color": "#FFE9A0", "unlit": True},
    "tp_stone": {"color": "#8C8A84", "specular": 0.1},
}

SOUNDS = {
    "tp_axe_chop": {"length": 0.5, "seed": 71, "variants": 3, "spread": 0.08, "peak": 0.85, "layers": [
        {"source": "noise", "color": "pink", "envelope": {"attack": 0.001, "decay": 0.12}, "filter": {"type": "bandpass", "cutoff": 900, "q": 1.5}, "drive": 2},
        {"source": "tone", "wave": "triangle", "frequency": 180, "frequencyEnd": 90, "envelope": {"attack": 0.001, "decay": 0.2}, "gain": 0.6}]},
    "tp_door_break": {"length": 0.9, "seed": 72, "peak": 0.9, "layers": [
        {"source": "noise", "color": "brown", "envelope": {"attack": 0.001, "decay": 0.25}, "filter": {"type": "lowpass", "cutoff": 700}, "drive": 3},
        {"source": "noise", "color": "pink", "start": 0.05, "envelope": {"attack": 0.005, "decay": 0.5}, "filter": {"type": "bandpass", "cutoff": 1400}, "tremolo": {"rate": 18, "depth": 0.7, "sharpness": 3}, "gain": 0.5}]},
    "tp_car_door": {"length": 0.4, "seed": 73, "variants": 2, "spread": 0.1, "peak": 0.8, "layers": [
        {"source": "noise", "color": "brown", "envelope": {"attack": 0.001, "decay": 0.12}, "filter": {"type": "lowpass", "cutoff": 500}, "drive": 2},
        {"source": "tone", "wave": "sine", "frequency": 120, "envelope": {"attack": 0.001, "decay": 0.15}, "gain": 0.5}]},
    "tp_engine_start": {"length": 1.4, "seed": 74, "peak": 0.8, "layers": [
        {"source": "tone", "wave": "saw", "frequency": 18, "frequencyEnd": 42, "filter": {"type": "lowpass", "cutoff": 500}, "tremolo": {"rate": 9, "depth": 0.8, "sharpness": 2}, "envelope": {"attack": 0.05, "release": 0.2}},
        {"source": "noise", "color": "brown", "filter": {"type": "lowpass", "cutoff": 300}, "tremolo": {"rate": 9, "depth": 0.7, "sharpness": 2}, "gain": 0.4}]},
    "tp_engine_stop": {"length": 0.9, "seed": 75, "peak": 0.7, "layers": [
        {"source": "tone", "wave": "saw", "frequency": 40, "frequencyEnd": 14, "filter": {"type": "lowpass", "cutoff": 400}, "tremolo": {"rate": 16, "depth": 0.6, "sharpness": 2}, "envelope": {"attack": 0.01, "decay": 0.8}}]},
    "tp_pour": {"length": 2.4, "seed": 76, "peak": 0.6, "layers": [
        {"source": "noise", "color": "pink", "filter": {"type": "bandpass", "cutoff": 1800, "q": 2}, "tremolo": {"rate": 7, "depth": 0.4, "sharpness": 1}, "envelope": {"attack": 0.2, "release": 0.3}}]},
    "tp_wind_loop": {"length": 3.0, "loop": True, "seed": 77, "peak": 0.5, "layers": [
        {"source": "noise", "color": "pink", "filter": {"type": "bandpass", "cutoff": 600, "cutoffEnd": 900, "q": 0.8}, "tremolo": {"rate": 0.6, "depth": 0.5, "sharpness": 1}}]},
    "tp_drink": {"length": 0.8, "seed": 78, "peak": 0.6, "layers": [
        {"source": "noise", "color": "pink", "filter": {"type": "bandpass", "cutoff": 700, "q": 3}, "tremolo": {"rate": 5, "depth": 0.9, "sharpness": 3}, "envelope": {"attack": 0.02, "release": 0.2}}]},
    "tp_axe_swing": {"length": 0.35, "seed": 79, "peak": 0.6, "layers": [
        {"source": "noise", "color": "white", "filter": {"type": "bandpass", "cutoff": 900, "cutoffEnd": 2600, "q": 1.2}, "envelope": {"attack": 0.08, "decay": 0.25}}]},
}

TERRAIN_SIZE = [120.0, 30.0, 120.0]
TERRAIN_RES = 61
TERRAIN_ORIGIN = [-60.0, 0.0, -60.0]
HILL = (35.0, 35.0, 25.0, 12.0)  # centre x, z, radius, height


def ground_height(x, z):
    cx, cz, radius, height = HILL
    d = math.hypot(x - cx, z - cz)
    if d >= radius:
        return 0.0
    return height * (0.5 + 0.5 * math.cos(math.pi * d / radius))


def terrain():
    heights = []
    step = TERRAIN_SIZE[0] / (TERRAIN_RES - 1)
    for zi in range(TERRAIN_RES):
        for xi in range(TERRAIN_RES):
            x = TERRAIN_ORIGIN[0] + xi * step
            z = TERRAIN_ORIGIN[2] + zi * step
            heights.append(round(ground_height(x, z) / TERRAIN_SIZE[1], 4))
    save("meshes", "tp_terrain", {"type": "terrain", "size": TERRAIN_SIZE, "resolution": TERRAIN_RES,
                                  "bands": [0.0, 0.1, 0.35], "low": "#FFFFFF", "high": "#C8B89A",
                                  "heights": heights}, compact=True)
    return obj("Terrain", TERRAIN_ORIGIN, tag="Grass", layer=9, static=True, behaviours=[
        {"class": "MeshRenderer", "mesh": "tp_terrain", "material": "Grass"},
        {"class": "Terrain", "data": "tp_terrain"},
        {"class": "TerrainCollider", "resolution": TERRAIN_RES, "size": TERRAIN_SIZE, "heights": heights}])


# --- bodies --------------------------------------------------------------------------------

def humanoid(skin, shirt, pants, hit=False, extras=None):
    """The humanoid part tree (Hips and below) at rest, feet on the object's origin."""
    extras = extras or {}

    def part(name, position, mesh_shape, mesh_pos, mesh_scale, material, collider=None, body=None, children=()):
        kids = [mesh(name + "Mesh", mesh_shape, material, mesh_pos, mesh_scale)]
        behaviours = []
        if hit:
            behaviours.append(dict({"class": "Rigidbody", "isKinematic": True, "useGravity": True, "angularDrag": 2}, **body[0]))
            if body[1]:
                behaviours.append({"class": "CharacterJoint", "connectedBody": body[1], "swingLimit": body[2]})
            hit_name = "Bip001 Head" if name == "Head" else name + "Hit"
            kids.append(obj(hit_name, tag="Enemy", behaviours=[dict(collider, isTrigger=True)]))
        kids += list(children) + extras.get(name, [])
        return obj(name, position, behaviours=behaviours or None, children=kids)

    head = part("Head", [0, 0.56, 0], "Sphere", [0, 0.13, 0], [0.24, 0.27, 0.25], skin,
                {"class": "SphereCollider", "center": [0, 0.13, 0], "radius": 0.13},
                ({"mass": 5, "centerOfMass": [0, 0.13, 0]}, "Hips/Spine", 40),
                children=[] if hit else [mesh("Hair", "Sphere", "tp_hair", [0, 0.2, -0.02], [0.25, 0.16, 0.25])])

    def arm(side, x):
        fore = part("Forearm" + side, [0, -0.3, 0], "Capsule", [0, -0.15, 0], [0.1, 0.17, 0.1], skin,
                    {"class": "CapsuleCollider", "center": [0, -0.15, 0], "height": 0.34, "radius": 0.05},
                    ({"mass": 2, "centerOfMass": [0, -0.15, 0]}, "Hips/Spine/Arm" + side, 70))
        return part("Arm" + side, [x, 0.48, 0], "Capsule", [0, -0.15, 0], [0.12, 0.18, 0.12], shirt,
                    {"class": "CapsuleCollider", "center": [0, -0.15, 0], "height": 0.36, "radius": 0.06},
                    ({"mass": 3, "centerOfMass": [0, -0.15, 0]}, "Hips/Spine", 80), children=[fore])

    def leg(side, x):
        shin = part("Shin" + side, [0, -0.44, 0], "Capsule", [0, -0.22, 0], [0.13, 0.23, 0.13], pants,
                    {"class": "CapsuleCollider", "center": [0, -0.2, 0], "height": 0.42, "radius": 0.065},
                    ({"mass": 5, "centerOfMass": [0, -0.2, 0]}, "Hips/Leg" + side, 70),
                    children=[mesh("Boot" + side, "Box", "tp_boots", [0, -0.43, 0.05], [0.13, 0.08, 0.24])])
        return part("Leg" + side, [x, -0.06, 0], "Capsule", [0, -0.22, 0], [0.16, 0.23, 0.16], pants,
                    {"class": "CapsuleCollider", "center": [0, -0.22, 0], "height": 0.46, "radius": 0.08},
                    ({"mass": 8, "centerOfMass": [0, -0.22, 0]}, "Hips", 60), children=[shin])

    spine = part("Spine", [0, 0.1, 0], "Box", [0, 0.26, 0], [0.4, 0.52, 0.24], shirt,
                 {"class": "BoxCollider", "center": [0, 0.26, 0], "size": [0.4, 0.52, 0.24]},
                 ({"mass": 20, "centerOfMass": [0, 0.26, 0]}, "Hips", 30),
                 children=[head, arm("L", -0.27), arm("R", 0.27)])
    return part("Hips", [0, 0.95, 0], "Box", [0, 0, 0], [0.34, 0.22, 0.22], pants,
                {"class": "BoxCollider", "center": [0, 0, 0], "size": [0.34, 0.22, 0.22]},
                ({"mass": 12}, None, 0), children=[spine, leg("L", -0.1), leg("R", 0.1)])


def axe():
    return obj("Axe", children=[
        mesh("Handle", "Cylinder", "tp_wood", [0, 0.32, 0], [0.04, 0.34, 0.04]),
        mesh("Blade", "Box", "tp_steel", [0, 0.6, 0.08], [0.02, 0.14, 0.18])])


def shotgun():
    return obj("remmington", children=[
        mesh("Stock", "Box", "tp_wood", [0, 0.1, -0.02], [0.05, 0.26, 0.09]),
        mesh("Receiver", "Box", "tp_steel", [0, -0.1, 0], [0.05, 0.2, 0.07]),
        mesh("Barrel", "Cylinder", "tp_steel", [0, -0.45, 0.01], [0.03, 0.3, 0.03]),
        mesh("Pump", "Cylinder", "tp_wood", [0, -0.38, -0.03], [0.045, 0.1, 0.045]),
        obj("Muzzle", [0, -0.76, 0.01])])


def character_template():
    extras = {
        "ForearmR": [obj("axeMountPoint", [0, -0.3, 0.02], [90, 0, 0]),
                     obj("shotgunMountPoint", [0, -0.27, 0.03], [0, 0, 0])],
        "ForearmL": [obj("JerrycanPosition", [0, -0.38, 0.08])],
        "Spine": [obj("axeHolster", [0.12, 0.3, -0.15], [0, 0, 200]),
                  obj("shotgunHolster", [-0.08, 0.55, -0.16], [0, 0, 150])],
    }
    weapons = [
        {"weaponName": "axe", "fireRate": 1.0, "weaponTransform": "Axe", "weaponMuzzlePoint": "Axe",
         "totalAmmo": 0, "magazine": 0},
        {"weaponName": "shotgun", "fireRate": 0.9, "weaponTransform": "remmington",
         "weaponMuzzlePoint": "remmington/Muzzle", "weaponKickBack": 0.1,
         "bulletPrefab": "template:KitTracer", "totalAmmo": 12, "magazine": 14},
    ]
    footsteps = ["footstep_dirt_1", "footstep_dirt_2", "footstep_dirt_3", "footstep_dirt_4"]
    grass = ["footstep_grass_1", "footstep_grass_2", "footstep_grass_3", "footstep_grass_4"]
    t = obj("Player", tag="Player", layer=8, behaviours=[
        {"class": "CharacterController", "height": 1.8, "radius": 0.35, "center": [0, 0.92, 0],
         "slopeLimit": 50, "stepOffset": 0.35, "skinWidth": 0.04},
        {"class": "Animator", "controller": "tp_character_controller", "applyRootMotion": False},
        {"class": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2},
        {"class": "CharacterControl", "WeaponList": weapons, "jerrycanPosition": "Hips/Spine/ArmL/ForearmL/JerrycanPosition",
         "m_FootstepSounds": footsteps, "m_GroundFootstepSounds": grass, "landingSound": "land",
         "openCarDoor": "tp_car_door_1", "closeCarDoor": "tp_car_door_2", "shotGunShot": "gunshot_shotgun",
         "poringGasSound": "tp_pour"},
        {"class": "treeChop", "RayOrigin": "RayOrigin", "FallingTreePrefab": "template:KitFallingTree",
         "chopSounds": ["tp_axe_chop_1", "tp_axe_chop_2", "tp_axe_chop_3"]},
        {"class": "KitAxeStrike", "swingSound": "tp_axe_swing"},
        {"class": "lookAt", "boneToRotate": "Hips/Spine", "OffsetX": 0, "OffsetY": 0, "OffsetZ": 0},
    ], children=[humanoid("tp_skin", "tp_shirt", "tp_pants", extras=extras), axe(), shotgun(),
                 obj("RayOrigin", [0, 0, 0.1])])
    save("templates", "KitCharacter", t)


def zombie_template():
    colliders = ["Hips/HipsHit", "Hips/Spine/SpineHit", "Hips/Spine/Head/Bip001 Head",
                 "Hips/Spine/ArmL/ArmLHit", "Hips/Spine/ArmL/ForearmL/ForearmLHit",
                 "Hips/Spine/ArmR/ArmRHit", "Hips/Spine/ArmR/ForearmR/ForearmRHit",
                 "Hips/LegL/LegLHit", "Hips/LegL/ShinL/ShinLHit", "Hips/LegR/LegRHit",
                 "Hips/LegR/ShinR/ShinRHit"]
    t = obj("KitZombie", behaviours=[
        {"class": "NavMeshAgent", "speed": 1.7, "acceleration": 6, "angularSpeed": 240, "radius": 0.35,
         "height": 1.8, "stoppingDistance": 1.1},
        {"class": "Animator", "controller": "tp_zombie_controller", "applyRootMotion": False},
        {"class": "AudioSource", "clip": "zombie_groan_1", "loop": True, "playOnAwake": True, "volume": 0.5,
         "spatialBlend": 1, "minDistance": 2, "maxDistance": 40},
        {"class": "Enemy", "health": 60, "walkRadius": 8, "attackTimeReset": 1.2, "attackTime": 0.6,
         "aggroSound": ["zombie_groan_2", "zombie_groan_3"], "hitSound": ["zombie_attack"],
         "feedingSound": "zombie_groan_1", "ragDallColliders": colliders},
    ], children=[humanoid("tp_zombie_skin", "tp_zombie_cloth", "tp_zombie_cloth", hit=True),
                 obj("Sences", [0, 0, 0.1], layer=2, behaviours=[
                     {"class": "SphereCollider", "isTrigger": True, "radius": 13},
                     {"class": "EnemySences", "fieldOfViewAngle": 110}])])
    save("templates", "KitZombie", t)


def car_template():
    body = [
        mesh("Chassis", "Box", "tp_car_paint", [0, 0.65, 0], [1.8, 0.55, 4.1]),
        mesh("Cabin", "Box", "tp_car_paint", [0, 1.18, -0.3], [1.6, 0.5, 2.0]),
        mesh("Windscreen", "Box", "tp_car_glass", [0, 1.2, 0.72], [1.5, 0.42, 0.05], rotation=[-25, 0, 0], shadows=False),
        mesh("Bonnet", "Box", "tp_car_paint", [0, 0.95, 1.45], [1.7, 0.08, 1.1]),
    ]
    wheels = [mesh("Wheel" + n, "Cylinder", "tp_tyre", [x, 0.36, z], [0.72, 0.14, 0.72], rotation=[0, 0, 90])
              for n, x, z in [("FL", -0.85, 1.3), ("FR", 0.85, 1.3), ("BL", -0.85, -1.3), ("BR", 0.85, -1.3)]]
    door = obj("DoorL", [-0.92, 0.75, 0.45], children=[
        mesh("DoorPanel", "Box", "tp_car_paint", [0, 0.1, -0.55], [0.06, 0.75, 1.1])])
    t = obj("Car", tag="carDoor", behaviours=[
        {"class": "BoxCollider", "center": [0, 0.85, 0], "size": [1.9, 1.4, 4.2]},
        {"class": "Animator", "controller": "tp_car_controller", "applyRootMotion": False},
        {"class": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 3},
        {"class": "CarControl", "fuel": 100, "engineStart": "tp_engine_start", "engineIdle": "car_engine_loop",
         "engineStop": "tp_engine_stop"},
    ], children=body + wheels + [door,
        obj("sitPoint", [-1.35, 0, 0.25], [0, 90, 0]),
        obj("seat", [-0.4, 0.35, -0.1]),
        obj("carCamPoint", [0, 2.6, -6.5]),
        obj("fuelPoint", [1.45, 0, -1.4], [0, -90, 0]),
        mesh("FuelCap", "Cylinder", "tp_steel", [0.91, 0.85, -1.4], [0.12, 0.02, 0.12], rotation=[0, 0, 90])])
    save("templates", "KitCar", t)


def horse_template():
    def leg(name, x, z):
        return obj(name, [x, -0.25, z], children=[mesh(name + "Mesh", "Box", "tp_horse", [0, -0.5, 0], [0.16, 1.0, 0.18]),
                                                 mesh(name + "Hoof", "Box", "tp_boots", [0, -1.02, 0.02], [0.17, 0.08, 0.2])])
    torso = obj("Torso", [0, 1.35, 0], children=[
        mesh("Barrel", "Box", "tp_horse", [0, 0, 0], [0.62, 0.62, 1.7]),
        obj("Neck", [0, 0.2, 0.8], [-40, 0, 0], children=[
            mesh("NeckMesh", "Box", "tp_horse", [0, 0.35, 0], [0.3, 0.8, 0.35]),
            mesh("Mane", "Box", "tp_horse_mane", [0, 0.35, -0.18], [0.06, 0.8, 0.06]),
            obj("Head", [0, 0.75, 0], [70, 0, 0], children=[
                mesh("HeadMesh", "Box", "tp_horse", [0, 0.2, 0], [0.26, 0.6, 0.3])])]),
        obj("Saddle", [0, 0.34, 0.05], children=[mesh("SaddleMesh", "Box", "tp_saddle", [0, 0, 0], [0.66, 0.08, 0.6])]),
        mesh("Tail", "Box", "tp_horse_mane", [0, 0.05, -0.95], [0.08, 0.6, 0.08], rotation=[25, 0, 0]),
        leg("LegFL", -0.2, 0.65), leg("LegFR", 0.2, 0.65), leg("LegBL", -0.2, -0.65), leg("LegBR", 0.2, -0.65)])
    t = obj("horse", behaviours=[
        {"class": "CharacterController", "height": 1.7, "radius": 0.55, "center": [0, 0.9, 0], "slopeLimit": 45,
         "stepOffset": 0.4, "skinWidth": 0.05},
        {"class": "Animator", "controller": "tp_horse_controller", "applyRootMotion": False},
        {"class": "HorseControl", "backBone": "Torso", "horseSaddle": "Torso/Saddle"},
    ], children=[torso, obj("horseMountPoint", [-1.05, 0, 0])])
    save("templates", "KitHorse", t)


def glider_template():
    t = obj("Glider", tag="glider", behaviours=[
        {"class": "Rigidbody", "mass": 2, "angularDrag": 3, "drag": 0.2, "centerOfMass": [0, 1.8, 0],
         "isKinematic": True},
        {"class": "BoxCollider", "center": [0, 2.2, 0], "size": [5.5, 0.12, 1.6]},
        {"class": "BoxCollider", "center": [0, 0.95, 0.35], "size": [1.0, 0.9, 0.3]},
        {"class": "AudioSource", "clip": "tp_wind_loop", "loop": True, "playOnAwake": False, "spatialBlend": 0.6},
        {"class": "FlightScript", "moveSpeed": 10, "rotSpeed": 6},
    ], children=[
        mesh("WingL", "Box", "tp_glider_cloth", [-1.4, 2.15, 0], [2.8, 0.04, 1.6], rotation=[0, -12, 6]),
        mesh("WingR", "Box", "tp_glider_cloth", [1.4, 2.15, 0], [2.8, 0.04, 1.6], rotation=[0, 12, -6]),
        mesh("Keel", "Cylinder", "tp_steel", [0, 2.2, 0], [0.05, 1.0, 0.05], rotation=[90, 0, 0]),
        mesh("Mast", "Cylinder", "tp_steel", [0, 1.6, 0.1], [0.04, 0.6, 0.04]),
        mesh("BarL", "Cylinder", "tp_steel", [-0.4, 0.95, 0.35], [0.03, 0.6, 0.03], rotation=[0, 0, -25]),
        mesh("BarR", "Cylinder", "tp_steel", [0.4, 0.95, 0.35], [0.03, 0.6, 0.03], rotation=[0, 0, 25]),
        mesh("Bar", "Cylinder", "tp_steel", [0, 0.45, 0.35], [0.03, 0.55, 0.03], rotation=[0, 0, 90]),
        obj("sitPoint", [0, 0.1, -0.2])])
    save("templates", "KitGlider", t)


def door_template():
    t = obj("Door", behaviours=[
        {"class": "Animator", "controller": "tp_door_controller", "applyRootMotion": False},
        {"class": "AudioSource", "playOnAwake": False, "spatialBlend": 1},
        {"class": "DoorController", "doorBreak": "tp_door_break"},
    ], children=[
        obj("Panel", [-0.5, 0, 0], children=[
            mesh("Slab", "Box", "tp_plank", [0.5, 1.05, 0], [0.98, 2.1, 0.08]),
            obj("Front", [0.5, 1.05, -0.03], tag="doorFront", behaviours=[{"class": "BoxCollider", "size": [0.98, 2.1, 0.04]}]),
            obj("Back", [0.5, 1.05, 0.03], tag="doorBack", behaviours=[{"class": "BoxCollider", "size": [0.98, 2.1, 0.04]}])]),
        obj("Frame", children=[
            obj("Trigger", [0, 1.0, 0.9], layer=2, behaviours=[
                {"class": "BoxCollider", "isTrigger": True, "size": [1.2, 2.0, 1.4]}, {"class": "DoorTrigger"}])])])
    save("templates", "KitDoor", t)


def tree_parts(height):
    return [obj("Trunk", [0, height / 2, 0], tag="Wood", behaviours=[
                {"class": "CapsuleCollider", "radius": 0.22, "height": height}]),
            mesh("TrunkMesh", "Cylinder", "tp_bark", [0, height / 2, 0], [0.4, height / 2, 0.4]),
            mesh("Crown", "Sphere", "tp_leaves", [0, height + 0.6, 0], [2.4, 2.8, 2.4]),
            mesh("CrownTop", "Sphere", "tp_leaves", [0.3, height + 1.9, 0.2], [1.6, 1.8, 1.6])]


def tree_templates():
    save("templates", "KitTree", obj("Tree", static=True, children=tree_parts(4.0)))
    save("templates", "KitFallingTree", obj("FallingTree", behaviours=[
        {"class": "Rigidbody", "mass": 150, "angularDrag": 0.5, "centerOfMass": [0, 3.0, 0],
         "angularVelocity": [0.9, 0, 0.3]},
        {"class": "EffectLifetime", "seconds": 30}], children=tree_parts(4.0) + [
        mesh("Stump", "Cylinder", "tp_bark", [0, 0.15, 0], [0.42, 0.15, 0.42])]))


def small_templates():
    save("templates", "KitJerrycan", obj("Jerrycan", behaviours=[
        {"class": "Rigidbody", "mass": 8, "angularDrag": 1},
        {"class": "BoxCollider", "size": [0.2, 0.45, 0.38]},
        {"class": "Jerrycan", "hasGas": True}],
        children=[
            mesh("Can", "Box", "tp_jerrycan", [0, 0, 0], [0.2, 0.45, 0.38]),
            obj("jerrycan", layer=2, behaviours=[{"class": "SphereCollider", "isTrigger": True, "radius": 1.1}]),
            mesh("Spout", "Cylinder", "tp_steel", [0, 0.27, 0.12], [0.05, 0.05, 0.05])]))
    save("templates", "KitTracer", obj("Tracer", behaviours=[
        {"class": "LineRenderer", "startWidth": 0.03, "endWidth": 0.015, "startColor": "#FFF2B0",
         "endColor": "#FFC040", "material": "Laser"},
        {"class": "EffectLifetime", "seconds": 0.08}]))
    shards = [obj("Shard%d" % i, [x, y, 0], [0, 0, r], [0.28, 0.3, 0.02], behaviours=[
        {"class": "Rigidbody", "mass": 0.3},
        {"class": "BoxCollider"},
        {"class": "MeshRenderer", "mesh": "Box", "material": "tp_pane"}])
        for i, (x, y, r) in enumerate([(-0.3, 0.3, 10), (0.25, 0.35, -20), (-0.2, -0.25, 30),
                                       (0.3, -0.3, 5), (0, 0.05, 45)])]
    save("templates", "KitBrokenGlass", obj("BrokenGlass", behaviours=[{"class": "EffectLifetime", "seconds": 4.5}],
                                            children=shards))


def status_bars():
    def bar(name, y, color, caption):
        return obj(name, [20, y, 0], behaviours=[
            {"class": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [260, 24]},
            {"class": "Image", "color": "#00000080"}], children=[
            obj("Fill", behaviours=[
                {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [-6, -6]},
                {"class": "Image", "color": color, "type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0,
                 "raycastTarget": False}]),
            obj("Caption", [6, 0, 0], behaviours=[
                {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [-12, 0]},
                {"class": "Text", "text": "<b>%s</b>" % caption, "fontSize": 13, "alignment": "MiddleLeft",
                 "color": "#F0F2F5", "raycastTarget": False, "shadow": True}])])
    fuel = bar("FuelBar", -84, "#E0A030", "FUEL")
    t = obj("KitHud", behaviours=[
        {"class": "Canvas", "sortingOrder": 0},
        {"class": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5},
        {"class": "Indicators", "healthBar": "HealthBar/Fill", "hydraBar": "ThirstBar/Fill", "fuelBar": "FuelUI/FuelBar/Fill",
         "fuelUI": "FuelUI"},
        {"class": "KitMenuReturn"}], children=[
        bar("HealthBar", -20, "#4CC35A", "HEALTH"),
        bar("ThirstBar", -52, "#3C9BE0", "THIRST"),
        obj("FuelUI", active=False, behaviours=[
            {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [0, 0]}],
            children=[fuel]),
        obj("Crosshair", behaviours=[
            {"class": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "sizeDelta": [30, 30]},
            {"class": "Text", "text": "+", "fontSize": 22, "alignment": "MiddleCenter", "color": "#FFFFFFC0",
             "raycastTarget": False, "shadow": True}]),
        obj("Keys", [-20, 20, 0], behaviours=[
            {"class": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [520, 60]},
            {"class": "Text", "text": "WASD move · Shift run · Ctrl crouch · Space jump/vault · E use · F leave horse · H leave cover\n1 axe · 2 shotgun · right mouse aim · left mouse fire or swing · Esc menu",
             "fontSize": 12, "alignment": "LowerRight", "color": "#F0F2F5", "raycastTarget": False, "shadow": True}])])
    save("templates", "KitHud", t)


# --- the scene ---------------------------------------------------------------------------

def hut(x, z):
    """A wooden hut whose door faces west (the kicking side) and whose south wall has a pane."""
    w = []
    wall = "tp_wood"
    w.append(box("WallEast", [x + 2, 1.3, z], [0.2, 2.6, 4.2], wall, "Wood"))
    w.append(box("WallNorth", [x, 1.3, z + 2], [4.2, 2.6, 0.2], wall, "Wood"))
    w.append(box("WallSouthA", [x - 1.35, 1.3, z - 2], [1.5, 2.6, 0.2], wall, "Wood"))
    w.append(box("WallSouthB", [x + 1.35, 1.3, z - 2], [1.5, 2.6, 0.2], wall, "Wood"))
    w.append(box("WallSouthLow", [x, 0.45, z - 2], [1.2, 0.9, 0.2], wall, "Wood"))
    w.append(box("WallSouthHigh", [x, 2.3, z - 2], [1.2, 0.6, 0.2], wall, "Wood"))
    w.append(box("WallWestA", [x - 2, 1.3, z - 1.3], [0.2, 2.6, 1.6], wall, "Wood"))
    w.append(box("WallWestB", [x - 2, 1.3, z + 1.3], [0.2, 2.6, 1.6], wall, "Wood"))
    w.append(box("WallWestTop", [x - 2, 2.35, z], [0.2, 0.5, 1.0], wall, "Wood"))
    w.append(box("Roof", [x, 2.7, z], [4.6, 0.2, 4.6], "RoofRed", "Wood"))
    pane = obj("Pane", [x, 1.5, z - 2], tag="Glass", behaviours=[
        {"class": "BoxCollider", "size": [1.2, 1.0, 0.05]},
        {"class": "glassBreaker", "brokenGlass": "template:KitBrokenGlass", "breakSounds": ["glass_break"]}],
        children=[mesh("Glass", "Box", "tp_pane", [0, 0, 0], [1.2, 1.0, 0.04], shadows=False)])
    door = {"name": "Door", "template": "KitDoor", "position": [x - 2, 0, z], "rotation": [0, 90, 0]}
    return obj("Hut", children=w + [pane, door])


def cover_wall(x, z, yaw):
    """A low wall to take cover behind and vault over; its trigger is on the side it faces from."""
    return obj("wall", [x, 0.6, z], [0, yaw, 0], tag="wall", static=True, behaviours=[
        {"class": "BoxCollider", "size": [3.0, 1.2, 0.4]}],
        children=[mesh("Stones", "Box", "tp_stone", [0, 0, 0], [3.0, 1.2, 0.4]),
                  obj("wall", [0, 0.5, -0.9], layer=2, behaviours=[
            {"class": "BoxCollider", "isTrigger": True, "size": [3.4, 2.0, 1.6]}])])


def scene():
    trees = [(-5, 4), (-8, 7), (-11, 3), (-9, 12), (-13, 9), (-15, 15), (-6, 18), (-17, 5)]
    tree_objects = [{"name": "Tree%d" % i, "template": "KitTree", "position": [x, 0, z], "rotation": [0, i * 47 % 360, 0]}
                    for i, (x, z) in enumerate(trees)]
    walls = [cover_wall(-6, -9, 180), cover_wall(-10, -12, 160)]
    zombies = [{"name": "Zombie%d" % i, "template": "KitZombie", "position": [x, 0, z], "rotation": [0, yaw, 0]}
               for i, (x, z, yaw) in enumerate([(0, -24, 0), (3.5, -27, -10), (-3.5, -26, 15)])]
    hill_top = ground_height(35, 35)
    objects = [
        obj("Sun", rotation=[50, -40, 0], behaviours=[
            {"class": "Light", "type": "Directional", "intensity": 1.15, "shadows": "Soft"},
            {"class": "RenderSettings", "ambientLight": "#7A8494"}]),
        terrain(),
        obj("NavMesh", static=True, behaviours=[
            {"class": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8, "maxClimb": 0.4, "cellSize": 0.3,
             "minRegionArea": 16, "useCache": False},
            {"class": "StaticColliderNavGeometry"}]),
        obj("Trees", children=tree_objects),
        hut(12, 2),
        obj("Cover", children=walls),
        box("Ledge", [4, 1.0, -4], [3.0, 2.0, 1.6], "tp_stone", "jumpUpZone"),
        obj("Pond", [-22, 0.02, -6], behaviours=[
            {"class": "MeshRenderer", "mesh": "Cylinder", "material": "tp_water"}], scale=[6, 0.02, 6],
            children=[]),
        obj("Water", [-22, 0.5, -6], layer=2, behaviours=[
            {"class": "BoxCollider", "isTrigger": True, "size": [6.5, 1.0, 6.5]},
            {"class": "DrinkingWater", "drinkSound": "tp_drink"}]),
        {"name": "Car", "template": "KitCar", "position": [5, 0, 11], "rotation": [0, 0, 0],
         "behaviours": [{"class": "CarControl", "fuel": 0.8}]},
        {"name": "Jerrycan", "template": "KitJerrycan", "position": [1.5, 0.23, 6.5]},
        {"name": "JerrycanRoadside", "template": "KitJerrycan", "position": [1.0, 0.23, 35.0], "rotation": [0, 30, 0]},
        {"name": "horse", "template": "KitHorse", "position": [-4, 0, 25], "rotation": [0, 0, 0]},
        {"name": "Glider", "template": "KitGlider", "position": [35, hill_top + 0.05, 35], "rotation": [0, 225, 0]},
        obj("GliderStand", [35, hill_top, 35], [0, 225, 0], children=[
            box("PostL", [-2.3, 1.07, 0], [0.14, 2.14, 0.14], "tp_wood", "Wood"),
            box("PostR", [2.3, 1.07, 0], [0.14, 2.14, 0.14], "tp_wood", "Wood")]),
        obj("Cable", behaviours=[{"class": "LineRenderer", "startWidth": 0.03, "endWidth": 0.03,
                                  "startColor": "#202020", "endColor": "#202020"},
                                 {"class": "CableRenderer", "cable": "Cable", "cableStart": "Hut/Roof",
                                  "cableEnd": "Pole"}]),
        obj("Pole", [6, 3.6, -6], behaviours=[{"class": "MeshRenderer", "mesh": "Cylinder", "material": "tp_wood"}],
            scale=[0.12, 1.8, 0.12]),
        {"name": "Player", "template": "KitCharacter", "position": [0, 0, 0],
         "behaviours": [{"class": "CharacterControl", "lookAtPos": "Main Camera/LookTarget"},
                        {"class": "treeChop", "TreeInstances": ["Trees/Tree%d" % i for i in range(len(trees))]}]},
        obj("Main Camera", [0, 2.2, -3.6], tag="MainCamera", behaviours=[
            {"class": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 400},
            {"class": "ThirdPersonCamera"}], children=[obj("LookTarget", [0, 0, 12])]),
    ] + zombies + [{"name": "StatusBars", "template": "KitHud"},
                   obj("ZombieTally", behaviours=[{"class": "ZombieTally"}])]
    save("scenes", "thirdperson", {"objects": objects})


if __name__ == "__main__":
    for name, data in MATERIALS.items():
        save("materials", name, data)
    for name, data in SOUNDS.items():
        save("sounds", name, data)
    character_template()
    zombie_template()
    car_template()
    horse_template()
    glider_template()
    door_template()
    tree_templates()
    small_templates()
    status_bars()
    scene()
