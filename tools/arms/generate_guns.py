#!/usr/bin/env python3
"""Writes the first-person guns (the six firearms, the rocket launcher and the bow) and the
gloved arms that hold each one, as model recipes:

    assets/meshes/Gun<Kind>Body.json      frame or receiver, barrel, stock, grip and sights
    assets/meshes/Gun<Kind><Moving>.json  the parts the weapon clips move: Slide, Bolt,
                                          Magazine, Trigger (each drawn on its own object);
                                          the launcher's Magazine is the rocket in its muzzle,
                                          the bow's Arrow the nocked arrow and its Charge the
                                          explosive head shown on a charged one
    assets/meshes/Gun<Kind>Arms.json      both sleeves and gloves, fingers closed round the
                                          grip and the foregrip of that gun
    assets/templates/Pickup<Kind>.json    the gun lying on a table to be picked up: its `Model`
                                          is the same pieces (the rest of the file is kept)

Everything is in the frame of the gun object (`Gun/Weapon` in assets/templates/Weapon*.json):
muzzle along +z, up +y, the right hand on the grip. The sight line is the eye height of the
gun's aim position: nothing rises above it, so the sight picture the weapon tests hold stays
true. Edges are bevelled by drawing square bars as octagonal prisms; round metal is cylinders.

Deterministic: run it, and commit it together with what it writes.

    python3 tools/arms/generate_guns.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generate_knife import add, length, part, r, scale, segment, sub, tube, vec, write, y_onto  # noqa: E402

METAL = "GunMetal"
POLYMER = "GunPolymer"
WOOD = "GunWood"
GLOVE = "KnifeGrip"

BLUED = "#2C2F33"
STEEL = "#4A4F55"
BLACK = "#1C1D1F"
DARK = "#121314"
TAN = "#8C7B5C"
WALNUT = "#6A4326"
WALNUT_DARK = "#4A2D18"
OD = "#4B5238"

LEATHER = "#2E2F2A"
KNUCKLE = "#3C3D35"
STRAP = "#22231E"
SLEEVE = "#4E5538"
CUFF = "#444A30"

OCTAGON_RADIUS = 0.5 / math.cos(math.radians(22.5))  # flats 1 apart


def norm(a):
    return scale(a, 1.0 / length(a))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def along(origin, *terms):
    """origin + sum of (scalar, vector) terms."""
    p = list(origin)
    for s, v in terms:
        p = add(p, scale(v, s))
    return p


def bar(a, b, width, depth, material, color):
    """A bevelled bar from a to b: width across x, depth across the other side; a and b lie in
    one plane of constant x (or the bar runs along x), so the cross-section keeps its width."""
    axis = sub(b, a)
    holder = {"position": vec(scale(add(a, b), 0.5)), "rotation": y_onto(axis),
              "scale": [r(width), 1, r(depth)]}
    holder["children"] = [part("cylinder", material, color, [0, 0, 0], [0, 22.5, 0],
                               segments=8, radius=r(OCTAGON_RADIUS), height=r(length(axis)))]
    return holder


def zbar(z0, z1, y, width, height, material, color, x=0.0):
    return bar([x, y, z0], [x, y, z1], width, height, material, color)


def box(centre, size, material, color, rotation=None):
    return part("box", material, color, centre, rotation, size=vec(size))


def rod(a, b, radius, material, color, segments=12):
    return tube(a, b, radius, material, color, segments)


def zrod(z0, z1, y, radius, material, color, x=0.0, segments=12):
    return tube([x, y, z0], [x, y, z1], radius, material, color, segments)


def ball(centre, radius, material, color, segments=10):
    return part("sphere", material, color, centre, segments=segments, rings=max(4, segments - 2),
                radius=r(radius))


def rail(z0, z1, y, width, material, color):
    """A picatinny rail: a flat bar with cross slots."""
    parts = [zbar(z0, z1, y, width, 0.005, material, color)]
    z = z0 + 0.006
    while z < z1 - 0.004:
        parts.append(box([0, y + 0.003, z], [width * 0.95, 0.002, 0.004], material, color))
        z += 0.01
    return parts


def trigger_guard(z_back, z_front, y_top, y_bottom, material, color):
    return [box([0, y_bottom, (z_back + z_front) / 2], [0.008, 0.004, z_front - z_back + 0.004],
                material, color),
            box([0, (y_top + y_bottom) / 2, z_front], [0.008, y_top - y_bottom, 0.004], material,
                color)]


def blade(top, bottom):
    """A trigger: a curved blade in two short bars."""
    middle = [0, (top[1] + bottom[1]) / 2, max(top[2], bottom[2]) + 0.003]
    return [bar(top, middle, 0.005, 0.004, METAL, STEEL),
            bar(middle, bottom, 0.005, 0.004, METAL, STEEL)]


def pistol():
    body, slide, mag = [], [], []
    # Polymer frame with its dust-cover rail, and the raked grip with textured panels.
    body.append(zbar(-0.05, 0.11, -0.004, 0.024, 0.02, POLYMER, BLACK))
    body.append(zbar(0.05, 0.11, -0.015, 0.02, 0.008, POLYMER, BLACK))
    grip_top, grip_bottom = [0, -0.01, -0.022], [0, -0.1, -0.046]
    body.append(bar(grip_top, grip_bottom, 0.027, 0.042, POLYMER, BLACK))
    for side in (-1, 1):
        body.append(bar(add(grip_top, [side * 0.0135, -0.02, -0.005]),
                        add(grip_bottom, [side * 0.0135, 0.012, 0.003]), 0.002, 0.03, POLYMER,
                        DARK))
    body.append(zbar(-0.066, -0.046, 0.006, 0.022, 0.01, POLYMER, BLACK))  # beavertail
    body += trigger_guard(-0.002, 0.05, -0.012, -0.036, POLYMER, BLACK)
    body.append(zrod(0.1, 0.124, 0.019, 0.0068, METAL, STEEL))  # barrel crown
    # Slide: bevelled steel, rear serrations, ejection port, three-dot sights below the eye.
    slide.append(zbar(-0.062, 0.122, 0.0195, 0.027, 0.021, METAL, BLUED))
    for i in range(6):
        z = -0.056 + 0.005 * i
        for side in (-1, 1):
            slide.append(box([side * 0.0136, 0.02, z], [0.0015, 0.016, 0.0022], METAL, DARK))
    slide.append(box([0.006, 0.0302, 0.025], [0.014, 0.0015, 0.04], METAL, DARK))
    for x in (-0.0065, 0.0065):
        slide.append(box([x, 0.0335, -0.055], [0.006, 0.007, 0.006], METAL, BLACK))
    slide.append(box([0, 0.0335, 0.113], [0.004, 0.007, 0.006], METAL, BLACK))
    mag.append(bar(add(grip_bottom, [0, 0.004, 0.001]), add(grip_bottom, [0, -0.008, -0.002]),
                   0.026, 0.044, POLYMER, DARK))
    grip = {"top": grip_top, "bottom": grip_bottom, "half": [0.0135, 0.021],
            "trigger": [0, -0.024, 0.016], "arm": [0.3, -0.75, -0.6], "wrist": -0.018}
    support = {"cup": True}
    return {"Body": body, "Slide": slide, "Magazine": mag,
            "Trigger": blade([0, -0.012, 0.014], [0, -0.03, 0.014])}, grip, support


def smg():
    body, slide, bolt, mag = [], [], [], []
    # Round receiver with the cocking tube over it, polymer lower, handguard and the barrel
    # with its hooded front sight and drum rear sight.
    body.append(zrod(-0.1, 0.14, 0.006, 0.019, METAL, BLUED, segments=16))
    body.append(zrod(0.08, 0.2, 0.021, 0.0065, METAL, BLUED))
    body.append(zbar(-0.09, 0.06, -0.018, 0.032, 0.022, POLYMER, BLACK))
    body.append(zbar(0.13, 0.225, -0.002, 0.042, 0.04, POLYMER, BLACK))
    for z in (0.15, 0.17, 0.19, 0.21):
        body.append(box([0, -0.002, z], [0.0435, 0.03, 0.004], POLYMER, DARK))
    body.append(zrod(0.22, 0.265, 0.008, 0.0075, METAL, STEEL))
    body.append(zrod(0.235, 0.25, 0.008, 0.0105, METAL, BLUED))
    body.append(zrod(0.19, 0.205, 0.029, 0.0085, METAL, BLUED))
    body.append(box([0, 0.029, 0.198], [0.002, 0.014, 0.003], METAL, DARK))
    body.append(box([0, 0.026, 0.18], [0.012, 0.008, 0.03], METAL, BLUED))
    body.append(rod([-0.01, 0.03, -0.06], [0.01, 0.03, -0.06], 0.009, METAL, BLUED))
    body.append(box([0, 0.0225, -0.06], [0.014, 0.008, 0.012], METAL, BLUED))
    grip_top, grip_bottom = [0, -0.022, -0.028], [0, -0.1, -0.05]
    body.append(bar(grip_top, grip_bottom, 0.028, 0.036, POLYMER, BLACK))
    body += trigger_guard(-0.012, 0.03, -0.028, -0.05, POLYMER, BLACK)
    # Collapsing stock: two rods and a butt plate.
    for x in (-0.012, 0.012):
        body.append(zrod(-0.26, -0.1, 0.0, 0.004, METAL, STEEL, x=x, segments=8))
    body.append(bar([0, 0.02, -0.262], [0, -0.055, -0.262], 0.04, 0.012, POLYMER, BLACK))
    # Cocking handle on the tube, folded forward; the bolt's port on the right.
    slide.append(rod([0.006, 0.021, 0.135], [0.026, 0.021, 0.13], 0.0035, METAL, BLUED, 8))
    slide.append(ball([0.028, 0.021, 0.13], 0.005, METAL, BLACK, 8))
    bolt.append(box([0.0175, 0.012, 0.02], [0.003, 0.012, 0.035], METAL, DARK))
    # Curved magazine in two straight runs.
    m0, m1, m2 = [0, -0.02, 0.05], [0, -0.085, 0.06], [0, -0.14, 0.082]
    mag.append(bar(m0, m1, 0.02, 0.03, METAL, BLUED))
    mag.append(bar(m1, m2, 0.02, 0.03, METAL, BLUED))
    grip = {"top": grip_top, "bottom": grip_bottom, "half": [0.014, 0.018],
            "trigger": [0, -0.036, 0.005], "arm": [0.3, -0.6, -0.74]}
    support = {"centre": [0, -0.002, 0.185], "half": 0.021, "arm": [-0.4, -0.55, -0.73]}
    return {"Body": body, "Slide": slide, "Bolt": bolt, "Magazine": mag,
            "Trigger": blade([0, -0.026, 0.0], [0, -0.043, 0.0])}, grip, support


def rifle():
    body, slide, bolt, mag = [], [], [], []
    # Flat-top upper on a lower receiver, the rail, a ribbed handguard, the barrel and flash
    # hider, the front sight post and the folding rear sight, all under the eye line.
    body.append(zbar(-0.13, 0.13, 0.021, 0.032, 0.034, METAL, BLUED))
    body.append(zbar(-0.1, 0.08, -0.012, 0.03, 0.032, METAL, BLUED))
    body.append(box([0, -0.03, 0.05], [0.028, 0.012, 0.05], METAL, BLUED))
    body += rail(-0.12, 0.12, 0.04, 0.022, METAL, BLACK)
    body.append(zbar(0.13, 0.32, 0.012, 0.044, 0.046, POLYMER, BLACK))
    for z in (0.15, 0.19, 0.23, 0.27):
        for side in (-1, 1):
            body.append(box([side * 0.022, 0.02, z], [0.002, 0.008, 0.02], POLYMER, DARK))
    body.append(zrod(0.32, 0.415, 0.006, 0.0075, METAL, STEEL))
    body.append(zrod(0.41, 0.44, 0.006, 0.0105, METAL, BLACK))
    body.append(bar([0, 0.035, 0.3], [0, 0.048, 0.3], 0.016, 0.012, METAL, BLUED))
    body.append(box([0, 0.055, 0.3], [0.003, 0.01, 0.004], METAL, BLACK))
    for x in (-0.007, 0.007):
        body.append(box([x, 0.052, 0.3], [0.003, 0.012, 0.006], METAL, BLUED))
    body.append(box([0, 0.047, -0.09], [0.018, 0.006, 0.014], METAL, BLACK))
    for x in (-0.0065, 0.0065):
        body.append(box([x, 0.054, -0.09], [0.005, 0.009, 0.008], METAL, BLACK))
    body.append(box([0.03, -0.01, 0.24], [0.014, 0.014, 0.05], METAL, BLACK))  # laser module
    body.append(zrod(0.264, 0.266, -0.01, 0.004, METAL, "#A02020", x=0.03, segments=8))
    # Buffer tube and a stock with its cheek riser and butt pad.
    body.append(zrod(-0.28, -0.12, 0.012, 0.015, METAL, BLACK))
    body.append(zbar(-0.36, -0.22, -0.008, 0.036, 0.05, POLYMER, BLACK))
    body.append(zbar(-0.34, -0.23, 0.022, 0.028, 0.016, POLYMER, BLACK))
    body.append(zbar(-0.375, -0.36, -0.008, 0.037, 0.058, POLYMER, DARK))
    grip_top, grip_bottom = [0, -0.026, -0.055], [0, -0.105, -0.078]
    body.append(bar(grip_top, grip_bottom, 0.026, 0.034, POLYMER, BLACK))
    body += trigger_guard(-0.045, 0.012, -0.028, -0.046, METAL, BLUED)
    slide.append(box([0, 0.035, -0.125], [0.032, 0.006, 0.02], METAL, BLACK))
    bolt.append(box([0.0165, 0.018, 0.0], [0.003, 0.016, 0.055], METAL, DARK))
    bolt.append(rod([0.017, 0.02, -0.04], [0.024, 0.02, -0.045], 0.004, METAL, BLUED, 8))
    m0, m1, m2 = [0, -0.03, 0.05], [0, -0.1, 0.056], [0, -0.16, 0.078]
    mag.append(bar(m0, m1, 0.024, 0.058, METAL, TAN))
    mag.append(bar(m1, m2, 0.024, 0.056, METAL, TAN))
    grip = {"top": grip_top, "bottom": grip_bottom, "half": [0.013, 0.017],
            "trigger": [0, -0.038, -0.02], "arm": [0.3, -0.6, -0.74]}
    support = {"centre": [0, 0.012, 0.17], "half": 0.023, "arm": [-0.4, -0.55, -0.73]}
    return {"Body": body, "Slide": slide, "Bolt": bolt, "Magazine": mag,
            "Trigger": blade([0, -0.028, -0.022], [0, -0.043, -0.022])}, grip, support


def shotgun():
    body, slide = [], []
    # Steel receiver, the barrel with its vent rib and bead, the magazine tube under it and a
    # walnut stock with its dark butt pad.
    body.append(zbar(-0.08, 0.14, -0.002, 0.042, 0.058, METAL, BLUED))
    body.append(box([0.021, 0.004, 0.02], [0.002, 0.018, 0.06], METAL, DARK))
    body.append(zrod(0.14, 0.51, 0.012, 0.0105, METAL, BLUED, segments=16))
    body.append(zbar(0.15, 0.49, 0.0245, 0.006, 0.004, METAL, BLUED))
    body.append(ball([0, 0.0262, 0.49], 0.0035, METAL, "#E8E2C0", 8))
    body.append(zrod(0.14, 0.47, -0.016, 0.0095, METAL, BLUED))
    body.append(zrod(0.47, 0.48, -0.016, 0.0105, METAL, STEEL))
    body.append(box([0, -0.002, 0.44], [0.008, 0.03, 0.012], METAL, BLUED))
    body.append(bar([0, -0.01, -0.08], [0, -0.03, -0.2], 0.036, 0.05, WOOD, WALNUT))
    body.append(bar([0, -0.03, -0.2], [0, -0.05, -0.36], 0.038, 0.075, WOOD, WALNUT))
    body.append(bar([0, -0.05, -0.36], [0, -0.052, -0.375], 0.039, 0.08, POLYMER, DARK))
    body += trigger_guard(-0.03, 0.03, -0.03, -0.05, METAL, BLUED)
    slide.append(zbar(0.19, 0.31, -0.016, 0.044, 0.038, WOOD, WALNUT))
    for z in (0.205, 0.22, 0.235, 0.25, 0.265, 0.28, 0.295):
        slide.append(zbar(z - 0.002, z + 0.002, -0.016, 0.0455, 0.0395, WOOD, WALNUT_DARK))
    for x in (-0.012, 0.012):
        slide.append(zbar(0.09, 0.2, -0.008, 0.003, 0.004, METAL, STEEL, x=x))
    grip = {"top": [0, -0.02, -0.07], "bottom": [0, -0.08, -0.12], "half": [0.017, 0.022],
            "trigger": [0, -0.036, 0.0], "arm": [0.3, -0.6, -0.74]}
    support = {"centre": [0, -0.016, 0.25], "half": 0.022, "arm": [-0.4, -0.55, -0.73]}
    return {"Body": body, "Slide": slide,
            "Trigger": blade([0, -0.028, 0.0], [0, -0.045, 0.0])}, grip, support


def sniper():
    body, bolt, mag = [], [], []
    # Round action and heavy barrel with a muzzle brake, a green synthetic stock with cheek
    # piece, and the scope on two rings: bell, tube, turrets, eyepiece.
    body.append(zrod(-0.1, 0.1, 0.008, 0.016, METAL, BLUED, segments=16))
    body.append(zrod(0.1, 0.52, 0.008, 0.0095, METAL, BLUED, segments=14))
    body.append(zrod(0.52, 0.56, 0.008, 0.0135, METAL, BLACK))
    for z in (0.53, 0.545):
        body.append(box([0, 0.008, z], [0.03, 0.008, 0.006], METAL, DARK))
    body.append(zbar(0.09, 0.3, -0.016, 0.038, 0.036, POLYMER, OD))
    body.append(zbar(-0.12, 0.1, -0.018, 0.04, 0.044, POLYMER, OD))
    body.append(bar([0, -0.02, -0.12], [0, -0.04, -0.21], 0.036, 0.04, POLYMER, OD))
    body.append(zbar(-0.42, -0.2, -0.035, 0.038, 0.09, POLYMER, OD))
    body.append(zbar(-0.4, -0.24, 0.019, 0.03, 0.024, POLYMER, OD))
    body.append(zbar(-0.435, -0.42, -0.035, 0.039, 0.095, POLYMER, DARK))
    body.append(box([0, -0.005, 0.3], [0.036, 0.02, 0.01], POLYMER, DARK))
    for x in (-0.01, 0.01):
        body.append(zrod(0.18, 0.29, -0.037, 0.004, METAL, BLACK, x=x, segments=8))
    body += trigger_guard(-0.07, -0.02, -0.04, -0.058, METAL, BLACK)
    for z in (-0.06, 0.06):
        body.append(box([0, 0.032, z], [0.014, 0.016, 0.018], METAL, BLACK))
        body.append(zrod(z - 0.009, z + 0.009, 0.06, 0.0175, METAL, BLACK, segments=16))
    body.append(zrod(-0.1, 0.1, 0.06, 0.015, METAL, BLACK, segments=16))
    body.append(zrod(0.1, 0.155, 0.06, 0.0215, METAL, BLACK, segments=18))
    body.append(zrod(0.153, 0.156, 0.06, 0.018, METAL, "#3A5A8A", segments=18))
    body.append(zrod(-0.15, -0.1, 0.06, 0.019, METAL, BLACK, segments=18))
    body.append(rod([0, 0.074, 0.0], [0, 0.081, 0.0], 0.008, METAL, STEEL))
    body.append(rod([0.014, 0.06, 0.0], [0.022, 0.06, 0.0], 0.008, METAL, STEEL))
    bolt.append(rod([0.014, 0.012, -0.06], [0.046, -0.004, -0.068], 0.0035, METAL, STEEL, 8))
    bolt.append(ball([0.05, -0.006, -0.069], 0.0085, METAL, BLACK))
    mag.append(box([0, -0.045, 0.03], [0.026, 0.03, 0.06], METAL, BLACK))
    grip = {"top": [0, -0.025, -0.1], "bottom": [0, -0.09, -0.13], "half": [0.017, 0.02],
            "trigger": [0, -0.045, -0.045], "arm": [0.3, -0.6, -0.74]}
    support = {"centre": [0, -0.016, 0.2], "half": 0.02, "arm": [-0.4, -0.55, -0.73]}
    return {"Body": body, "Bolt": bolt, "Magazine": mag,
            "Trigger": blade([0, -0.03, -0.045], [0, -0.05, -0.045])}, grip, support


def lmg():
    body, slide, bolt, mag = [], [], [], []
    # Box receiver, barrel with its carrying handle and a flash hider, the gas tube and
    # handguard under it, folded bipod, a skeleton stock; the ammunition box hangs at the left
    # with the belt running up into the feed tray.
    body.append(zbar(-0.13, 0.15, 0.0, 0.056, 0.076, METAL, BLUED))
    body.append(box([0.028, 0.005, 0.02], [0.002, 0.03, 0.12], METAL, DARK))
    body.append(zrod(0.15, 0.5, 0.012, 0.011, METAL, BLUED, segments=14))
    body.append(zrod(0.5, 0.53, 0.012, 0.014, METAL, BLACK))
    body.append(zrod(0.15, 0.42, -0.012, 0.008, METAL, BLUED))
    body.append(zbar(0.15, 0.3, -0.018, 0.052, 0.034, POLYMER, BLACK))
    body.append(zbar(0.15, 0.3, 0.014, 0.04, 0.024, METAL, BLACK))
    for z in (0.17, 0.2, 0.23, 0.26, 0.29):
        body.append(box([0, 0.026, z], [0.03, 0.002, 0.012], METAL, DARK))
    body.append(zbar(0.12, 0.23, 0.052, 0.012, 0.008, METAL, BLACK))
    for z in (0.125, 0.225):
        body.append(box([0, 0.037, z], [0.01, 0.024, 0.008], METAL, BLACK))
    body.append(bar([0, 0.02, 0.46], [0, 0.052, 0.46], 0.012, 0.008, METAL, BLUED))
    body.append(box([0, 0.055, 0.46], [0.003, 0.007, 0.004], METAL, BLACK))
    body.append(box([0, 0.044, -0.1], [0.02, 0.008, 0.016], METAL, BLACK))
    for x in (-0.007, 0.007):
        body.append(box([x, 0.053, -0.1], [0.005, 0.011, 0.01], METAL, BLACK))
    for x in (-0.012, 0.012):
        body.append(zrod(0.3, 0.45, -0.032, 0.005, METAL, BLACK, x=x, segments=8))
    body.append(zbar(-0.39, -0.13, 0.018, 0.03, 0.02, POLYMER, BLACK))
    body.append(bar([0, -0.035, -0.13], [0, -0.06, -0.37], 0.03, 0.02, POLYMER, BLACK))
    body.append(bar([0, 0.03, -0.38], [0, -0.07, -0.38], 0.042, 0.03, POLYMER, DARK))
    grip_top, grip_bottom = [0, -0.04, -0.07], [0, -0.12, -0.092]
    body.append(bar(grip_top, grip_bottom, 0.028, 0.036, POLYMER, BLACK))
    body += trigger_guard(-0.06, 0.0, -0.04, -0.062, METAL, BLUED)
    slide.append(zbar(-0.09, 0.07, 0.044, 0.052, 0.012, METAL, BLUED))
    slide.append(box([0, 0.047, -0.095], [0.03, 0.006, 0.01], METAL, BLACK))
    bolt.append(rod([0.028, 0.012, 0.05], [0.045, 0.012, 0.05], 0.004, METAL, STEEL, 8))
    mag.append(bar([-0.03, -0.035, 0.04], [-0.03, -0.115, 0.04], 0.07, 0.085, POLYMER, OD))
    mag.append(bar([-0.03, -0.035, 0.04], [-0.03, -0.041, 0.04], 0.072, 0.087, POLYMER, DARK))
    for i in range(4):
        y = -0.03 + 0.012 * i
        mag.append(box([-0.032 + 0.001 * i, y, 0.04], [0.006, 0.01, 0.03], METAL, "#8A6A2A"))
    grip = {"top": grip_top, "bottom": grip_bottom, "half": [0.014, 0.018],
            "trigger": [0, -0.05, -0.04], "arm": [0.3, -0.6, -0.74]}
    support = {"centre": [0, -0.018, 0.22], "half": 0.026, "arm": [-0.4, -0.55, -0.73]}
    return {"Body": body, "Slide": slide, "Bolt": bolt, "Magazine": mag,
            "Trigger": blade([0, -0.04, -0.04], [0, -0.057, -0.04])}, grip, support


def cone(base, tip, radius, material, color, segments=16):
    return part("cone", material, color, base, y_onto(sub(tip, base)), radius=r(radius),
                height=r(length(sub(tip, base))), segments=segments)


def launcher():
    body, warhead = [], []
    # The launch tube in steel with its polymer heat shield where the cheek and shoulder rest,
    # a flared blast cone behind and a reinforced muzzle ring in front.
    body.append(zrod(-0.36, 0.49, 0.0, 0.04, METAL, OD, segments=20))
    body.append(zrod(-0.22, 0.06, 0.0, 0.046, POLYMER, TAN, segments=20))
    for z in (-0.2, 0.04):
        body.append(zrod(z, z + 0.02, 0.0, 0.048, POLYMER, DARK, segments=20))
    body.append(zrod(0.47, 0.5, 0.0, 0.046, METAL, BLUED, segments=20))
    body.append(zrod(-0.38, -0.36, 0.0, 0.046, METAL, BLUED, segments=20))
    body.append(cone([0, 0, -0.36], [0, 0, -0.45], 0.06, METAL, STEEL, segments=20))
    # Optical sight on its bracket at the left, the folding iron sights on top; all below the
    # eye line of the aim position.
    body.append(box([-0.04, 0.03, 0.02], [0.016, 0.022, 0.05], METAL, BLACK))
    body.append(zbar(-0.05, 0.09, 0.056, 0.026, 0.03, METAL, BLACK, x=-0.062))
    body.append(zrod(0.09, 0.11, 0.056, 0.016, METAL, BLACK, x=-0.062))
    body.append(zrod(0.109, 0.111, 0.056, 0.012, METAL, "#3A5A8A", x=-0.062))
    body.append(zrod(-0.075, -0.05, 0.056, 0.017, POLYMER, DARK, x=-0.062))
    body.append(rod([-0.045, 0.066, 0.02], [-0.036, 0.066, 0.02], 0.007, METAL, STEEL, 10))
    body.append(box([0, 0.046, 0.4], [0.006, 0.016, 0.006], METAL, BLACK))
    body.append(box([0, 0.046, 0.06], [0.018, 0.012, 0.006], METAL, BLACK))
    # Trigger group under the tube: housing, guard, the raked pistol grip and the safety.
    body.append(zbar(-0.07, 0.05, -0.05, 0.03, 0.02, METAL, BLUED))
    grip_top, grip_bottom = [0, -0.055, -0.03], [0, -0.135, -0.052]
    body.append(bar(grip_top, grip_bottom, 0.028, 0.036, POLYMER, BLACK))
    body += trigger_guard(-0.016, 0.03, -0.06, -0.084, METAL, BLUED)
    body.append(rod([0.015, -0.05, -0.05], [0.021, -0.05, -0.05], 0.004, METAL, STEEL, 8))
    # Shoulder rest hanging under the rear of the tube, and the front grip's polymer collar.
    body.append(bar([0, -0.035, -0.2], [0, -0.095, -0.23], 0.03, 0.04, POLYMER, BLACK))
    body.append(zbar(-0.26, -0.2, -0.1, 0.034, 0.016, POLYMER, DARK))
    body.append(zrod(0.2, 0.29, 0.0, 0.043, POLYMER, BLACK, segments=20))
    # The rocket in the muzzle: a drab body band and the ogive with its fuze tip.
    warhead.append(zrod(0.49, 0.525, 0.0, 0.036, METAL, OD, segments=18))
    warhead.append(zrod(0.525, 0.55, 0.0, 0.043, METAL, OD, segments=18))
    warhead.append(cone([0, 0, 0.55], [0, 0, 0.6], 0.043, METAL, "#5A5F3E", segments=18))
    warhead.append(zrod(0.595, 0.61, 0.0, 0.008, METAL, "#B08A4A", segments=10))
    grip = {"top": grip_top, "bottom": grip_bottom, "half": [0.014, 0.018],
            "trigger": [0, -0.068, 0.005], "arm": [0.3, -0.6, -0.74]}
    support = {"centre": [0, 0.0, 0.245], "half": 0.045, "arm": [-0.4, -0.55, -0.73]}
    return {"Body": body, "Magazine": warhead,
            "Trigger": blade([0, -0.06, 0.004], [0, -0.078, 0.004])}, grip, support


def bow_limb(points, width, thickness):
    """A laminated limb along `points`: wood with a darker back, tapering to the tip."""
    parts = []
    for i, (a, b) in enumerate(zip(points, points[1:])):
        w = width * (1.0 - 0.22 * i)
        parts.append(bar(a, b, w, thickness, WOOD, WALNUT))
        parts.append(bar(add(a, [0, 0, 0.003]), add(b, [0, 0, 0.003]), w * 0.9,
                         thickness * 0.6, WOOD, WALNUT_DARK))
    return parts


BOW_STRING_Z = -0.085
BOW_TIP_Y = 0.345


def bow():
    body, arrow, charge = [], [], []
    # Metal riser with its sight window cut to the left, the wooden grip, the arrow shelf.
    body.append(bar([0, 0.06, 0.012], [0, 0.13, 0.0], 0.026, 0.03, METAL, BLUED))
    body.append(bar([0, -0.06, 0.012], [0, -0.13, 0.0], 0.026, 0.03, METAL, BLUED))
    body.append(bar([0.006, 0.0, 0.018], [0.006, 0.065, 0.016], 0.014, 0.032, METAL, BLUED))
    body.append(box([0.0, 0.005, 0.012], [0.026, 0.006, 0.032], METAL, STEEL))  # shelf
    grip_top, grip_bottom = [0, -0.005, 0.004], [0, -0.09, -0.006]
    body.append(bar(grip_top, grip_bottom, 0.028, 0.04, WOOD, WALNUT_DARK))
    for y in (0.13, -0.13):
        body.append(box([0, y, 0.0], [0.03, 0.012, 0.036], METAL, BLACK))  # limb pockets
    # Recurve limbs: back towards the archer, then the tips turned away again.
    for side in (1, -1):
        pts = [[0, side * 0.13, 0.0], [0, side * 0.22, -0.022], [0, side * 0.3, -0.058],
               [0, side * BOW_TIP_Y, -0.062], [0, side * 0.37, -0.045]]
        body += bow_limb(pts, 0.03, 0.012)
        body.append(ball([0, side * BOW_TIP_Y, BOW_STRING_Z + 0.02], 0.004, METAL, STEEL, 6))
    # The string from nock to nock, its serving at the middle where the arrow sits.
    body.append(rod([0, BOW_TIP_Y, BOW_STRING_Z + 0.02], [0, 0.03, BOW_STRING_Z], 0.0016,
                    METAL, "#D8D2BC", 6))
    body.append(rod([0, -BOW_TIP_Y, BOW_STRING_Z + 0.02], [0, -0.03, BOW_STRING_Z], 0.0016,
                    METAL, "#D8D2BC", 6))
    body.append(rod([0, -0.03, BOW_STRING_Z], [0, 0.03, BOW_STRING_Z], 0.0022, METAL, BLACK, 6))
    # The arrow on the shelf: shaft, fletching, nock and a steel broadhead.
    y = 0.012
    arrow.append(zrod(BOW_STRING_Z, 0.38, y, 0.0035, WOOD, "#B89A6A", x=0.006, segments=8))
    arrow.append(zrod(BOW_STRING_Z - 0.006, BOW_STRING_Z + 0.004, y, 0.0042, POLYMER, BLACK,
                      x=0.006, segments=8))
    for angle in (90, 210, 330):
        t = math.radians(angle)
        offset = [0.006 + 0.007 * math.cos(t), y + 0.007 * math.sin(t)]
        arrow.append(bar([offset[0], offset[1], BOW_STRING_Z + 0.012],
                         [offset[0], offset[1], BOW_STRING_Z + 0.07], 0.001, 0.009, POLYMER,
                         "#A02020" if angle == 90 else "#D8D8D0"))
    arrow.append(cone([0.006, y, 0.38], [0.006, y, 0.425], 0.009, METAL, STEEL, segments=6))
    # The explosive head that replaces the broadhead's collar on a charged arrow.
    charge.append(zrod(0.33, 0.38, y, 0.011, POLYMER, "#A02020", x=0.006, segments=12))
    charge.append(zrod(0.345, 0.35, y, 0.0115, METAL, BLACK, x=0.006, segments=12))
    grip = {"top": grip_top, "bottom": grip_bottom, "half": [0.014, 0.02], "trigger": None,
            "arm": [0.35, -0.55, -0.75]}
    return {"Body": body, "Arrow": arrow}, {"Charge": charge}, grip


def string_hand(parts):
    """Three fingers hooked round the string under the nock, the back of the hand to the
    archer, the forearm running back and down out of the view."""
    centre = [0, 0.0, BOW_STRING_Z]
    a = [0.0, -1.0, 0.0]
    s = [0.0, 0.0, -1.0]
    f = cross(s, a)
    half = [0.002, 0.002]
    us = [0.0, -0.022, -0.043, -0.062]
    wrist = along(centre, (-0.035, a), (0.05, s), (0.01, f))
    thumb_tip = along(centre, (0.02, a), (0.03, s), (0.015, f))
    fist(centre, a, s, f, half, us, wrist, thumb_tip, parts)
    arm(wrist, [-0.25, -0.5, -0.83], parts)


# The hands. A fist is built round a bar: `a` runs along the bar from the little finger to
# the index, `s` points from the bar to the back of the hand, and the fingers wrap from the
# back side over `f` to the far side.
FINGERS = (0.0098, 0.0100, 0.0094, 0.0082)  # index to little finger


def wrap_point(centre, a, s, f, u, half, reach, degrees):
    t = math.radians(degrees)
    return along(centre, (u, a), ((half[0] + reach) * math.cos(t), s),
                 ((half[1] + reach) * math.sin(t), f))


def arm(wrist, direction, parts):
    """Glove cuff, its strap and the sleeve, from the wrist back along `direction`."""
    d = norm(direction)
    parts.append(tube(wrist, along(wrist, (0.06, d)), 0.026, GLOVE, LEATHER))
    parts.append(tube(along(wrist, (0.035, d)), along(wrist, (0.05, d)), 0.0275, GLOVE, STRAP))
    sleeve = along(wrist, (0.055, d))
    parts.append(tube(sleeve, along(sleeve, (0.025, d)), 0.034, GLOVE, CUFF))
    parts.append(tube(along(sleeve, (0.025, d)), along(sleeve, (0.42, d)), 0.037, GLOVE,
                      SLEEVE))


def fist(centre, a, s, f, half, us, wrist, thumb_tip, parts, trigger=None):
    """Fingers at heights `us` along the bar (index first); with `trigger`, the index lies
    along the side of the gun with its tip on the trigger instead of round the bar."""
    knuckles = []
    for i, (u, radius) in enumerate(zip(us, FINGERS)):
        knuckle = wrap_point(centre, a, s, f, u, half, radius + 0.005, 20)
        knuckles.append((knuckle, radius, u))
        if i == 0 and trigger:
            side = along(trigger, (half[0] + radius * 0.8, s), (-0.012, f))
            parts.append(segment(knuckle, side, radius, GLOVE, LEATHER, 10))
            parts.append(segment(side, along(trigger, (0.004, s), (0.004, f)), radius * 0.9,
                                 GLOVE, LEATHER, 10))
        else:
            joints = [knuckle] + [wrap_point(centre, a, s, f, u, half, radius + 0.001, d)
                                  for d in (75, 130, 178)]
            for p, q in zip(joints, joints[1:]):
                parts.append(segment(p, q, radius, GLOVE, LEATHER, 10))
        parts.append(ball(knuckle, radius * 1.12, GLOVE, KNUCKLE, 8))
    # Back of the hand: a bone from the wrist to each knuckle, and the palm's heel on the bar.
    middle = (us[0] + us[-1]) / 2
    for knuckle, radius, u in knuckles:
        base = along(wrist, (0.45 * (u - middle), a))
        parts.append(segment(along(base, (0.004, s)), knuckle, radius * 1.15, GLOVE, LEATHER, 10))
    heel_top = wrap_point(centre, a, s, f, us[0], half, 0.011, -80)
    heel_bottom = wrap_point(centre, a, s, f, us[-1], half, 0.011, -80)
    parts.append(segment(heel_top, heel_bottom, 0.012, GLOVE, LEATHER, 10))
    # Thumb from the heel of the hand round the far side.
    thumb_base = along(wrist, (-0.016, s), (0.01, f))
    thumb_joint = wrap_point(centre, a, s, f, us[0] + 0.006, half, 0.01, -150)
    parts.append(segment(thumb_base, thumb_joint, 0.0115, GLOVE, LEATHER, 10))
    parts.append(segment(thumb_joint, thumb_tip, 0.0098, GLOVE, LEATHER, 10))


def right_hand(grip, parts):
    top, bottom, half = grip["top"], grip["bottom"], grip["half"]
    a = norm(sub(top, bottom))
    s = [1.0, 0.0, 0.0]
    f = cross(s, a)
    centre = scale(add(top, bottom), 0.5)
    reach = length(sub(top, bottom)) * 0.5
    us = [reach - 0.004, reach - 0.026, reach - 0.047, reach - 0.066]
    wrist = along(centre, (reach + grip.get("wrist", 0.006), a), (0.012, s),
                  (-(half[1] + 0.03), [0, 0, 1]))
    thumb_tip = wrap_point(centre, a, s, f, reach + 0.012, half, 0.009, 150)
    fist(centre, a, s, f, half, us, wrist, thumb_tip, parts, grip.get("trigger"))
    arm(wrist, grip["arm"], parts)
    return centre, a, half


def left_hand(support, grip_hand, parts):
    if support.get("cup"):
        # Two hands on a pistol: the left fingers close over the right ones from the front.
        centre, a, half = grip_hand
        s = norm([-1.0, -0.2, -0.5])
        f = cross(a, s)
        cup = [half[0] + 0.012, half[1] + 0.02]
        us = [0.012, -0.008, -0.027, -0.044]
        wrist = along(centre, (0.0, a), (0.03, s), (-0.01, f))
        thumb_tip = along(centre, (0.03, a), (-0.018, [-1, 0, 0]))
        fist(centre, a, s, f, cup, us, wrist, thumb_tip, parts)
        arm(wrist, [-0.4, -0.72, -0.57], parts)
        return
    centre, half = support["centre"], support["half"]
    a = [0.0, 0.0, 1.0]
    s = norm([-1.0, -1.1, 0.0])
    f = cross(a, s)
    us = [0.03, 0.01, -0.01, -0.028]
    wrist = along(centre, (-0.045, a), (half + 0.025, s))
    thumb_tip = wrap_point(centre, a, s, f, 0.045, [half, half], 0.008, -130)
    fist(centre, a, s, f, [half, half], us, wrist, thumb_tip, parts)
    arm(wrist, support["arm"], parts)


GUNS = {"Pistol": pistol, "SMG": smg, "Rifle": rifle, "Shotgun": shotgun, "Sniper": sniper,
        "LMG": lmg, "Launcher": launcher}


TEMPLATES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                         "templates")


def object_span(text, name):
    """Where the object named `name` starts and ends in a scene data file's text."""
    start = text.rfind("{", 0, text.index('"name": "%s"' % name))
    depth = 0
    for i in range(start, len(text)):
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        if depth == 0:
            return start, i + 1
    raise ValueError(name)


