#!/usr/bin/env python3
"""Writes enemies_tower.input: the player on the test scene's watch tower, rifle down the
sights, sweeping the penned zombies at head height in short bursts.

Scripted input can't see where the shots go, so the aim is worked out beforehand: the view's
turn rates down the sights (one unit of Mouse Y a frame turns it 1.46 degrees, of Mouse X 2.67
degrees, at the default sensitivity), the rifle's climb (pulled back by a steady downward
pull while the trigger is held) and where the pen's two rows of heads stand. Rerun this when
the pen, the tower or the rifle's handling changes:

    python3 enemies_tower_aim.py > enemies_tower.input
"""
import argparse
import math

PITCH_RATE, YAW_RATE = 1.46, 2.67
EYE = (0.0, 4.5, -30.0)  # the camera on the tower
# The pen's rows (z) and the head heights swept, alternately; the crowd spans x -2.6 to 2.6.
SWEEPS = [(-23.5, 1.80), (-22.3, 1.80), (-23.5, 1.65), (-22.3, 1.95), (-23.5, 1.95),
          (-22.3, 1.65)]
HALF_WIDTH = 2.6


def angles(x, y, z):
    yaw = math.degrees(math.atan2(x - EYE[0], z - EYE[2]))
    pitch = -math.degrees(math.atan2(EYE[1] - y, math.hypot(x - EYE[0], z - EYE[2])))
    return yaw, pitch


def main():
    options = argparse.ArgumentParser()
    options.add_argument("--pull", type=float, default=-0.26, help="Mouse Y while firing")
    options.add_argument("--burst", type=int, default=9, help="frames the trigger is held")
    options.add_argument("--pause", type=int, default=9, help="frames between bursts")
    options.add_argument("--sweeps", type=int, default=8)
    args = options.parse_args()

    lines = ["40 down Fire2"]
    yaw, pitch = 0.0, -3.0  # the view tips a little as the sights come up
    frame, fired = 70, 0
    for sweep in range(args.sweeps):
        z, y = SWEEPS[sweep % len(SWEEPS)]
        left, right = angles(-HALF_WIDTH, y, z), angles(HALF_WIDTH, y, z)
        start, end = (left, right) if sweep % 2 == 0 else (right, left)
        lines += ["%d axis Mouse X %.4f" % (frame, (start[0] - yaw) / YAW_RATE / 12),
                  "%d axis Mouse Y %.4f" % (frame, (start[1] - pitch) / PITCH_RATE / 12),
                  "%d axis Mouse X 0" % (frame + 12), "%d axis Mouse Y 0" % (frame + 12)]
        yaw, pitch = start
        frame += 16
        steps = 8
        for k in range(steps):
            target = start[0] + (end[0] - start[0]) * (k + 1) / steps
            step = args.burst + args.pause
            lines += ["%d down Fire1" % frame, "%d axis Mouse Y %.3f" % (frame, args.pull),
                      "%d axis Mouse X %.4f" % (frame, (target - yaw) / YAW_RATE / step),
                      "%d up Fire1" % (frame + args.burst),
                      "%d axis Mouse Y 0" % (frame + args.burst)]
            frame += step
            lines.append("%d axis Mouse X 0" % frame)
            yaw = target
            fired += (args.burst + 5) // 6
            if fired >= 27:
                lines.append("%d tap R" % frame)
                frame += 135
                fired = 0
    lines.append("%d quit" % (frame + 30))
    lines.sort(key=lambda line: int(line.split()[0]))
    print(__doc__.split("\n\n")[0].replace("Writes enemies_tower.input: t", "# T")
          .replace("\n", "\n# ") + "\n# Made by enemies_tower_aim.py.")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
