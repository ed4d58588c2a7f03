#!/usr/bin/env python3
"""Writes the helicopter: its meshes (cabin, glass, tail boom, skids, the two rotors, the
blurred rotor discs, the wreck) and its templates, Helicopter and HelicopterWreck.

Run from the repository root: python3 tools/heli/generate_helicopter.py

The flight tuning lives here too. Mass 1500 kg; the main rotor's full force is three times the
weight, so at full rotor speed the lift (force / 3) carries the helicopter exactly: let go, it
holds its height.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "world"))
from worldlib import Model, write_asset, write_mesh  # noqa: E402

OLIVE, DARK, BLADE, SKID = "#4E5A3C", "#2A2A2A", "#1F1F1F", "#303032"
MASS = 1500.0
GRAVITY = 9.81
ROTOR_FORCE = 3.0 * MASS * GRAVITY
VEHICLE_LAYER = 12  # what the player's use ray finds
CAMERA_WALLS = ~((1 << 2) | (1 << VEHICLE_LAYER))  # what the chase camera will not pass
ROTOR_HEIGHT = 3.05  # hub above the skids
TAIL_ROTOR = (0.42, 2.35, -6.35)


def body_mesh():
    body = Model()
    # Cabin: a long rounded pod, its nose ahead (+Z).
    body.sphere((0, 1.75, 0.5), 1.3, OLIVE, segments=14, rings=9, scale=(1.0, 0.9, 1.85))
    body.box((0, 1.05, 0.2), (1.9, 0.35, 3.2), OLIVE)                     # belly
    body.box((0, 2.55, -0.2), (1.1, 0.45, 2.0), OLIVE)                    # engine housing
    body.cylinder((0, 2.55, -1.3), 0.32, 0.5, DARK, segments=10, rotation=(90, 0, 0))  # exhaust
    # Tail boom, tapering to the fin.
    body.box((0, 2.15, -3.2), (0.55, 0.55, 3.0), OLIVE)
    body.box((0, 2.25, -5.2), (0.36, 0.38, 1.6), OLIVE)
    body.box((0, 2.9, -6.2), (0.12, 1.4, 0.9), OLIVE, rotation=(-15, 0, 0))  # fin
    body.box((0, 2.25, -5.6), (1.6, 0.06, 0.45), OLIVE)                      # stabiliser
    body.cylinder(TAIL_ROTOR, 0.12, 0.25, DARK, segments=8, rotation=(0, 0, 90))
    body.cylinder((0, ROTOR_HEIGHT - 0.2, 0.1), 0.14, 0.45, DARK, segments=8)  # mast
    # Skids on their struts.
    for x in (-1.15, 1.15):
        body.box((x, 0.08, 0.4), (0.12, 0.12, 4.0), SKID)
        body.box((x, 0.1, 2.45), (0.12, 0.12, 0.35), SKID, rotation=(-35, 0, 0))
        for z in (-0.6, 1.4):
            body.box((x * 0.8, 0.5, z), (0.1, 0.85, 0.1), SKID, rotation=(0, 0, x * 18))
    body.box((0, 0.75, 2.7), (0.5, 0.25, 0.3), DARK)  # sensor under the nose
    return body


def glass_mesh():
    glass = Model()
    glass.sphere((0, 1.95, 1.75), 1.08, None, segments=12, rings=7, scale=(1.0, 0.72, 1.05))
    for x in (-0.97, 0.97):
        glass.box((x, 1.85, 0.2), (0.04, 0.6, 1.2), None)  # door windows
    return glass


def main_rotor_mesh():
    rotor = Model()
    rotor.cylinder((0, 0, 0), 0.3, 0.22, DARK, segments=10)
    for angle in (0, 90):
        rotor.box((0, 0.05, 0), (0.32, 0.05, 11.0), BLADE, rotation=(0, angle, 0))
    return rotor


def tail_rotor_mesh():
    rotor = Model()
    rotor.cylinder((0, 0, 0), 0.1, 0.12, DARK, segments=8, rotation=(0, 0, 90))
    for angle in (0, 90):
        rotor.box((0.05, 0, 0), (0.04, 1.5, 0.16), BLADE, rotation=(angle, 0, 0))
    return rotor


def disc_mesh(radius, rotation=None):
    disc = Model()
    disc.cylinder((0, 0, 0), radius, 0.02, "#20202060", segments=24, rotation=rotation)
    return disc


def wreck_mesh():
    wreck = Model()
    wreck.sphere((0, 1.3, 0.5), 1.25, "#262626", segments=12, rings=8, scale=(1.0, 0.75, 1.8))
    wreck.box((0, 1.4, -3.0), (0.5, 0.5, 2.8), "#262626", rotation=(0, 12, 8))
    wreck.box((0.2, 1.2, -5.0), (0.3, 0.3, 1.4), "#1A1A1A", rotation=(0, 30, 20))
    for x in (-1.1, 1.1):
        wreck.box((x, 0.08, 0.4), (0.12, 0.12, 3.6), "#1A1A1A", rotation=(0, x * 8, 0))
    wreck.box((1.5, 0.1, 1.5), (0.3, 0.05, 5.0), "#1A1A1A", rotation=(0, 50, 0))  # a blade
    return wreck


def render(mesh, material="world_metal", shadows=True):
    return {"class": "MeshRenderer", "mesh": mesh, "material": material, "castShadows": shadows}


def helicopter_template():
    return {
        "name": "Helicopter",
        "tag": "Metal",
        "children": [{
            "name": "Body",
            "tag": "Metal",
            "layer": VEHICLE_LAYER,
            "behaviours": [
                {"class": "Rigidbody", "mass": MASS, "drag": 0.35, "angularDrag": 3.0,
                 "isKinematic": True, "centerOfMass": [0, 1.2, 0.2]},
                {"class": "AudioSource", "loop": True, "spatialBlend": 1, "minDistance": 8,
                 "maxDistance": 250},
                {"class": "HelicopterControllerNew",
                 "main_Rotor_GameObject": "Body/MainRotor",
                 "tail_Rotor_GameObject": "Body/TailRotor",
                 "max_Rotor_Force": round(ROTOR_FORCE, 1), "max_Rotor_Velocity": 2200,
                 "max_tail_Rotor_Force": 9000, "max_Tail_Rotor_Velocity": 2600,
                 "forward_Rotor_Torque_Multiplier": 0.25,
                 "sideways_Rotor_Torque_Multiplier": 0.2,
                 "fuel": 500, "noFuelSoundGO": "Body/LowFuelAlarm",
                 "rotatorSound": "helicopter_rotor_loop",
                 "rotatorTextureGO1": "Body/MainRotorDisc",
                 "rotatorTextureGO2": "Body/TailRotorDisc",
                 "bladesTextureGO": "Body/MainRotor",
                 "rayDistance": 2.0, "sensitivity": 1.2, "stabilizacijasAtrums": 1.5,
                 "dustEffect": "Body/RotorWash", "layerMask": 1,
                 "collectiveForce": 6000, "climbDamping": 1.5, "windSound": "Body/Wind",
                 "windFullSpeed": 45},
                {"class": "HelicopterHealthNew", "maximumHitPoints": 1000, "hitPoints": 1000,
                 "deadReplacement": "Body/Wreck",
                 "particle": "Body/FireAndSmoke",
                 "controllScript": "Body", "vScript": "Body/Cabin"},
            ],
            "children": [
                {"name": "Hull", "behaviours": [render("heli_body")]},
                # Cabin, tail boom and skids, each its own object so rays find each where it is.
                # The use ray finds the cabin: boarding answers there.
                {"name": "Cabin", "layer": VEHICLE_LAYER, "tag": "Metal", "position": [0, 1.55, 0.5],
                 "behaviours": [{"class": "BoxCollider", "size": [2.4, 1.9, 4.4]},
                                {"class": "UseHelicopterScript", "vehicleScript": "Body",
                                 "vehicle": "Body/Cockpit", "fpCamera": "ChaseCamera",
                                 "getOutPosition": "Body/ExitPoint"}]},
                {"name": "Boom", "layer": VEHICLE_LAYER, "tag": "Metal", "position": [0, 2.2, -4.0],
                 "behaviours": [{"class": "BoxCollider", "size": [0.6, 0.7, 4.8]}]},
                {"name": "Skids", "layer": VEHICLE_LAYER, "tag": "Metal", "position": [0, 0.15, 0.4],
                 "behaviours": [{"class": "BoxCollider", "size": [2.5, 0.3, 4.0]}]},
                {"name": "Glass", "behaviours": [render("heli_glass", "world_glass", False)]},
                {"name": "MainRotor", "position": [0, ROTOR_HEIGHT, 0.1],
                 "behaviours": [render("heli_main_rotor", "BladeFade")],
                 "children": [{"name": "RotorStrike", "layer": 2, "behaviours": [
                     {"class": "BoxCollider", "size": [10.6, 0.3, 10.6], "isTrigger": True},
                     {"class": "RotorHitNew", "spark": "template:ImpactSparks",
                      "hhp": "Body"}]}]},
                {"name": "TailRotor", "position": list(TAIL_ROTOR),
                 "behaviours": [render("heli_tail_rotor")]},
                {"name": "MainRotorDisc", "position": [0, ROTOR_HEIGHT + 0.05, 0.1],
                 "behaviours": [render("heli_main_rotor_disc", "world_glass", False)]},
                {"name": "TailRotorDisc", "position": list(TAIL_ROTOR),
                 "behaviours": [render("heli_tail_rotor_disc", "world_glass", False)]},
                {"name": "Cockpit", "active": False, "position": [0.4, 1.5, 1.2]},
                {"name": "ExitPoint", "position": [2.6, 1.1, 0.8]},
                {"name": "Wind", "behaviours": [
                    {"class": "AudioSource", "clip": "heli_wind_loop", "loop": True,
                     "volume": 0, "spatialBlend": 1, "minDistance": 5, "maxDistance": 120}]},
                {"name": "LowFuelAlarm", "behaviours": [
                    {"class": "AudioSource", "enabled": False, "clip": "beep", "loop": True,
                     "playOnAwake": True, "volume": 0.5}]},
                {"name": "RotorWash", "behaviours": [
                    {"class": "ParticleSystem", "playOnAwake": False, "emissionRate": 40,
                     "startLifetime": [1.0, 1.6], "startSpeed": [5, 8], "startSize": [1.2, 2.0], "endSize": 3.0,
                     "shapeAngle": 85, "shapeRadius": 3, "startColor": [0.62, 0.56, 0.45, 0.5],
                     "endColor": [0.62, 0.56, 0.45, 0], "material": "Spark"}]},
                {"name": "FireAndSmoke", "position": [0, 2.7, -0.8], "behaviours": [
                    {"class": "ParticleSystem", "playOnAwake": False, "emissionRate": 30,
                     "startLifetime": [2, 3], "startSpeed": [2, 4], "startSize": [0.7, 1.1], "endSize": 3.5,
                     "shapeAngle": 15, "startColor": [1.0, 0.45, 0.1, 0.9],
                     "endColor": [0.12, 0.12, 0.12, 0], "material": "Spark"},
                    {"class": "AudioSource", "enabled": False, "clip": "heli_fire_loop", "loop": True,
                     "spatialBlend": 1}]},
                {"name": "Wreck", "active": False, "tag": "Metal", "behaviours": [
                    {"class": "BoxCollider", "size": [2.4, 1.8, 6.0], "center": [0, 1.0, -1.0]},
                    {"class": "Rigidbody", "mass": 1200, "drag": 0.1, "angularDrag": 1.0}],
                 "children": [
                     # The burst goes once it has gone off; the burnt hull stays.
                     {"name": "Burst", "behaviours": [
                         {"class": "EnabledExpoladNew", "explosion": "template:ExplosionRocket",
                          "explosion2": "template:ExplosionGrenade", "explSound": "explosion"}]},
                     {"name": "Hull", "behaviours": [render("heli_wreck", "world_metal")]},
                     {"name": "Smoke", "position": [0, 1.5, 0], "template": "ExplosionSmoke"}]},
            ]},
            {"name": "ChaseCamera", "tag": "MainCamera", "active": False,
             "position": [0, 6, -14], "rotation": [14, 0, 0], "behaviours": [
                 {"class": "Camera", "fieldOfView": 60, "nearClipPlane": 0.2,
                  "farClipPlane": 600, "cullingMask": -1025},
                 {"class": "VehicleCameraNew", "target": "Body", "targetHeight": 3.0,
                  "distance": 14, "maxDistance": 30, "minDistance": 6, "yMinLimit": -10,
                  "yMaxLimit": 70, "y": 14, "rotationDampening": 2.0, "prevButtonRight": True,
                  "wallLayers": CAMERA_WALLS}]},
        ],
    }


def main():
    write_mesh("heli_body", body_mesh())
    write_mesh("heli_glass", glass_mesh())
    write_mesh("heli_main_rotor", main_rotor_mesh())
    write_mesh("heli_tail_rotor", tail_rotor_mesh())
    write_mesh("heli_main_rotor_disc", disc_mesh(5.5))
    write_mesh("heli_tail_rotor_disc", disc_mesh(0.75, rotation=(0, 0, 90)))
    write_mesh("heli_wreck", wreck_mesh())
    write_asset("templates/Helicopter.json", helicopter_template())


if __name__ == "__main__":
    main()
