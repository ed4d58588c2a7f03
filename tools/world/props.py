"""Props: trees, rocks, crates, barrels, sandbags, barriers, fences and containers.

A prop kind is one mesh recipe; placing one is a static object with its renderer and a box
collider sized in the mesh's own units (the object's scale applies to both).
"""
import math

import destructibles as X
from worldlib import Model, write_mesh, obj, renderer, box_collider, compact, yaw_point

NATURE, CONCRETE, WOOD, METAL = "world_nature", "world_concrete", "world_wood", "world_metal"
DIRT, GLASS, GLOW = "world_dirt", "world_glass", "world_glow"

# kind -> (mesh, material, tag, collider size, collider centre, casts shadows)
KINDS = {}
# kind -> the coarser mesh shown beyond DETAIL_TO (trees and rocks)
FAR_MESHES = {}
# Trees and rocks keep their full model while the camera is within 40 m of them (their crowns
# reach about 3 m from the trunk), and fewer sides beyond.
DETAIL_TO = 44.0


def kind(name, model, material, tag, size=None, centre=(0, 0, 0), shadows=True, far=None):
    KINDS[name] = (write_mesh("world_prop_" + name, model), material, tag, size, centre, shadows)
    if far:
        FAR_MESHES[name] = write_mesh("world_prop_" + name + "_far", far)


def place(kind_name, name, position, yaw=0.0, scale=1.0, collide=True, static=True, lod_path=None):
    """A prop; with `lod_path` (its path from the template root) a kind with a coarser mesh
    gets both models under an LODcontrol."""
    mesh, material, tag, size, centre, shadows = KINDS[kind_name]
    behaviours = [renderer(mesh, material, shadows)]
    children = None
    if lod_path and kind_name in FAR_MESHES:
        children = []
        for level, shown in enumerate((mesh, FAR_MESHES[kind_name])):
            model = renderer(shown, material, shadows)
            model["detailLevel"] = level
            children.append(obj("Detail%d" % level, static=static, behaviours=[model]))
        behaviours = [{"class": "LODcontrol", "distRanges": [DETAIL_TO],
                       "lodModels": [lod_path + "/" + c["name"] for c in children]}]
    if collide and size:
        behaviours.append(box_collider(size, centre))
    s = scale if isinstance(scale, (tuple, list)) else (scale, scale, scale)
    return obj(name, position=position, rotation=(0, yaw, 0),
               scale=None if s == (1.0, 1.0, 1.0) else s, tag=tag, static=static,
               behaviours=behaviours, children=children)


