#!/usr/bin/env python3
"""Writes assets/scenes/crowds_stress.json: the crowd stress field.

A flat field with a nav mesh and a few low walls with cover points. The player stands in the
middle, too tough to fall (the scene is for measuring and for watching); 300 zombies come at
them from rings around, 100 soldiers in four squads fight from the walls, a wave of 100 beasts
(leapers and spitters) hunts in from farther out, and 20 sentry guns ring the player, firing at
the beasts. The soldiers' rifles and the guns fire blanks, the soldiers carry no grenades and
the beasts cannot be killed, so the crowd stays whole over a measured run.
Run from the repository root: python3 tools/crowds/make_stress_scene.py
"""
import json
import math
import random

ZOMBIES = 300
SOLDIERS = 100
SQUADS = 4
BEASTS = 100
SENTRIES = 20
FIELD = 200

rng = random.Random(23)
objects = [
    {"name": "Sun", "rotation": [50, -30, 0], "behaviours": [
        {"class": "Light", "type": "Directional", "intensity": 1.1, "shadows": "Soft"},
        {"class": "RenderSettings", "ambientLight": "#707A8C"}]},
    {"name": "Ground", "tag": "Concrete", "static": True, "position": [0, -0.5, 0],
     "scale": [FIELD, 1, FIELD], "behaviours": [
        {"class": "BoxCollider"}, {"class": "MeshRenderer", "mesh": "Box", "material": "Grass"}]},
    {"name": "NavMesh", "static": True, "behaviours": [
        {"class": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8, "maxClimb": 0.4,
         "cellSize": 0.3, "minRegionArea": 16, "useCache": False},
        {"class": "StaticColliderNavGeometry"}]},
]

# Four walls, one for each squad, with cover points behind them (away from the player).
walls = []
covers = {"name": "Covers", "children": []}
for squad in range(SQUADS):
    angle = squad * 2 * math.pi / SQUADS + math.pi / 4
    centre = (math.sin(angle) * 38, math.cos(angle) * 38)
    yaw = math.degrees(angle)
    walls.append({"name": f"Wall{squad + 1}", "tag": "Concrete", "static": True,
                  "position": [round(centre[0], 2), 0.6, round(centre[1], 2)],
                  "rotation": [0, round(yaw, 1), 0], "scale": [12, 1.2, 0.4],
                  "behaviours": [{"class": "BoxCollider"},
                                 {"class": "MeshRenderer", "mesh": "Box", "material": "Brick"}]})
    for i in range(4):
        along = -4.5 + 3 * i
        x = centre[0] + math.cos(angle) * along + math.sin(angle) * 0.8
        z = centre[1] - math.sin(angle) * along + math.cos(angle) * 0.8
        covers["children"].append({
            "name": f"Cover{squad + 1}{'ABCD'[i]}", "position": [round(x, 2), 0, round(z, 2)],
            "rotation": [0, round(yaw + 180, 1), 0],
            "behaviours": [{"class": "CoverPoint", "peekSide": 1 if i % 2 else -1,
                            "peekDistance": 1.4}]})
objects += walls
objects.append(covers)

# The horde: rings from 14 m to 34 m out, facing the player.
horde = {"name": "Horde", "children": []}
for i in range(ZOMBIES):
    radius = 14 + 20 * (i / ZOMBIES) + rng.uniform(-0.6, 0.6)
    angle = i * 2.399963 + rng.uniform(-0.05, 0.05)  # golden angle: spread evenly
    x, z = math.sin(angle) * radius, math.cos(angle) * radius
    horde["children"].append({
        "name": f"Zombie{i + 1}", "template": "Zombie",
        "position": [round(x, 2), 0.925, round(z, 2)],
        "rotation": [0, round(math.degrees(angle) + 180, 1), 0],
        "behaviours": [{"class": "AstarZombieNew", "otherTarget": "Lair"}]})
objects.append(horde)
objects.append({"name": "Lair", "position": [0, 0, 90]})

# The soldiers' rifles fire blanks: a gun on each soldier's root, which the soldier finds before
# the rifle's own, shoots from the rifle's muzzle with its tracer and flash and does no harm.
def blanks(soldier):
    rifle = f"Army/{soldier}/Hips/Spine/ArmR/ForearmR/Rifle"
    return {"class": "SoldierGun", "damage": 0, "muzzle": rifle + "/Muzzle",
            "tracer": rifle + "/Tracer", "flash": rifle + "/Muzzle/Flash"}


