#!/usr/bin/env python3
"""Winning a level as a player meets it, on level 4 (index 3: survive 60 s): the task label counts
down, a pause keeps the time that was left, the victory shows the score screen 3000 ms later, a tap
after the stars leaves for the map, and the save holds what the two formulas paid (a first win, then
a repeat). Back during the victory animation leaves with nothing paid and no energy back.

Usage: level_tasks.py ZOMBIE WORKDIR
"""
import json
import os
import shutil
import struct
import subprocess
import sys

CLOCK = 1700000000000
LEVEL = "3"          # survive 60 000 ms
LIMIT = 60000
REWARD_GOLD, REWARD_DIAMONDS = 380, 3
STARS = ("score_star01", "score_star02", "score_star03")


# A player who stands his ground: turns to each side in turn and attacks (50 frames a round).
FIGHT = ["key J down", "frames 20", "key J up", "frames 4", "key Left down", "frames 1", "key Left up",
         "key J down", "frames 20", "key J up", "frames 4", "key Right down", "frames 1", "key Right up"]
ROUND_MS = 50 * 1000 / 60


def fight(ms):
    """Fights for about `ms` milliseconds, ending with the keys up."""
    rounds = int(ms // ROUND_MS)
    return FIGHT * rounds + [f"wait {int(ms - rounds * ROUND_MS)}"]


def expect(cond, what, state=None):
    if not cond:
        sys.exit(what + ("\n" + json.dumps(state)[:3000] if state is not None else ""))


def fresh(work, name, energy=None):
    data = os.path.join(work, name)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    # The skill guide has been seen: it would hold the battle once the skill has charged.
    guide = bytearray(72)
    struct.pack_into("<i", guide, 24, 1)
    with open(os.path.join(data, "zombieDataGuide.dat"), "wb") as f:
        f.write(bytes(guide))
    if energy is not None:
        # The energy file: points, then the start of the running 20-minute interval (now).
        start = (CLOCK + 2**31) % 2**32 - 2**31
        with open(os.path.join(data, "zombieDataPhySi.dat"), "wb") as f:
            f.write(struct.pack("<ii", energy, start))
    return data


def run(zombie, data, lines):
    script = "\n".join(lines + ["quit"]) + "\n"
    out = subprocess.run([zombie, "--headless", "--data-dir", data, "--start-level", LEVEL, "--seed", "7",
                          "--clock", str(CLOCK), "--script", "-"], input=script, capture_output=True, text=True,
                         timeout=180)
    expect(out.returncode == 0, f"exit {out.returncode}\n{out.stderr}")
    expect("error" not in out.stderr.lower(), "the log has errors:\n" + out.stderr)
    return [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]


def saved(zombie, data):
    out = subprocess.run([zombie, "--show-save", "--data-dir", data], capture_output=True, text=True, timeout=30)
    files = json.loads(out.stdout)["files"]
    main = files["zombieData.dat"].get("record")
    energy = files["zombieDataPhySi.dat"]["record"]["physicalForce"]
    return main, energy


def play_to_the_map(zombie, data):
    """Survives, polling every frame from a second before the limit until the score screen stands, then
    taps after the stars."""
    lines = ["frames 2", "state"] + fight(LIMIT - 1000) + ["state", "frames 1"] * 270
    lines += ["wait 3000", "state", "dump", "tap 480 320", "wait 1500", "state"]
    out = run(zombie, data, lines)
    states = [o for o in out if "clock" in o]
    dump = next(o for o in out if "clock" not in o)
    return states, dump


def visible_widgets(dump):
    seen = {}

    def walk(n, shown):
        shown = shown and n.get("visible", True)
        if n.get("widget"):
            seen[n["widget"]] = shown
        for c in n.get("children", []):
            walk(c, shown)
    walk(dump, True)
    return seen


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)

    # A first win, with one energy point spent before it.
    data = fresh(work, "first", energy=2)
    states, dump = play_to_the_map(zombie, data)
    start = states[0]["battle"]["task"]
    expect(start["type"] == 2 and start["label"].split(" ")[0] in ("59", "60"), "the countdown starts at the limit",
           start)
    polled = states[1:-2]
    expect(not polled[0]["battle"]["task"]["won"], "a second before the limit the level still runs", polled[0])
    won = next((s for s in polled if s["battle"]["mainGameSceneIndex"] == 2), None)
    expect(won is not None and won["battle"]["task"]["won"] and "settlement" not in won["battle"],
           "the level is won at its limit; the score screen waits for the victory animation", won)
    up = next((s for s in polled if "settlement" in s["battle"]), None)
    expect(up is not None, "no score screen after the victory", polled[-1])
    waited = up["clock"] - won["clock"]
    expect(3000 <= waited < 3017, f"the score screen comes 3000 ms after the victory, not {waited}")
    expect(up["battle"]["isGamePause"], "the battle is frozen under the score screen", up)
    settled = states[-2]["battle"]["settlement"]
    kills, combo = settled["kills"], settled["maxCombo"]
    expect(kills > 0 and settled["firstWin"] and settled["graded"] and settled["closeReady"], "a fought first win",
           settled)
    gold = max(0, kills + 5 * combo - 50)
    stars = 3 if combo >= 12 else 2 if combo >= 6 else 1  # the level's combo for three stars is 12
    expect(settled["gold"] == gold and settled["stars"] == stars, f"first win: {gold} gold, {stars} stars", settled)
    widgets = visible_widgets(dump)
    for w in ("score_money", "score_diamond", "score_label", "score_label2", "Label_11") + STARS[:stars]:
        expect(widgets.get(w) is True, f"{w} shows after a first win", widgets)
    for w in STARS[stars:] + ("score_time", "zdlj_number"):
        expect(widgets.get(w) is False, f"{w} is hidden", widgets)
    expect(states[-1]["sceneName"] == "SelectGateScene" and states[-1]["battle"] is None,
           "a tap after the stars leaves for the map", states[-1])
    expect(any("LEVELPASS" in n for n in json.dumps(states[-1]["platform"]["notices"]).split(",")),
           "a first win ends with the level-passed advertisement", states[-1]["platform"])
    main_rec, energy = saved(zombie, data)
    expect(main_rec["goldMoney"] == 1000 + gold + REWARD_GOLD and main_rec["blueDiamond"] == REWARD_DIAMONDS and
           main_rec["totalStars"] == stars and main_rec["earnedGold"] == gold and main_rec["maxCombo"] == combo,
           "a first win pays its rewards", main_rec)
    expect(main_rec["levels"][3] == {"passed": 1, "starDemandWaived": 0, "bestStars": stars, "lastGold": gold,
                                     "firstClearDiamonds": REWARD_DIAMONDS}, "the level record", main_rec["levels"][3])
    expect(energy == 3, f"the victory gives the spent energy point back (3, not {energy})")

    # The same level again: the repeat formula, no reward, no second star, no energy above 3.
    states, dump = play_to_the_map(zombie, data)
    settled = states[-2]["battle"]["settlement"]
    kills, combo = settled["kills"], settled["maxCombo"]
    repeat = max(0, 5 * kills + 5 * combo - 250)
    expect(settled["firstWin"] is False and settled["gold"] == repeat, f"a repeat win pays {repeat}", settled)
    expect("LEVELPASS" not in json.dumps(states[-1]["platform"]["notices"]), "no advertisement after a repeat",
           states[-1]["platform"])
    widgets = visible_widgets(dump)
    for w in ("score_money", "score_diamond", "score_label", "score_label2", "Label_11"):
        expect(widgets.get(w) is False, f"{w} is hidden on a repeat win", widgets)
    again, energy = saved(zombie, data)
    best = max(stars, settled["stars"])
    expect(again["goldMoney"] == main_rec["goldMoney"] + repeat and again["blueDiamond"] == REWARD_DIAMONDS and
           again["totalStars"] == best and again["levels"][3]["bestStars"] == best and
           again["levels"][3]["lastGold"] == repeat and again["earnedGold"] == gold + repeat,
           "a repeat win pays the repeat gold and no reward", again)
    expect(energy == 3, "energy never rises above 3")

    # Back one second into the victory animation: the map, nothing paid, no energy back.
    data = fresh(work, "back", energy=2)
    out = run(zombie, data, fight(LIMIT + 1000) + ["state", "back", "frames 5", "state", "wait 4000", "state"])
    expect(out[0]["battle"]["mainGameSceneIndex"] == 2, "the victory animation plays", out[0]["battle"])
    expect(out[1]["sceneName"] == "SelectGateScene" and out[2]["sceneName"] == "SelectGateScene",
           "Back during the victory returns to the map", out[1])
    main_rec, energy = saved(zombie, data)
    expect(main_rec is None or (main_rec["levels"][3]["passed"] == 0 and main_rec["goldMoney"] == 1000),
           "nothing is paid", main_rec)
    expect(energy == 2, f"no energy point comes back ({energy})")

    # Paused with 12.5 s left: the limit becomes what was left, counted from the resume.
    data = fresh(work, "pause")
    probe = run(zombie, data, ["frames 1", "state"])[0]
    begin = probe["battle"]["task"]["startTime"]
    now = (probe["clock"] + 2**31) % 2**32 - 2**31
    to_pause = LIMIT - 12500 - (now - begin)
    data = fresh(work, "pause")
    out = run(zombie, data, ["frames 1"] + fight(to_pause) + ["back", "state", "wait 5000", "state", "back", "state"] +
              fight(12400) + ["state", "wait 200", "state"])
    paused, later, resumed, near, after = [o["battle"] for o in out]
    left = paused["task"]["frozenRemaining"]
    expect(paused["mainGameSceneIndex"] == 1 and paused["isGamePause"] and paused["task"]["clockFrozen"],
           "Back pauses the battle and freezes the clock", paused)
    expect(abs(left - 12500) <= 17, f"about 12.5 s were left ({left})", paused)
    expect(later["task"]["frozenRemaining"] == left and later["task"]["label"].startswith("12 "),
           "five seconds of pause take nothing off", later)
    expect(resumed["mainGameSceneIndex"] == 0 and not resumed["task"]["clockFrozen"] and
           resumed["task"]["parameter0"] == left, "the limit is now the time that was left", resumed)
    resume_at = (out[2]["clock"] + 2**31) % 2**32 - 2**31
    expect(abs(resumed["task"]["startTime"] - resume_at) <= 17, "counted from the resume", resumed)
    expect(near["mainGameSceneIndex"] == 0, "12.4 s after the resume the level still runs", near)
    expect(after["mainGameSceneIndex"] == 2, "12.6 s after the resume the level is won", after)
    print("level tasks: first win, repeat win, Back in the victory and the paused clock hold")


if __name__ == "__main__":
    main()