def build_kinds():
    # --- nature ---
    for i, (height, crowns, color) in enumerate([(9.0, 3, "#3E6B35"), (12.0, 4, "#35603A"),
                                                 (7.0, 3, "#4A7438")]):
        near, far = Model(), Model()
        for m, sides in ((near, 8), (far, 5)):
            m.cylinder((0, height * 0.25, 0), 0.22, height * 0.5, "#5C4430", segments=sides - 2)
            for c in range(crowns):
                base = height * (0.22 + 0.19 * c)
                radius = 2.4 * (1.0 - c / (crowns + 0.6))
                m.cone((0, base, 0), radius, height * 0.42, color, segments=sides)
        kind("pine_%d" % i, near, NATURE, "Wood", (0.5, height * 0.5, 0.5),
             (0, height * 0.25, 0), far=far)
    for i, (height, color, blobs) in enumerate([
            (7.5, "#4F7A34", [(0, 0, 0, 2.6), (1.3, -0.6, 0.6, 1.9), (-1.2, -0.4, -0.7, 2.0)]),
            (9.0, "#5D8A3A", [(0, 0, 0, 3.0), (1.5, -0.9, -0.5, 2.1), (-1.1, -0.6, 1.2, 2.2),
                              (0.2, 1.1, 0.1, 1.8)]),
            (6.0, "#6E8E3C", [(0, 0, 0, 2.2), (-1.0, -0.3, 0.5, 1.6)])]):
        near, far = Model(), Model()
        for m, (sides, rings) in ((near, (8, 6)), (far, (5, 4))):
            m.cylinder((0, height * 0.3, 0), 0.28, height * 0.6, "#5E4632", segments=sides - 2)
            if m is near:
                m.box((0.5, height * 0.5, 0), (1.4, 0.16, 0.16), "#5E4632", rotation=(0, 20, 35))
            for dx, dy, dz, radius in blobs:
                m.sphere((dx, height * 0.72 + dy, dz), radius, color, segments=sides, rings=rings,
                         scale=(1.0, 0.82, 1.0))
        kind("oak_%d" % i, near, NATURE, "Wood", (0.6, height * 0.6, 0.6), (0, height * 0.3, 0),
             far=far)
    m = Model()
    m.sphere((0, 0.5, 0), 0.9, "#4C7434", segments=7, rings=5, scale=(1.2, 0.75, 1.0))
    m.sphere((0.7, 0.4, 0.3), 0.6, "#58803A", segments=6, rings=4)
    kind("bush", m, NATURE, "Grass", None, shadows=False)
    for i, parts in enumerate([
            [(0, 0.5, 0, 1.3, (1.3, 0.7, 1.0))],
            [(0, 0.7, 0, 1.6, (1.2, 0.8, 0.9)), (1.3, 0.35, 0.5, 0.9, (1.0, 0.7, 1.1))],
            [(0, 1.2, 0, 2.4, (1.3, 0.75, 1.0)), (-1.8, 0.5, 0.9, 1.2, (1.0, 0.8, 1.0)),
             (1.6, 0.4, -1.0, 1.0, (1.2, 0.7, 0.9))]]):
        near, far = Model(), Model()
        extent = 0.0
        for m, (sides, rings) in ((near, (7, 5)), (far, (5, 3))):
            for dx, dy, dz, radius, scale in parts:
                m.sphere((dx, dy, dz), radius, "#8C8A84", segments=sides, rings=rings,
                         scale=scale, rotation=(8, 30 * len(m.parts), 5))
                extent = max(extent, abs(dx) + radius * scale[0], abs(dz) + radius * scale[2])
        top = max(dy + radius * scale[1] for dx, dy, dz, radius, scale in parts)
        kind("rock_%d" % i, near, CONCRETE, "Concrete", (extent * 1.6, top, extent * 1.4),
             (0, top / 2, 0), far=far)
    m = Model()
    m.cylinder((0, 0.6, 0), 0.75, 1.2, "#D8C27A", segments=10, rotation=(0, 0, 90))
    kind("haybale", m, DIRT, "Grass", (1.2, 1.5, 1.5), (0, 0.6, 0))

    # --- crates, barrels, sandbags, barriers ---
    m = Model()
    m.box((0, 0.6, 0), (1.2, 1.2, 1.2), "#B08A5A")
    for y in (0.08, 1.12):
        m.box((0, y, 0), (1.24, 0.16, 1.24), "#8E6A42")
    kind("crate", m, WOOD, "Wood", (1.2, 1.2, 1.2), (0, 0.6, 0))
    m = Model()
    m.box((0, 0.45, 0), (1.8, 0.9, 0.9), "#7E8A62")
    m.box((0, 0.91, 0), (1.84, 0.04, 0.94), "#5E6848")
    kind("ammo_crate", m, WOOD, "Wood", (1.8, 0.9, 0.9), (0, 0.45, 0))
    for name, color in (("barrel_red", "#A33A2C"), ("barrel_blue", "#2F5A8A"),
                        ("barrel_olive", "#5F6B3A")):
        m = Model()
        m.cylinder((0, 0.45, 0), 0.3, 0.9, color, segments=10)
        for y in (0.3, 0.62):
            m.cylinder((0, y, 0), 0.31, 0.04, "#3A3A3A", segments=10)
        kind(name, m, METAL, "Metal", (0.6, 0.9, 0.6), (0, 0.45, 0))
    m = Model()
    for row in range(3):
        for i in range(4 - (row % 2)):
            x = -1.5 + i * 1.0 + (0.5 if row % 2 else 0.0)
            m.box((x, 0.15 + row * 0.28, 0), (0.95, 0.3, 0.6), "#9C8A63" if i % 2 else "#8F7E59")
    kind("sandbags", m, DIRT, "Dirt", (3.9, 0.85, 0.6), (0, 0.42, 0))
    m = Model()
    m.box((0, 0.15, 0), (3.0, 0.3, 0.7), "#B3B0A8")
    m.box((0, 0.55, 0), (3.0, 0.5, 0.4), "#BDBAB2")
    m.box((0, 0.95, 0), (3.0, 0.3, 0.25), "#C4C1B9")
    kind("barrier", m, CONCRETE, "Concrete", (3.0, 1.1, 0.7), (0, 0.55, 0))
    m = Model()
    m.box((0, 1.6, 0), (1.2, 3.2, 0.35), "#A9A59C")
    m.box((0, 0.2, 0), (1.2, 0.4, 1.2), "#A9A59C")
    kind("t_wall", m, CONCRETE, "Concrete", (1.2, 3.2, 1.2), (0, 1.6, 0))
    m = Model()
    m.box((0, 0.5, 0), (2.0, 1.0, 2.0), "#9E9A92")
    kind("block", m, CONCRETE, "Concrete", (2.0, 1.0, 2.0), (0, 0.5, 0))

    # --- containers and tanks ---
    for name, color in (("container_red", "#8E3B2E"), ("container_blue", "#2D5378"),
                        ("container_green", "#49633F"), ("container_tan", "#A48B5E")):
        m = Model()
        m.box((0, 1.3, 0), (6.0, 2.6, 2.44), color)
        for x in range(-5, 6, 1):
            for z in (1.23, -1.23):
                m.box((x * 0.55, 1.3, z), (0.12, 2.4, 0.04), color)
        m.box((2.99, 1.3, 0), (0.06, 2.4, 2.3), "#555B60")
        kind(name, m, METAL, "Metal", (6.0, 2.6, 2.44), (0, 1.3, 0))
    m = Model()
    m.cylinder((0, 2.2, 0), 2.0, 3.6, "#C9CCC8", segments=14, rotation=(0, 0, 90))
    for x in (-1.2, 1.2):
        m.box((x, 0.6, 0), (0.4, 1.2, 2.6), "#6A6F73")
    kind("fuel_tank", m, METAL, "Metal", (3.6, 4.2, 4.0), (0, 2.1, 0))

    # --- fences, poles, signs ---
    m = Model()
    for x in (-1.5, 1.5):
        m.box((x, 0.6, 0), (0.12, 1.2, 0.12), "#7C5C3C")
    for y in (0.45, 0.95):
        m.box((0, y, 0), (3.1, 0.1, 0.05), "#8E6C48")
    kind("fence_wood", m, WOOD, "Wood", (3.1, 1.1, 0.15), (0, 0.55, 0))
    m = Model()
    m.cylinder((0, 4.5, 0), 0.14, 9.0, "#6E5236", segments=6)
    m.box((0, 8.4, 0), (2.6, 0.14, 0.14), "#6E5236")
    for x in (-1.1, 0.0, 1.1):
        m.cylinder((x, 8.55, 0), 0.06, 0.2, "#D9D4C0", segments=5)
    kind("power_pole", m, WOOD, "Wood", (0.3, 9.0, 0.3), (0, 4.5, 0))
    m = Model()
    m.box((0, 1.5, 0), (0.08, 3.0, 0.08), "#6B7178")
    m.box((0, 2.6, 0.05), (0.8, 0.6, 0.04), "#2F6FB0")
    kind("sign", m, METAL, "Metal", (0.2, 3.0, 0.2), (0, 1.5, 0))
    m = Model()
    m.box((0, 0.45, 0), (1.8, 0.06, 0.5), "#9A7650")
    m.box((0, 0.75, 0.22), (1.8, 0.4, 0.05), "#9A7650")
    for x in (-0.8, 0.8):
        m.box((x, 0.22, 0), (0.08, 0.45, 0.45), "#505458")
    kind("bench", m, WOOD, "Wood", (1.8, 0.9, 0.5), (0, 0.45, 0))
    m = Model()
    m.cylinder((0, 0.35, 0), 3.4, 0.7, "#B9B5AC", segments=18)
    m.cylinder((0, 1.2, 0), 0.5, 1.6, "#B9B5AC", segments=10)
    m.cylinder((0, 2.05, 0), 1.1, 0.2, "#B9B5AC", segments=12)
    kind("fountain", m, CONCRETE, "Concrete", (6.6, 0.7, 6.6), (0, 0.35, 0))
    m = Model()
    m.cylinder((0, 0.5, 0), 1.0, 1.0, "#9A968C", segments=12)
    for x in (-0.9, 0.9):
        m.box((x, 1.5, 0), (0.12, 2.0, 0.12), "#6C5034")
    m.box((0, 2.6, 0), (2.2, 0.12, 1.6), "#7A4A32", rotation=(0, 0, 0))
    m.box((0, 2.1, 0), (1.9, 0.08, 0.08), "#6C5034")
    kind("well", m, CONCRETE, "Concrete", (2.0, 1.0, 2.0), (0, 0.5, 0))
    m = Model()
    m.box((0, 0.55, 0), (2.4, 0.1, 1.3), "#8C6A44")
    m.box((0, 0.8, 0.62), (2.4, 0.4, 0.06), "#8C6A44")
    m.box((0, 0.8, -0.62), (2.4, 0.4, 0.06), "#8C6A44")
    for x in (-0.7, 0.7):
        m.cylinder((x, 0.42, 0), 0.42, 0.08, "#5A4027", segments=10, rotation=(90, 0, 0))
    m.box((1.9, 0.5, 0), (1.6, 0.06, 0.06), "#6A4C30")
    kind("cart", m, WOOD, "Wood", (2.4, 1.0, 1.3), (0, 0.5, 0))
    m = Model()
    for i in range(3):
        for j in range(3 - i):
            m.cylinder((0, 0.18 + i * 0.32, -0.36 + j * 0.36 + i * 0.18), 0.17, 2.2,
                       "#8A6A48", segments=7, rotation=(0, 0, 90))
    kind("woodpile", m, WOOD, "Wood", (2.2, 0.9, 1.1), (0, 0.45, 0))
    m = Model()
    m.box((0, 1.0, 0), (1.6, 2.0, 1.6), "#586068")
    m.box((0, 2.05, 0), (1.8, 0.1, 1.8), "#3F454B")
    m.cylinder((0, 3.0, 0), 0.05, 1.9, "#2F3338", segments=5)
    m.box((0, 1.2, -0.81), (1.0, 0.5, 0.03), "#1E2A33")
    kind("generator", m, METAL, "Metal", (1.6, 2.0, 1.6), (0, 1.0, 0))
    m = Model()
    m.cylinder((0, 7.0, 0), 0.12, 14.0, "#70767C", segments=6)
    m.box((0, 13.8, 0), (2.4, 0.2, 0.2), "#70767C")
    for x in (-0.9, 0.0, 0.9):
        m.box((x, 14.1, -0.1), (0.6, 0.45, 0.3), "#E8E2C8")
    kind("floodlight", m, METAL, "Metal", (0.4, 14.0, 0.4), (0, 7.0, 0))
    m = Model()
    m.cylinder((0, 5.0, 0), 0.08, 10.0, "#9CA2A8", segments=5)
    m.cone((0.0, 9.6, 0.55), 0.35, 1.6, "#E06A2A", segments=8, rotation=(-85, 0, 0))
    kind("windsock", m, METAL, "Metal", (0.3, 10.0, 0.3), (0, 5.0, 0))
    m = Model()
    for dx in (-1.0, 1.0):
        for dz in (-1.0, 1.0):
            m.box((dx * (1.0 - 0.5), 9.0, dz * 0.5), (0.12, 18.0, 0.12), "#80868C",
                  rotation=(dz * -3, 0, dx * 3))
    for y in range(2, 18, 3):
        m.box((0, y, 0), (1.2, 0.08, 1.2), "#80868C")
    m.sphere((0, 18.6, 0.4), 1.4, "#D4D6D6", segments=10, rings=6, scale=(1.0, 1.0, 0.35))
    m.cylinder((0, 18.3, 0), 0.08, 1.2, "#80868C", segments=5)
    kind("radar_mast", m, METAL, "Metal", (1.3, 18.0, 1.3), (0, 9.0, 0))
    m = Model()
    for x in (-1.5, 1.5):
        m.box((x, 1.25, 0), (0.1, 2.5, 0.1), "#6F767C")
        m.box((x, 2.75, 0.15), (0.06, 0.6, 0.06), "#6F767C", rotation=(-30, 0, 0))
    for y in (0.3, 0.8, 1.3, 1.8, 2.3):
        m.box((0, y, 0), (3.1, 0.04, 0.04), "#8A9197")
    for y in (2.6, 2.85, 3.05):
        m.box((0, y, 0.1 + (y - 2.6) * 0.55), (3.1, 0.02, 0.02), "#4C5258")
    kind("fence_metal", m, METAL, "Metal", (3.1, 2.6, 0.12), (0, 1.3, 0))
    m = Model()
    m.cylinder((0, 0.73, 0), 1.0, 1.0, "#6B7350", segments=3, rotation=(0, 0, 90),
               scale=(1.45, 6.0, 2.6))
    m.box((-3.01, 0.7, 0), (0.04, 1.4, 1.0), "#3C4230")
    kind("tent", m, NATURE, "Untagged", (6.0, 2.2, 4.4), (0, 1.1, 0))
    m = Model()
    m.cylinder((0, 5.0, 0), 0.07, 10.0, "#C8CCCE", segments=6)
    m.box((0.0, 9.3, 0.9), (0.04, 1.1, 1.7), "#3E6B3A")
    kind("flagpole", m, METAL, "Metal", (0.2, 10.0, 0.2), (0, 5.0, 0))
    m = Model()
    m.box((0, 1.25, 0), (2.4, 2.5, 2.4), "#7D8468")
    m.box((0, 2.6, 0), (2.8, 0.2, 2.8), "#5E644E")
    m.box((0, 1.6, -1.21), (1.6, 0.8, 0.03), "#26323A")
    kind("booth", m, CONCRETE, "Concrete", (2.4, 2.5, 2.4), (0, 1.25, 0))
    m = Model()
    m.box((0, 0.5, 0), (0.4, 1.0, 0.4), "#D8D4C8")
    for i in range(8):
        m.box((0.6 + i * 0.9, 0.95, 0), (0.9, 0.14, 0.12), "#C8302A" if i % 2 == 0 else "#F2EFE6")
    kind("barrier_arm", m, METAL, "Metal", (7.6, 1.1, 0.4), (3.4, 0.55, 0))