# The squads: five by five behind each wall, guarding, facing the player.
army = {"name": "Army", "children": []}
per_squad = SOLDIERS // SQUADS
for squad in range(SQUADS):
    angle = squad * 2 * math.pi / SQUADS + math.pi / 4
    yaw = math.degrees(angle) + 180
    for i in range(per_squad):
        row, column = divmod(i, 5)
        along = -4 + 2 * column
        back = 2 + 1.8 * row
        x = math.sin(angle) * (38 + back) + math.cos(angle) * along
        z = math.cos(angle) * (38 + back) - math.sin(angle) * along
        name = f"Soldier{squad + 1}_{i + 1}"
        army["children"].append({
            "name": name, "template": "Soldier",
            "position": [round(x, 2), 0, round(z, 2)], "rotation": [0, round(yaw, 1), 0],
            "behaviours": [{"class": "SoldierAI", "grenades": 0}, blanks(name)]})
objects.append(army)

# The beasts, top-level objects (a gun knows its targets by their root's name), in a ring 44 m out,
# each falling back to the lair after an attack.
for i in range(BEASTS):
    angle = (i + 0.5) * 2 * math.pi / BEASTS
    kind = "Spitter" if i % 2 else "Beast"
    objects.append({
        "name": kind, "template": kind,
        "position": [round(math.sin(angle) * 44, 2), 0.6, round(math.cos(angle) * 44, 2)],
        "rotation": [0, round(math.degrees(angle) + 180, 1), 0],
        "behaviours": [{"class": "BeastDamageNew", "hitPoints": 1e9},
                       {"class": "AStarBeastAINew", "backUpPoints": "Lair"}]})

# The sentry guns, 9 m round the player, each facing out over its own arc. Their bullets are
# blanks: the shipped gun with no damage, written beside it as a template of its own.
def blank_sentry():
    with open("assets/templates/SentryGun.json") as source:
        gun = json.load(source)
    gun["name"] = "SentryGunBlanks"
    def unarm(node):
        for behaviour in node.get("behaviours", []):
            if behaviour["class"] == "SentryGunAILogicsNew":
                behaviour["damage"] = 0
        for child in node.get("children", []):
            unarm(child)
    unarm(gun)
    with open("assets/templates/SentryGunBlanks.json", "w") as out:
        json.dump(gun, out, indent=1)
        out.write("\n")


blank_sentry()
for i in range(SENTRIES):
    angle = i * 2 * math.pi / SENTRIES
    objects.append({
        "name": f"Sentry{i + 1}", "template": "SentryGunBlanks",
        "position": [round(math.sin(angle) * 9, 2), 0, round(math.cos(angle) * 9, 2)],
        "rotation": [0, round(math.degrees(angle), 1), 0],
        "behaviours": [{"class": "SentryGunHealthNew", "hitPoints": 1e9, "selfDestryAfter": 1e5}]})

objects += [
    {"name": "PlayerController", "template": "Player", "position": [0, 1.05, 0],
     "behaviours": [
         {"class": "PlayerController", "PlayerWep": "PlayerController/MouseControl/CameraKick/"
          "ShakePivot/CameraRun/CameraBob/WeaponCamera/WeaponKick/WeaponHolder/WeaponSway/"
          "WeaponRoll/Weapons/Inventory"},
         {"class": "HealthControllerPlayer", "hitPoints": 1e6, "maximumHitPoints": 1e6}],
     "children": [{"template": "WeaponRig", "parent": "MouseControl/CameraKick/ShakePivot/"
                   "CameraRun/CameraBob/WeaponCamera/WeaponKick/WeaponHolder/WeaponSway/"
                   "WeaponRoll"}]},
    {"name": "ScoreManager", "template": "HudScoreManager"},
    {"name": "FrameCounter", "behaviours": [{"class": "FPS"}]},
]

with open("assets/scenes/crowds_stress.json", "w") as out:
    json.dump({"objects": objects}, out, indent=1)
    out.write("\n")
