#!/usr/bin/env python3
"""Plays the game's loop from a fresh data folder with taps and keys only: the cover and its menu,
the map, a level's task dialog and the battle; then, the game started again, the map with its daily
gift, the shop, the achievement list, back to the cover, the endless mode's lock, help, about and the
quit dialog. Checks the harness state, the map's counters and the saved files on the way.

A level cannot be won by play yet (the battle has no level tasks), so the first leg ends in the
battle and the second starts with the game opened again.

Usage: game_loop.py ZOMBIE WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from menu_screens import expect, saved  # noqa: E402

CLOCK = 1798030000000
LATER = CLOCK + 600000  # ten minutes on
UNLOCK_FRAMES = 300     # the newest level's unlock, then the guide or the gift


def run(zombie, data, clock, lines, name):
    script = "\n".join(["frames 3"] + lines + ["quit"]) + "\n"
    out = subprocess.run([zombie, "--headless", "--data-dir", data, "--clock", str(clock), "--script", "-"],
                         input=script, capture_output=True, text=True, timeout=180)
    if out.returncode != 0:
        sys.exit(f"{name}: exit {out.returncode}\n{out.stderr}")
    docs = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    return [d for d in docs if "frame" in d], [d for d in docs if "kind" in d]


def label(dump, name):
    stack = [dump]
    while stack:
        n = stack.pop()
        if n.get("name") == name:
            return n.get("text")
        stack.extend(n.get("children", []))
    return None


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    data = os.path.join(work, "loop")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)

    name = "first_visit"
    s, _ = run(zombie, data, CLOCK, [
        "state", "tap 480 320", "frames 40", "state",
        "tap-node menu_campaign", "frames 60", "state",
        f"frames {UNLOCK_FRAMES}", "tap-node level_0", "frames 40", "state",
        "tap-node button_go", "frames 30", "state"], name)
    expect(name, s[0]["sceneName"] == "LoginScene" and not s[0]["cover"]["menuShown"], "a fresh start: the cover", s[0])
    expect(name, s[1]["cover"]["menuShown"], "a tap: the menu", s[1])
    expect(name, s[2]["sceneName"] == "SelectGateScene" and s[2]["selectGate"]["newestLevel"] == 0, "the map", s[2])
    expect(name, s[3]["selectGate"]["dialog"] == "task", "level 1's task dialog", s[3])
    expect(name, s[4]["sceneName"] == "GameScene" and s[4]["battle"] is not None, "the battle of level 1", s[4])
    expect(name, saved(data, "<i", 0, "zombieDataPhySi.dat")[0] == 2, "one energy point spent")

    name = "second_visit"
    s, d = run(zombie, data, LATER, [
        "key Return down", "key Return up", "frames 40", "key M down", "key M up", "frames 1", "state",
        "key M down", "key M up", "tap-node menu_campaign", f"frames {UNLOCK_FRAMES}", "state",
        "tap-node button", "frames 60", "state", "dump",
        "tap-node map_shop", "frames 30", "state", "back", "frames 30", "state",
        "tap-node map_achievement", "frames 5", "state", "back", "frames 5", "state",
        "back", "frames 5", "state",
        "tap 480 320", "frames 40", "tap-node menu_endless", "frames 30", "state", "tap-node button_yes02",
        "frames 40", "tap-node menu_help", "frames 5", "key Right down", "key Right up", "frames 60", "state",
        "back", "frames 5", "tap 480 320", "frames 40", "tap-node menu_about", "frames 5", "state", "back",
        "frames 2", "wait 700", "back", "frames 30", "state", "tap-node button_yes", "frames 2"], name)
    expect(name, not s[0]["cover"]["soundOn"] and not s[0]["audio"]["musicPlaying"], "M: sound off", s[0])
    expect(name, s[1]["selectGate"]["dialog"] == "gift" and s[1]["physicalForce"] == 2, "the map, its gift", s[1])
    expect(name, s[2]["goldMoney"] == 1100 and label(d[0], "gold_counter") == "1100",
           "the gift's gold on the map's counter", s[2])
    expect(name, s[3]["selectGate"]["shopOpen"], "the shop opens over the map", s[3])
    expect(name, not s[4]["selectGate"]["shopOpen"] and s[4]["sceneName"] == "SelectGateScene", "Back leaves it",
           s[4])
    expect(name, s[5]["sceneName"] == "ArchieveMent" and len(s[5]["achievements"]["list"]) == 21,
           "the achievement list", s[5])
    expect(name, s[6]["sceneName"] == "SelectGateScene", "Back: the map again", s[6])
    expect(name, s[7]["sceneName"] == "LoginScene", "Back on the map: the cover", s[7])
    expect(name, s[8]["cover"]["dialog"] == "notice" and s[8]["sceneName"] == "LoginScene",
           "the endless mode waits for level 10", s[8])
    expect(name, s[9]["sceneName"] == "HelpScene" and s[9]["help"]["page"] == 1, "help, one page on", s[9])
    expect(name, s[10]["cover"]["dialog"] == "about", "about", s[10])
    expect(name, s[11]["cover"]["dialog"] == "quit", "Back closes about, the next Back asks to quit", s[11])
    expect(name, len(s) == 12, "yes ends the game", s[12:])
    expect(name, saved(data, "<i", 0) == (1100,), "the gold is saved")
    print("game loop: all steps passed")


if __name__ == "__main__":
    main()