def boat():
    m = Model()
    m.box((0, 0.6, 0), (2.4, 1.0, 6.0), "#E4E1D8")
    m.box((0, 0.6, 3.4), (1.6, 1.0, 1.2), "#E4E1D8", rotation=(0, 45, 0))
    m.box((0, 1.15, -1.0), (2.5, 0.12, 3.6), "#2E5A7A")
    m.box((0, 1.6, 0.4), (1.6, 0.9, 1.6), "#D0CDC4")
    return m


def rows(kind_name, prefix, start, step, count, yaw=0.0):
    out = []
    for i in range(count):
        x = start[0] + step[0] * i
        z = start[2] + step[2] * i
        out.append(place(kind_name, "%s%d" % (prefix, i), (x, start[1], z), yaw))
    return out


def fence_line(kind_name, prefix, a, b, spacing=3.1, y=0.0, loose=False):
    """Fence pieces along a straight line from a to b (x, z); loose ones fall over when
    something runs into them."""
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    count = max(1, int(round(length / spacing)))
    yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) - 90.0
    out = []
    for i in range(count):
        t = (i + 0.5) / count
        piece = place(kind_name, "%s%d" % (prefix, i),
                      (a[0] + (b[0] - a[0]) * t, y, a[1] + (b[1] - a[1]) * t), yaw,
                      scale=(length / count / spacing, 1.0, 1.0), static=not loose)
        if loose:
            lod, piece["children"] = X.drawn_near(piece["behaviours"].pop(0), piece["name"])
            piece["behaviours"] += [lod, {"class": "collidePhysics"}]
        out.append(piece)
    return out


def local_to_world(origin, yaw, local):
    x, z = yaw_point(local[0], local[2], yaw)
    return origin[0] + x, origin[1] + local[1], origin[2] + z
