"""The cars and the buggy: their meshes (assets/meshes/vehicle_*.json) and templates
(assets/templates/Vehicle*.json), each a body on four WheelColliders with its car controller,
boarding, driving camera, wheels, sounds and tuning.

Local frame of every vehicle: origin on the ground under the middle of the car, +z forward,
+x right. Sedan and SUV start with a key (EngineStartCarController, UseVehicleNew2); pickup and
buggy have the drivetrain car controller and UseVehicleNew; the buggy also crashes and blows
apart."""
import math

from worldlib import Model, write_mesh, obj, renderer, box_collider, compact

METAL, GLASS = "world_metal", "world_glass"
VEHICLE_LAYER = 12  # what the player's use ray finds
IGNORE_RAYCAST = 2
# Every layer but "Ignore Raycast" and the vehicles': what the driving camera will not pass.
CAMERA_WALLS = -1 & ~(1 << IGNORE_RAYCAST) & ~(1 << VEHICLE_LAYER) & ~(1 << 10)

templates = {}

# name: body colour, length, width, height, wheel radius, track (x), axle (z), and tuning.
CARS = {
    "Sedan": dict(color="#8C2B24", length=4.4, width=1.84, height=1.45, radius=0.34,
                  track=0.80, axle=1.40, key=True, drive="front",
                  mass=1200, torque=300, gears=[3.3, 2.0, 1.4, 1.05, 0.84], final=3.9,
                  top=150, spring=52000, damper=4200, travel=0.2, grip=1.05),
    "SUV": dict(color="#2F4B33", length=4.7, width=1.9, height=1.8, radius=0.37,
                track=0.84, axle=1.50, key=True, drive="all",
                mass=1650, torque=420, gears=[3.6, 2.2, 1.5, 1.1, 0.86], final=3.7,
                top=140, spring=62000, damper=5200, travel=0.24, grip=1.0),
    "Pickup": dict(color="#C6C0B0", length=5.0, width=1.9, height=1.7, radius=0.38,
                   track=0.85, axle=1.60, key=False, drive="rear",
                   mass=1700, torque=450, gears=[3.8, 2.3, 1.5, 1.1, 0.85], final=3.6,
                   top=135, spring=65000, damper=5500, travel=0.24, grip=1.0),
    "Buggy": dict(color="#C48A2A", length=3.4, width=1.9, height=1.8, radius=0.45,
                  track=0.95, axle=1.15, key=False, drive="rear",
                  mass=720, torque=260, gears=[3.2, 2.0, 1.4, 1.05], final=3.9,
                  top=120, spring=30000, damper=3000, travel=0.32, grip=1.1),
}
# A car's windows break after a few shots; the jagged pieces in the frame stay a while.
WINDOW_HIT_POINTS = 30
SHATTERED_STAYS = 60.0
WHEELS = (("FL", -1, 1), ("FR", 1, 1), ("RL", -1, -1), ("RR", 1, -1))


def _wheel_model(radius, width):
    m = Model()
    m.cylinder((0, 0, 0), radius, width, "#1D1D1F", segments=14, rotation=(0, 0, 90))
    m.cylinder((0, 0, 0), radius * 0.55, width + 0.02, "#9A9DA2", segments=10,
               rotation=(0, 0, 90))
    # Spokes show the wheel turning.
    for angle in (0, 60, 120):
        m.box((0, 0, 0), (width + 0.04, radius * 1.0, 0.06), "#5C5F64", rotation=(angle, 0, 0))
    return m


def _hull(radius, width, segments=10):
    """A convex prism round the wheel: the thrown wheel's collider."""
    vertices, triangles = [], []
    for i in range(segments):
        a = 2 * math.pi * i / segments
        y, z = radius * math.cos(a), radius * math.sin(a)
        vertices += [[round(-width / 2, 3), round(y, 3), round(z, 3)],
                     [round(width / 2, 3), round(y, 3), round(z, 3)]]
    for i in range(segments):
        a, b = 2 * i, 2 * ((i + 1) % segments)
        triangles += [a, b, a + 1, b, b + 1, a + 1]
    return {"class": "MeshCollider", "enabled": False, "convex": True, "vertices": vertices,
            "triangles": triangles}


