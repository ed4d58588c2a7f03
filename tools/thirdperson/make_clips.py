#!/usr/bin/env python3
"""Writes the third-person kit's clips and animator controllers into assets/clips.

The character and the kit's zombies are humanoids (assets/clips/README.md, "Humanoid"); the
character's clips carry root motion (position curves on the body itself), which its
CharacterControl hands to its capsule. Run from the repository root:
    python3 tools/thirdperson/make_clips.py
"""
import json
import os

OUT = os.path.join("assets", "clips")
PARTS = {
    "H": "Hips", "S": "Hips/Spine", "Hd": "Hips/Spine/Head",
    "AL": "Hips/Spine/ArmL", "FL": "Hips/Spine/ArmL/ForearmL",
    "AR": "Hips/Spine/ArmR", "FR": "Hips/Spine/ArmR/ForearmR",
    "LL": "Hips/LegL", "SL": "Hips/LegL/ShinL", "LR": "Hips/LegR", "SR": "Hips/LegR/ShinR",
}
UPPER = ["S", "Hd", "AL", "FL", "AR", "FR"]
HIP_HEIGHT = 0.95  # the character's hips above its feet at rest


def pose(hips=HIP_HEIGHT, **angles):
    """A pose: Euler angles per part (missing parts at rest) and the hips' height."""
    p = {k: angles.get(k, [0, 0, 0]) for k in PARTS}
    p["_hips"] = hips
    return p


def clip(name, length, keys, loop=False, root=None, events=None, parts=None, clamp=False,
         hips=True):
    parts = parts or list(PARTS)
    curves = []
    for part in parts:
        curves.append({"path": PARTS[part], "euler": [[t, p[part]] for t, p in keys]})
    if hips and "H" in parts:
        curves.append({"path": "Hips", "position": [[t, [0, p["_hips"], 0]] for t, p in keys]})
    if root:
        curves.append({"path": "", "position": [[t, v, "linear"] for t, v in root]})
    data = {"wrapMode": "Loop" if loop else ("ClampForever" if clamp else "Once"),
            "length": length, "interpolation": "smooth", "curves": curves}
    if events:
        data["events"] = [dict({"time": t, "operation": op}, **({"argument": a} if a is not None else {}))
                          for t, op, a in events]
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(data, f, separators=(", ", ": "))
        f.write("\n")


def gait(name, length, stride, swing, knee, arm, lean=0, root=None, side=False, crouch=None,
         steps=True):
    """A looping two-step gait: legs swing by `swing`, knees bend by `knee` on the way forward."""
    hips = crouch if crouch else HIP_HEIGHT
    base_leg = -40 if crouch else 0
    base_shin = 70 if crouch else 0
    def leg(a):
        return [0, 0, a] if side else [base_leg + a, 0, 0]
    h = length / 2
    k0 = pose(hips, S=[lean, 0, 0], LL=leg(-swing), SL=[base_shin + 8, 0, 0], LR=leg(swing),
              SR=[base_shin + knee, 0, 0], AL=[arm, 0, 4], AR=[-arm, 0, -4], FL=[-15, 0, 0], FR=[-15, 0, 0])
    k1 = pose(hips - 0.03, S=[lean, 0, 0], LL=leg(swing), SL=[base_shin + knee, 0, 0], LR=leg(-swing),
              SR=[base_shin + 8, 0, 0], AL=[-arm, 0, 4], AR=[arm, 0, -4], FL=[-15, 0, 0], FR=[-15, 0, 0])
    events = [(0.0, "footStep", None), (h, "footStep", None)] if steps else None
    clip(name, length, [(0, k0), (h, k1), (length, k0)], loop=True,
         root=root or [(0, [0, 0, 0]), (length, [0, 0, stride])], events=events)


