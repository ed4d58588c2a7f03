"""Building blocks of the world generator: model recipes, scene objects, colliders, noise.

Everything here writes plain data in the formats engine/render (mesh, material and texture
recipes) and engine/core (scene objects and templates) read; nothing depends on the game.
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# Every file the generator writes, by path relative to assets/, so a run can remove the
# world files it no longer makes.
written = {}


def r(value, digits=3):
    value = round(float(value), digits)
    return 0.0 if value == 0 else value


def v3(x, y, z, digits=3):
    return [r(x, digits), r(y, digits), r(z, digits)]


def dump(data, compact_lists=True):
    """JSON with one object per line in long arrays: readable diffs, small files."""
    if not compact_lists:
        return json.dumps(data, ensure_ascii=False, separators=(",", ":")) + "\n"
    return _pretty(data, 0) + "\n"


def _pretty(value, depth):
    pad = "  " * depth
    if isinstance(value, dict):
        simple = all(not isinstance(v, (dict, list)) or _is_flat(v) for v in value.values())
        text = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
        if simple and len(text) < 160:
            return text
        items = [pad + "  " + json.dumps(k, ensure_ascii=False) + ": " + _pretty(v, depth + 1)
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if _is_flat(value):
            return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
        items = [pad + "  " + _pretty(v, depth + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def _is_flat(value):
    if isinstance(value, list):
        return all(not isinstance(v, (dict, list)) for v in value)
    return False


def write_asset(relative, data, compact_lists=True):
    path = os.path.join(ASSETS, relative)
    text = dump(data, compact_lists)
    written[relative] = True
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def write_file(relative, data):
    """A JSON file elsewhere in the repository (test scenes), by path from its root."""
    path = os.path.join(ROOT, relative)
    written["../" + relative] = True
    text = dump(data)
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def remove_stale(prefixes):
    """Deletes world files of an earlier run that this run did not write."""
    for folder, prefix in prefixes:
        directory = os.path.normpath(os.path.join(ASSETS, folder))
        for name in sorted(os.listdir(directory)):
            relative = folder + "/" + name
            if name.startswith(prefix) and name.endswith(".json") and relative not in written:
                os.remove(os.path.join(directory, name))


# ---------------------------------------------------------------------------------------
# Geometry


def yaw_point(x, z, yaw):
    """A point of an object's frame in its parent's frame, for a turn of `yaw` degrees."""
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


class Model:
    """A model recipe: parts of one material (tinted per part), so it draws as one batch."""

    def __init__(self):
        self.parts = []
        self.triangles = 0

    def _part(self, kind, position, color, rotation=None, scale=None, **fields):
        part = {"type": kind}
        part.update(fields)
        part["position"] = v3(*position)
        if rotation and any(abs(a) > 1e-6 for a in rotation):
            part["rotation"] = v3(*rotation)
        if scale:
            part["scale"] = v3(*scale)
        if color:
            part["color"] = color
        self.parts.append(part)
        return part

    def box(self, center, size, color=None, rotation=None):
        if min(size) <= 0.0005:
            return
        self._part("box", center, color, rotation, size=v3(*size))
        self.triangles += 12

    def box_span(self, x0, x1, y0, y1, z0, z1, color=None):
        self.box(((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
                 (abs(x1 - x0), abs(y1 - y0), abs(z1 - z0)), color)

    def cylinder(self, center, radius, height, color=None, segments=8, rotation=None, scale=None):
        self._part("cylinder", center, color, rotation, scale, radius=r(radius), height=r(height),
                   segments=segments)
        self.triangles += segments * 4

    def cone(self, base, radius, height, color=None, segments=8, rotation=None):
        self._part("cone", base, color, rotation, radius=r(radius), height=r(height),
                   segments=segments)
        self.triangles += segments * 3

    def sphere(self, center, radius, color=None, segments=8, rings=6, scale=None, rotation=None):
        self._part("sphere", center, color, rotation, scale, radius=r(radius),
                   segments=segments, rings=rings)
        self.triangles += segments * rings * 2

    def plane(self, center, size, color=None, rotation=None):
        self._part("plane", center, color, rotation, size=[r(size[0]), r(size[1])])
        self.triangles += 2

    def tiled_plane(self, x0, x1, z0, z1, y, tile, color=None):
        """A flat area as square planes of about `tile` metres, so a texture repeats per tile."""
        nx = max(1, int(round((x1 - x0) / tile)))
        nz = max(1, int(round((z1 - z0) / tile)))
        sx, sz = (x1 - x0) / nx, (z1 - z0) / nz
        for i in range(nx):
            for j in range(nz):
                self.plane((x0 + (i + 0.5) * sx, y, z0 + (j + 0.5) * sz), (sx, sz), color)

    def empty(self):
        return not self.parts


meshes_written = {}


def write_mesh(name, model):
    write_asset("meshes/" + name + ".json", {"type": "model", "parts": model.parts})
    meshes_written[name] = model.triangles
    return name


# ---------------------------------------------------------------------------------------
# Scene objects


def obj(name, position=None, rotation=None, scale=None, tag=None, static=None, active=None,
        layer=None, behaviours=None, children=None, template=None):
    o = {}
    if template:
        o["template"] = template
    if name is not None:
        o["name"] = name
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if static is not None:
        o["static"] = static
    if position is not None:
        o["position"] = v3(*position)
    if rotation is not None and any(abs(a) > 1e-6 for a in rotation):
        o["rotation"] = v3(*rotation)
    if scale is not None:
        o["scale"] = v3(*scale)
    if behaviours:
        o["behaviours"] = behaviours
    if children:
        o["children"] = children
    return o


def renderer(mesh, material, shadows=True, receive=True):
    b = {"class": "MeshRenderer", "mesh": mesh, "material": material}
    if not shadows:
        b["castShadows"] = False
    if not receive:
        b["receiveShadows"] = False
    return b


def box_collider(size, center=None, trigger=False):
    b = {"class": "BoxCollider", "size": v3(*size)}
    if center is not None and any(abs(c) > 1e-6 for c in center):
        b["center"] = v3(*center)
    if trigger:
        b["isTrigger"] = True
    return b


def visual(name, model, mesh_name, material, tag=None, shadows=True, position=None,
           extra=None):
    """A static object drawing one single-material model; nothing when the model is empty."""
    if model.empty():
        return None
    behaviours = [renderer(write_mesh(mesh_name, model), material, shadows)]
    if extra:
        behaviours += extra
    return obj(name, position=position, tag=tag, static=True, behaviours=behaviours)


class Colliders:
    """Static box colliders of one structure, each a child object with its surface tag."""

    def __init__(self):
        self.items = []

    def box(self, center, size, tag, rotation=None):
        if min(size) <= 0.0005:
            return
        self.items.append((center, size, tag, rotation))

    def box_span(self, x0, x1, y0, y1, z0, z1, tag):
        self.box(((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
                 (abs(x1 - x0), abs(y1 - y0), abs(z1 - z0)), tag)

    def objects(self):
        out = []
        for i, (center, size, tag, rotation) in enumerate(self.items):
            out.append(obj("C%d" % i, position=center, rotation=rotation, tag=tag, static=True,
                           behaviours=[box_collider(size)]))
        return out

    def group(self, name="Colliders"):
        if not self.items:
            return None
        return obj(name, static=True, children=self.objects())


def compact(children):
    return [c for c in children if c]


# ---------------------------------------------------------------------------------------
# Noise


def _hash(ix, iz, seed):
    h = (ix * 374761393 + iz * 668265263 + seed * 144665) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF)


def value_noise(x, z, seed):
    ix, iz = math.floor(x), math.floor(z)
    fx, fz = x - ix, z - iz
    fx = fx * fx * (3 - 2 * fx)
    fz = fz * fz * (3 - 2 * fz)
    a = _hash(ix, iz, seed)
    b = _hash(ix + 1, iz, seed)
    c = _hash(ix, iz + 1, seed)
    d = _hash(ix + 1, iz + 1, seed)
    return (a + (b - a) * fx) * (1 - fz) + (c + (d - c) * fx) * fz


def fbm(x, z, octaves=4, seed=1):
    total, amplitude, norm = 0.0, 1.0, 0.0
    for i in range(octaves):
        total += amplitude * value_noise(x, z, seed + i * 31)
        norm += amplitude
        amplitude *= 0.5
        x *= 2.03
        z *= 2.03
    return total / norm


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def segment_distance(px, pz, ax, az, bx, bz):
    dx, dz = bx - ax, bz - az
    length2 = dx * dx + dz * dz
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / length2))
    cx, cz = ax + t * dx, az + t * dz
    return math.hypot(px - cx, pz - cz)


def polyline_distance(px, pz, points):
    return min(segment_distance(px, pz, *points[i], *points[i + 1])
               for i in range(len(points) - 1))
