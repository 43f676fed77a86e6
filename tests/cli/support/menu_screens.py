#!/usr/bin/env python3
"""Plays the cover and main menu, the help pages, the about panel and the achievement list as a player
meets them, through the headless harness, and checks the harness state, the dump and the saved files.

Usage: menu_screens.py ZOMBIE WORKDIR [SHOTS]
With SHOTS, screenshots of the cover, the menu, a help page and the achievement list are written there.
"""
import json
import os
import shutil
import struct
import subprocess
import sys

CLOCK_NEGATIVE = 1798030000000  # its 32-bit millisecond value is negative
CLOCK_POSITIVE = 1767225600000  # and this one's is positive
GATE_DATA = 564                 # level records in the main file, 16 bytes each
KILLS = 20                      # killCount in the main file
MENU_FRAMES = 40                # the choices' appear action is over
BREAK_FRAMES = 60               # a chosen figure's break action is over


def main_file(passed=0, kills=0, gold=1000, diamonds=0):
    data = bytearray(1572)
    struct.pack_into("<ii", data, 0, gold, diamonds)
    struct.pack_into("<i", data, KILLS, kills)
    for i in range(passed):
        data[GATE_DATA + 16 * i] = 1
    for h in range(6):  # hero levels start at 1
        struct.pack_into("<i", data, 1044 + 88 * h, 1)
    data[1044 + 20] = 1  # hero 0 unlocked
    return bytes(data)


def prepare(work, name, main=None, marks=None):
    data = os.path.join(work, name)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    if main is not None:
        open(os.path.join(data, "zombieData.dat"), "wb").write(main)
    if marks is not None:
        open(os.path.join(data, "zombieArchieveData.dat"), "wb").write(bytes(marks))
    return data


def run(zombie, data, lines, name, clock=CLOCK_NEGATIVE, size=None, status=0):
    script = "\n".join(["frames 3"] + lines + ["quit"]) + "\n"
    cmd = [zombie, "--headless", "--data-dir", data, "--clock", str(clock), "--script", "-"]
    if size:
        cmd += ["--size", size]
    out = subprocess.run(cmd, input=script, capture_output=True, text=True, timeout=180)
    if out.returncode != status:
        sys.exit(f"{name}: exit {out.returncode}\n{out.stderr}")
    docs = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    return [d for d in docs if "frame" in d], [d for d in docs if "kind" in d]


def expect(name, cond, what, shown=None):
    if not cond:
        sys.exit(f"{name}: {what}\n{json.dumps(shown)[:3000]}")


def nodes(node):
    yield node
    for c in node.get("children", []):
        yield from nodes(c)


def shown_nodes(node):
    """Every node shown with all its parents."""
    if not node.get("visible", True):
        return
    yield node
    for c in node.get("children", []):
        yield from shown_nodes(c)


def shown_texts(dump):
    return [n.get("text") for n in shown_nodes(dump) if n.get("text")]


def named(dump, name):
    return next((n for n in nodes(dump) if name in (n.get("name"), n.get("widgetName"))), None)


def saved(data, fmt, offset, file="zombieData.dat"):
    raw = open(os.path.join(data, file), "rb").read()
    return struct.unpack_from(fmt, raw, offset)


