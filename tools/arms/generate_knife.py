#!/usr/bin/env python3
"""Writes the quick knife and the gloved fist that holds it, as model recipes:

    assets/meshes/Knife.json       the combat knife: blade along +z, edge down (-y)
    assets/meshes/KnifeGlove.json  the right fist round the handle, forearm sleeve and cuff

The fist is modelled in the frame of the player's knife grip (`KnifeArm/Grip` in
assets/templates/Player.json): the handle runs along z through the origin, the knife is turned
so its edge faces +x and its flats face up and down, the back of the hand is up. The forearm
leaves the wrist backwards, down and to the right, out of the bottom right of the view.

Every model written here and by the guns' and people's generators has its ambient occlusion
baked into its parts' shades (occlusion.py).

Deterministic: run it, and commit it together with what it writes.

    python3 tools/arms/generate_knife.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from occlusion import bake  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
MESHES = os.path.join(ROOT, "assets", "meshes")

STEEL = "KnifeSteel"
GRIP = "KnifeGrip"
HANDLE = 0.0125  # the knife grip's radius: what the fist closes round


def r(value):
    return round(value, 4)


def vec(values):
    return [r(v) for v in values]


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def add(a, b):
    return [a[i] + b[i] for i in range(3)]


def scale(a, s):
    return [v * s for v in a]


def length(a):
    return math.sqrt(sum(v * v for v in a))


def y_onto(direction):
    """Euler angles (x, y, 0) that turn the up axis onto `direction` (z, then x, then y)."""
    d = scale(direction, 1.0 / length(direction))
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, d[1]))))
    yaw = math.degrees(math.atan2(d[0], d[2])) if abs(d[1]) < 0.9999 else 0.0
    return [r(pitch), r(yaw), 0]


def part(kind, material, color, position, rotation=None, scale_=None, **shape):
    p = {"type": kind}
    p.update(shape)
    p["position"] = vec(position)
    if rotation and any(rotation):
        p["rotation"] = rotation
    if scale_:
        p["scale"] = scale_
    p["material"] = material
    p["color"] = color
    return p


def segment(a, b, radius, material, color, segments=12):
    """A capsule from a to b, its caps round the joints."""
    axis = sub(b, a)
    return part("capsule", material, color, scale(add(a, b), 0.5), y_onto(axis),
                radius=r(radius), height=r(length(axis) + 2 * radius), segments=segments)


def tube(a, b, radius, material, color, segments=16, squash=None):
    axis = sub(b, a)
    return part("cylinder", material, color, scale(add(a, b), 0.5), y_onto(axis), squash,
                radius=r(radius), height=r(length(axis)), segments=segments)


def knife():
    blade = "#D8DDE2"
    dark_steel = "#5A6068"
    parts = []
    # The blade: a triangular prism, spine up and edge down, flattened to 5.6 mm at the spine;
    # a three-sided cone of the same section makes the point.
    blade_turn = [0, -90, -90]
    parts.append(part("cylinder", STEEL, blade, [0, 0, 0.075], blade_turn, [1, 1, 0.2],
                      segments=3, radius=0.016, height=0.14))
    parts.append(part("cone", STEEL, blade, [0, 0, 0.145], blade_turn, [1, 1, 0.2],
                      segments=3, radius=0.016, height=0.045))
    # The fuller along both flats, and the saw teeth on the spine.
    parts.append(part("box", STEEL, "#7A8088", [0, 0.002, 0.065], size=[0.0046, 0.003, 0.085]))
    for i in range(4):
        parts.append(part("box", STEEL, "#A0A6AE", [0, 0.008, 0.025 + 0.009 * i], [45, 0, 0],
                          size=[0.005, 0.005, 0.005]))
    # Cross guard: a round bar through a plate.
    parts.append(part("cylinder", STEEL, dark_steel, [0, -0.004, 0], segments=12,
                      radius=0.0045, height=0.052))
    parts.append(part("box", STEEL, dark_steel, [0, -0.004, 0], size=[0.014, 0.03, 0.007]))
    # The grip, oval in section, ringed, and a steel pommel.
    grip_turn = [90, 0, 0]
    oval = [0.78, 1, 1]
    parts.append(part("cylinder", GRIP, "#2A2724", [0, -0.002, -0.06], grip_turn, oval,
                      segments=16, radius=0.013, height=0.11))
    for z in (-0.03, -0.055, -0.08):
        parts.append(part("cylinder", GRIP, "#151311", [0, -0.002, z], grip_turn, oval,
                          segments=16, radius=0.0138, height=0.004))
    parts.append(part("sphere", STEEL, dark_steel, [0, -0.002, -0.118], None, [0.8, 0.9, 0.7],
                      segments=14, rings=10, radius=0.015))
    return parts


def arc_point(radius, degrees, z, squash=(1.0, 1.0)):
    """A point `radius` out from the z axis at `degrees`; `squash` stretches x and y."""
    a = math.radians(degrees)
    return [radius * math.cos(a) * squash[0], radius * math.sin(a) * squash[1], z]


def glove(handle=(HANDLE, HANDLE), thumb_tip=(-0.014, -0.016, 0.036), forearm=(0.35, -0.45, -0.82)):
    """The right fist round a handle along z through the origin, `handle` its half width (x) and
    half height (y); the knife's is round. Bigger handles (a grenade, a detonator) open the fist
    round them; the thumb reaches `thumb_tip`."""
    leather = "#2E2F2A"
    pads = "#3C3D35"
    palm = "#35362F"
    strap = "#22231E"
    sleeve = "#4E5538"
    sx, sy = handle[0] / HANDLE, handle[1] / HANDLE
    parts = []
    # Back of the hand over the handle, the palm against its left and top.
    parts.append(part("capsule", GRIP, leather, [0.006 * sx, 0.019 * sy, -0.004], [90, 0, 0],
                      [1.3, 1, 0.55], radius=0.021, height=0.1, segments=16))
    parts.append(part("capsule", GRIP, palm, [-0.014 * sx, 0.004 * sy, -0.006], [90, 0, 0],
                      [0.6, 1, 1.05], radius=0.019, height=0.094, segments=16))
    # Four fingers from the knuckles on the top right, down the edge side, under the handle
    # and up its left: three bones each, thinner towards the little finger.
    fingers = [(0.031, 0.0098), (0.0105, 0.0100), (-0.0105, 0.0094), (-0.031, 0.0082)]
    for z, radius in fingers:
        wrap = HANDLE + radius
        # Round the handle's own shape: each joint sits `radius` off its surface.
        def out(extra, degrees):
            grow = [(handle[i] + radius + extra) / (wrap + extra) for i in (0, 1)]
            return arc_point(wrap + extra, degrees, z, grow)
        knuckle = out(0.004, 62)
        joints = [knuckle, out(0.0, -12), out(0.0, -95), out(-0.002, -160)]
        for a, b in zip(joints, joints[1:]):
            parts.append(segment(a, b, radius, GRIP, leather))
        parts.append(part("sphere", GRIP, pads, knuckle, segments=10, rings=8,
                          radius=r(radius * 1.15)))
    # The thumb from the heel of the hand along the left, over the index finger's tip.
    base = [-0.022 * sx, 0.012 * sy, -0.03]
    joint = [-0.026 * sx, -0.004 * sy, 0.012]
    parts.append(segment(base, joint, 0.011, GRIP, leather))
    parts.append(segment(joint, list(thumb_tip), 0.0095, GRIP, leather))
    # Wrist, cuff with its strap, and the sleeve leaving the view at the bottom right.
    f = scale(forearm, 1.0 / length(forearm))
    wrist = [0.004 * sx, 0.006 * sy, -0.052]
    parts.append(tube(wrist, add(wrist, scale(f, 0.055)), 0.029, GRIP, leather))
    parts.append(tube(add(wrist, scale(f, 0.03)), add(wrist, scale(f, 0.045)), 0.0305, GRIP,
                      strap))
    sleeve_start = add(wrist, scale(f, 0.05))
    parts.append(tube(sleeve_start, add(sleeve_start, scale(f, 0.02)), 0.038, GRIP, "#444A30"))
    parts.append(tube(add(sleeve_start, scale(f, 0.02)), add(sleeve_start, scale(f, 0.32)),
                      0.041, GRIP, sleeve))
    return parts


def write(name, parts):
    bake(parts)
    lines = ",\n".join("    " + json.dumps(p) for p in parts)
    text = '{\n  "type": "model",\n  "parts": [\n' + lines + "\n  ]\n}\n"
    with open(os.path.join(MESHES, name + ".json"), "w") as out:
        out.write(text)


def main():
    write("Knife", knife())
    write("KnifeGlove", glove())


if __name__ == "__main__":
    main()
