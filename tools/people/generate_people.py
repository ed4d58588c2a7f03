#!/usr/bin/env python3
"""Writes the soldiers' and the zombies' bodies as model recipes, one per part of the skeleton
their clips drive, and sets them on the templates that wear them:

    assets/meshes/Soldier<Part>.json  uniform, plate carrier, helmet, boots, a face, the rifle
    assets/meshes/Zombie<Part>.json   torn shirt and jeans, grey-green skin, worn shoes
    assets/templates/Soldier.json, RagdollEnemy.json, Zombie.json, RagdollZombie.json

Each mesh is modelled in the frame of the object that draws it (`HipsMesh`, `SpineMesh`, ...):
centred where the old box or capsule was, at the scale of one metre, so the bones, hit boxes
and ragdolls stay as they are. Every part is of one material, so a body costs the same draws
as before; the colours are in the vertices. At 50 m a soldier reads as olive with a tan vest
and a helmet, a zombie as pale skin in a rust-red shirt.

Deterministic: run it, and commit it together with what it writes.

    python3 tools/people/generate_people.py
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "arms"))
from generate_guns import METAL, ball, bar, box, rifle  # noqa: E402
from generate_knife import part, segment, write  # noqa: E402

ROOT = os.path.join(HERE, "..", "..")
SOLDIER = "SoldierKit"
ZOMBIE = "ZombieFlesh"

OLIVE = "#56603F"
OLIVE_DARK = "#434B31"
TAN = "#9A8662"
TAN_DARK = "#7A6A4C"
WEBBING = "#3A3B2E"
BOOT = "#2A241E"
SKIN = "#C89A78"
SKIN_SHADE = "#A47C5E"
HELMET = "#5A6244"
EYE = "#1A1A1A"

PALE = "#7F8E72"
PALE_SHADE = "#66735A"
BRUISE = "#6E6A7E"
BLOOD = "#5A1410"
SHIRT = "#8A3A2A"
SHIRT_DARK = "#5E271C"
JEANS = "#3C4A5E"
JEANS_DARK = "#2C3748"
HAIR = "#2A2420"


def cap(a, b, radius, material, color, segments=10):
    return segment(a, b, radius, material, color, segments)


def soldier():
    m = SOLDIER
    meshes = {}
    # Hips: trousers, the belt with its buckle and two pouches at the back.
    meshes["Hips"] = [bar([0, -0.08, 0], [0, 0.08, 0], 0.33, 0.21, m, OLIVE),
                      bar([0, 0.06, 0], [0, 0.1, 0], 0.345, 0.225, m, WEBBING),
                      box([0, 0.08, 0.113], [0.05, 0.035, 0.01], m, TAN_DARK),
                      box([-0.09, 0.04, -0.12], [0.08, 0.08, 0.04], m, TAN_DARK),
                      box([0.09, 0.04, -0.12], [0.08, 0.08, 0.04], m, TAN_DARK)]
    # Chest under the vest: shoulders rounded, a collar and the neck.
    meshes["Spine"] = [bar([0, -0.26, 0], [0, 0.16, 0], 0.36, 0.21, m, OLIVE),
                       cap([-0.15, 0.2, 0], [0.15, 0.2, 0], 0.065, m, OLIVE),
                       part("cylinder", m, OLIVE_DARK, [0, 0.27, 0], radius=0.07, height=0.04,
                            segments=12),
                       part("cylinder", m, SKIN_SHADE, [0, 0.3, 0], radius=0.052, height=0.06,
                            segments=10)]
    # Plate carrier: front and back plates, three magazine pouches, a radio, shoulder straps.
    vest = [bar([0, -0.16, 0.02], [0, 0.16, 0.02], 0.38, 0.25, m, TAN),
            bar([0, -0.04, 0.13], [0, 0.1, 0.13], 0.3, 0.04, m, TAN_DARK)]
    for x in (-0.09, 0, 0.09):
        vest.append(box([x, -0.07, 0.155], [0.075, 0.11, 0.05], m, TAN_DARK))
        vest.append(box([x, -0.015, 0.155], [0.079, 0.015, 0.054], m, WEBBING))
    vest.append(box([0.14, 0.04, -0.12], [0.06, 0.12, 0.04], m, WEBBING))
    vest.append(part("cylinder", m, EYE, [0.15, 0.16, -0.12], radius=0.006, height=0.12,
                     segments=6))
    for x in (-0.12, 0.12):
        vest.append(bar([x, 0.15, 0.1], [x, 0.2, -0.08], 0.07, 0.025, m, TAN))
    meshes["Vest"] = vest
    # Head: a face with brow, nose, jaw, ears and eyes, under the helmet.
    meshes["Head"] = [part("sphere", m, SKIN, [0, 0, 0], None, [0.9, 1.05, 0.95], radius=0.12,
                           segments=14, rings=10),
                      box([0, -0.05, 0.06], [0.15, 0.07, 0.09], m, SKIN_SHADE),
                      box([0, 0.0, 0.117], [0.024, 0.04, 0.03], m, SKIN_SHADE, [15, 0, 0]),
                      ball([-0.037, 0.025, 0.1], 0.014, m, EYE, 6),
                      ball([0.037, 0.025, 0.1], 0.014, m, EYE, 6),
                      box([0, 0.045, 0.1], [0.11, 0.018, 0.03], m, SKIN_SHADE),
                      ball([-0.108, 0.0, 0.0], 0.022, m, SKIN_SHADE, 6),
                      ball([0.108, 0.0, 0.0], 0.022, m, SKIN_SHADE, 6)]
    meshes["Helmet"] = [part("sphere", m, HELMET, [0, 0.0, 0], None, [1, 0.62, 1.04],
                             radius=0.148, segments=14, rings=8),
                        part("cylinder", m, OLIVE_DARK, [0, -0.045, 0], None, [1, 1, 1.05],
                             radius=0.152, height=0.03, segments=14),
                        box([0, 0.0, 0.15], [0.05, 0.03, 0.02], m, WEBBING),
                        bar([-0.12, -0.07, 0.02], [-0.07, -0.2, 0.06], 0.01, 0.02, m, WEBBING),
                        bar([0.12, -0.07, 0.02], [0.07, -0.2, 0.06], 0.01, 0.02, m, WEBBING)]
    # Arms: sleeve with a pocket at the shoulder; forearm with the cuff and a gloved hand.
    meshes["Arm"] = [cap([0, 0.15, 0], [0, -0.15, 0], 0.058, m, OLIVE),
                     box([0, 0.06, 0.0], [0.124, 0.09, 0.08], m, OLIVE_DARK)]
    meshes["Forearm"] = [cap([0, 0.15, 0], [0, -0.1, 0], 0.05, m, OLIVE),
                         part("cylinder", m, OLIVE_DARK, [0, -0.08, 0], radius=0.054,
                              height=0.04, segments=10),
                         part("sphere", m, WEBBING, [0, -0.16, 0.01], None, [0.8, 1.2, 1],
                              radius=0.048, segments=10, rings=8)]
    # Legs: thigh with the cargo pocket and knee pad; shin with the boot and its sole.
    meshes["Leg"] = [cap([0, 0.2, 0], [0, -0.2, 0], 0.078, m, OLIVE),
                     box([0.0, 0.0, 0.0], [0.165, 0.12, 0.1], m, OLIVE_DARK),
                     part("sphere", m, WEBBING, [0, -0.21, 0.05], None, [1, 1.1, 0.6],
                          radius=0.06, segments=10, rings=8)]
    meshes["Shin"] = [cap([0, 0.2, 0], [0, -0.1, 0], 0.062, m, OLIVE),
                      part("cylinder", m, BOOT, [0, -0.13, 0], radius=0.066, height=0.12,
                           segments=12),
                      bar([0, -0.2, -0.05], [0, -0.2, 0.14], 0.1, 0.06, m, BOOT),
                      bar([0, -0.228, -0.055], [0, -0.228, 0.145], 0.105, 0.014, m, EYE)]
    # The rifle: the player's own, moved so its muzzle sits where the soldier's shots leave.
    gun = []
    for piece in rifle()[0].values():
        gun += piece
    meshes["Rifle"] = [{"position": [0, 0, 0.18], "children": gun}]
    return meshes


def zombie():
    m = ZOMBIE
    meshes = {}
    meshes["Hips"] = [bar([0, -0.08, 0], [0, 0.08, 0], 0.33, 0.21, m, JEANS),
                      bar([0, 0.07, 0], [0, 0.1, 0], 0.34, 0.22, m, "#3A2C22"),
                      box([0.08, -0.02, 0.108], [0.07, 0.06, 0.01], m, BLOOD)]
    # Torso: a torn shirt hanging open, ribs and bruised skin through the rips, blood down it.
    meshes["Spine"] = [bar([0, -0.26, 0], [0, 0.16, 0], 0.36, 0.21, m, SHIRT),
                       cap([-0.14, 0.19, 0], [0.14, 0.19, 0], 0.06, m, SHIRT),
                       box([0.02, -0.02, 0.104], [0.14, 0.22, 0.01], m, PALE),
                       box([0.02, -0.05, 0.108], [0.1, 0.012, 0.01], m, PALE_SHADE),
                       box([0.02, 0.0, 0.108], [0.1, 0.012, 0.01], m, PALE_SHADE),
                       box([-0.1, -0.16, 0.104], [0.1, 0.12, 0.012], m, BRUISE),
                       box([0.11, 0.05, 0.104], [0.05, 0.2, 0.012], m, BLOOD),
                       box([0.0, -0.27, 0.0], [0.3, 0.05, 0.2], m, SHIRT_DARK, [0, 0, 8]),
                       part("cylinder", m, PALE_SHADE, [0, 0.28, 0], radius=0.05, height=0.08,
                            segments=10)]
    # Head: pale, hollow eyes, an open jaw, patchy hair.
    meshes["Head"] = [part("sphere", m, PALE, [0, 0, 0], None, [0.88, 1.05, 0.95], radius=0.12,
                           segments=14, rings=10),
                      box([0, -0.07, 0.055], [0.12, 0.05, 0.09], m, PALE_SHADE, [12, 0, 0]),
                      box([0, -0.055, 0.105], [0.07, 0.025, 0.01], m, BLOOD),
                      ball([-0.037, 0.025, 0.098], 0.02, m, "#2A1E20", 6),
                      ball([0.037, 0.025, 0.098], 0.02, m, "#2A1E20", 6),
                      ball([-0.037, 0.025, 0.108], 0.006, m, "#E8E0A0", 4),
                      ball([0.037, 0.025, 0.108], 0.006, m, "#E8E0A0", 4),
                      box([0, 0.005, 0.115], [0.02, 0.035, 0.025], m, PALE_SHADE),
                      part("sphere", m, HAIR, [0.02, 0.06, -0.02], None, [1, 0.6, 1],
                           radius=0.1, segments=10, rings=6),
                      box([0.06, 0.04, 0.08], [0.04, 0.05, 0.01], m, BLOOD)]
    # Arms: a torn sleeve over bare skin; long-fingered hands.
    meshes["Arm"] = [cap([0, 0.15, 0], [0, -0.15, 0], 0.05, m, PALE),
                     part("cylinder", m, SHIRT, [0, 0.08, 0], radius=0.058, height=0.14,
                          segments=10),
                     box([0.0, -0.01, 0.045], [0.04, 0.05, 0.02], m, SHIRT_DARK, [0, 0, 20])]
    meshes["Forearm"] = [cap([0, 0.15, 0], [0, -0.12, 0], 0.042, m, PALE),
                         box([0.02, 0.04, 0.04], [0.03, 0.1, 0.01], m, BRUISE),
                         part("sphere", m, PALE_SHADE, [0, -0.16, 0.01], None, [0.7, 1.3, 1],
                              radius=0.045, segments=10, rings=8)]
    for x in (-0.02, 0.0, 0.02):
        meshes["Forearm"].append(cap([x, -0.2, 0.02], [x, -0.25, 0.03], 0.009, m, PALE_SHADE, 6))
    # Legs: jeans ripped at one knee, ragged hems over bare shins and worn shoes.
    meshes["Leg"] = [cap([0, 0.2, 0], [0, -0.2, 0], 0.074, m, JEANS),
                     part("sphere", m, PALE, [0.0, -0.2, 0.05], None, [1, 1, 0.55],
                          radius=0.055, segments=10, rings=6),
                     box([0.05, 0.05, 0.0], [0.06, 0.1, 0.15], m, JEANS_DARK)]
    meshes["Shin"] = [cap([0, 0.2, 0], [0, -0.16, 0], 0.055, m, PALE),
                      part("cylinder", m, JEANS_DARK, [0, 0.1, 0], radius=0.068, height=0.2,
                           segments=10),
                      box([0.03, -0.005, 0.03], [0.05, 0.04, 0.04], m, JEANS_DARK, [20, 0, 0]),
                      bar([0, -0.2, -0.04], [0, -0.2, 0.13], 0.095, 0.055, m, "#4A3A2C"),
                      box([0.02, -0.02, 0.06], [0.03, 0.05, 0.01], m, BLOOD)]
    return meshes


# Which mesh each drawing object of a body wears.
SLOTS = {"HipsMesh": "Hips", "SpineMesh": "Spine", "HeadMesh": "Head", "Helmet": "Helmet",
         "Vest": "Vest", "ArmLMesh": "Arm", "ArmRMesh": "Arm", "ForearmLMesh": "Forearm",
         "ForearmRMesh": "Forearm", "LegLMesh": "Leg", "LegRMesh": "Leg", "ShinLMesh": "Shin",
         "ShinRMesh": "Shin"}
TEMPLATES = {"Soldier": ("Soldier", SOLDIER), "RagdollEnemy": ("Soldier", SOLDIER),
             "Zombie": ("Zombie", ZOMBIE), "RagdollZombie": ("Zombie", ZOMBIE)}
RIFLE_PARTS = ("Stock", "Barrel", "Magazine")


def dress(template, prefix, material):
    """Points each drawing object's renderer at its mesh and takes away the old primitive's
    scale, keeping the template's layout and every other field."""
    path = os.path.join(ROOT, "assets", "templates", template + ".json")
    with open(path) as source:
        text = source.read()
    for name, slot in list(SLOTS.items()) + [("Stock", "Rifle")]:
        pattern = re.compile(r'("name": "%s",\s*"position": )(\[[^\]]*\]),(?:\s*"scale": \[[^\]]*\],)?'
                             r'(\s*"behaviours": \[\{"class": "MeshRenderer", "mesh": ")[^"]*'
                             r'(", "material": ")[^"]*(")' % name)
        # The rifle's mesh is placed in the rifle's own frame, in the guns' own materials.
        rifle_part = name == "Stock"
        worn = METAL if rifle_part else material
        text = pattern.sub(lambda g: g.group(1) + ("[0, 0, 0]" if rifle_part else g.group(2)) +
                           "," + g.group(3) + prefix + slot + g.group(4) + worn + g.group(5), text)
    # The rifle is one mesh now: its barrel and magazine boxes go.
    for name in RIFLE_PARTS[1:]:
        text = re.sub(r'\{\s*"name": "%s",\s*"position": \[[^\]]*\],\s*"scale": \[[^\]]*\],'
                      r'\s*"behaviours": \[[^\]]*\]\s*\},\s*' % name, "", text)
    json.loads(text)
    with open(path, "w") as out:
        out.write(text)


def main():
    for prefix, build in (("Soldier", soldier), ("Zombie", zombie)):
        for name, parts in build().items():
            write(prefix + name, parts)
    for template, (prefix, material) in TEMPLATES.items():
        dress(template, prefix, material)


if __name__ == "__main__":
    main()
