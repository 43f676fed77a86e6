#!/usr/bin/env python3
"""Plays the level-select map as a player meets it, through the headless harness, and checks the
map's state and the saved files.

Usage: level_map.py ZOMBIE WORKDIR [SHOTS]
With SHOTS, screenshots of a mixed page, the task dialog and the gift dialog are written there.
"""
import json
import os
import shutil
import struct
import subprocess
import sys

CLOCK = 1798030000000  # the wall clock of every run, ms
NOW32 = struct.unpack("<i", struct.pack("<I", CLOCK % 2**32))[0]
GATE_DATA = 564        # level records in the main file, 16 bytes each
UNLOCK_FRAMES = 240    # long enough for the newest level's unlock animation


def main_file(passed=0, stars=(), diamonds=0, total_stars=0, gold=1000):
    data = bytearray(1572)
    struct.pack_into("<iii", data, 0, gold, diamonds, total_stars)
    for i in range(passed):
        data[GATE_DATA + 16 * i] = 1
    for i, s in enumerate(stars):
        struct.pack_into("<i", data, GATE_DATA + 16 * i + 4, s)
    return bytes(data)


def prepare(work, name, main=None, energy=None, gift_claimed_now=False, guide_done=False):
    data = os.path.join(work, name)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    if main is not None:
        open(os.path.join(data, "zombieData.dat"), "wb").write(main)
    if energy is not None:
        open(os.path.join(data, "zombieDataPhySi.dat"), "wb").write(struct.pack("<ii", energy, NOW32))
    if gift_claimed_now:
        open(os.path.join(data, "zombieDayLoginGiftData.dat"), "wb").write(
            struct.pack("<i7i", NOW32 - 3600000, 1, 0, 0, 0, 0, 0, 0))
    if guide_done:
        open(os.path.join(data, "zombieDataGuide.dat"), "wb").write(struct.pack("<18i", *([1] * 18)))
    return data


def run(zombie, data, lines, name, later_ms=0):
    script = "\n".join(["frames 2", "screen 4", "frames 2"] + lines + ["quit"]) + "\n"
    out = subprocess.run([zombie, "--headless", "--data-dir", data, "--clock", str(CLOCK + later_ms), "--script", "-"],
                         input=script, capture_output=True, text=True, timeout=180)
    if out.returncode != 0:
        sys.exit(f"{name}: exit {out.returncode}\n{out.stderr}")
    return [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]


def expect(name, cond, what, state=None):
    if not cond:
        shown = json.dumps(state.get("selectGate") if isinstance(state, dict) else state)
        sys.exit(f"{name}: {what}\n{shown}")


def visible(node, name):
    """Whether the dump holds a shown node of that name, all its parents shown."""
    if not node.get("visible", True):
        return False
    if name in (node.get("name"), node.get("widgetName")):
        return True
    return any(visible(c, name) for c in node.get("children", []))


