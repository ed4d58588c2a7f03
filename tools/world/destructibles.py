"""Props that break: explosive barrels that leave a burning wreck, barrels and crates that
score or splinter, shop windows that shatter, garden fences a car knocks over.

Each breakable prop is a template (`WorldProp*`) placed by the districts where the first
missions' fights are; the shop windows are written into the shop buildings themselves.
"""
from worldlib import Model, write_mesh, obj, renderer, box_collider

WOOD, METAL, GLASS = "world_wood", "world_metal", "world_glass"

templates = {}
MESHES = {}

EXPLOSIVE = {"barrel_red"}
SCORING = {"barrel_blue", "barrel_olive"}
SPLINTERING = {"crate"}
GLASS_HIT_POINTS = 10
LAMP_HEAD = (1.05, 6.2, 0)  # the lamp head's centre, on the end of the arm
SHARDS_STAY = 6.0
DEBRIS_STAYS = 12.0
CRASH_SOUNDS = ["impact_metal_1", "impact_metal_2", "impact_metal_3"]  # the first never plays


def _source(volume=1.0):
    return {"class": "AudioSource", "spatialBlend": 1, "volume": volume, "minDistance": 3,
            "maxDistance": 120}


# Props that can move are drawn one by one, not merged: beyond this, in the fog, they are not
# drawn at all (their colliders stay).
DRAWN_TO = 90.0


def drawn_near(behaviour, path=""):
    """The LODcontrol and its two models for a prop whose model is `behaviour` (a renderer):
    the model itself up to DRAWN_TO, nothing beyond. `path` leads from the template root to
    the object that holds them."""
    lead = path + "/" if path else ""
    lod = {"class": "LODcontrol", "distRanges": [DRAWN_TO],
           "lodModels": [lead + "Near", lead + "Far"]}
    return lod, [obj("Near", behaviours=[behaviour]), obj("Far")]


def _meshes():
    wreck = Model()
    wreck.cylinder((0, 0.4, 0), 0.31, 0.8, "#2A2522", segments=10, scale=(1.0, 1.0, 0.8))
    wreck.cylinder((0, 0.78, 0.05), 0.27, 0.08, "#4A2F22", segments=10, rotation=(18, 0, 0))
    MESHES["barrel_wreck"] = write_mesh("world_prop_barrel_wreck", wreck)
    plank = Model()
    plank.box((0, 0, 0), (1.2, 0.08, 0.28), "#A07E52")
    MESHES["plank"] = write_mesh("world_prop_plank", plank)
    pane = Model()
    pane.box((0, 0, 0), (1, 1, 1))
    MESHES["pane"] = write_mesh("world_prop_glass_pane", pane)
    shard = Model()
    shard.box((0, 0, 0), (0.34, 0.42, 0.02), rotation=(0, 0, 27))
    MESHES["shard"] = write_mesh("world_prop_glass_shard", shard)
    # The street lamp in three parts: the pole with its arm, the lit head, and the head's
    # empty frame once its glass is shot out.
    pole, head, broken = Model(), Model(), Model()
    pole.box((0, 3.2, 0), (0.14, 6.4, 0.14), "#5A6068")
    pole.box((0.55, 6.35, 0), (1.2, 0.1, 0.1), "#5A6068")
    head.box(LAMP_HEAD, (0.45, 0.16, 0.3), "#F2E6B0")
    broken.box((LAMP_HEAD[0], LAMP_HEAD[1] + 0.06, 0), (0.45, 0.04, 0.3), "#3A3C40")
    for z in (-0.14, 0.14):
        broken.box((LAMP_HEAD[0], LAMP_HEAD[1] - 0.02, z), (0.45, 0.12, 0.02), "#3A3C40")
    MESHES["lamp_pole"] = write_mesh("world_prop_lamp_pole", pole)
    MESHES["lamp_head"] = write_mesh("world_prop_lamp_head", head)
    MESHES["lamp_broken"] = write_mesh("world_prop_lamp_head_broken", broken)