def _car_body(spec):
    body, glass = Model(), Model()
    L, W, H, color = spec["length"], spec["width"], spec["height"], spec["color"]
    sill = spec["radius"] * 0.9
    belt = sill + 0.62
    body.box((0, (sill + belt) / 2, 0), (W, belt - sill, L), color)
    cabin_len = L * (0.5 if spec is not CARS["Pickup"] else 0.34)
    cabin_z = -0.15 if spec is not CARS["Pickup"] else 0.35
    roof = H
    # Pillars and roof round the glass.
    for x in (-1, 1):
        for z in (-1, 1):
            body.box((x * (W / 2 - 0.06), (belt + roof) / 2, cabin_z + z * (cabin_len / 2 - 0.06)),
                     (0.08, roof - belt, 0.1), color)
    body.box((0, roof - 0.03, cabin_z), (W - 0.1, 0.06, cabin_len), color)
    glass_size = (W - 0.14, roof - belt - 0.06, cabin_len - 0.1)
    glass_centre = (0, (belt + roof) / 2, cabin_z)
    glass.box(glass_centre, glass_size)
    # Doors: seams and handles on both sides.
    doors = 2 if spec is CARS["Pickup"] else 4
    door_len = cabin_len / (doors // 2)
    for x in (-1, 1):
        for i in range(doors // 2):
            z0 = cabin_z + cabin_len / 2 - i * door_len
            body.box((x * (W / 2 + 0.005), (sill + belt) / 2, z0), (0.01, belt - sill - 0.06, 0.02),
                     "#1A1A1A")
            body.box((x * (W / 2 + 0.01), belt - 0.14, z0 - door_len * 0.3), (0.02, 0.04, 0.16),
                     "#BFC3C7")
        body.box((x * (W / 2 + 0.005), (sill + belt) / 2, cabin_z - cabin_len / 2),
                 (0.01, belt - sill - 0.06, 0.02), "#1A1A1A")
    if spec is CARS["Pickup"]:
        # The open bed behind the cab.
        for x in (-1, 1):
            body.box((x * (W / 2 - 0.04), belt + 0.2, -L * 0.2), (0.08, 0.4, L * 0.5), color)
        body.box((0, belt + 0.2, -L / 2 + 0.04), (W, 0.4, 0.08), color)
    # Lights and bumpers.
    for x in (-1, 1):
        body.box((x * (W / 2 - 0.25), belt - 0.15, L / 2 + 0.01), (0.32, 0.14, 0.02), "#F4F0D8")
        body.box((x * (W / 2 - 0.25), belt - 0.15, -L / 2 - 0.01), (0.3, 0.12, 0.02), "#B0201A")
    body.box((0, sill + 0.08, L / 2 + 0.04), (W * 0.96, 0.16, 0.1), "#2A2A2C")
    body.box((0, sill + 0.08, -L / 2 - 0.04), (W * 0.96, 0.16, 0.1), "#2A2A2C")
    # Wheel arches: dark under the body.
    for _, sx, sz in WHEELS:
        body.box((sx * spec["track"], sill + 0.02, sz * spec["axle"]),
                 (0.3, 0.06, spec["radius"] * 2.2), "#161616")
    return body, glass, _shattered_glass(glass_centre, glass_size)


def _shattered_glass(centre, size):
    """What is left of the windows once shot out: jagged pieces in the frame's corners."""
    cx, cy, cz = centre
    sx, sy, sz = size
    left = Model()
    for x in (-1, 1):
        for z in (-1, 1):
            for y, tilt in ((-1, 25), (1, -35)):
                left.box((cx + x * (sx / 2 - 0.01), cy + y * (sy / 2 - 0.09), cz + z * (sz / 2 - 0.18)),
                         (0.01, 0.16, 0.34), rotation=(tilt * x * z, 0, 0))
            left.box((cx + x * (sx / 2 - 0.2), cy + (sy / 2 - 0.07), cz + z * (sz / 2 - 0.01)),
                     (0.38, 0.12, 0.01), rotation=(0, 0, 30 * x * z))
    return left


def _buggy_body(spec):
    body = Model()
    c = spec["color"]
    body.box((0, 0.7, 0), (1.5, 0.28, 3.1), c)
    body.box((0, 0.62, 1.55), (1.3, 0.22, 0.5), c, rotation=(-18, 0, 0))
    for x in (-0.72, 0.72):
        body.box((x, 1.3, -0.25), (0.08, 1.0, 0.08), "#2E2E30", rotation=(12, 0, 0))
        body.box((x, 1.3, 0.75), (0.08, 1.0, 0.08), "#2E2E30", rotation=(-25, 0, 0))
        body.box((x, 1.78, 0.2), (0.08, 0.08, 1.2), "#2E2E30")
        body.box((x * 1.05, 0.92, 0.2), (0.06, 0.06, 1.6), "#2E2E30")  # side bars: the doors
    body.box((0, 1.8, 0.2), (1.5, 0.06, 1.3), "#2E2E30")
    body.box((0, 0.95, -0.35), (0.8, 0.45, 0.55), "#3A3A3C")  # seat
    body.box((0, 0.95, -1.1), (1.2, 0.5, 0.8), "#4A4A4C")  # engine
    for x in (-0.5, 0.5):
        body.cylinder((x, 1.1, -1.55), 0.06, 0.3, "#707070", segments=6, rotation=(90, 0, 0))
    for _, sx, sz in WHEELS:
        body.box((sx * 0.78, 0.72, sz * spec["axle"]), (0.35, 0.08, 0.12), "#2E2E30")
    return body


def _wreck(spec):
    m = Model()
    m.box((0, 0.35, 0), (1.5, 0.3, 3.0), "#2B2622", rotation=(0, 0, 6))
    m.box((0.1, 0.75, -0.2), (1.3, 0.08, 1.2), "#1E1C1A", rotation=(8, 0, -10))
    m.box((-0.6, 0.8, 0.3), (0.08, 0.9, 0.08), "#1E1C1A", rotation=(40, 0, 0))
    m.box((0.5, 0.6, -1.0), (1.0, 0.4, 0.7), "#262320")
    return m


def _hands():
    m = Model()
    for x in (-0.17, 0.17):
        m.box((x, 0, 0), (0.08, 0.1, 0.12), "#C99A7A")
        m.box((x * 1.3, -0.08, -0.22), (0.09, 0.09, 0.38), "#3E4A3A", rotation=(25, 0, 0))
    return m


def _steering_wheel():
    m = Model()
    m.cylinder((0, 0, 0), 0.19, 0.03, "#1E1E1E", segments=16, rotation=(0, 0, 90))
    m.box((0, 0, 0), (0.03, 0.3, 0.04), "#2A2A2A")
    return m


def _seat_height(spec, buggy):
    return 1.0 if buggy else spec["radius"] * 0.9 + 0.55


def _template(name, spec):
    buggy = name == "Buggy"
    # The buggy's body is a child of its template's root, so that blowing it apart (removing the
    # body's parent) takes the whole buggy: references inside name the body first.
    prefix = "Buggy/" if buggy else ""

    def at(path):
        return (prefix + path if path != "." else prefix[:-1]) if prefix else path
    key = spec["key"]
    L, W, H, radius = spec["length"], spec["width"], spec["height"], spec["radius"]
    travel = spec["travel"]
    lower = lambda n: n.lower()  # noqa: E731
    mesh = "vehicle_" + lower(name)
    if buggy:
        body_model, glass_model, shattered_model = _buggy_body(spec), None, None
    else:
        body_model, glass_model, shattered_model = _car_body(spec)
    wheel_mesh = write_mesh("vehicle_wheel_" + lower(name), _wheel_model(radius, 0.26))
    # The wheel's centre at rest: its spring pressed a little past the rest point.
    rest = 0.3
    static = spec["mass"] * 9.81 / 4 / spec["spring"]
    wheel_y = radius + travel - min(travel * 0.9, travel * rest + static)
    front_drive = spec["drive"] in ("front", "all")
    rear_drive = spec["drive"] in ("rear", "all")
    wheels, colliders, models = [], [], []
    for suffix, sx, sz in WHEELS:
        front = sz > 0
        wheel_name = "Wheel" + suffix
        colliders.append(obj(wheel_name, position=(sx * spec["track"], wheel_y, sz * spec["axle"]),
                             behaviours=[{
                                 "class": "WheelCollider", "radius": radius,
                                 "suspensionDistance": travel, "spring": spec["spring"],
                                 "damper": spec["damper"], "targetPosition": rest, "mass": 25,
                                 "forwardFriction": {"extremumSlip": 0.6, "extremumValue": 1.0,
                                                     "asymptoteSlip": 2.0, "asymptoteValue": 0.75,
                                                     "stiffness": spec["grip"]},
                                 "sidewaysFriction": {"extremumSlip": 0.5, "extremumValue": 1.0,
                                                      "asymptoteSlip": 2.0,
                                                      "asymptoteValue": 0.7,
                                                      "stiffness": spec["grip"]}}]))
        wheels.append({"collider": at(wheel_name), "steer": front,
                       "drive": front_drive if front else rear_drive, "handbrake": not front})
        wheel_behaviours = [renderer(wheel_mesh, METAL),
                            {"class": "WheelAlignment_Script", "CorrespondingCollider": at(wheel_name)}]
        if buggy:
            wheel_behaviours.append(_hull(radius, 0.26))
        models.append(obj("Tyre" + suffix, position=(sx * spec["track"], radius, sz * spec["axle"]),
                          behaviours=wheel_behaviours))
    seat_y = _seat_height(spec, buggy)
    driver_x = -0.38
    wheel_pos = (driver_x, seat_y + 0.35, 0.45 if buggy else spec["axle"] * 0.45 - 0.1)
    camera = obj("Camera", tag="MainCamera", position=(0, H + 1.5, -6.0), rotation=(12, 0, 0),
                 behaviours=[{"class": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1,
                              "farClipPlane": 150, "cullingMask": -1025},
                             {"class": "VehicleCameraNew", "target": at("."),
                              "targetHeight": H + 0.4, "distance": L + 2.2,
                              "maxDistance": L + 8.0, "minDistance": 3.0, "yMinLimit": -10,
                              "yMaxLimit": 70, "y": 12, "rotationDampening": 3.0,
                              "prevButtonRight": True, "wallLayers": CAMERA_WALLS}]
                 + ([{"class": "BuggyAdjustRotationNew", "returnSpeed": 2.0, "car": at("."),
                      "camHolder": at("DriverRig/Camera"), "damageTexture": "hud_damage"}]
                    if buggy else []))
    rig_children = [
        obj("Hands", position=(wheel_pos[0], wheel_pos[1] - 0.02, wheel_pos[2] - 0.08),
            rotation=(-20, 0, 0), behaviours=[renderer(write_mesh("vehicle_hands", _hands()), METAL,
                                                       shadows=False)]),
    ]
    steering = obj("SteeringColumn", position=wheel_pos, rotation=(-20, 90, 0), children=[
        obj("SteeringWheel", behaviours=[
            {"class": "RotatetWheel", "maxSteeringAngle": 120, "car": at(".")}],
            children=[obj("Rim", rotation=(0, -90, 0),
                          behaviours=[renderer(write_mesh("vehicle_steering_wheel",
                                                          _steering_wheel()), METAL)])])])
    sounds = obj("Sounds", position=(0, 0.6, L * 0.3), children=[
        obj("Engine", behaviours=[{"class": "AudioSource", "clip": "car_engine_loop", "loop": True,
                                   "volume": 0, "spatialBlend": 1, "minDistance": 4,
                                   "maxDistance": 80}]),
        obj("Tyres", behaviours=[{"class": "AudioSource", "clip": "car_tyres_loop", "loop": True,
                                  "volume": 0, "spatialBlend": 1, "minDistance": 3,
                                  "maxDistance": 50}]),
        obj("Skid", behaviours=[{"class": "AudioSource", "clip": "car_skid_loop", "loop": True,
                                 "volume": 0, "spatialBlend": 1, "minDistance": 4,
                                 "maxDistance": 70}]),
    ])
    controller = {
        "class": "EngineStartCarController" if key else "CarController",
        "wheels": wheels, "mass": spec["mass"], "centerOfMass": [0, round(radius + 0.12, 3), 0.05],
        "maxEngineTorque": spec["torque"], "gearRatios": spec["gears"],
        "finalDriveRatio": spec["final"], "topSpeed": spec["top"],
        "brakeTorque": round(spec["mass"] * 2.6, 1), "handbrakeTorque": round(spec["mass"] * 3.0, 1),
        "maxSteerAngle": 36 if buggy else 34, "steerAngleAtTopSpeed": 7,
        "antiRoll": round(spec["spring"] * 0.6, 1), "downforce": 1.2,
    }
    body_size = (W, H - radius * 0.9 - 0.05, L) if not buggy else (1.6, 1.0, 3.2)
    body_centre = (0, radius * 0.9 + body_size[1] / 2, 0) if not buggy else (0, 1.05, 0)
    behaviours = [
        {"class": "Rigidbody", "drag": 0.02, "angularDrag": 0.6},
        box_collider(body_size, body_centre),
        controller,
        {"class": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 4},
        {"class": "VehicleSounds", "car": at("."), "engine": at("Sounds/Engine"),
         "tyres": at("Sounds/Tyres"), "skid": at("Sounds/Skid")},
    ]
    children = [obj("Body", behaviours=[renderer(write_mesh(mesh, body_model), METAL)])]
    if glass_model:
        # A shot anywhere on the car reaches its root, so the root holds the windows' damage.
        children.append(obj("Windows", children=[
            obj("Pane", behaviours=[
                renderer(write_mesh(mesh + "_glass", glass_model), GLASS, shadows=False)]),
            obj("Shattered", active=False, behaviours=[
                renderer(write_mesh(mesh + "_glass_shattered", shattered_model), GLASS,
                         shadows=False)])]))
        behaviours.append({"class": "GlassScriptNew", "hitPoints": WINDOW_HIT_POINTS,
                           "normalGlass": "Windows/Pane", "statteredGlass": "Windows/Shattered",
                           "removeGlassAfter": SHATTERED_STAYS, "destructionSound": "glass_break"})
    children += colliders + models + [sounds]
    # Tyre smoke from the rear wheels' contact patches while the tyres skid.
    smoke = [obj("SkidSmoke" + suffix, position=(sx * spec["track"], 0.15, sz * spec["axle"]),
                 rotation=(-90, 0, 0), active=False, behaviours=[{
                     "class": "ParticleSystem", "playOnAwake": False, "emissionRate": 0,
                     "startLifetime": [1.2, 2.0], "startSpeed": [0.3, 0.8],
                     "startSize": [0.4, 0.7], "startColor": "#A8A49C58",
                     "endColor": "#B4B0A800", "endSize": 3.0, "gravityModifier": -0.05,
                     "drag": 1.5, "shape": "Cone", "shapeAngle": 35, "shapeRadius": 0.2,
                     "simulationSpace": "World", "maxParticles": 120}])
             for suffix, sx, sz in WHEELS if sz < 0]
    children += smoke
    behaviours.append({"class": "SkitEmiterNew", "skid": at("."),
                       "emiter": [at(e["name"]) for e in smoke]})
    exit_point = obj("ExitPoint", position=(-(W / 2 + 0.9), 1.1, 0.3))
    bumper = obj("Bumper", layer=IGNORE_RAYCAST,
                 behaviours=[box_collider((W + 0.1, body_size[1] * 0.8, L + 0.3),
                                          (0, body_centre[1] + 0.05, 0), trigger=True)])
    if key:
        behaviours.append({"class": "UseVehicleNew2", "CarCamera": "CarCamera",
                           "CarScript": "."})
        children += [dict(camera, name="CarCamera", active=False), exit_point, bumper, steering]
    else:
        behaviours.append({"class": "UseVehicleNew", "vehicleScript": at("."),
                           "vehicle": at("DriverRig"), "hands": at("DriverRig/Hands"),
                           "getOutPosition": at("ExitPoint"), "seat": at("Seat"),
                           "startEngine": "car_start", "handbrake": "car_handbrake"})
        children += [obj("DriverRig", active=False, children=[camera] + rig_children),
                     steering, exit_point,
                     obj("Seat", position=(-(W / 2 + 1.4), 1.1, -0.4))]
        if buggy:
            behaviours.append({"class": "ObjectSpeedNew", "crashSound": "car_crash",
                               "bDamage": at("."), "camRot": at("DriverRig/Camera"),
                               "uw": at(".")})
            # Weapons' damage goes up from the collider hit to here.
            behaviours.append({
                "class": "BuggyDamageNew", "hitPoints": 100, "cc": at("."), "vScript": at("."),
                "deadReplacement": at("Wreck"),
                "unparentWheels": [at("Tyre" + w[0]) for w in WHEELS],
                "explosion": "template:ExplosionGrenade", "explosion2": "template:ExplosionSmoke",
                "pos": at("BlastPoint")})
            children.append(bumper)
            children.append(obj("BlastPoint", position=(0, 1.0, -0.6)))
            children.append(obj("Wreck", active=False, behaviours=[
                renderer(write_mesh("vehicle_buggy_wreck", _wreck(spec)), METAL),
                box_collider((1.5, 0.7, 3.0), (0, 0.4, 0))]))
    body = obj("Vehicle" + name, layer=VEHICLE_LAYER, tag="Metal", behaviours=behaviours,
               children=children)
    if buggy:
        return obj("VehicleBuggy", children=[dict(body, name="Buggy")])
    return body


def build():
    for name, spec in CARS.items():
        templates["Vehicle" + name] = _template(name, spec)
    return templates
