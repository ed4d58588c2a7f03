"""The places later work wires up, as named objects: cars and buggies, the two helicopters,
buy stations, weapon pick-up spots, sentry-gun spots, jet routes, drone nests, beast spawn
points, end points and the drop location. All in one template, WorldMarkers."""
import math

import props as P
from worldlib import Model, obj, renderer, box_collider, compact, visual, write_mesh

GLOW, METAL, WOOD, CONCRETE = "world_glow", "world_metal", "world_wood", "world_concrete"
BUY_LAYER = 9

# What each station sells: the names and indices of the player's weapon list (WeaponRig),
# the gun's price and what 25 points of ammunition buy. Guns that reload by the magazine keep
# their reserve in magazines, so theirs is sold by the magazine; the SMG's and the shotgun's
# reserves count rounds.
WEAPONS = {"Pistol": (1, 100, 2, "magazines"), "SMG": (2, 250, 60, "rounds"),
           "Shotgun": (3, 300, 8, "shells"), "Sniper": (4, 300, 2, "magazines"),
           "Rifle": (5, 400, 2, "magazines"), "LMG": (6, 500, 1, "belt"),
           "Launcher": (8, 800, 3, "rockets")}

markers = []  # (group, name, position, note)
templates = {}


def note(group, name, position, text=""):
    markers.append((group, name, tuple(round(c, 2) for c in position), text))


def helper_templates():
    """WorldEndPoint and WorldBuyStation: small templates a scene can instance anywhere."""
    beacon, ring = Model(), Model()
    beacon.cylinder((0, 6, 0), 0.3, 12.0, "#FFD27A", segments=10)
    ring.cylinder((0, 0.05, 0), 3.0, 0.06, "#FFD27A", segments=24)
    templates["WorldEndPoint"] = obj(
        "EndPoint", behaviours=[box_collider((6, 4, 6), (0, 2, 0), True),
                                {"class": "TargetCeShi", "Tex": "ui_ring"}],
        children=[obj("Beacon", behaviours=[renderer(write_mesh("world_marker_beacon", beacon),
                                                     GLOW, shadows=False)]),
                  obj("Ring", behaviours=[renderer(write_mesh("world_marker_ring", ring), GLOW,
                                                   shadows=False)])])
    kiosk, sign = Model(), Model()
    kiosk.box((0, 1.1, 0), (1.6, 2.2, 1.0), "#3E4A56")
    kiosk.box((0, 1.3, -0.51), (1.2, 0.7, 0.02), "#1B2630")
    kiosk.box((0, 0.75, -0.6), (1.4, 0.08, 0.3), "#8A939C")
    kiosk.box((0, 2.3, 0), (1.8, 0.1, 1.2), "#2C343C")
    sign.box((0, 2.65, 0), (1.5, 0.5, 0.12), "#F2C14E")
    sign.box((0, 1.3, -0.52), (0.9, 0.4, 0.01), "#7FE08A")
    # Layer 9: the layer the player's look ray finds pick-ups and buy stations on.
    templates["WorldBuyStation"] = obj(
        "BuyStation", tag="BuyWeapons", static=True, layer=BUY_LAYER,
        behaviours=[box_collider((1.6, 2.4, 1.0), (0, 1.2, 0)), {"class": "InfoBuyWeapon"}],
        children=[obj("Kiosk", static=True, layer=BUY_LAYER,
                      behaviours=[renderer(write_mesh("world_marker_kiosk", kiosk), METAL)]),
                  obj("Sign", static=True, layer=BUY_LAYER,
                      behaviours=[renderer(write_mesh("world_marker_kiosk_sign", sign), GLOW,
                                           shadows=False)])])


def _table():
    m = Model()
    m.box((0, 0.8, 0), (1.6, 0.08, 0.8), "#6F5538")
    for dx in (-0.7, 0.7):
        for dz in (-0.3, 0.3):
            m.box((dx, 0.4, dz), (0.08, 0.8, 0.08), "#4F3C28")
    return write_mesh("world_marker_weapon_table", m)


def _sentry_pad():
    m = Model()
    m.box((0, 0.02, 0), (1.8, 0.04, 1.8), "#E8C030")
    m.box((0, 0.03, 0), (1.3, 0.04, 1.3), "#5A5C60")
    return write_mesh("world_marker_sentry_pad", m)


def _drone_nest():
    m = Model()
    m.box((0, 0.5, 0), (1.6, 1.0, 1.2), "#4A5058")
    m.box((0, 1.02, 0), (1.7, 0.06, 1.3), "#2E3338")
    m.cylinder((0.6, 1.9, 0.4), 0.04, 1.8, "#80868C", segments=5)
    m.sphere((0.6, 2.85, 0.4), 0.12, "#D04030", segments=6, rings=4)
    for x in (-0.45, 0.0, 0.45):
        m.box((x, 1.12, -0.2), (0.35, 0.12, 0.35), "#202428")
    return write_mesh("world_marker_drone_nest", m)