def saved(data, fmt, offset, file="zombieData.dat"):
    raw = open(os.path.join(data, file), "rb").read()
    return struct.unpack_from(fmt, raw, offset)


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    os.makedirs(work, exist_ok=True)

    def shot(file):
        return [f"screenshot {os.path.join(shots, file)}"] if shots else []

    # A new player: page 0, level 1 unlocks, then the first-level guide; tapping the level opens its task
    # dialog, and go spends one energy point and starts the battle.
    name = "new_player"
    data = prepare(work, name)
    s = run(zombie, data, ["state", f"frames {UNLOCK_FRAMES}", "state", "tap-node level_0", "frames 40", "state"]
            + shot("task_dialog.png") + ["tap-node button_go", "frames 5", "state", "frames 60",
                                           "screen 4", "frames 2", "state"], name)
    m = s[0]["selectGate"]
    expect(name, m["page"] == 0 and m["newestLevel"] == 0 and m["unlocking"], "page 0, level 1 unlocking", s[0])
    expect(name, s[1]["selectGate"]["guide"] and not s[1]["selectGate"]["unlocking"], "guide after the unlock", s[1])
    expect(name, s[2]["selectGate"]["dialog"] == "task", "the tap opens the task dialog", s[2])
    expect(name, s[3]["currentIndex"] == 2, "go starts the battle", s[3])
    expect(name, saved(data, "<i", 0, "zombieDataPhySi.dat")[0] == 2, "go spends one energy point (file)")
    # Back from the battle the map is built afresh and counts down to the spent point.
    m = s[4]["selectGate"]
    expect(name, m is not None and m["page"] == 0 and m["energyText"].startswith("19:"), "the map after the battle",
           s[4])

    # Levels 1-7 passed: page 1 with level 8 unlocking; the gift is due, is claimed, and the next visit
    # that day does not offer it again. Two arrow taps 300 ms apart turn one page; page 2 is locked.
    name = "seven_passed"
    data = prepare(work, name, main_file(passed=7, stars=(3, 2, 1, 7, -2, 0, 3)), energy=3)
    s = run(zombie, data, ["state", f"frames {UNLOCK_FRAMES}", "state", "tap-node button", "frames 60", "state",
                           "wait 700", "tap-node arrow_right", "wait 300", "tap-node arrow_right", "frames 2",
                           "state"], name)
    m = s[0]["selectGate"]
    expect(name, m["page"] == 1 and m["newestLevel"] == 7 and m["unlocking"], "page 1, level 8 unlocking", s[0])
    expect(name, s[1]["selectGate"]["dialog"] == "gift", "the gift dialog after the unlock", s[1])
    expect(name, s[2]["selectGate"]["dialog"] == "none" and s[2]["goldMoney"] > 1000, "the claim pays", s[2])
    m = s[3]["selectGate"]
    expect(name, m["page"] == 2 and not any(b["open"] for b in m["buttons"]), "one page on, all locked", s[3])
    # An hour later, the same day.
    # Leaving page 0 while its levels still play their appear animation must not touch the new page.
    s = run(zombie, data, [f"frames {UNLOCK_FRAMES}", "state", "tap-node arrow_left", "frames 2", "state",
                           "wait 1100", "tap-node arrow_right", f"frames {UNLOCK_FRAMES}", "state"], name,
            later_ms=3600000)
    expect(name, s[2]["selectGate"]["page"] == 1 and s[2]["selectGate"]["dialog"] == "none",
           "back on page 1 after leaving the appearing page", s[2])
    expect(name, s[0]["selectGate"]["dialog"] == "none", "no second gift the same day", s[0])
    expect(name, [b["stars"] for b in s[1]["selectGate"]["buttons"]] == [3, 2, 1, 3, 0, 0, 3],
           "page 0: best stars drawn within 0-3", s[1])

    # A page with passed, open and locked levels, and the gift dialog, for the eye.
    if shots:
        data = prepare(work, "shots", main_file(passed=5, stars=(3, 2, 1, 3, 2)), energy=1)
        run(zombie, data, [f"frames {UNLOCK_FRAMES}"] + shot("gift_dialog.png") + ["tap-node close", "frames 60"]
            + shot("map_page.png"), "shots")

    # At 0 energy a tap opens the lack dialog in its energy form; the refill with 20 diamonds leaves 0
    # diamonds and full energy and opens the task dialog; with 19 it only closes.
    for diamonds, want_dialog, want_diamonds, want_energy in ((20, "task", 0, 3), (19, "none", 19, 0)):
        name = f"refill_{diamonds}"
        data = prepare(work, name, main_file(passed=5, diamonds=diamonds), energy=0, gift_claimed_now=True,
                       guide_done=True)
        s = run(zombie, data, [f"frames {UNLOCK_FRAMES}", "tap-node level_5", "frames 40", "state",
                               "tap-node button_start", "frames 40", "state"], name)
        expect(name, s[0]["selectGate"]["dialog"] == "lackEnergy", "the energy form opens", s[0])
        m = s[1]
        expect(name, m["selectGate"]["dialog"] == want_dialog and m["blueDiamond"] == want_diamonds
               and m["physicalForce"] == want_energy, f"after the refill: {want_dialog}", m)
        expect(name, saved(data, "<i", 0, "zombieDataPhySi.dat")[0] == want_energy, "energy file")

    # 10 stars against the 12 level 9 asks: the star form; entering anyway saves the waiver, and the next
    # visit opens the task dialog straight away.
    name = "star_waiver"
    data = prepare(work, name, main_file(passed=8, total_stars=10), energy=3, gift_claimed_now=True,
                   guide_done=True)
    s = run(zombie, data, [f"frames {UNLOCK_FRAMES}", "tap-node level_8", "frames 40", "state",
                           "tap-node button_start", "frames 40", "state"], name)
    expect(name, s[0]["selectGate"]["dialog"] == "lackStars", "the star form opens", s[0])
    expect(name, s[1]["selectGate"]["dialog"] == "task", "enter anyway opens the task dialog", s[1])
    expect(name, saved(data, "<B", GATE_DATA + 16 * 8 + 1)[0] == 1, "the waiver is saved")
    s = run(zombie, data, [f"frames {UNLOCK_FRAMES}", "tap-node level_8", "frames 40", "state"], name)
    expect(name, s[0]["selectGate"]["dialog"] == "task", "waived: straight to the task dialog", s[0])

    # The frame and the keys: while the unlock plays the shop button and the arrows do nothing; then
    # Right turns a page, a second turn within the lock is refused, turning back replays the unlock;
    # Return opens the newest level; a recommended item closes the dialog (second item hidden); Back
    # closes the shop panel, then a dialog, then leaves for the cover.
    name = "frame_and_keys"
    data = prepare(work, name, main_file(passed=5), energy=3, gift_claimed_now=True, guide_done=True)
    s = run(zombie, data, ["tap-node map_shop", "tap-node arrow_right", "frames 2", "state",
                           f"frames {UNLOCK_FRAMES}", "key Right down", "key Right up", "frames 2", "state",
                           "key Left down", "key Left up", "frames 2", "state", "wait 1100", "key Left down",
                           "key Left up", "frames 2", "state", f"frames {UNLOCK_FRAMES}", "key Return down",
                           "key Return up", "frames 40", "state", "dump", "tap-node button_add01", "frames 40",
                           "state", "tap-node map_shop", "frames 2", "state", "back", "frames 2", "state",
                           "key Return down", "key Return up", "frames 40", "back", "frames 2", "state", "back",
                           "frames 2", "state"], name)
    states = [x for x in s if "frame" in x and "selectGate" in x]
    dump = next(x for x in s if "children" in x)
    m = states[0]["selectGate"]
    expect(name, m["page"] == 0 and not m["shopOpen"], "nothing reacts during the unlock", states[0])
    expect(name, states[1]["selectGate"]["page"] == 1, "Right turns the page", states[1])
    expect(name, states[2]["selectGate"]["page"] == 1, "a turn within 600 ms is refused", states[2])
    m = states[3]["selectGate"]
    expect(name, m["page"] == 0 and m["unlocking"], "back on the newest page the unlock plays again", states[3])
    expect(name, states[4]["selectGate"]["dialog"] == "task" and states[4]["scene"] is not None,
           "Return opens the newest level's task dialog", states[4])
    expect(name, '"button_add02"' in json.dumps(dump) and not visible(dump, "button_add02"),
           "no second recommendation: its button is hidden", None)
    expect(name, states[5]["selectGate"]["dialog"] == "none", "the recommended item closes the dialog", states[5])
    expect(name, states[6]["selectGate"]["shopOpen"], "the shop button opens the shop", states[6])
    expect(name, not states[7]["selectGate"]["shopOpen"], "Back closes the shop", states[7])
    expect(name, states[8]["selectGate"]["dialog"] == "none" and states[8]["currentIndex"] == 4,
           "Back removes the task dialog at once", states[8])
    expect(name, states[9]["currentIndex"] == 1, "Back on the bare map goes to the cover", states[9])

    print("level map: all cases passed")


if __name__ == "__main__":
    main()
