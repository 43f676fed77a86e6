#!/usr/bin/env python3
"""Levels played to their end as a player plays them: by default the three with a companion (the
escort walked over its distance, the demolition soldier's charges brought from broken boxes, the
hostages freed behind their barriers); with "all" every level and the endless mode. The player shoots
what comes near, picks up charges, runs a distance its way and pays a revive when he falls.

Usage: companion_levels.py ZOMBIE WORKDIR [LEVEL...|all]
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pause_revive import Game, expect, save  # noqa: E402

LEVELS = {10: "escort", 11: "demolition", 13: "hostage"}
KINDS = {7: "escort", 9: "demolition", 11: "hostage"}  # by task type


def tap(g, key, n):
    g.send(f"key {key} down", f"frames {n}", f"key {key} up")


def objective(kind, b):
    """The window x the player wants to reach, or None to hold his place."""
    hero = b["heroX"]
    if kind == "fight":
        # A distance to run goes its way; everything else is fought where it comes.
        if b["task"]["type"] == 10:
            return hero + 200 if b["task"]["parameter0"] > 0 else hero - 200
        return None
    if kind == "escort":
        # Lead the way, not too far ahead.
        npc, way = b["npc"]["x"], 1 if b["task"]["parameter0"] >= 0 else -1
        return hero + 200 * way if (npc - hero) * way > -150 else None
    if kind == "hostage":
        return b["hostage"]["x"]
    if b["items"]:
        return min(b["items"], key=lambda i: abs(i["x"] - hero))["x"]
    # Charges come from boxes: go to the zombies; with none about, walk the map to and fro, so that
    # the points come on screen.
    alive = [e for e in b["enemies"] if not e["isDead"]]
    if alive:
        return min(alive, key=lambda e: abs(e["x"] - hero))["x"]
    return 1800 if (b["frame"] // 1200) % 2 == 0 else 100


def play(zombie, work, level):
    data = os.path.join(work, f"data{level}")
    save(data, 100000)
    # The guides of the first level have been followed (their own tests cover them).
    with open(os.path.join(data, "zombieDataGuide.dat"), "wb") as f:
        f.write(struct.pack("<18i", *([0] * 6 + [1, 1, 1] + [0] * 9)))
    g = Game(zombie, data, level, seed=7)
    g.send("frames 240")
    start = g.state()["clock"]
    for step in range(20000):
        s = g.state()
        b = s["battle"]
        expect(not s["messageBoxes"], f"level {level}: a message box", s["messageBoxes"])
        expect(b is not None, f"level {level}: the battle left", s)
        if b["mainGameSceneIndex"] == 2:
            g.close()
            b["playedMs"] = s["clock"] - start
            return b
        expect(not b["failure"], f"level {level}: lost", b)
        if b["reviveOffer"]["open"]:
            g.send("wait 600", "tap-node button_yes", "frames 30")
            continue
        b["frame"] = step
        kind = KINDS.get(b["task"]["type"], "fight")
        hero = b["heroX"]
        near = [e for e in b["enemies"] if not e["isDead"] and abs(e["x"] - hero) < 320]
        bombs = [i for i in b["items"] if i["type"] == 21 and i["landed"]]
        if kind == "demolition" and bombs and step % 3:
            # A charge on the ground first: the soldier waits for it.
            goal = min(bombs, key=lambda i: abs(i["x"] - hero))["x"]
            tap(g, "D" if goal > hero else "A", 12)
            continue
        if near:
            e = min(near, key=lambda e: abs(e["x"] - hero))
            want = 1 if e["x"] >= hero else -1
            if want != b["heroFacing"]:
                tap(g, "D" if want > 0 else "A", 1)
            tap(g, "J", 3)
            g.send("frames 8")
            continue
        goal = objective(kind, b)
        if goal is None or abs(goal - hero) < 20:
            g.send("frames 10")
        else:
            tap(g, "D" if goal > hero else "A", 12)
    expect(False, f"level {level} did not end", b)


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    if sys.argv[3:] == ["all"]:
        levels = list(range(30)) + [999]
    else:
        levels = [int(a) for a in sys.argv[3:]] or sorted(LEVELS)
    os.makedirs(work, exist_ok=True)
    for level in levels:
        b = play(zombie, work, level)
        expect(b["task"]["won"] or level == 999, f"level {level} ended without its win", b)
        print(f"level {level} ended: {b['task']['label']} in {b['playedMs'] / 1000:.0f} s")


if __name__ == "__main__":
    main()