def pickups(spots):
    """Pick-ups on the weapon spots' tables. A pick-up must be a root object of its scene
    (taking it removes its whole tree), so these go into a scene, not into a template."""
    out = []
    for name, position, yaw, template in spots["weapons"]:
        out.append(obj(name.replace("WeaponSpot_", "Pickup_"), template=template,
                       position=(position[0], position[1] + 0.97, position[2]),
                       rotation=(0, yaw + 80, 90)))
    return out


def build(spots):
    """`spots` holds the positions the districts computed (roofs, interiors)."""
    children = []
    # --- vehicles ---
    # The first is the car a player meets first: by the highway at the city's south edge.
    cars = [("Car_CitySouth", "Sedan", (9, 0.03, -3), 90),
            ("Car_City", "Sedan", (2.6, 0.045, 58), 0),
            ("Car_CarPark", "SUV", (66, 0.04, 71), 90),
            ("Car_Checkpoint", "Pickup", (-2.6, 0.045, -84), 0),
            ("Car_Highway", "Sedan", (-120, 0.03, -3), 90),
            ("Car_Village", "Pickup", (-190, 0.06, -90), 34),
            ("Car_Base", "SUV", (300, 0.0, 178), 0),
            ("Car_Airfield", "Sedan", (-247.4, 0.045, 62), 0),
            ("Car_Docks", "Pickup", (122, 0.0, -274), 40),
            ("Buggy", "Buggy", (10, 0.06, -187.5), 78),
            ("Buggy_Hills", "Buggy", (-158, 0.06, -34), -160)]
    vehicles = []
    for name, kind, position, yaw in cars:
        vehicles.append(obj(name, template="Vehicle" + kind, position=position,
                            rotation=(0, yaw, 0)))
        note("Vehicles", name, position, "%s, heading %d" % (kind.lower(), yaw))
    # The two helicopters, built by tools/heli/generate_helicopter.py.
    vehicles.append(obj("ZhiShengJI", template="Helicopter", position=(-215, 0.06, 138),
                        rotation=(0, 200, 0), active=False))
    note("Vehicles", "ZhiShengJI", (-215, 0.06, 138), "helicopter on the airfield pad, "
         "inactive until level 4 shows it")
    vehicles.append(obj("HeliObj", template="Helicopter", position=(295, 0.15, 140),
                        active=False))
    note("Vehicles", "HeliObj", (295, 0.15, 140), "extraction helicopter on the base pad, "
         "inactive until the helicopter step")
    children.append(obj("Vehicles", children=vehicles))

    # --- buy stations ---
    stations = []
    for name, position, yaw, weapon in [
            ("BuyStation_City", (8.5, 0.0, 43.5), 225, "Rifle"),
            ("BuyStation_Base", (242, 0.02, 140), 180, "LMG"),
            ("BuyStation_Arena", (4, 0.04, -227), 180, "Shotgun"),
            ("SentryStation_Arena", (-4, 0.04, -227), 180, None),
            ("BuyStation_Village", (-205, 0.05, -142), 250, "SMG"),
            ("BuyStation_Airfield", (-190, 0.035, 150), 270, "Sniper"),
            ("BuyStation_Docks", (136, 0.0, -296), 90, "Pistol"),
            ("BuyStation_Highway", (-9, 0.03, -11), 270, "Pistol"),
            ("BuyStation_South", (-7.5, 0.045, -112), 270, "Pistol"),
            ("SentryStation_Base", (246, 0.02, 140), 180, None),
            ("LauncherStation_Base", (250, 0.02, 140), 180, "Launcher")]:
        if weapon:
            index, price, amount, unit = WEAPONS[weapon]
            info = {"class": "InfoBuyWeapon", "weaponName": weapon, "weaponIndex": index,
                    "weaponPrice": price, "ammoPrice": 25, "ammoAmount": amount}
            text = "sells the %s (%d) and its ammunition (25 for %d %s)" % (
                weapon, price, amount, unit)
        else:
            info = {"class": "InfoBuyWeapon", "weaponName": "Sentry gun", "special": True,
                    "weaponPrice": 500}
            text = "sells sentry guns (500)"
        stations.append(obj(name, template="WorldBuyStation", position=position,
                            rotation=(0, yaw, 0), behaviours=[info]))
        note("Buy stations", name, position, text)
    children.append(obj("BuyStations", static=True, children=stations))

    # --- weapon pick-up spots ---
    table = _table()
    weapon_spots = []
    for name, position, yaw, pickup in spots["weapons"]:
        weapon_spots.append(obj(name, position=position, rotation=(0, yaw, 0), static=True,
                                tag="Wood", behaviours=[renderer(table, WOOD),
                                                        box_collider((1.6, 0.85, 0.8),
                                                                     (0, 0.42, 0))]))
        note("Weapon spots", name, (position[0], position[1] + 0.86, position[2]),
             "table; %s" % pickup)
    children.append(obj("WeaponSpots", static=True, children=weapon_spots))

    # --- sentry-gun spots ---
    pad = _sentry_pad()
    sentry = []
    for name, position in spots["sentry"]:
        sentry.append(obj(name, position=position, static=True,
                          behaviours=[renderer(pad, CONCRETE, shadows=False)]))
        note("Sentry spots", name, position, "painted pad")
    children.append(obj("SentrySpots", static=True, children=sentry))

    # --- jet routes ---
    routes = []
    ring = []
    for i in range(10):
        a = math.radians(i * 36)
        position = (math.sin(a) * 330, 110 + 20 * math.sin(3 * a), math.cos(a) * 330)
        ring.append(obj("Waypoint%d" % i, position=position))
        note("Jet routes", "JetRouteRing/Waypoint%d" % i, position, "")
    routes.append(obj("JetRouteRing", children=ring))
    attack = [(-460, 150, -320), (-220, 90, -150), (-40, 60, 20), (60, 55, 110), (260, 70, 170),
              (440, 140, 330), (420, 160, -200), (0, 140, -430)]
    routes.append(obj("JetRouteAttack", children=[obj("Waypoint%d" % i, position=p)
                                                  for i, p in enumerate(attack)]))
    for i, p in enumerate(attack):
        note("Jet routes", "JetRouteAttack/Waypoint%d" % i, p, "strafing pass over the city "
             "and the base" if i == 0 else "")
    children.append(obj("JetRoutes", children=routes))

    # --- birds: eagles circling over the lake and the outpost's hills ---
    birds = []
    for name, (cx, cy, cz), radius in [("EagleLake", (232, 28, -296), 55),
                                        ("EagleHills", (-110, 52, -86), 40)]:
        points = [obj("P%d" % k, position=(round(cx + radius * math.sin(math.radians(72 * k)), 1),
                                           cy + 3 * (k % 2),
                                           round(cz + radius * math.cos(math.radians(72 * k)), 1)))
                  for k in range(5)]
        birds.append(obj(name + "Route", children=points))
        birds.append(obj(name, template="Eagle", position=points[0]["position"], behaviours=[{
            "class": "EagleMover", "speed": 9,
            "Targets": ["Birds/%sRoute/P%d" % (name, k) for k in range(5)],
            "CurrentTargetNumber": 1}]))
        note("Birds", name, (cx, cy, cz), "an eagle circling %d m round" % radius)
    children.append(obj("Birds", children=birds))

    # --- drone nests ---
    nest = _drone_nest()
    nests = []
    for name, position in spots["drones"]:
        nests.append(obj(name, position=position, static=True, tag="Metal",
                         behaviours=[renderer(nest, METAL), box_collider((1.6, 1.0, 1.2),
                                                                         (0, 0.5, 0))]))
        note("Drone nests", name, position, "box with an aerial")
    children.append(obj("DroneNests", static=True, children=nests))

    # --- beast spawn points round the arena ---
    # A beast is created with its origin at the point: the centre of its mover, a little over
    # half its height above the ground.
    spawns = []
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        position = (math.sin(a) * 62, 0.7, -260 + math.cos(a) * 62)
        spawns.append(obj("BeastSpawn%d" % i, position=position,
                          rotation=(0, math.degrees(a) + 180, 0)))
        note("Beast spawns", "BeastSpawn%d" % i, position, "outside the arena wall, facing in")
    children.append(obj("BeastSpawns", children=spawns))

    # --- end points (inactive: a level shows the one it needs) ---
    ends = []
    for name, position in spots["ends"]:
        ends.append(obj(name, template="WorldEndPoint", position=position, active=False))
        note("End points", name, position, "TargetCeShi trigger 6 x 4 x 6, inactive")
    children.append(obj("EndPoints", children=ends))

    # --- the drop location (the level removes it when it starts) ---
    flare = Model()
    flare.sphere((0, 0.2, 0), 0.25, "#FF7040", segments=8, rings=6)
    flare.cylinder((0, 0.02, 0), 1.2, 0.03, "#FF7040", segments=16)
    children.append(obj("DropLocation", position=(0, 0.045, -100), children=[
        obj("Flare", behaviours=[renderer(write_mesh("world_marker_flare", flare), GLOW,
                                          shadows=False)])]))
    note("Drop location", "DropLocation", (0, 0.045, -100), "flare on the main street")
    return obj("WorldMarkers", children=children)
