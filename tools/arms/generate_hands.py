#!/usr/bin/env python3
"""Writes what the right hand holds besides the guns and the knife, and the gloved fist round
each, as model recipes in the frame of the hand's `Model` (assets/templates/WeaponRig.json):

    assets/meshes/HandGrenade.json     the frag grenade: ribbed body, fuze, spoon and pin ring
    assets/meshes/Detonator.json       the C4 detonator: rubber-gripped case, switch guard,
                                       antenna (its button is a part of its own: it is pressed)
    assets/meshes/GloveGrenade.json    the fist round the grenade, thumb on the spoon
    assets/meshes/GloveSticky.json     the fist round the bigger sticky bomb
    assets/meshes/GloveDetonator.json  the fist round the detonator, thumb on its button

The fists are the knife's glove (generate_knife.py) opened round a bigger handle and rolled a
quarter turn, so the back of the hand is to the right and the thumb on top, as it is on the
guns. Deterministic: run it, and commit it together with what it writes.

    python3 tools/arms/generate_hands.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generate_guns import BLACK, DARK, METAL, OD, POLYMER, STEEL, ball, bar, box, rod  # noqa: E402
from generate_knife import glove, part, write  # noqa: E402

# The fist's frame is rolled a quarter turn to the right in the hand's: its up is the hand's
# right, its left the hand's up. These take a point or a direction from the hand's frame to it.
ROLL = [0, 0, -90]


def rolled(v):
    return (-v[1], v[0], v[2])


FOREARM = rolled((0.35, -0.45, -0.82))  # back, down and right, out of the bottom of the view


def grenade():
    parts = [part("sphere", POLYMER, OD, [0, 0, 0], None, [1, 1.15, 1], segments=16, rings=12,
                  radius=0.033)]
    for y in (-0.018, 0.0, 0.018):  # the segmented fragmentation body
        parts.append(part("cylinder", POLYMER, "#3F4530", [0, y, 0], segments=16,
                          radius=0.0325 if y == 0 else 0.028, height=0.003))
    parts.append(part("cylinder", METAL, STEEL, [0, 0.042, 0], segments=12, radius=0.0095,
                      height=0.016))
    parts.append(part("cylinder", METAL, "#5A6068", [0, 0.051, 0], segments=12, radius=0.006,
                      height=0.004))
    # The spoon runs from the fuze down the back of the body; the pin's ring hangs at its side.
    parts.append(bar([0, 0.05, -0.008], [0, 0.036, -0.03], 0.012, 0.002, METAL, "#6A7078"))
    parts.append(bar([0, 0.036, -0.03], [0, 0.0, -0.037], 0.011, 0.002, METAL, "#6A7078"))
    parts.append(part("cylinder", METAL, "#9AA0A8", [-0.016, 0.046, 0.0], [0, 0, 90], segments=12,
                      radius=0.009, height=0.0015))
    parts.append(rod([-0.006, 0.046, 0.0], [-0.013, 0.046, 0.0], 0.0012, METAL, "#9AA0A8", 6))
    return parts


def detonator():
    parts = [bar([0, 0, -0.045], [0, 0, 0.045], 0.04, 0.03, POLYMER, BLACK)]
    for side in (-1, 1):  # rubber grip panels
        parts.append(box([side * 0.0205, -0.002, -0.008], [0.002, 0.022, 0.05], POLYMER, DARK))
    # A guard round the button so it isn't pressed by accident, and a safety switch behind it.
    for side in (-1, 1):
        parts.append(box([side * 0.011, 0.018, 0.02], [0.003, 0.008, 0.022], POLYMER, DARK))
    parts.append(box([0, 0.017, -0.012], [0.01, 0.004, 0.008], METAL, STEEL))
    parts.append(rod([0.012, 0.015, -0.035], [0.012, 0.075, -0.035], 0.0022, METAL, STEEL, 8))
    parts.append(ball([0.012, 0.076, -0.035], 0.004, METAL, STEEL, 8))
    parts.append(box([-0.01, 0.0152, -0.034], [0.008, 0.0006, 0.006], POLYMER, "#3FAF4A"))
    return parts


def fist(half, thumb):
    """The rolled glove round a handle of `half` (hand's x, y) through the item's centre."""
    return [{"position": [0, 0, 0], "rotation": ROLL,
             "children": glove((half[1], half[0]), rolled(thumb), FOREARM)}]


def main():
    write("HandGrenade", grenade())
    write("Detonator", detonator())
    write("GloveGrenade", fist((0.03, 0.031), (0.0, 0.038, 0.006)))
    write("GloveSticky", fist((0.037, 0.037), (0.0, 0.044, 0.006)))
    write("GloveDetonator", fist((0.021, 0.016), (0.0, 0.024, 0.02)))


if __name__ == "__main__":
    main()