def character():
    stand = pose(AL=[0, 0, 6], AR=[0, 0, -6], FL=[-10, 0, 0], FR=[-10, 0, 0])
    breathe = pose(S=[3, 0, 0], AL=[0, 0, 7], AR=[0, 0, -7], FL=[-12, 0, 0], FR=[-12, 0, 0])
    clip("tp_idle", 2.4, [(0, stand), (1.2, breathe), (2.4, stand)], loop=True)
    gait("tp_walk", 1.0, 1.5, 24, 40, 18)
    gait("tp_walk_back", 1.0, -1.1, -20, 35, 12)
    gait("tp_strafe_right", 1.0, 0, 12, 25, 8, side=True, root=[(0, [0, 0, 0]), (1.0, [1.3, 0, 0])])
    gait("tp_strafe_left", 1.0, 0, -12, 25, 8, side=True, root=[(0, [0, 0, 0]), (1.0, [-1.3, 0, 0])])
    gait("tp_run", 0.66, 3.4, 45, 80, 45, lean=14)
    gait("tp_run_back", 0.8, -2.2, -35, 60, 30)
    gait("tp_run_right", 0.7, 0, 20, 50, 20, side=True, root=[(0, [0, 0, 0]), (0.7, [2.6, 0, 0])])
    gait("tp_run_left", 0.7, 0, -20, 50, 20, side=True, root=[(0, [0, 0, 0]), (0.7, [-2.6, 0, 0])])
    gait("tp_crouch_walk", 1.2, 1.0, 20, 30, 10, lean=25, crouch=0.62)
    crouch = pose(0.6, S=[25, 0, 0], LL=[-70, 0, 0], SL=[100, 0, 0], LR=[-40, 0, 0], SR=[90, 0, 0],
                  AL=[-20, 0, 6], AR=[-20, 0, -6], FL=[-40, 0, 0], FR=[-40, 0, 0])
    clip("tp_crouch_idle", 2.0, [(0, crouch), (1.0, pose(0.59, **{**{k: crouch[k] for k in PARTS}, "S": [28, 0, 0]})), (2.0, crouch)], loop=True)
    lean_back = pose(S=[-14, 0, 0], LL=[-25, 0, 0], SL=[20, 0, 0], LR=[10, 0, 0], SR=[30, 0, 0],
                     AL=[-20, 0, 10], AR=[-20, 0, -10])
    clip("tp_stop", 0.5, [(0, lean_back), (0.5, stand)], root=[(0, [0, 0, 0]), (0.5, [0, 0, 0.7])])
    tuck = pose(0.85, S=[10, 0, 0], LL=[-60, 0, 0], SL=[90, 0, 0], LR=[-50, 0, 0], SR=[80, 0, 0],
                AL=[-60, 0, 20], AR=[-60, 0, -20])
    clip("tp_jump", 0.9, [(0, crouch), (0.2, stand), (0.45, tuck), (0.8, crouch), (0.9, stand)],
         root=[(0, [0, 0, 0]), (0.45, [0, 0.8, 0.8]), (0.85, [0, 0, 1.5]), (0.9, [0, 0, 1.5])],
         events=[(0.02, "TurnOffCollider", None), (0.84, "landing", None), (0.88, "TurnOnCollider", None)])
    vault = pose(0.8, S=[30, 0, 0], LL=[-80, 0, 30], SL=[60, 0, 0], LR=[-70, 0, 30], SR=[50, 0, 0],
                 AL=[-40, 0, 40], AR=[-90, 0, 0])
    clip("tp_vault", 1.1, [(0, stand), (0.3, crouch), (0.55, vault), (0.9, crouch), (1.1, stand)],
         root=[(0, [0, 0, 0]), (0.3, [0, 0, 0.6]), (0.55, [0, 1.05, 1.4]), (0.95, [0, 0, 2.4]), (1.1, [0, 0, 2.5])],
         events=[(0.02, "TurnOffCollider", None), (0.95, "landing", None), (1.05, "TurnOnCollider", None)])
    hang = pose(0.95, S=[5, 0, 0], AL=[-170, 0, 10], AR=[-170, 0, -10], FL=[-10, 0, 0], FR=[-10, 0, 0],
                LL=[-10, 0, 0], LR=[-5, 0, 0])
    clip("tp_climb", 1.6, [(0, stand), (0.3, hang), (0.9, pose(0.8, S=[40, 0, 0], AL=[-60, 0, 10], AR=[-60, 0, -10], LL=[-90, 0, 0], SL=[100, 0, 0])), (1.4, crouch), (1.6, stand)],
         root=[(0, [0, 0, 0]), (0.3, [0, 0.3, 0.1]), (0.9, [0, 1.7, 0.3]), (1.4, [0, 2.05, 0.9]), (1.6, [0, 2.05, 1.0])],
         events=[(0.02, "TurnOffCollider", None), (1.55, "TurnOnCollider", None)])
    kick = pose(S=[-15, 0, 0], LR=[-95, 0, 0], SR=[0, 0, 0], LL=[5, 0, 0], SL=[15, 0, 0], AL=[-30, 0, 30], AR=[-30, 0, -30])
    chamber = pose(S=[-5, 0, 0], LR=[-80, 0, 0], SR=[90, 0, 0], AL=[-20, 0, 20], AR=[-20, 0, -20])
    clip("tp_kick", 1.0, [(0, stand), (0.2, chamber), (0.32, kick), (0.55, chamber), (1.0, stand)])
    slide = pose(0.45, S=[-20, 0, 0], LL=[-80, 0, 0], SL=[10, 0, 0], LR=[-30, 0, 0], SR=[110, 0, 0], AL=[20, 0, 30], AR=[-40, 0, -30])
    run = pose(S=[14, 0, 0], LL=[-40, 0, 0], SL=[20, 0, 0], LR=[30, 0, 0], SR=[80, 0, 0], AL=[40, 0, 4], AR=[-40, 0, -4])
    clip("tp_slide", 1.3, [(0, run), (0.4, slide), (1.0, slide), (1.3, crouch)],
         root=[(0, [0, 0, 0]), (0.4, [0, 0, 2.2]), (1.0, [0, 0, 5.2]), (1.3, [0, 0, 5.6])])
    cover = pose(0.6, S=[20, 0, 0], Hd=[-10, 0, 0], LL=[-70, 0, 0], SL=[100, 0, 0], LR=[-40, 0, 0], SR=[95, 0, 0],
                 AL=[-40, 0, 10], AR=[-40, 0, -10], FL=[-60, 0, 0], FR=[-60, 0, 0])
    clip("tp_cover", 2.0, [(0, cover), (1.0, pose(0.61, **{**{k: cover[k] for k in PARTS}, "S": [17, 0, 0]})), (2.0, cover)], loop=True)
    aim_stand = pose(0.9, S=[5, 0, 0], LL=[-15, 0, 0], SL=[20, 0, 0], LR=[10, 0, 0], SR=[15, 0, 0],
                     AR=[-85, 0, 0], FR=[-5, 0, 0], AL=[-80, 25, 15], FL=[-30, 0, 0])
    clip("tp_cover_aim", 1.0, [(0, aim_stand), (1.0, aim_stand)], loop=True)
    up = pose(S=[-10, 0, 0], AR=[-170, 0, -10], FR=[-20, 0, 0], AL=[-160, 0, 10], FL=[-20, 0, 0], LL=[-15, 0, 0], LR=[10, 0, 0])
    down = pose(S=[30, 0, 0], AR=[-60, 0, 10], FR=[-10, 0, 0], AL=[-55, 0, -10], FL=[-10, 0, 0], LL=[-20, 0, 0], SL=[20, 0, 0], LR=[10, 0, 0], SR=[20, 0, 0])
    keys, t = [(0, stand)], 0.3
    events = []
    for _ in range(3):
        keys += [(t + 0.4, up), (t + 0.7, down)]
        events.append((round(t + 0.7, 2), "ChopSound", None))
        t += 1.1
    keys.append((3.9, stand))
    events.append((3.85, "TurnOnCollider", None))
    clip("tp_chop", 3.9, keys, events=events)
    sit = pose(0.5, LL=[-90, 0, 4], SL=[85, 0, 0], LR=[-90, 0, -4], SR=[85, 0, 0], AL=[-45, 0, 10], AR=[-45, 0, -10],
               FL=[-40, 0, 0], FR=[-40, 0, 0])
    step_in = pose(0.85, S=[20, 0, 0], LL=[-60, 0, 20], SL=[60, 0, 0], AL=[-40, 0, 20], AR=[-30, 0, -10])
    clip("tp_get_in_car", 4.6, [(0, stand), (0.6, stand), (1.6, step_in), (3.0, sit), (4.6, sit)],
         events=[(0.15, "openCarDoorSound", None), (4.4, "closeCarDoorSound", None)])
    clip("tp_get_in_low_car", 4.6, [(0, stand), (0.6, crouch), (1.8, step_in), (3.0, sit), (4.6, sit)],
         events=[(0.15, "openCarDoorSound", None), (4.4, "closeCarDoorSound", None)])
    steer = pose(0.5, **{**{k: sit[k] for k in PARTS}, "AL": [-70, 0, 15], "AR": [-70, 0, -15], "FL": [-30, 0, 0], "FR": [-30, 0, 0]})
    clip("tp_driving", 2.0, [(0, steer), (1.0, steer), (2.0, steer)], loop=True)
    clip("tp_exit_car", 5.0, [(0, sit), (1.5, sit), (3.0, step_in), (4.2, stand), (5.0, stand)],
         events=[(0.02, "GetOutCar", None), (0.3, "openCarDoorSound", None), (4.6, "closeCarDoorSound", None)])
    ride = pose(0.55, S=[10, 0, 0], LL=[-70, 0, 35], SL=[70, 0, 0], LR=[-70, 0, -35], SR=[70, 0, 0],
                AL=[-40, 0, 10], AR=[-40, 0, -10], FL=[-50, 0, 0], FR=[-50, 0, 0])
    clip("tp_mount", 1.6, [(0, stand), (0.5, pose(0.9, LL=[-80, 0, 0], SL=[90, 0, 0], AL=[-120, 0, 0], AR=[-120, 0, 0])), (1.2, ride), (1.6, ride)],
         root=[(0, [0, 0, 0]), (0.5, [0.2, 0.3, 0]), (1.2, [0.7, 1.1, 0]), (1.6, [0.75, 1.1, 0])],
         events=[(0.02, "TurnOffCollider", None)])
    ride_b = pose(0.5, **{**{k: ride[k] for k in PARTS}, "S": [14, 0, 0]})
    clip("tp_riding", 0.8, [(0, ride), (0.4, ride_b), (0.8, ride)], loop=True)
    clip("tp_dismount", 1.6, [(0, ride), (0.6, pose(0.9, LL=[-60, 0, 0], SL=[40, 0, 0], AL=[-100, 0, 0], AR=[-100, 0, 0])), (1.3, crouch), (1.6, stand)],
         root=[(0, [0, 0, 0]), (0.6, [-0.4, 0.1, 0]), (1.3, [-0.9, -1.25, 0]), (1.6, [-0.95, -1.25, 0])],
         events=[(1.35, "landing", None)])
    hang_glider = pose(0.95, S=[35, 0, 0], Hd=[-40, 0, 0], AL=[-150, 0, 20], AR=[-150, 0, -20], FL=[-30, 0, 0], FR=[-30, 0, 0],
                       LL=[20, 0, 0], SL=[20, 0, 0], LR=[25, 0, 0], SR=[15, 0, 0])
    hang_glider_b = pose(0.95, **{**{k: hang_glider[k] for k in PARTS}, "LL": [25, 0, 0], "LR": [20, 0, 0]})
    clip("tp_glider", 2.0, [(0, hang_glider), (1.0, hang_glider_b), (2.0, hang_glider)], loop=True)
    bend = pose(0.7, S=[70, 0, 0], LL=[-50, 0, 0], SL=[70, 0, 0], LR=[-30, 0, 0], SR=[50, 0, 0],
                AL=[-70, 0, 10], AR=[-70, 0, -10])
    clip("tp_pick_jerry", 1.2, [(0, stand), (0.5, bend), (0.8, bend), (1.2, stand)],
         events=[(0.6, "jerrycanPick", None)])
    pour = pose(0.9, S=[20, 0, 0], AL=[-80, 0, 0], FL=[-30, 0, 0], AR=[-70, 0, 0], FR=[-40, 0, 0])
    clip("tp_fueling", 3.0, [(0, stand), (0.4, pour), (2.6, pour), (3.0, stand)],
         events=[(0.35, "PouringGasSound", None), (2.9, "finishFuelling", None)])
    fallen = pose(0.2, H=[-85, 0, 0], S=[-5, 0, 0], Hd=[10, 20, 0], AL=[-150, 0, 30], AR=[-120, 0, -40],
                  LL=[-20, 0, 10], SL=[30, 0, 0], LR=[-10, 0, -5], SR=[10, 0, 0])
    knees = pose(0.55, S=[30, 0, 0], LL=[-20, 0, 0], SL=[100, 0, 0], LR=[-20, 0, 0], SR=[100, 0, 0], AL=[-20, 0, 20], AR=[-20, 0, -20])
    clip("tp_die", 1.2, [(0, stand), (0.5, knees), (1.2, fallen)], clamp=True)
    wind = pose(S=[-10, -30, 0], AR=[-150, 0, -40], FR=[-40, 0, 0], AL=[-30, 0, 10])
    blow = pose(S=[25, 30, 0], AR=[-70, 0, 30], FR=[-10, 0, 0], AL=[-20, 0, 10], LL=[-20, 0, 0], SL=[20, 0, 0])
    clip("tp_axe_swing", 0.8, [(0, stand), (0.22, wind), (0.38, blow), (0.8, stand)],
         events=[(0.36, "AxeStrike", None)])
    # The shotgun layer: the upper body only.
    hold = pose(AR=[-35, 0, -10], FR=[-70, 0, 0], AL=[-55, 30, 20], FL=[-60, 0, 0])
    clip("tp_sg_hold", 2.0, [(0, hold), (2.0, hold)], loop=True, parts=UPPER)
    aim = pose(S=[4, 0, 0], AR=[-88, 0, 0], FR=[-8, 0, 0], AL=[-82, 28, 15], FL=[-35, 0, 0])
    clip("tp_sg_aim", 1.0, [(0, aim), (1.0, aim)], loop=True, parts=UPPER)
    pump = pose(S=[2, 0, 0], AR=[-80, 0, 0], FR=[-8, 0, 0], AL=[-70, 28, 15], FL=[-60, 0, 0])
    clip("tp_sg_pump", 0.5, [(0, aim), (0.2, pump), (0.5, aim)], parts=UPPER)
    clip("tp_sg_reload", 1.0, [(0, aim), (0.3, hold), (0.7, hold), (1.0, aim)], parts=UPPER)
    reach = pose(AR=[-160, 0, -30], FR=[-90, 0, 0], AL=[-10, 0, 8], FL=[-10, 0, 0])
    clip("tp_swap", 0.5, [(0, stand), (0.25, reach), (0.5, hold)], parts=UPPER)