def cover_and_menu(zombie, work, shot):
    # A fresh start opens on the cover; a tap opens the menu; the campaign choice plays its break and
    # opens the map.
    name = "fresh_start"
    data = prepare(work, name)
    s, d = run(zombie, data, ["state"] + shot("cover.png") + ["tap 480 320", f"frames {MENU_FRAMES}", "state",
                                                               "dump"] + shot("menu.png") +
               ["tap-node menu_campaign", "frames 2", "state", f"frames {BREAK_FRAMES}", "state"], name)
    expect(name, s[0]["sceneName"] == "LoginScene" and not s[0]["cover"]["menuShown"], "the cover first", s[0])
    expect(name, s[1]["cover"]["menuShown"] and s[1]["cover"]["dialog"] == "none", "a tap opens the menu", s[1])
    expect(name, {"Campaign", "Endless", "Locked"} <= set(shown_texts(d[0])), "the three captions", shown_texts(d[0]))
    expect(name, s[2]["sceneName"] == "LoginScene", "the figure breaks before the map opens", s[2])
    expect(name, s[3]["sceneName"] == "SelectGateScene" and s[3]["currentIndex"] == 4, "campaign opens the map",
           s[3])

    # Return opens the menu too (Space as well); M switches the sound: the music stops at once and
    # the button shows the muted picture; the sound button switches it back on.
    name = "keys_and_sound"
    s, d = run(zombie, data, ["key Return down", "key Return up", "frames 5", "state", "key M down", "key M up",
                              "frames 1", "state", "dump", "tap-node menu_sound", "frames 1", "state"], name)
    expect(name, s[0]["cover"]["menuShown"] and s[0]["audio"]["musicPlaying"], "Return opens the menu", s[0])
    expect(name, not s[1]["cover"]["soundOn"] and not s[1]["audio"]["musicPlaying"], "M stops the music", s[1])
    sound = named(d[0], "menu_sound")
    expect(name, sound and sound["children"][0]["frame"] == "music_off.png", "the muted picture", sound)
    expect(name, s[2]["cover"]["soundOn"] and s[2]["audio"]["musicPlaying"], "the button turns it on", s[2])
    s, _ = run(zombie, data, ["key Space down", "key Space up", "frames 2", "state"], name)
    expect(name, s[0]["cover"]["menuShown"], "Space opens the menu", s[0])

    # Before level index 9 is passed the endless choice shows the warning and stays; OK closes it.
    # Once it is passed, the choice starts the endless mode.
    for passed, want in ((9, "notice"), (10, "battle")):
        name = f"endless_after_{passed}"
        data = prepare(work, name, main_file(passed=passed))
        s, d = run(zombie, data, ["tap 480 320", f"frames {MENU_FRAMES}", "tap-node menu_endless",
                                  f"frames {BREAK_FRAMES}", "state", "dump"]
                   + (shot("notice.png") + ["tap-node button_yes02", "frames 40", "state"] if want == "notice" else []),
                   name)
        if want == "notice":
            expect(name, s[0]["sceneName"] == "LoginScene" and s[0]["cover"]["dialog"] == "notice", "the notice", s[0])
            expect(name, "Endless mode opens after level 10." in shown_texts(d[0]), "the warning's text",
                   shown_texts(d[0]))
            expect(name, s[1]["cover"]["dialog"] == "none" and s[1]["sceneName"] == "LoginScene", "OK closes it", s[1])
        else:
            expect(name, s[0]["sceneName"] == "GameScene" and s[0]["currentIndex"] == 2, "the endless battle", s[0])

    # The locked choice only says so.
    name = "locked_choice"
    s, d = run(zombie, data, ["tap 480 320", f"frames {MENU_FRAMES}", "tap-node menu_locked", "frames 30", "state",
                              "dump"], name)
    expect(name, s[0]["cover"]["dialog"] == "notice" and "Coming soon!" in shown_texts(d[0]), "the locked notice", s[0])


def back_key(zombie, work, shot):
    # Two Back presses within 600 ms open the quit dialog once, whatever the clock's sign; a press
    # later closes it as "no" does. With the about panel open, Back closes only the panel.
    for clock in (CLOCK_NEGATIVE, CLOCK_POSITIVE):
        name = f"back_twice_{'negative' if clock == CLOCK_NEGATIVE else 'positive'}_clock"
        data = prepare(work, name)
        s, _ = run(zombie, data, ["back", "frames 2", "state", "frames 10", "back", "frames 2", "state", "wait 700",
                                  "back", "frames 40", "state"], name, clock=clock)
        expect(name, s[0]["cover"]["dialog"] == "quit", "the first press opens the quit dialog", s[0])
        expect(name, s[1]["cover"]["dialog"] == "quit", "the second press within 600 ms does nothing", s[1])
        expect(name, s[2]["cover"]["dialog"] == "none", "a later press closes it", s[2])

    name = "about_then_back"
    data = prepare(work, name)
    s, d = run(zombie, data, ["tap 480 320", f"frames {MENU_FRAMES}", "tap-node menu_about", "frames 10", "state",
                              "dump"] + shot("about.png") + ["back", "frames 2", "state", "wait 700",
                                                             "tap-node menu_about", "frames 5", "tap-node Button_6",
                                                             "frames 2", "state"], name)
    expect(name, s[0]["cover"]["dialog"] == "about", "the about panel", s[0])
    expect(name, any("Thanks for playing" in t for t in shown_texts(d[0])), "its text", shown_texts(d[0]))
    expect(name, s[1]["cover"]["dialog"] == "none", "Back closes only the panel, no quit dialog", s[1])
    expect(name, s[2]["cover"]["dialog"] == "none", "its close button closes it", s[2])

    # "No" closes the quit dialog and the game goes on; "yes" ends it with the energy saved.
    name = "quit_dialog"
    data = prepare(work, name)
    s, _ = run(zombie, data, ["back", "frames 30", "tap-node button_no", "frames 40", "state", "wait 700", "back",
                              "frames 30", "tap-node button_yes", "frames 5", "state"], name)
    expect(name, s[0]["cover"]["dialog"] == "none" and s[0]["sceneName"] == "LoginScene", "no: the game goes on", s[0])
    expect(name, len(s) == 1, "yes: the game ends", s)
    expect(name, saved(data, "<i", 0, "zombieDataPhySi.dat")[0] == 3, "the energy file is written")