def dress_pickup(kind, pieces):
    """The pick-up's model becomes the gun's own pieces, in the same frame as in the hands."""
    path = os.path.join(TEMPLATES, "Pickup%s.json" % kind)
    with open(path) as source:
        text = source.read()
    start, end = object_span(text, "Model")
    indent = text[text.rfind("\n", 0, start) + 1:start]
    children = ",\n".join(
        indent + "    " + json.dumps({"name": piece, "layer": 9, "behaviours": [
            {"class": "MeshRenderer", "mesh": "Gun" + kind + piece, "castShadows": True}]})
        for piece in pieces)
    model = ('{\n%s  "name": "Model",\n%s  "layer": 9,\n%s  "children": [\n%s\n%s  ]\n%s}'
             % (indent, indent, indent, children, indent, indent))
    text = text[:start] + model + text[end:]
    json.loads(text)
    with open(path, "w") as out:
        out.write(text)


def main():
    for kind, build in GUNS.items():
        pieces, grip, support = build()
        for piece, parts in pieces.items():
            write("Gun" + kind + piece, parts)
        dress_pickup(kind, pieces)
        arms = []
        left_hand(support, right_hand(grip, arms), arms)
        write("Gun" + kind + "Arms", arms)
    pieces, loose, grip = bow()
    for piece, parts in {**pieces, **loose}.items():
        write("GunBow" + piece, parts)
    dress_pickup("Bow", pieces)
    arms = []
    right_hand(grip, arms)
    string_hand(arms)
    write("GunBowArms", arms)


if __name__ == "__main__":
    main()