def zombie():
    sway = pose(S=[20, 0, -4], Hd=[-15, 10, 6], AL=[-75, -8, 4], AR=[-70, 8, -4])
    sway_b = pose(S=[22, 0, 4], Hd=[-10, -8, -6], AL=[-70, -8, 4], AR=[-78, 8, -4])
    roar_up = pose(S=[-20, 0, 0], Hd=[-35, 0, 0], AL=[-110, 0, 40], AR=[-110, 0, -40], FL=[-30, 0, 0], FR=[-30, 0, 0], LL=[-10, 0, 8], LR=[5, 0, -8])
    clip("tp_zombie_roar", 1.8, [(0, sway), (0.5, roar_up), (1.3, roar_up), (1.8, sway)],
         events=[(1.75, "SwitchToAttack", None)])
    swipe_up = pose(S=[-5, -20, 0], AR=[-170, 0, -20], FR=[-30, 0, 0], AL=[-60, 0, 10])
    swipe_down = pose(S=[35, 25, 0], AR=[-40, 0, 20], FR=[-10, 0, 0], AL=[-70, 0, 10])
    clip("tp_zombie_attack2", 1.1, [(0, sway), (0.35, swipe_up), (0.55, swipe_down), (1.1, sway)],
         events=[(0.3, "EnemySounds", None), (0.55, "ApplyDamage", 12)])
    flinch = pose(S=[-25, 10, 0], Hd=[-20, 0, 10], AL=[-40, 0, 30], AR=[-30, 0, -30], LL=[-15, 0, 0], LR=[10, 0, 0])
    clip("tp_zombie_hit", 0.5, [(0, sway), (0.12, flinch), (0.5, sway)])
    kneel = pose(S=[55, 0, 0], Hd=[20, 0, 0], LL=[-90, 0, 0], SL=[150, 0, 0], LR=[-20, 0, 0], SR=[150, 0, 0], AL=[-80, 0, 10], AR=[-80, 0, -10], FL=[-60, 0, 0], FR=[-60, 0, 0])
    kneel_b = pose(**{**{k: kneel[k] for k in PARTS}, "S": [65, 0, 0], "Hd": [30, 10, 0]})
    for p in (kneel, kneel_b):
        p["_hips"] = 0.5
    clip("tp_zombie_feed", 1.2, [(0, kneel), (0.6, kneel_b), (1.2, kneel)], loop=True, hips=True)


