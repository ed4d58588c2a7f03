#!/usr/bin/env python3
"""Writes the player's own body: the legs the first-person camera sees when looking down, the
whole body that casts the player's shadow, and the clips that move them:

    assets/templates/PlayerBody.json        legs and hips, seen, casting no shadow
    assets/templates/PlayerShadowBody.json  head to feet, drawn only into the shadow map
    assets/clips/body_*.json                the humanoid clips the two bodies play
    assets/materials/BodyCloth.json, BodyBoots.json

Both bodies use the humanoid part layout of assets/clips/README.md (Hips, Hips/Spine, ...),
with their root at the feet: the player template places them at the capsule's bottom. Every
clip keys all eleven parts, so the bodies can cross-fade between any two of them.

Deterministic: run it, and commit it together with what it writes.

    python3 tools/body/generate_body.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CLOTH, BOOTS = "BodyCloth", "BodyBoots"
# The player's own body has a layer of its own, so a camera can leave it out (the minimap does).
BODY_LAYER = 14

PARTS = ["Hips", "Hips/Spine", "Hips/Spine/Head", "Hips/Spine/ArmL", "Hips/Spine/ArmL/ForearmL",
         "Hips/Spine/ArmR", "Hips/Spine/ArmR/ForearmR", "Hips/LegL", "Hips/LegL/ShinL",
         "Hips/LegR", "Hips/LegR/ShinR"]
SHORT = {path.split("/")[-1]: path for path in PARTS}


def write(relative, data, lines=None):
    """Writes JSON; `lines` names a list field whose entries go one to a line."""
    path = os.path.join(ROOT, relative)
    with open(path, "w") as out:
        if lines:
            head = {k: v for k, v in data.items() if k != lines}
            text = json.dumps(head)[:-1] + ', "%s": [\n' % lines
            text += ",\n".join("  " + json.dumps(entry) for entry in data[lines]) + "\n]}"
            out.write(text)
        else:
            json.dump(data, out, indent=1)
        out.write("\n")


# ---------------------------------------------------------------------------------------
# Clips. A pose names parts by their last path element with Euler angles; parts not named rest
# at zero. Negative x swings a limb forward, positive x bends a knee back and tips the spine
# forward.

def pose(**angles):
    return {SHORT[name]: value for name, value in angles.items()}


def clip(name, keys, length, wrap="Loop"):
    curves = []
    for path in PARTS:
        curves.append({"path": path,
                       "euler": [[round(t, 4), list(key.get(path, [0, 0, 0]))] for t, key in keys]})
    write("assets/clips/%s.json" % name,
          {"wrapMode": wrap, "length": length, "interpolation": "smooth", "curves": curves},
          lines="curves")


def cycle(name, a, b, length):
    """A two-beat loop: pose a, pose b half way, back to a."""
    clip(name, [(0, a), (length / 2, b), (length, a)], length)


def stride(swing, knee, arm=0.0, spine=0.0, side=False, crouch=None):
    """The two beats of a walk: left leg forward, then right leg forward (or sideways)."""
    base = crouch or {}
    beats = []
    for sign in (1, -1):
        def leg(s):
            thigh = list(base.get("thigh", [0, 0, 0]))
            if side:
                thigh[2] += s * swing
            else:
                thigh[0] += -s * swing
            shin = [base.get("shin", 0) + (knee if s < 0 else knee * 0.2), 0, 0]
            return thigh, shin
        thigh_l, shin_l = leg(sign)
        thigh_r, shin_r = leg(-sign)
        beats.append(pose(Hips=[0, sign * 4, 0], Spine=[spine + base.get("spine", 0), -sign * 4, 0],
                          ArmL=[sign * arm, 0, -6], ForearmL=[-15, 0, 0],
                          ArmR=[-sign * arm, 0, 6], ForearmR=[-15, 0, 0],
                          LegL=thigh_l, ShinL=shin_l, LegR=thigh_r, ShinR=shin_r))
    return beats


CROUCH = {"thigh": [-70, 0, 0], "shin": 105, "spine": 22}
CROUCH_POSE = pose(Spine=[22, 0, 0], ArmL=[-20, 0, -8], ForearmL=[-30, 0, 0], ArmR=[-20, 0, 8],
                   ForearmR=[-30, 0, 0], LegL=[-70, 0, -4], ShinL=[105, 0, 0], LegR=[-70, 0, 4],
                   ShinR=[105, 0, 0])


def clips():
    idle_a = pose(Spine=[2, 0, 0], ArmL=[0, 0, -6], ForearmL=[-10, 0, 0], ArmR=[0, 0, 6],
                  ForearmR=[-10, 0, 0], LegL=[0, 0, -3], LegR=[0, 0, 3])
    idle_b = pose(Spine=[4, 0, 0], ArmL=[2, 0, -7], ForearmL=[-12, 0, 0], ArmR=[2, 0, 7],
                  ForearmR=[-12, 0, 0], LegL=[0, 0, -3], LegR=[0, 0, 3])
    cycle("body_idle", idle_a, idle_b, 2.4)
    cycle("body_walk", *stride(26, 38, arm=16, spine=4), 1.0)
    # Walking backwards: the same strides, the beats in the other order and shorter.
    back = stride(-18, 30, arm=8, spine=-2)
    cycle("body_walk_back", *back, 1.0)
    cycle("body_strafe_left", *stride(14, 20, side=True), 0.9)
    cycle("body_strafe_right", *reversed(stride(14, 20, side=True)), 0.9)
    cycle("body_run", *stride(48, 85, arm=40, spine=14), 0.66)
    cycle("body_crouch_idle", CROUCH_POSE, CROUCH_POSE, 1.0)
    cycle("body_crouch_walk", *stride(18, 20, crouch=CROUCH), 1.1)
    cycle("body_crouch_walk_back", *stride(-14, 16, crouch=CROUCH), 1.1)
    cycle("body_crouch_left", *stride(10, 12, side=True, crouch=CROUCH), 1.1)
    cycle("body_crouch_right", *reversed(stride(10, 12, side=True, crouch=CROUCH)), 1.1)
    # Lying face down, elbows on the ground, crawling with the knees.
    prone_a = pose(Hips=[88, 0, 0], Spine=[-25, 0, 0], Head=[-35, 0, 0], ArmL=[-150, 0, -15],
                   ForearmL=[70, 0, 0], ArmR=[-150, 0, 15], ForearmR=[70, 0, 0],
                   LegL=[0, 0, -12], ShinL=[10, 0, 0], LegR=[-25, 0, 20], ShinR=[40, 0, 0])
    prone_b = pose(Hips=[88, 0, 0], Spine=[-25, 0, 0], Head=[-35, 0, 0], ArmL=[-135, 0, -15],
                   ForearmL=[55, 0, 0], ArmR=[-160, 0, 15], ForearmR=[80, 0, 0],
                   LegL=[-25, 0, -20], ShinL=[40, 0, 0], LegR=[0, 0, 12], ShinR=[10, 0, 0])
    cycle("body_prone", prone_a, prone_b, 2.0)
    # Jumps are posed by how fast the body rises or falls: time 0 rising at full speed, the
    # middle at the top, 1 falling fast.
    up = pose(Spine=[6, 0, 0], ArmL=[-30, 0, -20], ArmR=[-30, 0, 20], ForearmL=[-30, 0, 0],
              ForearmR=[-30, 0, 0], LegL=[-20, 0, -4], ShinL=[40, 0, 0], LegR=[-10, 0, 4],
              ShinR=[25, 0, 0])
    top = pose(Spine=[10, 0, 0], ArmL=[-40, 0, -25], ArmR=[-40, 0, 25], ForearmL=[-40, 0, 0],
               ForearmR=[-40, 0, 0], LegL=[-50, 0, -4], ShinL=[80, 0, 0], LegR=[-40, 0, 4],
               ShinR=[70, 0, 0])
    down = pose(Spine=[4, 0, 0], ArmL=[-60, 0, -35], ArmR=[-60, 0, 35], ForearmL=[-20, 0, 0],
                ForearmR=[-20, 0, 0], LegL=[-25, 0, -6], ShinL=[30, 0, 0], LegR=[-15, 0, 6],
                ShinR=[20, 0, 0])
    clip("body_jump_standing", [(0, up), (0.5, top), (1.0, down)], 1.0, wrap="ClampForever")
    leap = pose(Spine=[12, 0, 0], ArmL=[30, 0, -10], ArmR=[-50, 0, 10], ForearmL=[-20, 0, 0],
                ForearmR=[-40, 0, 0], LegL=[-60, 0, 0], ShinL=[50, 0, 0], LegR=[30, 0, 0],
                ShinR=[70, 0, 0])
    clip("body_jump_run", [(0, leap), (0.5, top), (1.0, down)], 1.0, wrap="ClampForever")
    # Holding the gun up at the shoulder: played over the upper body of the shadow only.
    aim = pose(ArmL=[-80, 25, -10], ForearmL=[-50, 0, 0], ArmR=[-70, -10, 25],
               ForearmR=[-60, 0, 0], Head=[4, 0, 0], Spine=[4, 0, 0])
    cycle("body_idle_aim", aim, aim, 1.0)
    # Turning on the spot: small steps, one foot then the other.
    step_l = pose(LegL=[-12, 0, -6], ShinL=[25, 0, 0], LegR=[0, 0, 3], Spine=[3, 0, 0])
    step_r = pose(LegR=[-12, 0, 6], ShinR=[25, 0, 0], LegL=[0, 0, -3], Spine=[3, 0, 0])
    cycle("body_turn", step_l, step_r, 0.8)


# ---------------------------------------------------------------------------------------
# Bodies.

def mesh(name, kind, position, scale, material, shadow, rotation=None):
    renderer = {"class": "MeshRenderer", "mesh": kind, "material": material}
    if shadow:
        renderer["shadowsOnly"] = True
    else:
        renderer["castShadows"] = False
    node = {"name": name, "layer": BODY_LAYER, "position": position, "scale": scale,
            "behaviours": [renderer]}
    if rotation:
        node["rotation"] = rotation
    return node


def part(name, position, meshes, children=()):
    return {"name": name, "position": position, "children": list(meshes) + list(children)}


def body(root_name, shadow, behaviours, whole):
    def m(*args, **kw):
        return mesh(*args, shadow=shadow, **kw)

    def leg(side, x):
        return part("Leg" + side, [x, -0.05, 0],
                    [m("Thigh" + side, "Capsule", [0, -0.22, 0], [0.15, 0.23, 0.15], CLOTH)],
                    [part("Shin" + side, [0, -0.45, 0],
                          [m("Calf" + side, "Capsule", [0, -0.21, 0], [0.12, 0.22, 0.12], CLOTH),
                           m("Boot" + side, "Box", [0, -0.44, 0.05], [0.12, 0.09, 0.27], BOOTS)])])

    def arm(side, x):
        return part("Arm" + side, [x, 0.52, 0],
                    [m("UpperArm" + side, "Capsule", [0, -0.15, 0], [0.1, 0.16, 0.1], CLOTH)],
                    [part("Forearm" + side, [0, -0.3, 0],
                          [m("Lower" + side, "Capsule", [0, -0.14, 0], [0.085, 0.14, 0.085],
                             CLOTH),
                           m("Hand" + side, "Box", [0, -0.3, 0], [0.07, 0.1, 0.04], BOOTS)])])

    spine = part("Spine", [0, 0.1, 0],
                 [m("Torso", "Box", [0, 0.28, 0], [0.4, 0.5, 0.24], CLOTH)],
                 [part("Head", [0, 0.6, 0],
                       [m("Skull", "Box", [0, 0.13, 0.01], [0.21, 0.25, 0.23], BOOTS)]),
                  arm("L", -0.25), arm("R", 0.25)])
    if not whole:
        # Seen from the eyes: no hips, chest, arms or head in the way of the view.
        spine = part("Spine", [0, 0.1, 0], [], [part("Head", [0, 0.6, 0], []),
                                                  part("ArmL", [-0.25, 0.52, 0], [],
                                                       [part("ForearmL", [0, -0.3, 0], [])]),
                                                  part("ArmR", [0.25, 0.52, 0], [],
                                                       [part("ForearmR", [0, -0.3, 0], [])])])
    pelvis = [m("Pelvis", "Box", [0, 0.0, 0], [0.36, 0.22, 0.22], CLOTH)] if whole else []
    hips = part("Hips", [0, 1.0, 0], pelvis, [spine, leg("L", -0.1), leg("R", 0.1)])
    return {"name": root_name, "behaviours": behaviours, "children": [hips]}


CLIP_STATES = [("idleAnim", "Idle", "body_idle"), ("crouchIdle", "CrouchIdle", "body_crouch_idle"),
               ("proneIdle", "ProneIdle", "body_prone"), ("walkForward", "WalkForward", "body_walk"),
               ("walkBackwards", "WalkBackwards", "body_walk_back"),
               ("strafeLeft", "StrafeLeft", "body_strafe_left"),
               ("strafeRight", "StrafeRight", "body_strafe_right"),
               ("runForward", "RunForward", "body_run"),
               ("crouchWalkForward", "CrouchWalkForward", "body_crouch_walk"),
               ("crouchWalkBackwards", "CrouchWalkBackwards", "body_crouch_walk_back"),
               ("crouchWalkLeft", "CrouchWalkLeft", "body_crouch_left"),
               ("crouchWalkRight", "CrouchWalkRight", "body_crouch_right"),
               ("runJump", "RunJump", "body_jump_run"),
               ("standingJump", "StandingJump", "body_jump_standing"),
               ("idleAim", "IdleAim", "body_idle_aim"), ("turnAnim", "Turn", "body_turn")]


def animator(cls, extra):
    fields = {"class": cls, "rootBone": "Hips", "upperBodyBone": "Hips/Spine",
              # Stance offsets from the player's middle, the feet at the capsule's bottom and the hips
              # under the eyes, so that the legs are in view when looking down.
              "standPos": [0, -1.0, 0.05], "crouchPos": [0, -1.33, 0.0],
              "pronePos": [0, -1.85, -0.95]}
    for field, state, _ in CLIP_STATES:
        fields[field] = state
    fields.update(extra)
    return fields


def bodies():
    states = ["%s=%s" % (state, recipe) for _, state, recipe in CLIP_STATES]
    animation = {"class": "Animation", "clips": states, "clip": "Idle"}
    write("assets/templates/PlayerBody.json",
          body("PlayerBody", False, [animation, animator("AnimationsNew", {})], whole=False))
    write("assets/templates/PlayerShadowBody.json",
          body("PlayerShadowBody", True,
               [animation, animator("AnimationsShadowNew",
                                    {"spineRot": "Hips/Spine", "spineRot3": "Hips/Spine/Head",
                                     "maxAngle": 45})],
               whole=True))


def materials():
    write("assets/materials/BodyCloth.json", {"color": "#59603F", "specular": 0.05})
    write("assets/materials/BodyBoots.json", {"color": "#2B2622", "specular": 0.15})


if __name__ == "__main__":
    clips()
    bodies()
    materials()
