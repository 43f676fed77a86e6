#!/usr/bin/env python3
"""Plays the game's whole loop from a fresh data folder with taps and keys only, looking at the harness
state between moves as a player looks at the screen: the cover and its menu, the map, level 1's task
dialog, level 1 fought and won through its beginner guides, the score screen, the map with the paid
gold on its counter, the shop's guided katana purchase, the achievements, the daily gift, back to the
cover and the endless mode's lock. Then, the game started again: sound off, the map without a second
gift, the shop by Back, help, about and the quit dialog. Checks the harness state, the map's counter
in the dump and the saved files.

Usage: game_loop.py ZOMBIE RESOURCES WORKDIR [SHOTS]
With SHOTS, screenshots along the loop are written there.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from menu_screens import expect  # noqa: E402

CLOCK = 1798030000000
LATER = CLOCK + 600000  # ten minutes on
SEED = 11
UNLOCK_FRAMES = 300     # the newest level's unlock, then the guide or the gift
GIFT_DAY1 = 100         # the first day's login gift, in gold
# A player who stands his ground: turns to each side in turn and attacks (50 frames a round).
FIGHT = ["key J down", "frames 20", "key J up", "frames 4", "key Left down", "frames 1", "key Left up",
         "key J down", "frames 20", "key J up", "frames 4", "key Right down", "frames 1", "key Right up"]
FIGHT_ROUNDS = 200      # about 170 s: far more than ten kills take
# The guides that may stop the fight, and the key a desktop player answers each with.
GUIDE_KEYS = {"Your skill is charged! Tap it to unleash it.": "K",
              "Out of ammo! Tap here to reload for a little gold.": "R",
              "Tap here to switch to your new weapon.": "Q"}


class Game:
    """The game under the harness, fed one command at a time, so that the next move can depend on what
    the last state showed."""

    def __init__(self, zombie, data, clock, name, shots):
        self.name, self.shots = name, shots
        self.err = tempfile.TemporaryFile(mode="w+")
        self.proc = subprocess.Popen([zombie, "--headless", "--data-dir", data, "--clock", str(clock), "--seed",
                                      str(SEED), "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.err, text=True)
        self.watchdog = threading.Timer(600, self.proc.kill)
        self.watchdog.daemon = True  # a failed check exits at once, the game with it
        self.watchdog.start()
        self.do("frames 3")

    def do(self, *lines):
        self.proc.stdin.write("\n".join(lines) + "\n")
        self.proc.stdin.flush()

    def read(self, key):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                self.err.seek(0)
                sys.exit(f"{self.name}: the game ended early (exit {self.proc.wait()})\n{self.err.read()[-3000:]}")
            if line.startswith("{"):
                doc = json.loads(line)
                if key in doc:
                    return doc

    def state(self, *before):
        self.do(*before, "state")
        return self.read("frame")

    def dump(self):
        self.do("dump")
        return self.read("kind")

    def shot(self, name):
        if self.shots:
            self.do(f"screenshot {os.path.join(self.shots, name + '.png')}")

    def close(self, *last):
        """Sends the last moves and quit; returns what the game still printed."""
        try:
            self.do(*last, "quit")
            self.proc.stdin.close()
        except BrokenPipeError:
            pass  # the game ended on its own
        rest = self.proc.stdout.read()
        code = self.proc.wait()
        self.watchdog.cancel()
        self.err.seek(0)
        log = self.err.read()
        expect(self.name, code == 0, f"exit {code}\n{log[-3000:]}")
        expect(self.name, "error" not in log.lower(), "the log has errors:\n" + log[-3000:])
        return [json.loads(line) for line in rest.splitlines() if line.startswith("{")]


def nodes(dump):
    stack = [dump]
    while stack:
        n = stack.pop()
        yield n
        stack.extend(n.get("children", []))


def label(dump, name):
    return next((n.get("text") for n in nodes(dump) if n.get("name") == name), None)


def guide_text(dump):
    """The text of the beginner guide over the screen, or None."""
    guide = next((n for n in nodes(dump) if n.get("kind") == "BeginnerGuid"), None)
    return guide and label(guide, "label")


def text(resources, key):
    with open(os.path.join(resources, "DataJson", "userData.json"), encoding="utf-8") as f:
        return next(e["content1"] for e in json.load(f) if e["id"] == key)


def first_reward(resources):
    with open(os.path.join(resources, "lua", "gate.lua"), encoding="utf-8") as f:
        table = f.read().split("tollGate1 =")[0]
    return [int(re.search(rf"{k} = (\d+)", table).group(1)) for k in ("rewardGoldMeney", "rewardBlueDiamond")]


def show_save(zombie, data):
    out = subprocess.run([zombie, "--show-save", "--data-dir", data], capture_output=True, text=True, timeout=60)
    return {k: v.get("record") for k, v in json.loads(out.stdout)["files"].items()}


def win_level_one(g):
    """Walks through the move and attack guides, then fights until the level is won and the score
    screen stands with its stars; returns the settlement."""
    name = g.name
    g.do("frames 200")  # the ready sequence
    expect(name, guide_text(g.dump()) == "Slide here to walk left and right.", "the move guide holds the start")
    g.shot("guide_move")
    g.do("key Right down", "frames 30", "key Right up", "frames 120")
    s = g.state()
    expect(name, s["battle"]["isGamePause"] and guide_text(g.dump()) == "Tap the attack button to shoot the zombies!",
           "a step, then the attack guide pauses the battle", s["battle"])
    g.shot("guide_attack")
    s = g.state("key J down", "frames 5", "key J up", "frames 5")
    expect(name, not s["battle"]["isGamePause"] and guide_text(g.dump()) is None, "J: the guide is gone, the fight on",
           s["battle"])
    met = []
    for _ in range(FIGHT_ROUNDS):
        s = g.state(*FIGHT)
        if s["battle"]["task"]["won"]:
            break
        if s["battle"]["isGamePause"]:
            shown = guide_text(g.dump())
            expect(name, shown in GUIDE_KEYS, f"the fight stopped under \"{shown}\"", s["battle"])
            g.shot("guide_" + GUIDE_KEYS[shown])
            key = GUIDE_KEYS[shown]
            s = g.state(f"key {key} down", "frames 2", f"key {key} up", "frames 2")
            expect(name, not s["battle"]["isGamePause"] and guide_text(g.dump()) is None,
                   f"{key} answers \"{shown}\" and the fight goes on", s["battle"])
            met.append(shown)
    expect(name, s["battle"]["task"]["won"], "level 1 was not won", s["battle"])
    expect(name, s["battle"]["task"]["label"] == "10/10", "ten kills win it", s["battle"]["task"])
    for _ in range(40):
        s = g.state("wait 250")
        settled = s["battle"].get("settlement")
        if settled and settled["closeReady"]:
            break
    expect(name, settled and settled["closeReady"] and settled["firstWin"] and settled["kills"] >= 10,
           "the score screen with its stars", s["battle"])
    g.shot("score")
    return settled


def first_visit(zombie, resources, data, shots):
    name = "first_visit"
    g = Game(zombie, data, CLOCK, name, shots)
    s = g.state()
    expect(name, s["sceneName"] == "LoginScene" and not s["cover"]["menuShown"], "a fresh start: the cover", s)
    s = g.state("tap 480 320", "frames 40")
    expect(name, s["cover"]["menuShown"], "a tap: the menu", s)
    s = g.state("tap-node menu_campaign", "frames 60", f"frames {UNLOCK_FRAMES}")
    expect(name, s["sceneName"] == "SelectGateScene" and s["selectGate"]["newestLevel"] == 0, "the map", s)
    expect(name, guide_text(g.dump()) == "Tap the first level to start your fight!", "the guide points at level 1")
    s = g.state("tap-node level_0", "frames 40")
    expect(name, s["selectGate"]["dialog"] == "task" and guide_text(g.dump()) == "Press GO to enter the level.",
           "level 1's task dialog, the guide on GO", s["selectGate"])
    s = g.state("tap-node button_go", "frames 30")
    expect(name, s["sceneName"] == "GameScene" and s["battle"]["task"]["label"] == "0/10", "the battle of level 1", s)
    expect(name, s["physicalForce"] == 2, "one energy point spent", s["physicalForce"])

    settled = win_level_one(g)
    gold, diamonds = first_reward(resources)
    paid = 1000 + gold + settled["gold"]
    s = g.state("tap 480 320", "wait 1500")
    d = g.dump()
    save = show_save(zombie, data)["zombieData.dat"]
    expect(name, s["sceneName"] == "SelectGateScene", "a tap after the stars: the map", s)
    expect(name, save["goldMoney"] == paid and save["blueDiamond"] == diamonds,
           f"the save holds {paid} gold and {diamonds} diamonds", save)
    expect(name, label(d, "gold_counter") == str(paid) and s["goldMoney"] == paid,
           f"the map's counter shows the {paid} gold", label(d, "gold_counter"))
    expect(name, s["levels"][0]["passed"] == 1 and s["levels"][0]["bestStars"] == settled["stars"],
           "level 1 passed with its stars", s["levels"][0])
    expect(name, s["physicalForce"] == 3, "the win gives the energy point back", s["physicalForce"])
    g.shot("map_won")

    # Level 2 unlocks, then the shop guide leads through buying and equipping the katana.
    s = g.state(f"frames {UNLOCK_FRAMES}")
    expect(name, s["selectGate"]["newestLevel"] == 1, "level 2 opened", s["selectGate"])
    steps = [("Let's visit the shop and get a better weapon.", "map_shop"),
             ("The Katana is for sale. Select it.", "weapon_row_2"),
             ("Buy the Katana with your gold.", "weapon_action"),
             ("Now equip it so you can take it into battle.", "weapon_equip"),
             ("Great! Go back and try your new blade.", "shop_back")]
    for words, node in steps:
        shown = guide_text(g.dump())
        expect(name, shown == words, f"the guide says \"{words}\", not \"{shown}\"")
        g.do(f"tap-node {node}", "frames 40")
    s = g.state("frames 30")
    d = g.dump()
    save = show_save(zombie, data)["zombieData.dat"]
    expect(name, not s["selectGate"]["shopOpen"] and guide_text(d) is None, "back on the map, no guide left", s)
    expect(name, save["goldMoney"] < paid and label(d, "gold_counter") == str(save["goldMoney"]),
           "the counter shows the gold the katana left", [label(d, "gold_counter"), save["goldMoney"]])
    expect(name, [w["weaponIndex"] for w in save["heroes"][0]["weaponSlots"][:2]] == [0, 2], "the katana equipped",
           save["heroes"][0])

    s = g.state("tap-node map_achievement", "frames 5")
    expect(name, s["sceneName"] == "ArchieveMent" and len(s["achievements"]["list"]) == 21, "the achievement list", s)
    g.shot("achievements")
    s = g.state("tap-node achievement_back", "frames 5")
    expect(name, s["sceneName"] == "SelectGateScene", "its back button: the map again", s)
    # Each entry replays level 2's unlock; after it, with the shop guide done, the day's gift is offered.
    s = g.state(f"frames {UNLOCK_FRAMES}")
    expect(name, s["selectGate"]["dialog"] == "gift", "the map, its gift", s["selectGate"])
    s = g.state("tap-node button", "frames 60")
    gold = show_save(zombie, data)["zombieData.dat"]["goldMoney"]
    expect(name, gold == save["goldMoney"] + GIFT_DAY1 and s["goldMoney"] == gold
           and label(g.dump(), "gold_counter") == str(gold), "the gift's gold on the map's counter", s)
    s = g.state("tap-node map_back", "frames 5")
    expect(name, s["sceneName"] == "LoginScene", "the map's back button: the cover", s)
    s = g.state("tap 480 320", "frames 40", "tap-node menu_endless", "frames 30")
    expect(name, s["cover"]["dialog"] == "notice" and s["sceneName"] == "LoginScene",
           "the endless mode waits for level 10", s["cover"])
    notice = text(resources, "warning2")
    expect(name, any(n.get("text") == notice for n in nodes(g.dump())), f"the notice says \"{notice}\"")
    g.shot("endless_locked")
    s = g.state("tap-node button_yes02", "frames 40")
    expect(name, s["cover"]["dialog"] == "none" and s["cover"]["menuShown"], "the notice closes on the menu",
           s["cover"])
    g.close()
    return gold


def second_visit(zombie, data, gold, shots):
    name = "second_visit"
    g = Game(zombie, data, LATER, name, shots)
    s = g.state("key Return down", "key Return up", "frames 40", "key M down", "key M up", "frames 1")
    expect(name, not s["cover"]["soundOn"] and not s["audio"]["musicPlaying"], "M: sound off", s)
    s = g.state("key M down", "key M up", "tap-node menu_campaign", f"frames {UNLOCK_FRAMES}")
    expect(name, s["selectGate"]["dialog"] == "none" and s["physicalForce"] == 3 and s["goldMoney"] == gold,
           "the map again the same day: no second gift", s)
    s = g.state("tap-node map_shop", "frames 30")
    expect(name, s["selectGate"]["shopOpen"], "the shop opens over the map", s)
    s = g.state("back", "frames 30")
    expect(name, not s["selectGate"]["shopOpen"] and s["sceneName"] == "SelectGateScene", "Back leaves it", s)
    s = g.state("back", "frames 5")
    expect(name, s["sceneName"] == "LoginScene", "Back on the map: the cover", s)
    s = g.state("tap 480 320", "frames 40", "tap-node menu_help", "frames 5", "key Right down", "key Right up",
                "frames 60")
    expect(name, s["sceneName"] == "HelpScene" and s["help"]["page"] == 1, "help, one page on", s)
    s = g.state("back", "frames 5", "tap 480 320", "frames 40", "tap-node menu_about", "frames 5")
    expect(name, s["cover"]["dialog"] == "about", "about", s)
    s = g.state("back", "frames 2", "wait 700", "back", "frames 30")
    expect(name, s["cover"]["dialog"] == "quit", "Back closes about, the next Back asks to quit", s)
    left = g.close("tap-node button_yes", "frames 2", "state")
    expect(name, left == [], "yes ends the game", left)
    expect(name, show_save(zombie, data)["zombieData.dat"]["goldMoney"] == gold, "the gold is saved")


def main():
    zombie, resources, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shots = sys.argv[4] if len(sys.argv) > 4 else None
    data = os.path.join(work, "loop")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    if shots:
        os.makedirs(shots, exist_ok=True)
    gold = first_visit(zombie, resources, data, shots)
    second_visit(zombie, data, gold, shots)
    print("game loop: all steps passed")


if __name__ == "__main__":
    main()
