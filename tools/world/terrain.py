"""The ground of the open map: a 1024 m square height field with hills, a ring of mountains,
a river that runs into a lake, and flat ground under every district and road.

The ground of the districts lies at y = 0: the terrain object sits at y = -6 and spans 80 m
of height, so a normalised height of 0.075 is the ground. The water surface is at y = -1.
"""
import math

from worldlib import fbm, polyline_distance, smoothstep, write_asset, obj, renderer, \
    box_collider, Model, write_mesh

SIZE = 1024.0
HALF = SIZE / 2
HEIGHT = 80.0
BASE_Y = -6.0
RES = 257  # 4 m cells
CELL = SIZE / (RES - 1)
TILES = 16  # 64 m tiles, culled one by one
TILE_CELLS = (RES - 1) // TILES
TILE = SIZE / TILES
WATER_TILES = 8  # 128 m water planes
# Each tile in two detail levels: every sample up close, every second one (8 m cells) from
# DETAIL_TO on. A tile whose centre is that far has no point nearer than 40 m (half its
# diagonal is 45 m), so the ground within 40 m is always the full one. The skirts hide the
# slits where a coarse tile meets a fine one.
DETAIL_TO = 86.0
SKIRT = 2.0
WATER_Y = -1.0
RIVER_HALF = 11.0

# Down the map from the northern mountains, through the bridge on the highway, to the lake.
RIVER = [(122, 540), (114, 420), (100, 330), (108, 250), (126, 170), (135, 80), (128, 0),
         (135, -80), (158, -160), (196, -228), (230, -290)]
LAKE = (232.0, -296.0, 78.0)  # centre x, z and radius


class FlatZones:
    """Where the ground is levelled: district footprints and road corridors."""

    def __init__(self):
        self.zones = []

    def rect(self, x0, x1, z0, z1, height=0.0, falloff=40.0):
        self.zones.append(("rect", (x0, x1, z0, z1), height, falloff))

    def circle(self, x, z, radius, height=0.0, falloff=40.0):
        self.zones.append(("circle", (x, z, radius), height, falloff))

    def road(self, points, half_width, height=0.0, falloff=26.0):
        self.zones.append(("road", (points, half_width), height, falloff))

    def outside(self, kind, shape, x, z):
        if kind == "rect":
            x0, x1, z0, z1 = shape
            dx = max(x0 - x, 0.0, x - x1)
            dz = max(z0 - z, 0.0, z - z1)
            return math.hypot(dx, dz)
        if kind == "circle":
            cx, cz, radius = shape
            return max(0.0, math.hypot(x - cx, z - cz) - radius)
        points, half_width = shape
        return max(0.0, polyline_distance(x, z, points) - half_width)

    def weight(self, x, z):
        """Largest levelling weight at (x, z) and the height it levels to."""
        best, total, weighted = 0.0, 0.0, 0.0
        for kind, shape, height, falloff in self.zones:
            d = self.outside(kind, shape, x, z)
            if d >= falloff:
                continue
            w = 1.0 - smoothstep(0.0, falloff, d)
            best = max(best, w)
            total += w
            weighted += w * height
        return best, (weighted / total if total > 0 else 0.0)


def river_distance(x, z):
    return polyline_distance(x, z, RIVER)


def lake_distance(x, z):
    return math.hypot(x - LAKE[0], z - LAKE[1]) - LAKE[2]


def natural_height(x, z):
    hills = fbm(x / 270.0 + 17.3, z / 270.0 + 4.1, 5, 3)
    h = 2.5 + 30.0 * smoothstep(0.36, 0.78, hills)
    h += 3.0 * (fbm(x / 55.0, z / 55.0, 3, 19) - 0.5)
    edge = max(abs(x), abs(z))
    h += smoothstep(330.0, 495.0, edge) * (34.0 + 34.0 * fbm(x / 110.0, z / 110.0, 4, 7))
    return h


def ground_height(x, z, zones):
    h = natural_height(x, z)
    w, target = zones.weight(x, z)
    h = h * (1.0 - w) + target * w
    # The river valley: banks fall to the water, the bed lies 2.2 m under the ground.
    d = min(river_distance(x, z) - RIVER_HALF, lake_distance(x, z))
    if d < 30.0:
        h *= smoothstep(7.0, 30.0, d) if h > 0 else 1.0
    if d < 7.0:
        bed = -2.2 - 1.6 * smoothstep(0.0, 40.0, -lake_distance(x, z))
        h = min(h, bed + (0.0 - bed) * smoothstep(-3.0, 7.0, d))
    return max(BASE_Y + 0.2, min(BASE_Y + HEIGHT - 0.5, h))


def build_heights(zones):
    grid = []
    for j in range(RES):
        z = -HALF + j * CELL
        for i in range(RES):
            x = -HALF + i * CELL
            grid.append(ground_height(x, z, zones))
    return grid


