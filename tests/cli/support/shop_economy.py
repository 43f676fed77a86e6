#!/usr/bin/env python3
"""The economy the content promises is what the shop charges: the planned first purchases of
docs/content.md, with the figures tools/content/report.py prints, bought through the screens.

Usage: shop_economy.py ZOMBIE RESOURCES REPORT_PY WORKDIR
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shop as S  # noqa: E402  (the shop test's save builder and runner)


def figure(report, pattern, name):
    m = re.search(pattern, report)
    if not m:
        sys.exit(f"report.py no longer prints {name} ({pattern})")
    return [int(g) for g in m.groups()]


def main():
    zombie, resources, report_py, work = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3], sys.argv[4]
    os.makedirs(work, exist_ok=True)
    report = subprocess.run([sys.executable, report_py], capture_output=True, text=True, check=True).stdout
    purse1, katana = figure(report, r"after level 1: (\d+) gold.*katana costs (\d+)", "the level-1 purse")
    copper, = figure(report, r"katana step 0 needs (\d+) copper", "the katana's first step")
    purse4, levelup = figure(report, r"after level 4: (\d+) gold; a hero's first level-up costs (\d+)",
                             "the level-4 purse")
    diamonds, cammy, tyant = figure(report, r"start of page 4: (\d+) \(cammy costs (\d+), tyant (\d+)\)",
                                    "the page-4 diamonds")

    # After level 1: the katana for its price, into the second slot; after level 2 its first step with the
    # copper that win gave.
    name = "katana"
    data = S.prepare(work, name, S.Save(gold=purse1, passed=1))
    s, _ = S.run(zombie, resources, data, S.OPEN_SHOP + ["tap-node weapon_row_2", "frames 10", "tap-node weapon_action",
                                                         "frames 10", "tap-node weapon_equip", "frames 10", "state",
                                                         "tap-node shop_back", "frames 30"], name)
    rec = S.show_save(zombie, resources, data)
    S.expect(name, rec["goldMoney"] == purse1 - katana, f"the katana costs {katana}", rec["goldMoney"])
    S.expect(name, [x["weaponIndex"] for x in rec["heroes"][0]["weaponSlots"][:2]] == [0, 2], "katana in slot 1",
             rec["heroes"][0])
    save = S.Save(gold=purse1 - katana, passed=2).slot(0, 1, 2).weapon(2, state=1, equipped_by=0).material(8, copper)
    data = S.prepare(work, name + "_step0", save)
    s, _ = S.run(zombie, resources, data, S.OPEN_SHOP + ["tap-node weapon_row_2", "frames 10", "tap-node weapon_action",
                                                         "frames 70", "state", "tap-node update_confirm", "frames 10",
                                                         "tap-node update_close", "frames 10"], name)
    S.expect(name, s[0]["shop"]["upgrade"]["confirmEnabled"], f"{copper} copper are enough for step 0", s[0]["shop"])
    rec = S.show_save(zombie, resources, data)
    S.expect(name, rec["weapons"][2]["currentWeaponUpdateLevel"] == 1 and rec["materials"]["8"] == 0
             and rec["goldMoney"] == purse1 - katana, "step 0 takes the copper and no gold", rec["weapons"][2])

    # Baby Doll opens free once level 3 is passed; after level 4 a first level-up costs its price.
    name = "heroes"
    data = S.prepare(work, name, S.Save(gold=purse4, passed=4))
    S.run(zombie, resources, data, S.OPEN_SHOP + ["tap-node shop_tab_heroes", "frames 30", "tap-node hero_levelup_0",
                                                  "frames 10"] + S.NEXT_HERO + ["tap-node hero_unlock_1", "frames 10"],
          name)
    rec = S.show_save(zombie, resources, data)
    S.expect(name, rec["goldMoney"] == purse4 - levelup and rec["heroes"][0]["heroLevel"] == 2,
             f"a first level-up costs {levelup}", rec["heroes"][0])
    S.expect(name, rec["heroes"][1]["unlocked"] == 1 and rec["blueDiamond"] == 0, "Baby Doll free", rec["heroes"][1])

    # The diamonds of the first three pages buy Cammy, not Tyant as well.
    name = "diamonds"
    data = S.prepare(work, name, S.Save(diamonds=diamonds, passed=23))
    S.run(zombie, resources, data, S.OPEN_SHOP + ["tap-node shop_tab_heroes", "frames 30"] + S.NEXT_HERO * 4 +
          ["tap-node hero_unlock_4", "frames 10"] + S.NEXT_HERO + ["tap-node hero_unlock_5", "frames 40", "state"], name)
    rec = S.show_save(zombie, resources, data)
    S.expect(name, rec["heroes"][4]["unlocked"] == 1 and rec["blueDiamond"] == diamonds - cammy,
             f"Cammy costs {cammy}", rec["heroes"][4])
    S.expect(name, rec["heroes"][5]["unlocked"] == (1 if diamonds - cammy >= tyant else 0),
             f"Tyant costs {tyant}", rec["heroes"][5])
    print("shop economy: the shop charges what the report plans")


if __name__ == "__main__":
    main()
