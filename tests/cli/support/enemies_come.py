#!/usr/bin/env python3
"""Level 1 played from a fresh save: the zombies come as its wave rule says, stand on the ground line
facing the hero and walk toward him, and the harness state shows them and the generator.

Usage: enemies_come.py ZOMBIE WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys

GROUND = 640 - 195  # the walkers' feet, in window points from the top


def run(zombie, work, lines, seed="5"):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    script = "\n".join(lines + ["quit"]) + "\n"
    out = subprocess.run([zombie, "--headless", "--data-dir", data, "--start-level", "1", "--seed", seed,
                          "--script", "-"], input=script, capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        sys.exit(f"exit {out.returncode}\n{out.stderr}")
    return [json.loads(l)["battle"] for l in out.stdout.splitlines() if l.startswith("{")], out.stderr


def expect(cond, what, state=None):
    if not cond:
        sys.exit(what + ("\n" + json.dumps(state) if state is not None else ""))


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    # Every 100 ms for 8 seconds after the start sequence.
    lines = ["frames 240"] + ["state", "wait 100"] * 80 + ["wait 20000", "screenshot " + os.path.join(work, "zombies.png")]
    states, err = run(zombie, work, lines)
    expect(len(states) == 80, f"expected 80 states, got {len(states)}")
    expect("error" not in err.lower(), "the log has errors:\n" + err)
    first = next((i for i, s in enumerate(states) if s["enemies"]), None)
    expect(first is not None, "no zombie came in 8 seconds", states[-1])
    g = states[-1]["generator"]
    for key in ("waveIndex", "bundleIndex", "groupIndex", "waveMax", "replay", "timeWaveIndex", "timeBundleIndex",
                "timeGroupIndex", "timeReplay", "waveEnemyCount", "oneWaveOut", "lastWave", "curWave", "callUp",
                "ladyCallUpCount"):
        expect(key in g, f"generator state lacks {key}", g)
    expect(set(g["callUp"]) == {"risen", "dogs", "prisoners"}, "call-up queue fields", g)
    expect("dyingEnemyCount" in states[-1], "no dyingEnemyCount", states[-1])

    # Each zombie stands on the ground line and, once walking, faces the hero and closes in.
    last = states[-1]
    expect(len(last["enemies"]) >= 2, "a second zombie should have come by now", last)
    expect(g["waveEnemyCount"] == len(last["enemies"]), "every zombie of a wave rule counts as a wave enemy", last)
    for e in last["enemies"]:
        for key in ("kind", "x", "y", "life", "maxLife", "actionState", "action", "section", "facing", "aiType",
                    "isAttack", "isHit", "isDead", "appearing", "wave", "box"):
            expect(key in e, f"enemy lacks {key}", e)
        expect(abs(e["y"] - GROUND) < 0.01, "a zombie off the ground line", e)
        expect(e["section"] == 1 and e["life"] == e["maxLife"], "an unhurt zombie is in section 1", e)
    walker = last["enemies"][0]
    expect(walker["action"].endswith("move") and not walker["appearing"], "the first zombie should walk", walker)
    gaps = [abs(s["enemies"][0]["x"] - s["heroX"]) for s in states[first:] if s["enemies"]]
    expect(gaps[-1] < gaps[0], f"the first zombie does not close in on the hero: {gaps[0]} -> {gaps[-1]}", last)
    # A chaser faces the hero (scale 1 faces left) unless it has just swung past him.
    facing_hero = 1 if walker["x"] > last["heroX"] else -1
    expect(walker["facing"] == facing_hero or abs(walker["x"] - last["heroX"]) < 100,
           "the first zombie faces away from the hero", last)

    # The same seed brings the same zombies to the same places; level 1 draws its random spawn places.
    again, _ = run(zombie, work, lines)
    expect([s["enemies"] for s in again] == [s["enemies"] for s in states], "--seed 5 played twice differs")
    other, _ = run(zombie, work, lines, seed="6")
    expect([s["enemies"] for s in other] != [s["enemies"] for s in states], "--seed 6 brought the same zombies")


if __name__ == "__main__":
    main()
