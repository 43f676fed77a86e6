#!/usr/bin/env python3
"""Drags the battle's joystick as a finger would, at one height, and checks where the hero goes.

Usage: joystick_drags.py ZOMBIE WORKDIR
The joystick's centre is at (200, 490) in window points (top-left origin), radius 100.
"""
import json
import os
import shutil
import subprocess
import sys

CX, CY = 200, 490


def drag(points, touch=0):
    lines = [f"down {touch} {points[0]} {CY}"]
    lines += [f"move {touch} {x} {CY}" for x in points[1:]]
    return lines


def run(zombie, work, name, lines):
    data = os.path.join(work, name)
    shutil.rmtree(data, ignore_errors=True)
    script = "\n".join(["frames 400"] + lines + ["quit"]) + "\n"
    out = subprocess.run([zombie, "--headless", "--data-dir", data, "--start-level", "0", "--script", "-"],
                         input=script, capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        sys.exit(f"{name}: exit {out.returncode}\n{out.stderr}")
    return [json.loads(l)["battle"] for l in out.stdout.splitlines() if l.startswith("{")]


def expect(name, cond, what, states):
    if not cond:
        sys.exit(f"{name}: {what}\n" + "\n".join(
            json.dumps({k: s[k] for k in ("heroX", "mapLayerX", "heroFacing", "actionState", "leftKeyDown",
                                           "rightKeyDown", "moveLock")}) for s in states))


def world_x(s):
    # The map scrolls once the hero reaches the middle, so his place in the world is both together.
    return s["heroX"] - s["mapLayerX"]


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)

    # Two drags in one battle, both level: right walks right, then left walks left.
    name = "two_drags"
    s = run(zombie, work, name,
            ["state"] + drag([CX, CX + 40, CX + 80]) + ["frames 30", "state", f"up 0 {CX + 80} {CY}", "frames 5",
             "state"] + drag([CX, CX - 40, CX - 80]) + ["frames 30", "state", f"up 0 {CX - 80} {CY}", "frames 5",
             "state", "frames 20", "state"])
    start, right, stopped, left, released, later = s
    expect(name, world_x(right) > world_x(start) + 20 and right["heroFacing"] == 1, "first drag did not walk right", s)
    expect(name, not stopped["rightKeyDown"] and stopped["actionState"] == 1, "release did not stop", s)
    expect(name, world_x(left) < world_x(stopped) - 20 and left["heroFacing"] == -1 and left["leftKeyDown"],
           "second drag did not walk left", s)
    expect(name, world_x(later) == world_x(released) and not released["leftKeyDown"], "hero kept walking", s)

    # Drag right, slide across the centre to the left, lift: he walks left, then stops; the Left key works.
    name = "right_then_left"
    s = run(zombie, work, name,
            drag([CX, CX + 40, CX + 80]) + ["frames 20", "state", f"move 0 {CX + 20} {CY}", f"move 0 {CX - 30} {CY}",
             f"move 0 {CX - 60} {CY}", "frames 20", "state", f"up 0 {CX - 60} {CY}", "frames 5", "state",
             "frames 20", "state", "key Left down", "frames 20", "state", "key Left up"])
    right, left, released, later, key = s
    expect(name, left["leftKeyDown"] and not left["rightKeyDown"] and world_x(left) < world_x(right),
           "sliding left did not walk left", s)
    expect(name, not released["leftKeyDown"] and not released["rightKeyDown"] and released["actionState"] == 1,
           "a movement key is still held after the release", s)
    expect(name, world_x(later) == world_x(released), "hero kept walking after the release", s)
    expect(name, key["leftKeyDown"] and world_x(key) < world_x(later) - 20 and key["heroFacing"] == -1,
           "the Left key did not walk left after the drag", s)
    # The knob comes back and stops just left of the centre, too close to the last point to count as a
    # move: the hero still walks right until the finger lifts, and then both keys end.
    name = "lift_just_left"
    s = run(zombie, work, name,
            drag([CX, CX + 40, CX + 1, CX - 1]) + ["frames 10", "state", f"up 0 {CX - 1} {CY}", "frames 5", "state",
             "frames 20", "state", "key Left down", "frames 20", "state", "key Left up"])
    held, released, later, key = s
    expect(name, held["rightKeyDown"], "the last small slide was acted on", s)
    expect(name, not released["rightKeyDown"] and world_x(later) == world_x(released),
           "the right key outlived the release", s)
    expect(name, key["leftKeyDown"] and world_x(key) < world_x(later) - 20, "the Left key did not walk left", s)
    print("joystick drags: 3 passed, 0 failed")


if __name__ == "__main__":
    main()
