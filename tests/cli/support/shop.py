#!/usr/bin/env python3
"""Plays the shop over the level-select map as a player meets it, through the headless harness, and
checks the shop's state and, afterwards, the saved files as --show-save decodes them.

Usage: shop.py ZOMBIE RESOURCES WORKDIR [SHOTS]
With SHOTS, screenshots of the weapon page, a hero page and the upgrade dialog are written there.
"""
import json
import os
import re
import shutil
import struct
import subprocess
import sys

CLOCK = 1798030000000
NOW32 = struct.unpack("<i", struct.pack("<I", CLOCK % 2**32))[0]
UNLOCK_FRAMES = 250
GATE_DATA, HERO_DATA, WEAPON_DATA, MATERIALS = 564, 1044, 116, 56


class Save:
    """A main record to start from: a first-start purse with the pistol in hero 0's first slot."""

    def __init__(self, gold=1000, diamonds=0, passed=0):
        self.data = bytearray(1572)
        struct.pack_into("<ii", self.data, 0, gold, diamonds)
        for i in range(passed):
            self.data[GATE_DATA + 16 * i] = 1
        for h in range(6):
            self.hero(h, level=1, unlocked=(h == 0))
        self.slot(0, 0, 0)

    def hero(self, h, level=None, unlocked=None, skill=None):
        base = HERO_DATA + 88 * h
        if level is not None:
            struct.pack_into("<i", self.data, base, level)
        if skill is not None:
            struct.pack_into("<i", self.data, base + 12, skill)
        if unlocked is not None:
            self.data[base + 20] = 1 if unlocked else 0
        return self

    def slot(self, h, i, weapon):
        base = HERO_DATA + 88 * h + 24 + 8 * i
        self.data[base] = 1
        struct.pack_into("<i", self.data, base + 4, weapon)
        return self

    def weapon(self, w, level=None, state=None, equipped_by=None):
        base = WEAPON_DATA + 24 * w
        if level is not None:
            struct.pack_into("<i", self.data, base, level)
        if state is not None:
            struct.pack_into("<i", self.data, base + 8, state)
        if equipped_by is not None:
            struct.pack_into("<i", self.data, HERO_DATA + 88 * equipped_by + 56 + 4 * w, 1)
        return self

    def material(self, m, count):
        struct.pack_into("<i", self.data, MATERIALS + 4 * (m - 6), count)
        return self

    def blueprints(self, total):
        struct.pack_into("<i", self.data, 52, total)
        return self


def prepare(work, name, save):
    data = os.path.join(work, name)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    open(os.path.join(data, "zombieData.dat"), "wb").write(bytes(save.data))
    open(os.path.join(data, "zombieDataGuide.dat"), "wb").write(struct.pack("<18i", *([1] * 18)))
    open(os.path.join(data, "zombieDayLoginGiftData.dat"), "wb").write(
        struct.pack("<i7i", NOW32 - 3600000, 1, 0, 0, 0, 0, 0, 0))
    open(os.path.join(data, "zombieDataPhySi.dat"), "wb").write(struct.pack("<ii", 3, NOW32))
    return data


def run(zombie, res, data, lines, name, size=None):
    script = "\n".join(["frames 2", "screen 4", f"frames {UNLOCK_FRAMES}"] + lines + ["quit"]) + "\n"
    args = [zombie, "--headless", "--verbose", "--resources", res, "--data-dir", data, "--clock", str(CLOCK)]
    if size:
        args += ["--size", size]
    out = subprocess.run(args + ["--script", "-"], input=script, capture_output=True, text=True, timeout=300)
    if out.returncode != 0:
        sys.exit(f"{name}: exit {out.returncode}\n{out.stderr[-3000:]}")
    states = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    events = re.findall(r"analytics: (.*)", out.stderr)
    return states, events


def show_save(zombie, res, data):
    out = subprocess.run([zombie, "--show-save", "--data-dir", data, "--resources", res], capture_output=True,
                         text=True, timeout=60)
    return json.loads(out.stdout)["files"]["zombieData.dat"]["record"]


def raw(data, file="zombieData.dat"):
    return open(os.path.join(data, file), "rb").read()