def help_pages(zombie, work, shot):
    # Next twice within a second turns one page; after the lock a swipe turns one more; the arrows
    # mark the ends; Back goes to the cover.
    name = "help_pages"
    data = prepare(work, name)
    s, _ = run(zombie, data, ["tap 480 320", f"frames {MENU_FRAMES}", "tap-node menu_help", "frames 3", "state",
                              "tap-node help_next", "frames 20", "tap-node help_next", "frames 40", "state",
                              "wait 1000", "down 0 800 300", "move 0 600 300", "move 0 400 300", "up 0 400 300",
                              "frames 60", "state"] + shot("help_page.png") +
               ["wait 1000", "key Right down", "key Right up", "frames 70", "wait 1000", "key Right down",
                "key Right up", "frames 70", "state", "wait 1000", "key Right down", "key Right up", "frames 70",
                "state", "back", "frames 3", "state"], name)
    h = s[0]["help"]
    expect(name, s[0]["sceneName"] == "HelpScene" and h["page"] == 0 and h["leftArrow"] == "shop_char_arrow02"
           and h["rightArrow"] == "shop_char_arrow", "page 0, the left arrow marks the end", s[0])
    expect(name, s[1]["help"]["page"] == 1 and s[1]["help"]["offsetX"] == -960, "two taps within 1 s: one page",
           s[1])
    expect(name, s[2]["help"]["page"] == 2 and s[2]["help"]["offsetX"] == -1920, "a swipe turns a page", s[2])
    h = s[3]["help"]
    expect(name, h["page"] == 4 and h["rightArrow"] == "shop_char_arrow02" and h["leftArrow"] == "shop_char_arrow",
           "page 4, the right arrow marks the end", s[3])
    expect(name, s[4]["help"]["page"] == 4, "no page past the last", s[4])
    expect(name, s[5]["sceneName"] == "LoginScene", "Back leads to the cover", s[5])

    # A wider window moves each page's content right by 200 x (W / 960 - 1).
    for size, shift in (("960x640", 0), ("1136x640", 200 * (1136 / 960 - 1))):
        s, _ = run(zombie, data, ["screen 7", "frames 3", "state"], f"help_{size}", size=size)
        expect(f"help_{size}", abs(s[0]["help"]["pageShiftX"] - shift) < 0.01, f"page shift {shift}", s[0])


def achievements(zombie, work, shot):
    # 99 of 100 kills: "99/100", 99 % and the grey caption. At 100 the collect button pays its 200 gold
    # once; at 5000 kills the 30 diamonds too. The marks and the money are saved, the counters show
    # the new amounts and the cells are collected at once; Back returns to the screen before.
    name = "achievements_99"
    data = prepare(work, name, main_file(passed=5, kills=99))
    s, d = run(zombie, data, ["screen 5", "frames 3", "state", "dump"], name)
    a = s[0]["achievements"]["list"]
    expect(name, a[17]["progress"] == "99/100" and a[17]["percent"] == 99 and not a[17]["reached"], "99/100", a[17])
    # With levels 0-4 passed, the achievement for level index 6 shows 6/7.
    expect(name, a[13]["progress"] == "6/7" and not a[13]["reached"], "a level achievement counts up to it", a[13])
    first = named(d[0], "achievement_0")
    caption = next(n for n in nodes(first) if n.get("text") == "Not yet")
    expect(name, caption["visible"], "an unreached row shows the grey caption", caption)

    name = "achievements_collect"
    data = prepare(work, name, main_file(passed=5, kills=5000, gold=1000, diamonds=7))
    scroll17 = ["key Down down", "key Down up"] * 16
    s, d = run(zombie, data, ["screen 4", "frames 3", "screen 5", "frames 3"] + scroll17 +
               ["frames 2", "state"] + shot("achievements.png") +
               ["tap-node collect_17", "frames 2", "state", "dump", "key Down down", "key Down up", "key Down down",
                "key Down up", "frames 2", "tap-node collect_19", "frames 2", "state", "dump", "back", "frames 3",
                "state"], name)
    a = s[0]["achievements"]
    expect(name, 17 in a["visibleRows"] and a["list"][17]["reached"] and a["list"][18]["reached"],
           "scrolled to the reached rows", a)
    expect(name, s[1]["goldMoney"] == 1200 and s[1]["achievements"]["list"][17]["collected"], "200 gold paid", s[1])
    expect(name, "1200" in shown_texts(d[0]), "the gold counter shows it", shown_texts(d[0]))
    # Every row in sight, recycled or not, shows exactly its own bar: the full one once collected.
    for cell in (n for n in nodes(d[0]) if n.get("kind") == "TableViewCell" and n.get("visible")):
        k = int(cell["name"].split("_")[1])
        bars = [c["tag"] for c in cell["children"] if c["visible"] and 400 <= c["tag"] < 521]
        want = 400 + k if s[1]["achievements"]["list"][k]["collected"] else 500 + k
        expect(name, bars == [want], f"row {k} shows only its own bar", bars)
    row = named(d[0], "achievement_17")
    expect(name, "Collected" in shown_texts(row) and "100/100" in shown_texts(row), "collected at once", row)
    expect(name, s[2]["blueDiamond"] == 37 and s[2]["goldMoney"] == 1200, "30 diamonds paid, the gold once", s[2])
    expect(name, "37" in shown_texts(d[1]), "the diamond counter shows it", shown_texts(d[1]))
    marks = open(os.path.join(data, "zombieArchieveData.dat"), "rb").read()
    expect(name, len(marks) == 21 and marks[17] == 1 and marks[19] == 1 and marks[18] == 0, "the marks are saved",
           list(marks))
    expect(name, saved(data, "<ii", 0) == (1200, 37), "the money is saved", saved(data, "<ii", 0))
    expect(name, s[3]["sceneName"] == "SelectGateScene", "Back returns to the map", s[3])

    # A collected reward is never paid again, even when the list is opened anew.
    s, _ = run(zombie, data, ["screen 4", "frames 3", "screen 5", "frames 3"] + scroll17 + ["frames 2", "state"],
               name)
    a = s[0]["achievements"]["list"]
    expect(name, a[17]["collected"] and a[17]["progress"] == "100/100" and s[0]["goldMoney"] == 1200,
           "collected for good", a[17])