def write(name, data):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def cond(parameter, mode, threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def character_controller():
    bools = ["OnHorse", "Stop", "Jump", "KickDoor", "JumpOverObstcle", "JumpUpHigh", "StopBack",
             "Aiming", "Run", "ChoppingTree", "GetInCar", "GetInLowCar", "Crouch", "UsingRifle",
             "AtThewall", "SlideToCover", "Glider", "Grounded", "Fueling", "PickJerry", "SwapAxe",
             "SwapShotGun"]
    params = [{"name": b, "type": "bool"} for b in bools]
    params += [{"name": f, "type": "float"} for f in ["Speed", "Strafe", "AimHeight"]]
    params += [{"name": t, "type": "trigger"} for t in ["StopAll", "SGSReload", "ReloadWeapon", "Die", "AxeSwing"]]
    still = [cond("Speed", "Less", 0.1), cond("Speed", "Greater", -0.1)]
    no_side = [cond("Strafe", "Less", 0.1), cond("Strafe", "Greater", -0.1)]
    upright = [cond("Crouch", "IfNot")]
    loco = {
        "Idle": ("tp_idle", still + no_side + upright),
        "Stop": ("tp_stop", [cond("Stop", "If")]),
        "Run": ("tp_run", [cond("Speed", "Greater", 1.5), cond("Stop", "IfNot")] + upright),
        "Walk": ("tp_walk", [cond("Speed", "Greater", 0.1), cond("Speed", "Less", 1.5)] + upright),
        "RunBack": ("tp_run_back", [cond("Speed", "Less", -1.5), cond("StopBack", "IfNot")] + upright),
        "WalkBack": ("tp_walk_back", [cond("Speed", "Less", -0.1), cond("Speed", "Greater", -1.5)] + upright),
        "RunRight": ("tp_run_right", [cond("Strafe", "Greater", 1.5)] + still + upright),
        "StrafeRight": ("tp_strafe_right", [cond("Strafe", "Greater", 0.1), cond("Strafe", "Less", 1.5)] + still + upright),
        "RunLeft": ("tp_run_left", [cond("Strafe", "Less", -1.5)] + still + upright),
        "StrafeLeft": ("tp_strafe_left", [cond("Strafe", "Less", -0.1), cond("Strafe", "Greater", -1.5)] + still + upright),
        "CrouchWalk": ("tp_crouch_walk", [cond("Crouch", "If"), cond("Speed", "Greater", 0.1)]),
        "CrouchIdle": ("tp_crouch_idle", [cond("Crouch", "If"), cond("Speed", "Less", 0.1)]),
    }
    actions = [
        ("JumpOverObstcle", "tp_vault", "JumpOverObstcle"),
        ("JumpUpHigh", "tp_climb", "JumpUpHigh"),
        ("SprintSlideToCower", "tp_slide", "SlideToCover"),
        ("KickDoor", "tp_kick", "KickDoor"),
        ("ChoppingTree", "tp_chop", "ChoppingTree"),
        ("GetInCar", "tp_get_in_car", "GetInCar"),
        ("GetInLowCar", "tp_get_in_low_car", "GetInLowCar"),
        ("Mount", "tp_mount", "OnHorse"),
        ("Glider", "tp_glider", "Glider"),
        ("PickJerry", "tp_pick_jerry", "PickJerry"),
        ("Fueling", "tp_fueling", "Fueling"),
        ("Cover", "tp_cover", "AtThewall"),
    ]
    states = [{"name": n, "clip": c} for n, (c, _) in loco.items()]
    states += [{"name": n, "clip": c} for n, c, _ in actions]
    states += [{"name": "Jump", "clip": "tp_jump"}, {"name": "CoverAim", "clip": "tp_cover_aim"},
               {"name": "Driving", "clip": "tp_driving"}, {"name": "ExitCar", "clip": "tp_exit_car"},
               {"name": "Riding", "clip": "tp_riding"}, {"name": "Dismount", "clip": "tp_dismount"},
               {"name": "Die", "clip": "tp_die"}, {"name": "AxeSwing", "clip": "tp_axe_swing"}]
    tr = [{"from": "Any", "to": "Die", "duration": 0.2, "conditions": [cond("Die", "If")]},
          {"from": "Any", "to": "Idle", "duration": 0.15, "canTransitionToSelf": True,
           "conditions": [cond("StopAll", "If")]}]
    for source in loco:
        for name, _, parameter in actions:
            tr.append({"from": source, "to": name, "duration": 0.15, "conditions": [cond(parameter, "If")]})
        tr.append({"from": source, "to": "AxeSwing", "duration": 0.08, "conditions": [cond("AxeSwing", "If")]})
        tr.append({"from": source, "to": "Jump", "duration": 0.1,
                   "conditions": [cond("Jump", "If"), cond("Grounded", "If")]})
        for target, (_, conditions) in loco.items():
            if target != source:
                tr.append({"from": source, "to": target, "duration": 0.2, "conditions": conditions})
    for name in ["JumpOverObstcle", "JumpUpHigh", "KickDoor", "ChoppingTree", "PickJerry", "Fueling",
                 "Jump", "ExitCar", "Dismount", "AxeSwing"]:
        tr.append({"from": name, "to": "Idle", "exitTime": 1, "duration": 0.2})
    tr += [
        {"from": "SprintSlideToCower", "to": "Cover", "duration": 0.2, "conditions": [cond("AtThewall", "If")]},
        {"from": "SprintSlideToCower", "to": "Idle", "exitTime": 1, "duration": 0.2},
        {"from": "Cover", "to": "CoverAim", "duration": 0.2, "conditions": [cond("Aiming", "If")]},
        {"from": "CoverAim", "to": "Cover", "duration": 0.2, "conditions": [cond("Aiming", "IfNot")]},
        {"from": "Cover", "to": "Idle", "duration": 0.25, "conditions": [cond("AtThewall", "IfNot")]},
        {"from": "CoverAim", "to": "Idle", "duration": 0.25, "conditions": [cond("AtThewall", "IfNot")]},
        {"from": "GetInCar", "to": "Driving", "exitTime": 1, "duration": 0.1},
        {"from": "GetInLowCar", "to": "Driving", "exitTime": 1, "duration": 0.1},
        {"from": "Driving", "to": "ExitCar", "duration": 0.1,
         "conditions": [cond("GetInCar", "IfNot"), cond("GetInLowCar", "IfNot")]},
        {"from": "Mount", "to": "Riding", "exitTime": 1, "duration": 0.1},
        {"from": "Riding", "to": "Dismount", "duration": 0.1, "conditions": [cond("OnHorse", "IfNot")]},
        {"from": "Glider", "to": "Idle", "duration": 0.3, "conditions": [cond("Glider", "IfNot")]},
    ]
    base = {"name": "Base Layer", "defaultState": "Idle", "ikPass": True, "states": states, "transitions": tr}
    shotgun = {
        "name": "Shotgun", "weight": 1, "mask": ["Hips/Spine"], "defaultState": "Empty",
        "states": [{"name": "Empty"}, {"name": "Hold", "clip": "tp_sg_hold"}, {"name": "Aim", "clip": "tp_sg_aim"},
                   {"name": "Pump", "clip": "tp_sg_pump"}, {"name": "Reload", "clip": "tp_sg_reload"},
                   {"name": "Swap", "clip": "tp_swap"}],
        "transitions": [
            {"from": "Empty", "to": "Swap", "duration": 0.1, "conditions": [cond("SwapShotGun", "If")]},
            {"from": "Empty", "to": "Swap", "duration": 0.1, "conditions": [cond("SwapAxe", "If")]},
            {"from": "Hold", "to": "Swap", "duration": 0.1, "conditions": [cond("SwapAxe", "If")]},
            {"from": "Swap", "to": "Hold", "exitTime": 1, "duration": 0.1, "conditions": [cond("UsingRifle", "If")]},
            {"from": "Swap", "to": "Empty", "exitTime": 1, "duration": 0.2, "conditions": [cond("UsingRifle", "IfNot")]},
            {"from": "Empty", "to": "Hold", "duration": 0.2, "conditions": [cond("UsingRifle", "If")]},
            {"from": "Hold", "to": "Empty", "duration": 0.2, "conditions": [cond("UsingRifle", "IfNot")]},
            {"from": "Hold", "to": "Aim", "duration": 0.15, "conditions": [cond("Aiming", "If")]},
            {"from": "Aim", "to": "Hold", "duration": 0.2, "conditions": [cond("Aiming", "IfNot")]},
            {"from": "Aim", "to": "Pump", "duration": 0.05, "conditions": [cond("SGSReload", "If")]},
            {"from": "Pump", "to": "Aim", "exitTime": 1, "duration": 0.05},
            {"from": "Aim", "to": "Reload", "duration": 0.1, "conditions": [cond("ReloadWeapon", "If")]},
            {"from": "Reload", "to": "Aim", "exitTime": 1, "duration": 0.1},
            {"from": "Aim", "to": "Empty", "duration": 0.2, "conditions": [cond("UsingRifle", "IfNot")]},
        ]}
    write("tp_character_controller", {"parameters": params,
                                      "lookAt": {"body": "Hips/Spine", "head": "Hips/Spine/Head"},
                                      "layers": [base, shotgun]})


def zombie_controller():
    params = [{"name": "Speed", "type": "int"}, {"name": "AttackId", "type": "int"},
              {"name": "Aggressive", "type": "bool"}, {"name": "Hited", "type": "trigger"},
              {"name": "Feed", "type": "trigger"}]
    states = [{"name": "Idle", "clip": "zombie_idle"}, {"name": "Walk", "clip": "zombie_walk"},
              {"name": "Attack1", "clip": "zombie_attack"}, {"name": "Attack2", "clip": "tp_zombie_attack2"},
              {"name": "Aggro", "clip": "tp_zombie_roar"}, {"name": "Hit", "clip": "tp_zombie_hit"},
              {"name": "Feed", "clip": "tp_zombie_feed"}]
    tr = [{"from": "Any", "to": "Feed", "duration": 0.3, "conditions": [cond("Feed", "If")]},
          {"from": "Any", "to": "Hit", "duration": 0.05, "conditions": [cond("Hited", "If")]}]
    for source in ["Idle", "Walk"]:
        tr.append({"from": source, "to": "Aggro", "duration": 0.2, "conditions": [cond("Aggressive", "If")]})
        tr.append({"from": source, "to": "Attack1", "duration": 0.1, "conditions": [cond("AttackId", "Equals", 1)]})
        tr.append({"from": source, "to": "Attack2", "duration": 0.1, "conditions": [cond("AttackId", "Equals", 2)]})
    tr += [{"from": "Idle", "to": "Walk", "duration": 0.25, "conditions": [cond("Speed", "Equals", 1)]},
           {"from": "Walk", "to": "Idle", "duration": 0.25, "conditions": [cond("Speed", "Equals", 0)]}]
    for name in ["Attack1", "Attack2", "Aggro", "Hit"]:
        tr.append({"from": name, "to": "Idle", "exitTime": 1, "duration": 0.15})
    write("tp_zombie_controller", {"parameters": params, "layers": [
        {"name": "Base Layer", "defaultState": "Idle", "states": states, "transitions": tr}]})


def props():
    # The horse: quadruped parts (assets/clips/README.md, "Beast"), walking and galloping.
    def horse_pose(a, b, neck=0):
        return {"Torso/LegFL": [a, 0, 0], "Torso/LegBR": [a, 0, 0], "Torso/LegFR": [b, 0, 0],
                "Torso/LegBL": [b, 0, 0], "Torso/Neck": [neck, 0, 0]}
    def horse_clip(name, length, swing, neck):
        k0, k1 = horse_pose(-swing, swing, neck), horse_pose(swing, -swing, neck + 5)
        curves = [{"path": p, "euler": [[0, k0[p]], [length / 2, k1[p]], [length, k0[p]]]} for p in k0]
        write(name, {"wrapMode": "Loop", "length": length, "interpolation": "smooth", "curves": curves})
    horse_clip("tp_horse_idle", 3.0, 0, 0)
    horse_clip("tp_horse_walk", 1.0, 22, 8)
    horse_clip("tp_horse_gallop", 0.5, 40, 15)
    write("tp_horse_controller", {
        "parameters": [{"name": "Speed", "type": "float"}, {"name": "Strafe", "type": "float"},
                       {"name": "Running", "type": "bool"}],
        "layers": [{"name": "Base Layer", "defaultState": "Idle",
                    "states": [{"name": "Idle", "clip": "tp_horse_idle"}, {"name": "Walk", "clip": "tp_horse_walk"},
                               {"name": "Gallop", "clip": "tp_horse_gallop"}],
                    "transitions": [
                        {"from": "Idle", "to": "Walk", "duration": 0.2, "conditions": [cond("Speed", "Greater", 0.1)]},
                        {"from": "Idle", "to": "Walk", "duration": 0.2, "conditions": [cond("Speed", "Less", -0.1)]},
                        {"from": "Walk", "to": "Gallop", "duration": 0.2, "conditions": [cond("Running", "If"), cond("Speed", "Greater", 0.1)]},
                        {"from": "Gallop", "to": "Walk", "duration": 0.2, "conditions": [cond("Running", "IfNot")]},
                        {"from": "Gallop", "to": "Idle", "duration": 0.3, "conditions": [cond("Speed", "Less", 0.1), cond("Speed", "Greater", -0.1)]},
                        {"from": "Walk", "to": "Idle", "duration": 0.3, "conditions": [cond("Speed", "Less", 0.1), cond("Speed", "Greater", -0.1)]}]}]})
    # A door panel swinging on its hinge: tag "0" closed, "2" open.
    def swing(name, yaw):
        write(name, {"wrapMode": "ClampForever", "length": 0.45, "interpolation": "ease",
                     "curves": [{"path": "Panel", "euler": [[0, [0, 0, 0]], [0.45, [0, yaw, 0]]]}]})
    swing("tp_door_open_forward", -100)
    swing("tp_door_open_backward", 100)
    write("tp_door_closed", {"wrapMode": "ClampForever", "length": 0.5, "interpolation": "ease",
                             "curves": [{"path": "Panel", "euler": [[0, [0, 0, 0]], [0.5, [0, 0, 0]]]}]})
    write("tp_door_controller", {
        "parameters": [{"name": n, "type": "bool"} for n in ["breakDoorForward", "breakDoorBackward", "closedDoor"]],
        "layers": [{"name": "Base Layer", "defaultState": "Closed",
                    "states": [{"name": "Closed", "clip": "tp_door_closed", "tag": "0"},
                               {"name": "OpenForward", "clip": "tp_door_open_forward", "tag": "2"},
                               {"name": "OpenBackward", "clip": "tp_door_open_backward", "tag": "2"}],
                    "transitions": [
                        {"from": "Closed", "to": "OpenForward", "conditions": [cond("breakDoorForward", "If")]},
                        {"from": "Closed", "to": "OpenBackward", "conditions": [cond("breakDoorBackward", "If")]},
                        {"from": "OpenForward", "to": "Closed", "duration": 0.1, "conditions": [cond("closedDoor", "If")]},
                        {"from": "OpenBackward", "to": "Closed", "duration": 0.1, "conditions": [cond("closedDoor", "If")]}]}]})
    # The car's driver door.
    write("tp_car_door_open", {"wrapMode": "ClampForever", "length": 0.6, "interpolation": "ease",
                               "curves": [{"path": "DoorL", "euler": [[0, [0, 0, 0]], [0.6, [0, -70, 0]]]}]})
    write("tp_car_door_shut", {"wrapMode": "ClampForever", "length": 0.4, "interpolation": "ease",
                               "curves": [{"path": "DoorL", "euler": [[0, [0, -70, 0]], [0.4, [0, 0, 0]]]}]})
    write("tp_car_controller", {
        "parameters": [{"name": "Open", "type": "bool"}],
        "layers": [{"name": "Base Layer", "defaultState": "Shut",
                    "states": [{"name": "Shut", "clip": "tp_car_door_shut"}, {"name": "Open", "clip": "tp_car_door_open"}],
                    "transitions": [{"from": "Shut", "to": "Open", "conditions": [cond("Open", "If")]},
                                    {"from": "Open", "to": "Shut", "conditions": [cond("Open", "IfNot")]}]}]})


if __name__ == "__main__":
    character()
    zombie()
    character_controller()
    zombie_controller()
    props()