def expect(name, cond, what, shown=None):
    if not cond:
        sys.exit(f"{name}: {what}\n{json.dumps(shown)[:3000] if shown is not None else ''}")


def find_node(node, name):
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        found = find_node(c, name)
        if found:
            return found
    return None


# Taps and waits that a player makes.
OPEN_SHOP = ["tap-node map_shop", "frames 30"]
SCROLL_LIST = ["down 0 200 520", "move 0 200 420", "move 0 200 320", "move 0 200 220", "move 0 200 120",
               "up 0 200 120", "frames 120"]
NEXT_HERO = ["tap-node shop_hero_next", "wait 1100"]


def fixture_resources(resources, work):
    """The shipped content with a 300-diamond rocket launcher, a 500-diamond Cammy opened by nothing
    else, and a Tyant whose 120-diamond price is his third condition."""
    res = os.path.join(work, "resources")
    shutil.rmtree(res, ignore_errors=True)
    os.makedirs(os.path.join(res, "lua"))
    for entry in os.listdir(resources):
        if entry != "lua":
            os.symlink(os.path.join(resources, entry), os.path.join(res, entry))
    for entry in os.listdir(os.path.join(resources, "lua")):
        src = os.path.join(resources, "lua", entry)
        if entry not in ("weaponNormal.lua", "roleActivate.lua"):
            os.symlink(src, os.path.join(res, "lua", entry))
    text = open(os.path.join(resources, "lua", "weaponNormal.lua")).read()
    rpg = text.index("weaponNormalRpg")
    text = text[:rpg] + re.sub(r"weaponBlueDimondCost = \d+", "weaponBlueDimondCost = 300", text[rpg:], count=1)
    open(os.path.join(res, "lua", "weaponNormal.lua"), "w").write(text)

    def role(text, hero, **fields):
        start = text.index(f"roleOpenMatch_{hero} = {{")
        end = text.index("}", start)
        block = text[start:end]
        for k, v in fields.items():
            block = re.sub(rf"{k} = [^,]+,", f"{k} = {v},", block)
        return text[:start] + block + text[end:]

    text = open(os.path.join(resources, "lua", "roleActivate.lua")).read()
    text = role(text, 4, roleGateOpen=0, roleCurrencyOpen=1, roleCurrencyOpenType=1, roleCurrencyOpenNum=500)
    text = role(text, 5, roleGateOpen=1, roleGateOpenNum=0, roleWeaponOpen=1, roleWeaponOpenId=0,
                roleCurrencyOpen=1, roleCurrencyOpenType=1, roleCurrencyOpenNum=120)
    open(os.path.join(res, "lua", "roleActivate.lua"), "w").write(text)
    return res