def registry(zombie, work):
    # Every screen of the registry is the real one: no placeholder node anywhere; the empty indices
    # are refused.
    name = "registry"
    data = prepare(work, name, main_file(passed=3))
    for index, scene in ((1, "LoginScene"), (2, "GameScene"), (4, "SelectGateScene"), (5, "ArchieveMent"),
                         (7, "HelpScene")):
        s, d = run(zombie, data, [f"screen {index}", "frames 5", "state", "dump"], f"{name}_{index}")
        expect(name, s[0]["sceneName"] == scene and s[0]["currentIndex"] == index, f"screen {index} is {scene}", s[0])
        left = [n["name"] for n in nodes(d[0]) if "placeholder" in n.get("name", "")]
        expect(name, not left, f"screen {index} holds a placeholder", left)
    for index in (0, 3, 6, 8):
        run(zombie, data, [f"screen {index}"], f"{name}_{index}", status=2)


def broken_table(zombie, work):
    # An achievement table that cannot be read: a log line, an empty list, and the way back still works.
    name = "broken_achievements"
    resources = os.path.join(work, "resources-broken")
    shutil.rmtree(resources, ignore_errors=True)
    os.makedirs(os.path.join(resources, "lua"))
    shipped = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "Resources")
    for entry in os.listdir(shipped):
        if entry != "lua":
            os.symlink(os.path.abspath(os.path.join(shipped, entry)), os.path.join(resources, entry))
    for entry in os.listdir(os.path.join(shipped, "lua")):
        if entry != "archieveMentAttr.lua":
            os.symlink(os.path.abspath(os.path.join(shipped, "lua", entry)), os.path.join(resources, "lua", entry))
    open(os.path.join(resources, "lua", "archieveMentAttr.lua"), "w").write("chengJiu0 = { archieveID = 0\n")
    data = prepare(work, name)
    script = "frames 3\nscreen 4\nframes 3\nscreen 5\nframes 3\nstate\nback\nframes 3\nstate\nquit\n"
    out = subprocess.run([zombie, "--headless", "--resources", resources, "--data-dir", data, "--script", "-"],
                         input=script, capture_output=True, text=True, timeout=60)
    s = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    expect(name, out.returncode == 0 and len(s) == 2, "the game carries on", out.stderr)
    expect(name, s[0]["sceneName"] == "ArchieveMent" and s[0]["achievements"]["list"] == [], "an empty list", s[0])
    expect(name, "achievements: table unreadable" in out.stderr, "a log line says why", out.stderr)
    expect(name, s[1]["sceneName"] == "SelectGateScene", "Back still returns", s[1])


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    os.makedirs(work, exist_ok=True)
    if shots:
        os.makedirs(shots, exist_ok=True)

    def shot(file):
        return [f"screenshot {os.path.join(shots, file)}"] if shots else []

    cover_and_menu(zombie, work, shot)
    back_key(zombie, work, shot)
    help_pages(zombie, work, shot)
    achievements(zombie, work, shot)
    registry(zombie, work)
    broken_table(zombie, work)
    print("menu screens: all cases passed")


if __name__ == "__main__":
    main()
