"""Buildings of the world: storeys with real window and door openings, stairwells, ladders,
flat or pitched roofs, and towers. Each archetype becomes one template (WorldBld<Name>) whose
parts are single-material models (one draw per material once merged) plus box colliders.

Frame of a building: origin at the middle of its footprint on the ground, x across its
width, z along its depth, the front (side "S") facing -z.
"""
import math
import random

import destructibles as X
from worldlib import Colliders, Model, compact, obj, box_collider, visual

CONCRETE, GLASS, WOOD, METAL = "world_concrete", "world_glass", "world_wood", "world_metal"
GLOW = "world_glow"
SIDE_YAW = {"S": 180.0, "N": 0.0, "E": 90.0, "W": -90.0}

# A building shows its full model (openings, stairs, fittings, furniture) while the camera is
# within 40 m of its walls, and beyond that a solid block with its roof and windows.
DETAIL_REACH = 40.0

templates = {}  # template name -> root object
ladders = []  # (template, local position) for the report


class Opening:
    def __init__(self, u0, u1, y0, y1, kind):
        self.u0, self.u1, self.y0, self.y1, self.kind = u0, u1, y0, y1, kind


class Walls:
    """The four outer walls of a box-shaped building, as pieces around openings."""

    def __init__(self, w, d, t):
        self.w, self.d, self.t = w, d, t

    def u_range(self, side):
        if side in "SN":
            return -self.w / 2, self.w / 2
        return -self.d / 2 + self.t, self.d / 2 - self.t

    def span(self, side, u0, u1, y0, y1, inset0=0.0, inset1=None):
        """x0, x1, y0, y1, z0, z1 of a wall piece from u0 to u1, between depths inset0 and
        inset1 measured inwards from the outer face."""
        inset1 = self.t if inset1 is None else inset1
        w, d = self.w, self.d
        if side == "S":
            return u0, u1, y0, y1, -d / 2 + inset0, -d / 2 + inset1
        if side == "N":
            return u0, u1, y0, y1, d / 2 - inset1, d / 2 - inset0
        if side == "W":
            return -w / 2 + inset0, -w / 2 + inset1, y0, y1, u0, u1
        return w / 2 - inset1, w / 2 - inset0, y0, y1, u0, u1

    def outside_point(self, side, u, out):
        """The point `out` metres outside the face of `side` at u."""
        if side == "S":
            return u, -self.d / 2 - out
        if side == "N":
            return u, self.d / 2 + out
        if side == "W":
            return -self.w / 2 - out, u
        return self.w / 2 + out, u