def build(place_kinds):
    """Writes the breakable templates; place_kinds maps a prop kind to (mesh, collider size,
    collider centre) as props.py has them."""
    _meshes()
    # The wreck a burst barrel leaves: thrown by its own blast, gone after a while.
    mesh, size, centre = place_kinds["barrel_red"]
    templates["WorldPropBarrelWreck"] = obj("WorldPropBarrelWreck", tag="Metal", behaviours=[
        renderer(MESHES["barrel_wreck"], METAL), box_collider(size, centre),
        {"class": "Rigidbody", "mass": 150, "drag": 0.2, "angularDrag": 0.5},
        _source(), {"class": "SelfDestroy", "crashsound": CRASH_SOUNDS}],
        children=[obj("Blast", template="ExplosionGrenade")])
    for kind in sorted(EXPLOSIVE | SCORING):
        mesh, size, centre = place_kinds[kind]
        name = "WorldPropBarrel" + kind.split("_")[1].capitalize()
        wreck = "WorldPropBarrelWreck" if kind in EXPLOSIVE else "WorldPropBarrelDent"
        lod, models = drawn_near(renderer(mesh, METAL))
        templates[name] = obj(name, tag="Metal", children=models, behaviours=[
            lod, box_collider(size, centre),
            # Kinematic: blasts reach rigid bodies only, and the barrel stays put until hit.
            {"class": "Rigidbody", "mass": 30, "isKinematic": True, "useGravity": False},
            {"class": "ObjectDamageNew", "hitPoints": 40 if kind in EXPLOSIVE else 60,
             "pointsToAdd": 50 if kind in EXPLOSIVE else 20,
             "deadReplacement": "template:" + wreck}])
    mesh, size, centre = place_kinds["barrel_blue"]
    templates["WorldPropBarrelDent"] = obj("WorldPropBarrelDent", tag="Metal", behaviours=[
        renderer(MESHES["barrel_wreck"], METAL), box_collider(size, centre),
        {"class": "Rigidbody", "mass": 20}, _source(),
        {"class": "SelfDestroy", "crashsound": CRASH_SOUNDS}])

    # A crate that splinters into planks.
    mesh, size, centre = place_kinds["crate"]
    planks = []
    for i, (x, y, z, rx, ry) in enumerate([(0, 0.1, 0.45, 0, 0), (0, 0.3, -0.45, 0, 10),
                                           (0.45, 0.6, 0, 0, 90), (-0.45, 0.5, 0, 20, 80),
                                           (0, 1.1, 0.2, 0, 30), (0.1, 0.8, -0.2, 30, -20)]):
        planks.append(obj("Plank%d" % i, position=(x, y, z), rotation=(rx, ry, 0), tag="Wood",
                          behaviours=[renderer(MESHES["plank"], WOOD, shadows=False),
                                      box_collider((1.2, 0.08, 0.28)),
                                      {"class": "Rigidbody", "mass": 2},
                                      {"class": "DestryAfterNew", "destroyAfter": DEBRIS_STAYS}]))
    crate_lod, crate_models = drawn_near(renderer(mesh, WOOD), "Intact")
    templates["WorldPropCrate"] = obj("WorldPropCrate", behaviours=[
        _source(), {"class": "DestructionDamageNew", "hitPoints": 30,
                    "replacement": "Broken", "hide": "Intact",
                    "destructionSound": "impact_wood_2"}], children=[
        obj("Intact", tag="Wood", children=crate_models, behaviours=[
            crate_lod, box_collider(size, centre),
            {"class": "Rigidbody", "mass": 25, "isKinematic": True, "useGravity": False}]),
        obj("Broken", active=False, children=planks)])

    # A street lamp whose head's glass a shot breaks: the frame stays, the shards fall and go.
    lamp_shards = [obj("Shard%d" % i, position=(LAMP_HEAD[0] + dx, LAMP_HEAD[1] - 0.15, dz),
                       rotation=(70, 30 * i, 0), tag="Glass", behaviours=[
                           renderer(MESHES["shard"], GLASS, shadows=False),
                           box_collider((0.34, 0.42, 0.02)),
                           {"class": "Rigidbody", "mass": 0.3, "drag": 0.3},
                           {"class": "DestryAfterNew", "destroyAfter": SHARDS_STAY}])
                   for i, (dx, dz) in enumerate([(-0.12, -0.06), (0.1, 0.05), (0.0, -0.1)])]
    pole_lod, pole_models = drawn_near(renderer(MESHES["lamp_pole"], METAL))
    templates["WorldPropStreetLamp"] = obj("WorldPropStreetLamp", tag="Metal", children=[
        *pole_models,
        obj("Head", tag="Glass", behaviours=[
            renderer(MESHES["lamp_head"], GLASS, shadows=False),
            box_collider((0.45, 0.16, 0.3), LAMP_HEAD)]),
        obj("Broken", active=False, children=[
            obj("Frame", behaviours=[renderer(MESHES["lamp_broken"], METAL, shadows=False)]),
            *lamp_shards])], behaviours=[
        pole_lod, box_collider((0.3, 6.4, 0.3), (0, 3.2, 0)), _source(),
        {"class": "DestructionDamageNew", "hitPoints": GLASS_HIT_POINTS,
         "replacement": "Broken", "hide": "Head", "destructionSound": "glass_break"}])


def street_lamp(name, position, yaw):
    return obj(name, template="WorldPropStreetLamp", position=position, rotation=(0, yaw, 0))


