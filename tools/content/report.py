#!/usr/bin/env python3
"""Prints the numbers behind docs/content.md: the tutorial's purse, the income of a player who
wins every level once, what the upgrades cost, and how hard each level's enemies are for a
hero that has kept up with upgrades."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import economy as E  # noqa: E402
import heroes as H  # noqa: E402
import levels as LV  # noqa: E402
import zombies as Z  # noqa: E402
import gen_content as G  # noqa: E402
from luawrite import Ref  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import wave_model  # noqa: E402


def lua_like(v, records):
    """The generator's tables as the dump of the Lua state shows them ([n] keys, refs resolved)."""
    if isinstance(v, Ref):
        return records[v.name]
    if isinstance(v, dict):
        return {("[%d]" % k if isinstance(k, int) else k): lua_like(x, records) for k, x in v.items()}
    return v


def played(i, seconds):
    records = {Z.record_name(k, t): Z.record(k, t) for k in range(12) for t in (1, 2, 3, 4)}
    records.update(G.variants())
    lv = LV.LEVELS[i]
    wt = lua_like(G.rule_table(i, lv["waves"], False), records) if lv["waves"] else None
    tt = lua_like(G.rule_table(i, lv["time"], True), records) if lv["time"] else None
    return wave_model.Generator(wt, tt).run(seconds)


def first_win_gold(i):
    lv = LV.LEVELS[i]
    kills = estimated_kills(i)
    combo = int(lv["combo"] * 0.6)
    return max(0, kills + 5 * combo - 50) + LV.reward_gold(i)


def estimated_kills(i):
    lv = LV.LEVELS[i]
    t, p = lv["task"], lv["p"]
    waves = sum(b["count"] for w in lv["waves"] for b in w["bundles"])
    if t == 4:
        return p[0] + 3
    if t == 0:
        return int(p[1] * 1.6)
    if t == 1:
        return waves
    return max(waves, 20)


def upgrade_cost(w, upto=E.MAX_USABLE_LEVEL):
    return sum(E.step_gold(w, L) for L in range(upto))


def main():
    out = []
    p = out.append
    sword = E.WEAPONS[2]["gold"]
    g0 = E.START_GOLD + LV.reward_gold(0)
    p("Tutorial purse")
    p("  after level 1: %d gold (battle gold not counted), katana costs %d" % (g0, sword))
    s0 = E.upgrade_step(2, 0)
    p("  katana step 0 needs %d copper (level 2's first win gives 2)" % s0["copper"])
    g3 = g0 - sword + sum(LV.reward_gold(i) for i in (1, 2, 3))
    p("  after level 4: %d gold; a hero's first level-up costs %d" % (g3, E.hero_level_price(0, 1)))
    p("")
    p("Income of a player who wins each level once (first-win reward + estimated battle gold)")
    total = E.START_GOLD
    marks = {}
    for i in range(30):
        total += first_win_gold(i)
        marks[i] = total
    ach = sum(a[4] for a in E.ACHIEVEMENTS if a[3] == 0 and a[0] in (1, 3, 4, 5) and
              (a[0] != 4 or a[1] <= 30) and (a[0] != 3 or a[1] <= 10000))
    daily = sum(n for t, i, n in E.DAY_REWARDS if t == 0 and i == 0) * 2
    p("  by the end of page 1 (level 7): %d" % marks[6])
    p("  by the end of page 2 (level 15): %d" % marks[14])
    p("  by the end of page 3 (level 23): %d" % marks[22])
    p("  by the end of level 30: %d" % marks[29])
    p("  plus reachable gold achievements ~%d and two weeks of daily gold %d" % (ach, daily))
    by22 = sum(LV.LEVELS[i]["diamonds"] for i in range(23))
    p("  diamonds from first wins by the start of page 4: %d (cammy costs %d, tyant %d)" % (
        by22, H.HERO_ATTR[4]["price"], H.HERO_ATTR[5]["price"]))
    diamonds = sum(LV.LEVELS[i]["diamonds"] for i in range(30))
    p("  diamonds from first wins: %d (+ achievements %d)" % (
        diamonds, sum(a[4] for a in E.ACHIEVEMENTS if a[3] == 1)))
    p("")
    p("Upgrade cost in gold, materials bought in the shop (levels 0 -> 28)")
    all_cost = 0
    for w in range(8):
        c = upgrade_cost(w)
        all_cost += c
        p("  %-10s %5d (to level 10: %4d, to 20: %4d)" % (H.WEAPON_WORD[w], c, upgrade_cost(w, 10),
                                                         upgrade_cost(w, 20)))
    p("  all eight: %d; the seven shop weapons: %d" % (all_cost, all_cost - upgrade_cost(7)))
    spend = sword + E.WEAPONS[3]["gold"] + H.HERO_ATTR[2]["price"] + H.HERO_ATTR[3]["price"]
    hero_lv = sum(E.hero_level_price(0, L) for L in range(1, 15))
    left = marks[22] + ach - spend - hero_lv
    p("  gold left for upgrades at the start of page 4, after katana, grenades, Rambo, Altuve")
    p("  and one hero to level 15 (%d): %d = %d%% of the shop weapons' upgrades" % (
        hero_lv, left, 100 * left // (all_cost - upgrade_cost(7))))
    p("  ... or %d%% of the upgrades of the three weapons a player mostly uses" % (
        100 * left // (3 * upgrade_cost(2))))
    p("")
    p("Pressure over the first two minutes of each level (rules played with a player who kills")
    p("everything 4 s after it comes): enemies, their total life, and the life a lion who keeps up")
    p("would lose if each landed one blow")
    for i in list(range(30)) + [999]:
        page = LV.page_of(i)
        lvl = 1 + 4 * (page - 1)
        hero = H.HERO_ATTR[0]
        dfn = hero["defence"] + lvl * hero["defG"]
        gen = played(i, 120)
        recs = gen.spawned_records
        life = sum(r["enemyLifeMax"] for r in recs)
        blows = sum(max(10, r["enemyAttackValue"] - dfn) for r in recs)
        p("  level %3s page %d: %3d enemies, %6d life, %5d hurt" % (
            i + 1 if i != 999 else "end", page, len(recs), life, blows))
    p("")
    p("Difficulty: a lion at hero level 1 + 4 x page, pistol at level 8 x (page - 1)")
    for i in list(range(30)) + [999]:
        page = LV.page_of(i)
        lvl = 1 + 4 * (page - 1)
        wl = 8 * (page - 1)
        hero = H.HERO_ATTR[0]
        atk = hero["attack"] + lvl * hero["attG"] + E.WEAPONS[0]["dmg"] + wl * E.WEAPONS[0]["dmgUp"]
        dfn = hero["defence"] + lvl * hero["defG"]
        life = hero["life"] + lvl * hero["lifeG"]
        hp = blows = n = 0
        for w in LV.LEVELS[i]["waves"]:
            for b in w["bundles"]:
                r = Z.record(b["kind"], page)
                hits = -(-r["enemyLifeMax"] // max(1, atk - r["enemyDefenceValue"]))
                hp += hits * b["count"]
                blows += max(10, r["enemyAttackValue"] - dfn) * b["count"]
                n += b["count"]
        p("  level %3s page %d: %2d enemies in one pass of the waves, %3d pistol shots to kill "
          "them, %4d life if each lands one blow (hero life %d)" % (
              i + 1 if i != 999 else "end", page, n, hp, blows, life))
    print("\n".join(out))


if __name__ == "__main__":
    main()