def normalised(grid):
    return [round((h - BASE_Y) / HEIGHT, 4) for h in grid]


LOW_COLOR = "#E6E2CC"
HIGH_COLOR = "#8E8270"
# Alphamap bands by normalised height: 0 stony river bed (concrete-like), 1 grass from just
# under the water line, 2 dirt and rock on the high slopes.
BANDS = [0.0, 0.062, 0.32]


def write_terrain(zones):
    """Writes the terrain recipes and returns (template root, heights in metres)."""
    grid = build_heights(zones)
    heights = normalised(grid)
    write_asset("meshes/world_terrain.json", {
        "type": "terrain", "size": [SIZE, HEIGHT, SIZE], "resolution": RES,
        "bands": BANDS, "low": LOW_COLOR, "high": HIGH_COLOR, "heights": heights},
        compact_lists=False)
    children = []
    for tj in range(TILES):
        for ti in range(TILES):
            tile_name = "Tile_%d_%d" % (ti, tj)
            models = []
            for level, (suffix, step) in enumerate((("", 1), ("_far", 2))):
                name = "world_terrain_%d_%d%s" % (ti, tj, suffix)
                write_asset("meshes/" + name + ".json", {
                    "type": "terrain_tile", "terrain": "world_terrain",
                    "first": [ti * TILE_CELLS, tj * TILE_CELLS], "cells": TILE_CELLS,
                    "step": step, "skirt": SKIRT, "low": LOW_COLOR, "high": HIGH_COLOR})
                shown = renderer(name, "world_terrain", shadows=False)
                shown["detailLevel"] = level
                models.append(obj("Detail%d" % level, position=(-TILE / 2, 0.0, -TILE / 2),
                                  static=True, behaviours=[shown]))
            centre = ((ti + 0.5) * TILE, 0.0, (tj + 0.5) * TILE)
            lod = {"class": "LODcontrol", "distRanges": [DETAIL_TO],
                   "lodModels": [tile_name + "/" + m["name"] for m in models]}
            children.append(obj(tile_name, position=centre, static=True, behaviours=[lod],
                                children=models))
    for tj in range(WATER_TILES):
        for ti in range(WATER_TILES):
            n = (RES - 1) // WATER_TILES
            wet = any(grid[(tj * n + j) * RES + ti * n + i] < WATER_Y
                      for j in range(n + 1) for i in range(n + 1))
            if wet:
                side = SIZE / WATER_TILES
                centre = ((ti + 0.5) * side, WATER_Y - BASE_Y, (tj + 0.5) * side)
                children.append(obj("Water_%d_%d" % (ti, tj), position=centre, static=True,
                                    behaviours=[renderer("world_water_tile", "world_water",
                                                         shadows=False)]))
    write_asset("meshes/world_water_tile.json",
                {"type": "plane", "size": [SIZE / WATER_TILES, SIZE / WATER_TILES]})
    # Invisible walls just inside the mountains keep everyone on the map.
    for name, centre, size in (
            ("BoundNorth", (HALF, 60, SIZE - 14), (SIZE, 140, 2)),
            ("BoundSouth", (HALF, 60, 14), (SIZE, 140, 2)),
            ("BoundEast", (SIZE - 14, 60, HALF), (2, 140, SIZE)),
            ("BoundWest", (14, 60, HALF), (2, 140, SIZE))):
        children.append(obj(name, position=centre, static=True,
                            behaviours=[box_collider(size)]))
    root = obj("Terrain", position=(-HALF, BASE_Y, -HALF), tag="Grass", static=True,
               behaviours=[{"class": "Terrain", "data": "world_terrain"},
                           {"class": "TerrainCollider", "resolution": RES,
                            "size": [SIZE, HEIGHT, SIZE], "heights": heights}],
               children=children)
    return root, grid


def sample(grid, x, z):
    """Bilinear ground height in metres at a world point."""
    gx = min(max((x + HALF) / CELL, 0.0), RES - 1.001)
    gz = min(max((z + HALF) / CELL, 0.0), RES - 1.001)
    i, j = int(gx), int(gz)
    fx, fz = gx - i, gz - j
    a = grid[j * RES + i]
    b = grid[j * RES + i + 1]
    c = grid[(j + 1) * RES + i]
    d = grid[(j + 1) * RES + i + 1]
    return (a + (b - a) * fx) * (1 - fz) + (c + (d - c) * fx) * fz


def slope_degrees(grid, x, z):
    dx = sample(grid, x + 2, z) - sample(grid, x - 2, z)
    dz = sample(grid, x, z + 2) - sample(grid, x, z - 2)
    return math.degrees(math.atan(math.hypot(dx, dz) / 4.0))