def breakable(kind, name, position, yaw):
    """The breakable version of a prop kind, or None when that kind does not break."""
    if kind in EXPLOSIVE | SCORING:
        template = "WorldPropBarrel" + kind.split("_")[1].capitalize()
    elif kind in SPLINTERING:
        template = "WorldPropCrate"
    else:
        return None
    return obj(name, template=template, position=position, rotation=(0, yaw, 0))


def glass_window(name, centre, size, path):
    """A shop window that shatters: the pane, and its shards waiting inactive. `path` is the
    window's path inside its template, for the references."""
    sx, sy, sz = size
    thin_x = sx < sz  # the pane's plane: thin along x or along z
    shards = []
    for i in range(8):
        u = ((i % 4) + 0.5) / 4 - 0.5
        v = ((i // 4) + 0.5) / 2 - 0.5
        local = (0, v * sy, u * sz) if thin_x else (u * sx, v * sy, 0)
        shards.append(obj("Shard%d" % i, position=local, rotation=(0, 90 if thin_x else 0, 0),
                          tag="Glass", behaviours=[
                              renderer(MESHES["shard"], GLASS, shadows=False),
                              box_collider((0.34, 0.42, 0.02)),
                              {"class": "Rigidbody", "mass": 0.4, "drag": 0.3}]))
    return obj(name, position=centre, behaviours=[
        _source(), {"class": "GlassScriptNew", "hitPoints": GLASS_HIT_POINTS,
                    "normalGlass": path + "/Pane", "statteredGlass": path + "/Shards",
                    "removeGlassAfter": SHARDS_STAY, "destructionSound": "glass_break"}],
        children=[
            obj("Pane", scale=size, tag="Glass", behaviours=[
                renderer(MESHES["pane"], GLASS, shadows=False), box_collider((1, 1, 1))]),
            obj("Shards", active=False, children=shards)])




# ---------------------------------------------------------------------------------------
# The map's small life: sounds that start with the level, a buoy bobbing at the docks, the
# base's radar turning, skulls to find, a flare that burns down.


def _loop(clip, position, name, range_m, volume):
    return obj(name, position=position, behaviours=[
        {"class": "AudioSource", "spatialBlend": 1, "loop": True, "volume": volume,
         "minDistance": 6, "maxDistance": range_m, "playOnAwake": False},
        {"class": "PlaySoundNew", "playSound": clip}])


def ambience(outpost, docks, river_point, hills, skull_spots):
    buoy, dish, skull = Model(), Model(), Model()
    buoy.cylinder((0, 0.4, 0), 0.45, 0.9, "#D0452E", segments=10)
    buoy.cone((0, 1.2, 0), 0.3, 0.7, "#E8E2D0", segments=8)
    dish.box((0, 0, 0), (3.2, 0.9, 0.2), "#D4D6D6")
    dish.box((0, -0.5, 0), (0.2, 0.6, 0.2), "#80868C")
    skull.sphere((0, 0.22, 0), 0.2, "#E6E0CC", segments=8, rings=6)
    skull.box((0, 0.08, 0.08), (0.2, 0.1, 0.16), "#E6E0CC")
    buoy_mesh = write_mesh("world_prop_buoy", buoy)
    dish_mesh = write_mesh("world_prop_radar_dish", dish)
    skull_mesh = write_mesh("world_prop_skull", skull)
    ox, oy, oz = outpost
    dx, dy, dz = docks
    children = [_loop("wind_loop", p, "Wind%d" % i, 160, 0.8) for i, p in enumerate(hills)]
    children.append(_loop("river_loop", river_point, "River", 60, 0.7))
    children.append(_loop("radio_loop", (ox + 2.5, oy + 1.0, oz + 1.5), "OutpostRadio", 25, 0.6))
    # The moving ones rest while the player is far (looked at once a second).
    rest = {"class": "DistanceBaseActivation", "MinDistance": 200}
    children.append(obj("Buoy", position=(dx + 40, -1.1, dz + 8), behaviours=[
        renderer(buoy_mesh, METAL), {"class": "MoveUpAndDownNew", "amount": 0.35,
                                     "speed": 1.8}, rest]))
    children.append(obj("RadarDish", position=(306, 19.8, 214), behaviours=[
        renderer(dish_mesh, METAL), {"class": "RotateAroundNew"}, rest]))
    for i, spot in enumerate(skull_spots):
        children.append(obj("Skull%d" % i, position=spot, behaviours=[
            renderer(skull_mesh, "world_concrete", shadows=False),
            box_collider((0.8, 0.8, 0.8), (0, 0.3, 0), True),
            {"class": "PickUpSkullsNew", "pickUpSound": "pickup"}]))
    return obj("WorldAmbience", children=children)