def window_slots(u0, u1, spacing):
    length = u1 - u0
    n = max(1, int((length - 1.6) // spacing))
    first = (u0 + u1) / 2 - (n - 1) * spacing / 2
    return [first + i * spacing for i in range(n)]


def storey_building(name, w, d, floors, wall="#C9C5BB", trim="#A29D93", floor_color="#8E8B85",
                    storey=3.2, t=0.3, doors=(("S", 0.5),), shopfront=(), stairs=True,
                    ladder=None, window=(1.5, 0.9, 2.3), spacing=3.2, top_window=None,
                    roof="flat", roof_color="#7D4A3A", roof_rise=None, parapet=1.0,
                    shell_material=CONCRETE, shell_tag="Concrete", roof_material=None,
                    roof_tag=None, furniture=True, roof_props=True, plinth=0.12,
                    blank_sides=(), seed=1, extra=None):
    """One template of a storeyed building.

    doors: (side, fraction along the side 0..1[, width, height]); shopfront: sides whose
    ground-floor windows are shop windows; ladder: (side, fraction) of an outside ladder to
    the roof; window: (width, sill, head); top_window: the same for the top storey (a control
    room); roof: "flat" (parapet) or "gable" (ridge along x); blank_sides: no windows there.
    """
    rng = random.Random(seed)
    walls = Walls(w, d, t)
    shell, glass, metal, wood, roof_model = Model(), Model(), Model(), Model(), Model()
    cols = Colliders()
    glass_cols = Colliders()
    shop_windows = []
    level = [plinth + k * storey for k in range(floors + 1)]
    top = level[floors]
    roof_material = roof_material or shell_material
    roof_tag = roof_tag or shell_tag
    interior = (-w / 2 + t, w / 2 - t, -d / 2 + t, d / 2 - t)

    # Stairwell: two lanes along the west wall, flights alternating between them.
    lane_a = (interior[0], interior[0] + 1.56)
    lane_b = (interior[0] + 1.44, interior[0] + 3.0)
    z0 = interior[2] + 1.8
    z1 = z0 + 5.4

    # Openings per storey and side.
    door_list = []
    for entry in doors:
        side, fraction = entry[0], entry[1]
        dw = entry[2] if len(entry) > 2 else 2.0
        dh = entry[3] if len(entry) > 3 else 2.5
        door_list.append((side, fraction, dw, dh))

    def openings(k, side):
        if side in blank_sides:
            result = []
        else:
            ww, sill, head = window
            if k == floors - 1 and top_window:
                ww, sill, head = top_window
            u0, u1 = walls.u_range(side)
            result = []
            for u in window_slots(u0, u1, spacing):
                kind = "window"
                wwk, s0, s1 = ww, sill, head
                if k == 0 and side in shopfront:
                    wwk, s0, s1, kind = spacing - 0.7, 0.35, 2.7, "shop"
                result.append(Opening(u - wwk / 2, u + wwk / 2, s0, s1, kind))
            if stairs and side == "W":
                result = [o for o in result if o.u1 < z0 - 0.3 or o.u0 > z1 + 0.3]
        if k == 0:
            for side_d, fraction, dw, dh in door_list:
                if side_d != side:
                    continue
                u0, u1 = walls.u_range(side)
                u = u0 + 1.0 + dw / 2 + fraction * (u1 - u0 - 2.0 - dw)
                result = [o for o in result if o.u1 < u - dw / 2 - 0.5 or o.u0 > u + dw / 2 + 0.5]
                result.append(Opening(u - dw / 2, u + dw / 2, 0.0, dh, "door"))
        return sorted(result, key=lambda o: o.u0)

    layouts = {}
    for k in range(floors):
        for side in "SNWE":
            layouts[(k, side)] = openings(k, side)

    # Wall pieces: piers between openings, spandrels below them, headers above.
    for k in range(floors):
        y_floor = level[k]
        y_base = -0.4 if k == 0 else y_floor
        y_top = level[k + 1]
        for side in "SNWE":
            u0, u1 = walls.u_range(side)
            cursor = u0
            for o in layouts[(k, side)]:
                shell.box_span(*walls.span(side, cursor, o.u0, y_base, y_top), color=wall)
                sill = y_floor + o.y0 if o.kind != "door" else y_floor
                shell.box_span(*walls.span(side, o.u0, o.u1, y_base, sill), color=trim)
                shell.box_span(*walls.span(side, o.u0, o.u1, y_floor + o.y1, y_top), color=trim)
                if o.kind == "shop":
                    # Shop windows break: each its own pane with shards waiting.
                    pane = walls.span(side, o.u0, o.u1, sill, y_floor + o.y1, t / 2 - 0.03,
                                      t / 2 + 0.03)
                    window = "ShopWindow%d" % len(shop_windows)
                    shop_windows.append(X.glass_window(
                        window, tuple((pane[a] + pane[a + 1]) / 2 for a in (0, 2, 4)),
                        tuple(abs(pane[a + 1] - pane[a]) for a in (0, 2, 4)),
                        "ShopWindows/" + window))
                elif o.kind != "door":
                    pane = walls.span(side, o.u0, o.u1, sill, y_floor + o.y1, t / 2 - 0.03,
                                      t / 2 + 0.03)
                    glass.box_span(*pane)
                    if k == 0:
                        glass_cols.box_span(*pane, tag="Glass")
                cursor = o.u1
            shell.box_span(*walls.span(side, cursor, u1, y_base, y_top), color=wall)

    # Colliders of the walls: the ground storey piece by piece, the upper storeys as pier
    # columns and full-length bands (overlapping is fine for colliders).
    for side in "SNWE":
        u0, u1 = walls.u_range(side)
        cursor = u0
        for o in layouts[(0, side)]:
            cols.box_span(*walls.span(side, cursor, o.u0, -0.4, level[1]), tag=shell_tag)
            if o.kind != "door":
                cols.box_span(*walls.span(side, o.u0, o.u1, -0.4, level[0] + o.y0), tag=shell_tag)
            cols.box_span(*walls.span(side, o.u0, o.u1, level[0] + o.y1, level[1]), tag=shell_tag)
            cursor = o.u1
        cols.box_span(*walls.span(side, cursor, u1, -0.4, level[1]), tag=shell_tag)
        k = 1
        while k < floors:
            group_end = k
            while group_end + 1 < floors and _same(layouts[(group_end + 1, side)],
                                                   layouts[(k, side)]):
                group_end += 1
            cursor = u0
            layout = layouts[(k, side)]
            for o in layout:
                cols.box_span(*walls.span(side, cursor, o.u0, level[k], level[group_end + 1]),
                              tag=shell_tag)
                cursor = o.u1
            cols.box_span(*walls.span(side, cursor, u1, level[k], level[group_end + 1]),
                          tag=shell_tag)
            if layout:
                for j in range(k, group_end + 1):
                    y0 = min(o.y0 for o in layout)
                    y1 = max(o.y1 for o in layout)
                    cols.box_span(*walls.span(side, u0, u1, level[j], level[j] + y0),
                                  tag=shell_tag)
                    cols.box_span(*walls.span(side, u0, u1, level[j] + y1, level[j + 1]),
                                  tag=shell_tag)
                    pane = walls.span(side, u0, u1, level[j] + y0, level[j] + y1,
                                      t / 2 - 0.03, t / 2 + 0.03)
                    glass_cols.box_span(*pane, tag="Glass")
            k = group_end + 1

    # Floors: the ground slab, the storey slabs with their stairwell holes, the roof.
    shell.box_span(interior[0], interior[1], -0.4, plinth, interior[2], interior[3],
                   color=floor_color)
    cols.box_span(interior[0], interior[1], -0.4, plinth, interior[2], interior[3], tag=shell_tag)
    for k in range(1, floors + 1):
        hole = None
        if stairs:
            lane = lane_a if (k - 1) % 2 == 0 else lane_b
            hole = (lane[0], lane[1], z0, z1)
        if k == floors and roof != "flat":
            hole = None
        color = floor_color if k < floors else "#77756F"
        for x0, x1, zz0, zz1 in _slab_pieces(interior, hole):
            shell.box_span(x0, x1, level[k] - 0.3, level[k], zz0, zz1, color=color)
            cols.box_span(x0, x1, level[k] - 0.3, level[k], zz0, zz1, tag=shell_tag)

    if stairs:
        _stairwell(shell, cols, level, floors, lane_a, lane_b, z0, z1, storey, roof == "flat",
                   shell_tag, trim)

    # The roof: a parapet round a flat roof (open where the ladder comes up), or a ridge.
    ladder_gap = None
    if ladder:
        side, fraction = ladder
        u0, u1 = walls.u_range(side)
        u = u0 + 1.0 + fraction * (u1 - u0 - 2.0)
        ladder_gap = (side, u - 0.8, u + 0.8)
    if roof == "flat" and parapet > 0:
        for side in "SNWE":
            u0, u1 = walls.u_range(side)
            if side in "WE":
                u0, u1 = u0 - t, u1 + t
                u0, u1 = u0 + 0.25, u1 - 0.25
            pieces = [(u0, u1)]
            if ladder_gap and ladder_gap[0] == side:
                pieces = [(u0, ladder_gap[1]), (ladder_gap[2], u1)]
            for a, b in pieces:
                span = walls.span(side, a, b, top, top + parapet, 0.0, 0.25)
                shell.box_span(*span, color=trim)
                cols.box_span(*span, tag=shell_tag)
    elif roof == "gable":
        _gable_roof(shell, roof_model, cols, w, d, top, roof_rise or d * 0.3, wall, roof_color,
                    roof_tag)

    if ladder:
        side, fraction = ladder
        u = (ladder_gap[1] + ladder_gap[2]) / 2
        ladder_top = top + (0.6 if roof == "flat" else 0.3)
        _outside_ladder(metal, walls, side, u, ladder_top)

    if roof == "flat" and roof_props:
        _roof_props(metal, cols, interior, top, rng, stairs, lane_b, z0, z1)

    if furniture:
        _furniture(wood, metal, cols, interior, level, floors, stairs, lane_b, z0, z1, rng,
                   door_list, walls)

    if extra:
        extra(shell=shell, metal=metal, wood=wood, glass=glass, cols=cols, level=level)

    key = "world_bld_" + name.lower()
    block = Model()
    block_top = top + (parapet if roof == "flat" else 0.0)
    block.box_span(-w / 2, w / 2, plinth, block_top, -d / 2, d / 2, color=wall)
    near = obj("Detail0", static=True, children=compact([
        visual("Shell", shell, key + "_shell", shell_material, tag=shell_tag),
        visual("Roof", roof_model, key + "_roof", roof_material, tag=roof_tag),
        visual("Fittings", metal, key + "_metal", METAL, tag="Metal"),
        visual("Furniture", wood, key + "_wood", WOOD, tag="Wood")]))
    far = obj("Detail1", static=True, children=compact([
        visual("Block", block, key + "_block", shell_material, tag=shell_tag),
        visual("Roof", roof_model, key + "_roof", roof_material, tag=roof_tag)]))
    for level, model in enumerate((near, far)):
        for part in model["children"]:
            part["behaviours"][0]["detailLevel"] = level
    reach = DETAIL_REACH + math.hypot(w, d) / 2
    lod = {"class": "LODcontrol", "distRanges": [round(reach, 1)],
           "lodModels": ["Detail0", "Detail1"]}
    children = compact([
        near,
        far,
        visual("Windows", glass, key + "_glass", GLASS, tag="Glass", shadows=False),
        cols.group(),
        glass_cols.group("GlassColliders"),
        obj("ShopWindows", children=shop_windows) if shop_windows else None,
    ])
    if ladder:
        side = ladder[0]
        lx, lz = walls.outside_point(side, (ladder_gap[1] + ladder_gap[2]) / 2, 0.4)
        height = (top + (0.6 if roof == "flat" else 0.3)) + 0.4
        children.append(obj("Ladder", position=(lx, -0.4, lz), rotation=(0, SIDE_YAW[side], 0),
                            tag="Ladder", static=True,
                            behaviours=[box_collider((1.2, height, 0.8), (0, height / 2, 0), True),
                                        {"class": "LadderEntity"}]))
        ladders.append(("WorldBld" + name, (lx, lz), top))
    root = obj("WorldBld" + name, static=True, behaviours=[lod], children=children)
    templates["WorldBld" + name] = root
    return root


def _same(a, b):
    return len(a) == len(b) and all(
        abs(x.u0 - y.u0) < 1e-6 and abs(x.u1 - y.u1) < 1e-6 and x.y0 == y.y0 and x.y1 == y.y1
        for x, y in zip(a, b))


def _slab_pieces(interior, hole):
    x0, x1, z0, z1 = interior
    if not hole:
        return [(x0, x1, z0, z1)]
    hx0, hx1, hz0, hz1 = hole
    pieces = [(x0, x1, z0, hz0), (x0, x1, hz1, z1), (x0, hx0, hz0, hz1), (hx1, x1, hz0, hz1)]
    return [p for p in pieces if p[1] - p[0] > 0.01 and p[3] - p[2] > 0.01]


def _stairwell(shell, cols, level, floors, lane_a, lane_b, z0, z1, storey, to_roof, tag,
               trim):
    steps = 16
    rise, run = storey / steps, (z1 - z0) / steps
    flights = floors if to_roof else floors - 1
    for k in range(flights):
        lane = lane_a if k % 2 == 0 else lane_b
        x0, x1 = (lane[0], lane[1] - 0.06) if k % 2 == 0 else (lane[0] + 0.06, lane[1])
        up_z = k % 2 == 0
        y = level[k]
        for i in range(steps):
            if up_z:
                a, b = z0 + i * run, z0 + (i + 1) * run
            else:
                a, b = z1 - (i + 1) * run, z1 - i * run
            shell.box_span(x0, x1, y, y + (i + 1) * rise, a, b, color="#B5B1A8")
        angle = math.degrees(math.atan2(storey, z1 - z0))
        length = math.hypot(storey, z1 - z0)
        thick = 0.2
        mid_y = y + storey / 2
        a = math.radians(angle)
        center_y = mid_y - math.cos(a) * thick / 2 + rise / 2
        center_z = (z0 + z1) / 2 + (math.sin(a) * thick / 2 if up_z else -math.sin(a) * thick / 2)
        cols.box(((x0 + x1) / 2, center_y, center_z), (x1 - x0, thick, length), tag,
                 rotation=(-angle if up_z else angle, 0, 0))
    middle = (lane_a[1] + lane_b[0]) / 2
    for k in range(floors):
        y = level[k]
        if k < flights:
            # The wall between the lanes, and a rail along the open side.
            shell.box_span(middle - 0.06, middle + 0.06, y, level[k + 1], z0, z1, color=trim)
            cols.box_span(middle - 0.06, middle + 0.06, y, level[k + 1], z0, z1, tag)
        rail = (lane_b[1], lane_b[1] + 0.1, y, y + 1.0, z0, z1)
        shell.box_span(*rail, color=trim)
        cols.box_span(*rail, tag=tag)
    if to_roof:
        y = level[floors]
        last = lane_a if (floors - 1) % 2 == 0 else lane_b
        rails = [(middle - 0.06, middle + 0.06, y, y + 1.0, z0, z1)]
        if last is lane_b:
            rails.append((lane_b[1], lane_b[1] + 0.1, y, y + 1.0, z0, z1))
        end_z = z0 - 0.1 if (floors - 1) % 2 == 0 else z1
        rails.append((last[0], last[1], y, y + 1.0, end_z, end_z + 0.1))
        for rail in rails:
            shell.box_span(*rail, color=trim)
            cols.box_span(*rail, tag=tag)


def _gable_roof(shell, roof_model, cols, w, d, top, rise, wall, roof_color, tag):
    """A ridge along x: the gable ends as a triangular prism, the slopes as two slabs."""
    overhang, thick = 0.5, 0.18
    # Prism: a three-sided cylinder laid along x, apex up (its caps are the gables).
    shell.cylinder((0, top + rise / 3, 0), 1.0, 1.0, color=wall, segments=3,
                   rotation=(0, 0, 90), scale=(rise / 1.5 * 0.97, w, d / 1.732 * 0.99))
    half = d / 2 + overhang
    angle = math.atan2(rise, d / 2)
    length = half / math.cos(angle)
    for sign in (1, -1):
        cz = sign * half / 2
        cy = top + rise - half * math.tan(angle) / 2
        cy += math.cos(angle) * thick / 2
        cz += sign * math.sin(angle) * thick / 2
        rotation = (math.degrees(angle) * sign, 0, 0)
        size = (w + 2 * overhang, thick, length)
        roof_model.box((0, cy, cz), size, roof_color, rotation)
        cols.box((0, cy, cz), size, tag, rotation=rotation)
    roof_model.box((0, top + rise + 0.05, 0), (w + 2 * overhang, 0.16, 0.3), "#5E5A55")


def _outside_ladder(metal, walls, side, u, top):
    """Rails and rungs on the outer face, from the ground to just over the roof edge."""
    height = top + 0.4
    for offset in (-0.45, 0.45):
        x, z = walls.outside_point(side, u + offset, 0.14)
        metal.box((x, height / 2 - 0.4, z), (0.06, height, 0.06), "#59606A")
    rung = 0.3
    y = 0.3
    while y < top:
        x, z = walls.outside_point(side, u, 0.14)
        size = (0.9, 0.04, 0.04) if side in "SN" else (0.04, 0.04, 0.9)
        metal.box((x, y, z), size, "#6E757F")
        y += rung


def _roof_props(metal, cols, interior, top, rng, stairs, lane_b, z0, z1):
    x0, x1, zz0, zz1 = interior
    # A water tank on legs at the far corner, and a few air-conditioning boxes.
    tx, tz = x1 - 2.2, zz1 - 2.2
    metal.cylinder((tx, top + 2.4, tz), 1.1, 1.8, "#8B9298", segments=10)
    for dx in (-0.8, 0.8):
        for dz in (-0.8, 0.8):
            metal.box((tx + dx, top + 0.75, tz + dz), (0.12, 1.5, 0.12), "#4D535A")
    cols.box((tx, top + 1.65, tz), (2.2, 3.3, 2.2), "Metal")
    count = 2 + rng.randrange(3)
    for _ in range(count):
        for attempt in range(10):
            ax = rng.uniform(x0 + 1.5, x1 - 1.5)
            az = rng.uniform(zz0 + 1.5, zz1 - 1.5)
            if stairs and ax < lane_b[1] + 1.5 and z0 - 1.5 < az < z1 + 1.5:
                continue
            if abs(ax - tx) < 2.5 and abs(az - tz) < 2.5:
                continue
            metal.box((ax, top + 0.5, az), (1.6, 1.0, 1.0), "#A6ACB2")
            metal.box((ax, top + 1.02, az), (0.9, 0.04, 0.7), "#3F444A")
            cols.box((ax, top + 0.5, az), (1.6, 1.0, 1.0), "Metal")
            break


def _furniture(wood, metal, cols, interior, level, floors, stairs, lane_b, z0, z1, rng,
               door_list, walls):
    """Desks and cabinets: cover to fight from, and rooms that read as rooms."""
    x0, x1, zz0, zz1 = interior
    for k in range(floors):
        y = level[k]
        placed = []
        for _ in range(3 + rng.randrange(3)):
            for attempt in range(20):
                cx = rng.uniform(x0 + 1.2, x1 - 1.2)
                cz = rng.uniform(zz0 + 1.2, zz1 - 1.2)
                if stairs and cx < lane_b[1] + 1.4:
                    continue
                if any(abs(cx - px) < 2.4 and abs(cz - pz) < 2.0 for px, pz in placed):
                    continue
                if k == 0 and _near_door(cx, cz, door_list, walls):
                    continue
                placed.append((cx, cz))
                if rng.random() < 0.7:
                    wood.box((cx, y + 0.72, cz), (1.6, 0.06, 0.8), "#9C7650")
                    for dx in (-0.72, 0.72):
                        wood.box((cx + dx, y + 0.36, cz), (0.08, 0.72, 0.7), "#7A5838")
                    cols.box((cx, y + 0.38, cz), (1.6, 0.76, 0.8), "Wood")
                else:
                    metal.box((cx, y + 0.9, cz), (1.0, 1.8, 0.5), "#7C8A80")
                    cols.box((cx, y + 0.9, cz), (1.0, 1.8, 0.5), "Metal")
                break


def _near_door(cx, cz, door_list, walls):
    for side, fraction, dw, dh in door_list:
        u0, u1 = walls.u_range(side)
        u = u0 + 1.0 + dw / 2 + fraction * (u1 - u0 - 2.0 - dw)
        x, z = walls.outside_point(side, u, -1.5)
        if abs(cx - x) < dw / 2 + 1.8 and abs(cz - z) < 2.6:
            return True
    return False


# ---------------------------------------------------------------------------------------
# Towers


def watch_tower(name, height=7.0, size=3.4, material=WOOD, tag="Wood", leg_color="#6B4F33",
                wall_color="#8A6A45", roof_color="#5D4630", ladder_side="S"):
    """Legs, a platform with a breast-high wall (open where the ladder comes up) and a roof."""
    body, cols = Model(), Colliders()
    metal = Model()
    half = size / 2
    for dx in (-half + 0.15, half - 0.15):
        for dz in (-half + 0.15, half - 0.15):
            body.box((dx, height / 2, dz), (0.24, height, 0.24), leg_color)
            cols.box((dx, height / 2, dz), (0.24, height, 0.24), tag)
            body.box((dx, height + 1.1 + 1.25, dz), (0.14, 2.5, 0.14), leg_color)
    # Cross braces on two sides.
    for sign in (-1, 1):
        body.box((0, height * 0.45, sign * (half - 0.15)), (0.12, height * 1.05, 0.1), leg_color,
                 rotation=(0, 0, math.degrees(math.atan2(size - 0.3, height * 0.9))))
    body.box((0, height - 0.1, 0), (size + 0.2, 0.2, size + 0.2), wall_color)
    cols.box((0, height - 0.1, 0), (size + 0.2, 0.2, size + 0.2), tag)
    for side in "SNWE":
        pieces = [(-half - 0.15, half + 0.15)]
        if side == ladder_side:
            pieces = [(-half - 0.15, -0.55), (0.55, half + 0.15)]
        for a, b in pieces:
            if side in "SN":
                z = (half + 0.1) * (1 if side == "N" else -1)
                span = (a, b, height, height + 1.1, z - 0.05, z + 0.05)
            else:
                x = (half + 0.1) * (1 if side == "E" else -1)
                span = (x - 0.05, x + 0.05, height, height + 1.1, a, b)
            body.box_span(*span, color=wall_color)
            cols.box_span(*span, tag=tag)
    body.box((0, height + 3.7, 0), (size + 1.0, 0.16, size + 1.0), roof_color)
    cols.box((0, height + 3.7, 0), (size + 1.0, 0.16, size + 1.0), tag)
    # A searchlight on the rail.
    metal.cylinder((half - 0.4, height + 1.35, half - 0.4), 0.22, 0.4, "#3C4248", segments=8,
                   rotation=(70, 0, 0))
    # Ladder rungs on the ladder side.
    # Far enough out that a climber clears the platform's edge.
    lz = -(half + 0.45) if ladder_side == "S" else half + 0.45
    for offset in (-0.4, 0.4):
        metal.box((offset, (height + 1.0) / 2, lz), (0.06, height + 1.0, 0.06), "#59606A")
    y = 0.3
    while y < height + 0.5:
        metal.box((0, y, lz), (0.8, 0.04, 0.04), "#6E757F")
        y += 0.3
    # A plate behind the rungs stops a climber walking in under the platform.
    sign = -1 if ladder_side == "S" else 1
    cols.box((0, (height - 0.2) / 2, sign * (half + 0.17)), (1.2, height - 0.2, 0.1), tag)
    key = "world_bld_" + name.lower()
    trigger_z = -(half + 0.7) if ladder_side == "S" else half + 0.7
    ladder_height = height + 0.9
    children = compact([
        visual("Frame", body, key + "_frame", material, tag=tag),
        visual("Fittings", metal, key + "_metal", METAL, tag="Metal"),
        cols.group(),
        obj("Ladder", position=(0, 0, trigger_z), rotation=(0, SIDE_YAW[ladder_side], 0),
            tag="Ladder", static=True,
            behaviours=[box_collider((1.1, ladder_height, 0.8), (0, ladder_height / 2, 0), True),
                        {"class": "LadderEntity"}]),
    ])
    ladders.append(("WorldBld" + name, (0, trigger_z), height))
    root = obj("WorldBld" + name, static=True, children=children)
    templates["WorldBld" + name] = root
    return root