def main():
    zombie, resources, work = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    shots = sys.argv[4] if len(sys.argv) > 4 else None
    os.makedirs(work, exist_ok=True)
    res = fixture_resources(resources, work)

    def shot(file):
        return [f"screenshot {os.path.join(shots, file)}"] if shots else []

    # A 300-diamond weapon with exactly 300: bought, 0 left, owned and offered for equipping.
    name = "buy_exact"
    data = prepare(work, name, Save(diamonds=300))
    s, events = run(zombie, res, data, OPEN_SHOP + shot("weapon_page.png") + SCROLL_LIST +
                    ["tap-node weapon_row_6", "frames 10", "state", "tap-node weapon_action", "frames 10", "state"],
                    name)
    expect(name, s[0]["shop"]["panel"]["weapon"] == 6 and s[0]["shop"]["panel"]["action"] == 2, "the rpg is for sale",
           s[0]["shop"])
    expect(name, s[1]["shop"]["dialog"] == "none" and s[1]["shop"]["panel"]["equip"], "bought, equip offered",
           s[1]["shop"])
    expect(name, "reportEvent weaponopen_rpg" in events, "the purchase is reported", events)
    rec = show_save(zombie, res, data)
    expect(name, rec["blueDiamond"] == 0 and rec["weapons"][6]["weaponState"] == 0, "0 diamonds, rpg owned", rec)

    # With 299 the shortage notice shows, and neither file changes by a byte.
    name = "buy_short"
    data = prepare(work, name, Save(diamonds=299))
    run(zombie, res, data, OPEN_SHOP + ["tap-node shop_back", "frames 30"], name)
    before = raw(data), raw(data, "zombieShopData_xxx.dat")
    s, _ = run(zombie, res, data, OPEN_SHOP + SCROLL_LIST +
               ["tap-node weapon_row_6", "frames 10", "tap-node weapon_action", "frames 40", "state",
                "tap-node button_no", "frames 40", "state", "tap-node shop_back", "frames 30"], name)
    expect(name, s[0]["shop"]["dialog"] == "notice" and s[0]["shop"]["notice"] == "UI4_warning1", "shortage notice",
           s[0]["shop"])
    expect(name, s[1]["shop"]["dialog"] == "none", "the notice closes", s[1]["shop"])
    expect(name, (raw(data), raw(data, "zombieShopData_xxx.dat")) == before, "no byte changed")
    expect(name, show_save(zombie, res, data)["blueDiamond"] == 299, "299 diamonds kept")

    # Unequipping slot 1 with weapons in slots 2 and 3 closes the gap; a fifth weapon cannot go in.
    name = "unequip"
    save = Save(passed=10).slot(0, 1, 1).slot(0, 2, 2).slot(0, 3, 3)
    for w in range(4):
        save.weapon(w, state=1, equipped_by=0)
    save.weapon(4, state=0)
    data = prepare(work, name, save)
    s, _ = run(zombie, res, data, OPEN_SHOP + ["tap-node weapon_slot_1", "frames 5", "state",
                                               "tap-node weapon_unequip", "frames 10", "state",
                                               "tap-node shop_back", "frames 30"], name)
    expect(name, s[0]["shop"]["selectedWeapon"] == 1 and s[0]["shop"]["panel"]["unequip"], "slot 1's weapon shown",
           s[0]["shop"])
    slots = [(x["used"], x["weaponId"]) for x in s[1]["shop"]["slots"]]
    expect(name, slots == [(True, 0), (True, 2), (True, 3), (False, -1)], "slots close up", slots)
    rec = show_save(zombie, res, data)
    saved_slots = [(x["used"], x["weaponIndex"]) for x in rec["heroes"][0]["weaponSlots"]]
    expect(name, saved_slots == [(1, 0), (1, 2), (1, 3), (0, -1)], "saved slots close up", saved_slots)
    expect(name, rec["weapons"][1]["weaponState"] == 0 and rec["heroes"][0]["weaponEquipped"][1] == 0,
           "the machine gun is owned, not equipped", rec["weapons"][1])

    # Slot 0 holds the hero's own weapon: it stays, with a message.
    name = "unequip_own"
    data = prepare(work, name, Save())
    s, _ = run(zombie, res, data, OPEN_SHOP + ["tap-node weapon_unequip", "frames 40", "state"], name)
    expect(name, s[0]["shop"]["notice"] == "UI4_warning0" and s[0]["shop"]["slots"][0] == {"used": True, "weaponId": 0},
           "own weapon stays", s[0]["shop"])

    # Heroes: Cammy for 500 diamonds with 520 leaves 20; Tyant's diamonds, his third condition, are short:
    # refused with the shortage notice, nothing paid.
    name = "hero_unlock"
    data = prepare(work, name, Save(diamonds=520, passed=1))
    s, events = run(zombie, res, data, OPEN_SHOP + ["tap-node shop_tab_heroes", "frames 30"] + NEXT_HERO * 4 +
                    ["state", "tap-node hero_unlock_4", "frames 20", "state"] + shot("hero_page.png"), name)
    expect(name, s[0]["shop"]["heroPage"] == 4, "paged to Cammy", s[0]["shop"])
    expect(name, "reportEvent heroopen_cammy" in events, "the unlock is reported", events)
    rec = show_save(zombie, res, data)
    expect(name, rec["blueDiamond"] == 20 and rec["heroes"][4]["unlocked"] == 1, "20 left, Cammy open", rec["heroes"][4])
    s, _ = run(zombie, res, data, OPEN_SHOP + ["tap-node shop_tab_heroes", "frames 30"] + NEXT_HERO * 5 +
               ["tap-node hero_unlock_5", "frames 40", "state"], name)
    expect(name, s[0]["shop"]["notice"] == "UI4_warning1", "short of Tyant's price", s[0]["shop"])
    rec = show_save(zombie, res, data)
    expect(name, rec["blueDiamond"] == 20 and rec["heroes"][5]["unlocked"] == 0, "nothing paid, still locked",
           rec["heroes"][5])

    # A hero at level 29: "warning0", no gold taken.
    name = "hero_top"
    data = prepare(work, name, Save(gold=5000).hero(0, level=29))
    s, _ = run(zombie, res, data, OPEN_SHOP + ["tap-node shop_tab_heroes", "frames 30", "tap-node hero_levelup_0",
                                               "frames 40", "state"], name)
    expect(name, s[0]["shop"]["notice"] == "warning0", "top-level notice", s[0]["shop"])
    rec = show_save(zombie, res, data)
    expect(name, rec["goldMoney"] == 5000 and rec["heroes"][0]["heroLevel"] == 29, "no gold taken", rec["heroes"][0])

    # The pistol's step at level 9 takes 2 silver, 4 copper and its first plan: exactly what is held. Confirm
    # uses it all and raises the pistol to level 10; the next step's rows are short, so confirm greys.
    name = "upgrade_exact"
    save = Save().weapon(0, level=9, state=1, equipped_by=0).material(7, 2).material(8, 4).material(9, 1).blueprints(1)
    data = prepare(work, name, save)
    s, events = run(zombie, res, data, OPEN_SHOP + ["tap-node weapon_action", "frames 70", "state"] +
                    shot("upgrade_dialog.png") + ["tap-node update_confirm", "frames 10", "state",
                                                  "tap-node update_close", "frames 10", "state"], name)
    up = s[0]["shop"]["upgrade"]
    expect(name, s[0]["shop"]["dialog"] == "upgrade" and up["level"] == 9 and up["confirmEnabled"], "dialog at 9", up)
    up = s[1]["shop"]["upgrade"]
    expect(name, up["level"] == 10 and not up["confirmEnabled"], "at 10, next step short", up)
    expect(name, s[2]["shop"]["dialog"] == "none", "closed", s[2]["shop"])
    expect(name, "reportEvent weaponup_gun1" in events, "level 10 reported", events)
    rec = show_save(zombie, res, data)
    held = [rec["materials"][str(m)] for m in (6, 7, 8, 9)]
    expect(name, held == [0, 0, 0, 0] and rec["weapons"][0]["currentWeaponUpdateLevel"] == 10,
           "all used, level 10", (held, rec["weapons"][0]))
    expect(name, rec["blueprintTotal"] == 1, "the plan total is the material page's count, not the upgrade's", rec)

    # Selling 3 pieces of goods 4 (a plan) pays 3 x 250 and lowers the plan total by 3.
    name = "sell_plans"
    data = prepare(work, name, Save(gold=100).material(10, 3).blueprints(3))
    # A short drag: the list glides on after the finger, far enough to show row 4.
    s, _ = run(zombie, res, data, OPEN_SHOP + ["tap-node shop_tab_materials", "frames 30", "down 0 200 520",
                                               "frames 10", "move 0 200 500", "frames 30", "up 0 200 500",
                                               "frames 120", "tap-node goods_row_4", "frames 10", "tap-node material_sell",
                                               "frames 40", "state", "tap-node button_yes", "frames 40", "state"],
               name)
    expect(name, s[0]["shop"]["notice"] == "UI10_warning2", "sell question", s[0]["shop"])
    rec = show_save(zombie, res, data)
    expect(name, rec["goldMoney"] == 850 and rec["materials"]["10"] == 0 and rec["blueprintTotal"] == 0,
           "paid 750", rec)

    # The next battle: Rambo chosen and raised to level 2, his machine gun upgraded once, then level 1.
    name = "next_battle"
    save = Save(gold=1000, passed=1).hero(2, unlocked=True).material(8, 2)
    data = prepare(work, name, save)
    s, events = run(zombie, res, data, OPEN_SHOP + ["tap-node shop_tab_heroes", "frames 30"] + NEXT_HERO * 2 +
                    ["tap-node hero_use_2", "frames 10", "tap-node hero_levelup_2", "frames 10",
                     "tap-node shop_tab_weapons", "frames 30", "state", "tap-node weapon_action", "frames 70",
                     "tap-node update_confirm", "frames 10", "tap-node update_close", "frames 10",
                     "tap-node shop_back", "frames 30", "tap-node level_0", "frames 60", "tap-node button_go",
                     "frames 120", "state"], name)
    expect(name, s[0]["shop"]["slots"][0] == {"used": True, "weaponId": 1}, "Rambo's machine gun in slot 0",
           s[0]["shop"])
    battle = s[1].get("battle")
    expect(name, battle is not None and battle["weaponId"] == 1 and battle["bulletNum"] == 64
           and battle["heroMaxLife"] == 1700 + 2 * 80, "Rambo at level 2 with the upgraded gun", battle)
    expect(name, "reportBuy 36 2 100" in events, "the level-up is reported with level and price", events)
    rec = show_save(zombie, res, data)
    expect(name, rec["currentHero"] == 2 and rec["goldMoney"] == 900, "hero and gold saved", rec)

    # A task dialog's recommended item opens the shop on the material page.
    name = "recommended"
    data = prepare(work, name, Save(passed=5))
    s, _ = run(zombie, res, data, ["tap-node level_5", "frames 40", "tap-node button_add01", "frames 40", "state"],
               name)
    expect(name, s[0]["shop"] is not None and s[0]["shop"]["column"] == 1, "shop on materials", s[0]["shop"])

    # Level 5 passed gives the machine gun away; the claws' row keeps the selection and greys the panel; on
    # a 1136-wide window the tabs move right by (1136 / 960 - 1) x 560.
    name = "weapon_rows"
    data = prepare(work, name, Save(passed=5))
    s, _ = run(zombie, res, data, OPEN_SHOP + ["tap-node weapon_row_2", "frames 5"] + SCROLL_LIST +
               ["tap-node weapon_row_7", "frames 5", "state", "tap-node shop_tab_heroes", "frames 5", "dump"], name,
               size="1136x640")
    sh = s[0]["shop"]
    expect(name, sh["selectedWeapon"] == 2 and sh["panel"]["weapon"] == 2 and not sh["panel"]["actionEnabled"]
           and not sh["panel"]["equip"], "claws refused, panel locked", sh)
    marker = find_node(s[1], "shop_tab_marker")
    expect(name, marker is not None and abs(marker["x"] + marker["width"] / 2 - (523 + (1136 / 960 - 1) * 560)) < 1,
           "tab marker of column 2 shifted", marker)
    expect(name, show_save(zombie, res, data)["weapons"][1]["weaponState"] == 4, "first opening: as the tables say")
    run(zombie, res, data, OPEN_SHOP, name)
    expect(name, show_save(zombie, res, data)["weapons"][1]["weaponState"] == 0, "next opening: owned by level 5")

    # Skills: a level bought for its price; at skill level 4 only a notice.
    name = "skills"
    data = prepare(work, name, Save(gold=1000).hero(1, unlocked=True, skill=4))
    s, events = run(zombie, res, data, OPEN_SHOP + ["tap-node shop_tab_heroes", "frames 30", "tap-node hero_skill_0",
                                                    "frames 40", "state", "tap-node button_yes", "frames 20",
                                                    "tap-node button_no", "frames 40", "state"] + NEXT_HERO +
                    ["tap-node hero_skill_1", "frames 40", "state"], name)
    expect(name, s[0]["shop"]["dialog"] == "skill" and s[1]["shop"]["dialog"] == "none", "skill dialog", s[0]["shop"])
    expect(name, s[2]["shop"]["notice"] == "UI8_warning0", "no dialog at skill level 4", s[2]["shop"])
    rec = show_save(zombie, res, data)
    expect(name, rec["heroes"][0]["skillLevel"] == 1 and rec["goldMoney"] == 600 and rec["heroes"][1]["skillLevel"] == 4,
           "skill 1 for 400 gold", rec["heroes"][:2])
    expect(name, "reportBuy 40 1 400" in events, "skill purchase reported", events)

    # Materials: copper for exactly its 25 gold; the plus button of a short upgrade leads to the goods.
    name = "buy_copper"
    data = prepare(work, name, Save(gold=25))
    s, events = run(zombie, res, data, OPEN_SHOP + ["tap-node weapon_action", "frames 70",
                                                    "tap-node update_plus_copper", "frames 10", "state",
                                                    "tap-node goods_row_2", "frames 5", "tap-node material_buy",
                                                    "frames 10", "tap-node material_buy", "frames 40", "state"], name)
    expect(name, s[0]["shop"]["column"] == 1 and s[0]["shop"]["dialog"] == "none", "plus leads to materials",
           s[0]["shop"])
    expect(name, s[1]["shop"]["notice"] == "UI4_warning2", "a second pack is short", s[1]["shop"])
    rec = show_save(zombie, res, data)
    expect(name, rec["goldMoney"] == 0 and rec["materials"]["8"] == 5 and rec["blueprintTotal"] == 0,
           "25 gold for 5 copper", rec)
    expect(name, "reportBuy 5 5 25" in events, "copper reported as item 5", events)

    # The top step: the dialog stops at level 28 whatever is held.
    name = "upgrade_top"
    save = Save().weapon(0, level=28, state=1, equipped_by=0)
    for m in range(6, 21):
        save.material(m, 99)
    data = prepare(work, name, save)
    s, _ = run(zombie, res, data, OPEN_SHOP + ["tap-node weapon_action", "frames 70", "state"], name)
    expect(name, not s[0]["shop"]["upgrade"]["confirmEnabled"], "no step beyond 28", s[0]["shop"])

    # Two steps in one dialog, the first step's flash gone before the second confirm.
    name = "upgrade_twice"
    data = prepare(work, name, Save().weapon(0, state=1, equipped_by=0).material(8, 4))
    s, _ = run(zombie, res, data, OPEN_SHOP + ["tap-node weapon_action", "frames 70", "tap-node update_confirm",
                                               "frames 60", "tap-node update_confirm", "frames 10", "state",
                                               "tap-node update_close", "frames 10", "state"], name)
    expect(name, s[0]["shop"]["upgrade"]["level"] == 2 and s[1]["shop"]["panel"]["weapon"] == 0, "two steps", s[0])
    rec = show_save(zombie, res, data)
    expect(name, rec["weapons"][0]["currentWeaponUpdateLevel"] == 2 and rec["materials"]["8"] == 0, "saved",
           rec["weapons"][0])

    # Broken weapon and hero tables: the shop still opens and closes, with log lines, and nothing is lost.
    name = "broken_tables"
    broken = os.path.join(work, "broken")
    shutil.rmtree(broken, ignore_errors=True)
    shutil.copytree(res, broken, symlinks=True)
    for f in ("weaponNormal.lua", "roleUpgrade.lua"):
        os.remove(os.path.join(broken, "lua", f))
        open(os.path.join(broken, "lua", f), "w").write("this is not lua {\n")
    data = prepare(work, name, Save(gold=777))
    out = subprocess.run([zombie, "--headless", "--resources", broken, "--data-dir", data, "--clock", str(CLOCK),
                          "--script", "-"], capture_output=True, text=True, timeout=300,
                         input="\n".join(["frames 2", "screen 4", f"frames {UNLOCK_FRAMES}"] + OPEN_SHOP +
                                         ["tap-node shop_tab_heroes", "frames 30",
                                          "tap-node shop_tab_materials", "frames 5", "state",
                                          "tap-node shop_back", "frames 5", "state", "quit"]) + "\n")
    expect(name, out.returncode == 0, f"exit {out.returncode}", out.stderr[-2000:])
    s = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    expect(name, s[0]["shop"]["column"] == 1 and s[1]["shop"] is None, "opened, paged and left", s)
    expect(name, "shop: column 0 could not be drawn" in out.stderr and "shop: hero 0's page could not be drawn" in out.stderr,
           "the broken tables are logged", out.stderr[-2000:])
    expect(name, show_save(zombie, res, data)["goldMoney"] == 777, "the purse is kept")
    print("shop: all cases passed")


if __name__ == "__main__":
    main()
