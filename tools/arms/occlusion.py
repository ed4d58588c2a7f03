"""Baked ambient occlusion for model recipes: each part's ends are shaded by the parts around
them, written as the part's "shade": [bottom, top] (the renderer darkens its vertex colours
from one to the other along the part's own up axis).

Every part is taken as a rounded segment along its own up axis, and an end is darkened by how
much of the space round it other parts fill: a finger's root in the fist, a magazine where it
meets the receiver, a collar under the helmet. Parts of a holder (a bevelled bar's prism) are
placed through the holder, as the renderer places them.
"""
import math

STRENGTH = 0.4  # how dark the deepest crease gets: 1 - STRENGTH
REACH = 1.5     # an occluder counts out to this many of its radii from its surface
DEPTH = 1.5     # crowding at which a crease is about two thirds as dark as it can be


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def euler(degrees):
    """The rotation the game builds from Euler angles: z, then x, then y."""
    x, y, z = (math.radians(a) for a in degrees)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    return mat_mul(ry, mat_mul(rx, rz))


def shape_extent(p):
    """Half height along the part's own up axis and its radius across it, unscaled."""
    kind = p.get("type")
    if kind == "box":
        sx, sy, sz = p.get("size", [1, 1, 1])
        return sy / 2, min(sx, sz) / 2
    if kind == "sphere":
        radius = p.get("radius", 0.5)
        return radius, radius
    if kind == "capsule":
        radius = p.get("radius", 0.5)
        return max(p.get("height", 2.0) / 2 - radius, 0.0), radius
    if kind in ("cylinder", "cone"):
        return p.get("height", 2.0) / 2, p.get("radius", 0.5)
    return None


def leaves(parts, linear=None, origin=None, out=None):
    """(part, bottom end, top end, radius) of every drawn part, in the model's frame."""
    linear = linear or [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    origin = origin or [0.0, 0.0, 0.0]
    out = [] if out is None else out
    for p in parts:
        s = p.get("scale", [1, 1, 1])
        local = mat_mul(euler(p.get("rotation", [0, 0, 0])),
                        [[s[0], 0, 0], [0, s[1], 0], [0, 0, s[2]]])
        m = mat_mul(linear, local)
        at = [origin[i] + v for i, v in enumerate(apply(linear, p.get("position", [0, 0, 0])))]
        extent = shape_extent(p) if "type" in p else None
        if extent:
            half, radius = extent
            up = apply(m, [0, half, 0])
            across = (math.dist(apply(m, [1, 0, 0]), [0, 0, 0]) +
                      math.dist(apply(m, [0, 0, 1]), [0, 0, 0])) / 2
            out.append((p, [at[i] - up[i] for i in range(3)], [at[i] + up[i] for i in range(3)],
                        radius * across))
        if "children" in p:
            leaves(p["children"], m, at, out)
    return out


def segment_distance(point, a, b):
    ab = [b[i] - a[i] for i in range(3)]
    ap = [point[i] - a[i] for i in range(3)]
    span = sum(v * v for v in ab)
    t = 0.0 if span < 1e-12 else max(0.0, min(1.0, sum(ab[i] * ap[i] for i in range(3)) / span))
    return math.dist(point, [a[i] + ab[i] * t for i in range(3)])


def openness(point, own, radius, drawn):
    """1 where nothing crowds the point, down to 1 - STRENGTH deep in a crease."""
    crowd = 0.0
    for other in drawn:
        p, a, b, r = other
        if p is own or r <= 0.0:
            continue
        gap = segment_distance(point, a, b) - r
        reach = REACH * max(r, radius * 0.5)
        if gap >= reach:
            continue
        # A part as big as this one's end, touching it, fills about half the space round it.
        weight = min(1.0, r / max(radius, 1e-6))
        crowd += 0.5 * weight * (1.0 - max(gap, 0.0) / reach)
    # Each further occluder adds less: what it hides is already partly hidden.
    return round(1.0 - STRENGTH * (1.0 - math.exp(-crowd / DEPTH)), 3)


def bake(parts):
    """Sets "shade" on every part that some other part crowds."""
    drawn = leaves(parts)
    for p, bottom, top, radius in drawn:
        shade = [openness(bottom, p, radius, drawn), openness(top, p, radius, drawn)]
        if shade != [1.0, 1.0]:
            p["shade"] = shade
    return parts
