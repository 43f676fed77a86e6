#!/usr/bin/env python3
"""Level 1 fought as a player fights it: the pistol kills the zombies that come, an idle hero is beaten
to death once and stays dead, and a rocket fired among the zombies shows mid-fight (screenshot).

Usage: combat_fight.py ZOMBIE WORKDIR
"""
import json
import os
import shutil
import struct
import subprocess
import sys


def save(data, hero, weapon):
    """A main save with every hero at level 1, holding `weapon` in the first slot of `hero`."""
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    b = bytearray(1572)
    for h in range(6):
        struct.pack_into("<i", b, 1044 + h * 88, 1)
    struct.pack_into("<ii", b, 32, hero, weapon)
    slots = 1044 + hero * 88 + 24
    b[1044 + hero * 88 + 20] = 1
    struct.pack_into("<B3xi", b, slots, 1, weapon)
    for k in range(1, 4):
        struct.pack_into("<B3xi", b, slots + 8 * k, 0, -1)
    open(os.path.join(data, "zombieData.dat"), "wb").write(bytes(b))
    # The skill guide has been seen: it would hold the fight once the skill has charged.
    guide = bytearray(72)
    struct.pack_into("<i", guide, 24, 1)
    open(os.path.join(data, "zombieDataGuide.dat"), "wb").write(bytes(guide))


def run(zombie, data, lines):
    script = "\n".join(lines + ["quit"]) + "\n"
    out = subprocess.run([zombie, "--headless", "--data-dir", data, "--start-level", "1", "--seed", "5",
                          "--script", "-"], input=script, capture_output=True, text=True, timeout=180)
    if out.returncode != 0:
        sys.exit(f"exit {out.returncode}\n{out.stderr}")
    states = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    return states, out.stderr


def expect(cond, what, state=None):
    if not cond:
        sys.exit(what + ("\n" + json.dumps(state)[:4000] if state is not None else ""))


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")

    # The pistol, tapped four times a second: the zombies that come are shot down.
    save(data, 0, 0)
    lines = ["frames 240"]
    for _ in range(160):
        lines += ["key J down", "frames 3", "key J up", "frames 12", "state"]
    states, err = run(zombie, data, lines)
    expect("error" not in err.lower(), "the log has errors:\n" + err)
    battle = [s["battle"] for s in states]
    for key in ("projectiles", "kills", "lastHitTime", "lastKillTime", "heroDying", "shakes"):
        expect(key in battle[-1], f"battle state lacks {key}", battle[-1])
    expect(battle[-1]["kills"] >= 3, "the pistol killed fewer than 3 zombies", battle[-1])
    expect(battle[-1]["lastKillTime"] != 0 and battle[-1]["lastHitTime"] != 0, "no hit or kill time", battle[-1])
    hurt = [e for b in battle for e in b["enemies"] if 0 < e["life"] < e["maxLife"]]
    expect(hurt, "no zombie was ever hurt and alive")
    expect(all(b["heroAction"] in ("attack", "standby") for b in battle), "the hero left his shot or froze")
    expect(battle[-1]["actionState"] == 1 or battle[-1]["attackKeyDown"], "the last swing did not end", battle[-1])

    # An idle hero: the zombies reach him, every blow shakes the screen, he dies once and stays dead.
    save(data, 0, 0)
    states, err = run(zombie, data, ["frames 240"] + ["frames 1", "state"] * 3600)
    battle = [s["battle"] for s in states]
    dead = next((i for i, b in enumerate(battle) if b["heroDying"]), None)
    expect(dead is not None, "the hero never died", battle[-1])
    expect(battle[dead]["shakes"] >= 2, "blows without a screen shake", battle[dead])
    lives = [b["heroLife"] for b in battle[:dead + 1]]
    expect(all(a >= b for a, b in zip(lives, lives[1:])), "the hero's life went up while he was beaten")
    death = [e for s in states for e in s["audio"]["effects"] if "death" in e and "player" in e]
    expect(len(death) == 1, f"the death sound played {len(death)} times: {death}")
    expect(all(b["heroDying"] and b["actionState"] == 5 and b["heroAction"] == "dead" for b in battle[dead:]),
           "the hero did not stay dead", battle[-1])
    expect(all(b["heroLife"] <= 0 for b in battle[dead:]), "a dead hero with life", battle[-1])

    # The rocket launcher, fired when the first zombies are close: an explosion among them.
    save(data, 2, 6)
    shot = os.path.join(work, "rocket.png")
    lines = ["frames 240", "wait 15500", "key J down", "frames 3", "key J up", "frames 30", "state",
             "screenshot " + shot, "frames 4", "state"]
    states, err = run(zombie, data, lines)
    battle = [s["battle"] for s in states]
    rockets = [p for p in battle[0]["projectiles"] if p["kind"] == "rocket"]
    expect(rockets, "no rocket in flight", battle[0])
    near = [e for e in battle[0]["enemies"] if abs(e["x"] - rockets[0]["x"]) < 150]
    expect(near, "the rocket did not land among the zombies", battle[0])
    expect(any(e["life"] < e["maxLife"] for e in battle[-1]["enemies"]), "the explosion hurt nobody", battle[-1])
    expect(os.path.getsize(shot) > 1000, "no screenshot")


if __name__ == "__main__":
    main()
