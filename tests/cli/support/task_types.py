#!/usr/bin/env python3
"""One level of each task type that needs no companion, won by keys alone from a fresh save, and the
endless mode ended by the hero's death: each reaches its score screen and pays into the save.

Usage: task_types.py ZOMBIE WORKDIR
"""
import json
import os
import shutil
import struct
import subprocess
import sys

# A player who stands his ground: turns to each side in turn and attacks, as long as it takes.
FIGHT = ["key J down", "frames 20", "key J up", "frames 4", "key Left down", "frames 1", "key Left up",
         "key J down", "frames 20", "key J up", "frames 4", "key Right down", "frames 1", "key Right up"]


def plan(kind, seconds):
    if kind == "survive":
        return [f"wait {seconds * 1000}"]
    if kind == "run":
        return ["frames 200", "key Right down", f"wait {seconds * 1000}", "key Right up"]
    rounds = seconds * 60 // 50
    return ["frames 200"] + (FIGHT + ["state"]) * rounds


# level index, task type, how it is played, seconds at most
LEVELS = [
    (1, 0, "fight", 90),    # 8 zombies of kind 0
    (2, 1, "fight", 120),   # 3 waves
    (3, 2, "fight", 90),    # survive 60 s
    (4, 4, "fight", 180),   # 25 kills of any kind
    (6, 8, "fight", 150),   # the boss
    (7, 10, "run", 120),    # run 12 000 to the right
]


def expect(cond, what, state=None):
    if not cond:
        sys.exit(what + ("\n" + json.dumps(state)[:3000] if state is not None else ""))


def skill_guide_seen(data):
    """A fresh save folder whose skill guide has been seen: it would hold the battle once the skill
    has charged."""
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    with open(os.path.join(data, "zombieDataGuide.dat"), "wb") as f:
        f.write(struct.pack("<18i", *([0] * 6 + [1] + [0] * 11)))


def run(zombie, data, level, lines):
    script = "\n".join(lines + ["state", "wait 4000", "state", "wait 3000", "state", "tap 480 320", "wait 1500",
                                "state", "quit"]) + "\n"
    out = subprocess.run([zombie, "--headless", "--data-dir", data, "--start-level", str(level), "--seed", "11",
                          "--script", "-"], input=script, capture_output=True, text=True, timeout=300)
    expect(out.returncode == 0, f"level {level}: exit {out.returncode}\n{out.stderr}")
    return [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    for level, task, how, seconds in LEVELS:
        data = os.path.join(work, f"level{level}")
        skill_guide_seen(data)
        states = run(zombie, data, level, plan(how, seconds))
        battles = [s["battle"] for s in states if s.get("battle")]
        expect(battles and battles[0]["task"]["type"] == task, f"level {level} is a type-{task} level", battles[:1])
        won = next((b for b in battles if b["task"]["won"]), None)
        expect(won is not None, f"level {level} (type {task}) was not won", battles[-1])
        settled = next((b["settlement"] for b in battles if "settlement" in b and b["settlement"]["closeReady"]), None)
        expect(settled is not None and settled["firstWin"], f"level {level}: no score screen", battles[-1])
        expect(states[-1]["sceneName"] == "SelectGateScene", f"level {level}: the tap leads to the map", states[-1])
        expect(states[-1]["levels"][level]["passed"] == 1, f"level {level} is passed", states[-1]["levels"][level])
        expect(states[-1]["levels"][level]["bestStars"] == settled["stars"], f"level {level}: stars saved")
    # The endless mode has no victory: standing still, the hero dies and the run is settled.
    data = os.path.join(work, "endless")
    skill_guide_seen(data)
    states = run(zombie, data, 999, ["wait 120000"])
    battles = [s["battle"] for s in states if s.get("battle")]
    expect(battles[0]["task"]["type"] == 5 and battles[0]["heroLife"] <= 0, "the endless hero died", battles[0])
    expect(not battles[0]["task"]["won"] and battles[0]["mainGameSceneIndex"] == 2, "no victory, the run ends",
           battles[0])
    settled = battles[-1].get("settlement")
    expect(settled is not None and settled["closeReady"] and not settled["firstWin"], "the run's score screen",
           battles[-1])
    expect(states[-1]["sceneName"] == "LoginScene", "a tap on it leads to the cover", states[-1])
    expect(all(l["passed"] == 0 for l in states[-1]["levels"]), "no level is passed by the endless mode")
    print("task types: " + ", ".join(f"level {l} (type {t})" for l, t, _, _ in LEVELS) +
          " won and settled; the endless run settled after the death")


if __name__ == "__main__":
    main()
