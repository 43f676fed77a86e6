#!/usr/bin/env python3
"""Writes the game's configuration: Resources/lua/*.lua (29 scripts),
Resources/DataJson/userData.json and tools/catalogue/animations.json.

Usage: tools/content/gen_content.py [--check]   (--check: fail if a written file would change)
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from luawrite import Ref, script  # noqa: E402
import heroes as H  # noqa: E402
import zombies as Z  # noqa: E402
import levels as LV  # noqa: E402
import economy as E  # noqa: E402
import texts as T  # noqa: E402
import catalogue as CAT  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LUA = os.path.join(ROOT, "Resources", "lua")

# The load order of the game; every table lives in one shared Lua state.
SCRIPTS = ["baby_doll.lua", "Li_ong.lua", "Rambo.lua", "Altuve.lua", "Cammy.lua", "Tyant.lua",
           "enemy_doll.lua", "playerAttr.lua", "playerAttrContainer.lua", "weaponNormal.lua",
           "weaponAttr.lua", "weaponAttrContainer.lua", "enemyAttr.lua", "enemyAttrContainer.lua",
           "enemyAssemble.lua", "TollGate.lua", "TollGateTime.lua", "dropAttr.lua", "gate.lua",
           "gateInit.lua", "archieveMentAttr.lua", "shopGameCoin.lua", "skill.lua",
           "weaponUpdate.lua", "roleActivate.lua", "roleUpgrade.lua", "shopGameDaoJu.lua",
           "beginnerGuide.lua", "everyDayLoginReward.lua"]


def hero_script(h):
    tables = []
    for w in range(8):
        if H.reachable(h, w):
            tables.append((H.role_table_name(h, w), H.animation_table(h, w)))
    return script("Animation tables of %s, one per weapon: body action names, the weapon\n"
                  "and arm skeletons (three tiers) and the melee reach box." % H.HEROES[h]["atlas"],
                  tables)


def enemy_doll():
    return script("Zombie animation tables: action names by life section (rows 1-3),\n"
                  "death (5), weapon skeleton and attack box (6), air (7) and ground (8).",
                  [(name, Z.animation_table(k)) for k, name in enumerate(Z.ZOMBIES)])


HERO_ATTR_BASE = ["playerAttrLion", "playerAttrBabyDoll", "playerAttrRambo", "playerAttrAltuve",
                  "playerAttrCammy", "playerAttrTyant"]


def player_attr():
    tables = []
    for h, a in enumerate(H.HERO_ATTR):
        tables.append((HERO_ATTR_BASE[h], {
            "playerImageId": h, "playerName": H.HEROES[h]["atlas"], "playerLevel": 1,
            "playerExp": 0, "playerMaxLife": a["life"], "playerDefenceValue": a["defence"],
            "playerAttackValue": a["attack"], "playerSpeed": a["speed"],
            "playerLifeGrowth": a["lifeG"], "playerDefenceGrowth": a["defG"],
            "playerAttackGrowth": a["attG"], "playerDefaultWeaponId": a["special"],
            "playerPrice": a["price"], "playerSpecialWeaponID": a["special"],
            "playerSpecialWeaponContinueTime": a["mode"], "playerSkillId": h * 100}))
    return script("Hero base attributes, shared by lua/playerAttrContainer.lua.", tables)


def player_attr_container():
    return script("Hero attribute tables read by the game.",
                  [("playerAttrRole%s%d" % ("A", h), {"playerId": Ref(HERO_ATTR_BASE[h])})
                   for h in range(6)])


def weapon_normal():
    tables = []
    for w, d in enumerate(E.WEAPONS):
        power, speed, cap = d["bars"]
        steps = E.MAX_USABLE_LEVEL
        tables.append((H.WEAPON_TABLE[w], {
            "weaponName": "weapon_name%d" % w, "weaponDescr": "weapon_desc%d" % w,
            "weaponImageId": w, "weaponAttackValue": d["dmg"],
            "weaponAttackUpdateAdd": d["dmgUp"], "weaponBulletCapacity": d["cap"],
            "weaponBulletUpdateCapacityAdd": d["capUp"], "weaponPerBulletPrice": d["round"],
            "weaponAttackSpeed": int(speed * 10), "weaponAttackSpace": 450 if w < 2 else 150,
            "weaponHurtValue": d["dmg"], "weaponPrice": d["gold"] or d["dia"],
            "weaponLevel": 1, "weaponUpDatePrice": 0, "weaponShotSpeedUpdateAdd": 0,
            "weaponSkillOwnLevel": 0,
            "weaponBlueDimondCost": d["dia"], "weaponGoldMoneyCost": d["gold"],
            "weaponShotPowerPertage": power, "weaponShotSpeedPertage": speed,
            "weaponBulletCapacityPertage": cap,
            # each step fills the bars so that the last usable level reaches 95 %
            "weaponShotPowerUpdatePertage": round((0.95 - power) / steps, 4),
            "weaponShotSpeedUpdatePertage": round((0.95 - speed) / steps, 4),
            "weaponBulletCapacityUpdatePertage": round((0.95 - cap) / steps, 4),
            "weaponPurchaseType": d["ptype"], "weaponPurchaseParameter": d["param"]}))
    return script("Weapon attributes, shop prices and sale states.", tables)


def weapon_attr():
    return script("Hit and disturb frames per weapon kind (frames at 30 fps of the hero's\n"
                  "attack and skill animations), shared by lua/weaponAttrContainer.lua.",
                  [(H.WEAPON_FRAME_BASE[w], dict(H.WEAPON_ANIM[w]["frames"])) for w in range(8)])


def weapon_attr_container():
    tables = []
    for h in range(6):
        for w in range(8):
            if H.reachable(h, w):
                anim = H.hero_anim(h, w)
                frames = (Ref(H.WEAPON_FRAME_BASE[w]) if anim is H.WEAPON_ANIM[w]
                          else dict(anim["frames"]))
                tables.append(("%s%s0" % (H.HEROES[h]["prefix"], H.WEAPON_PART[w]),
                               {"weaponId": frames}))
    return script("Hit-frame tables per hero and weapon: heroes at the common tempo share the\n"
                  "frames of lua/weaponAttr.lua, the quick and the heavy ones have their own.", tables)


def enemy_attr():
    return script("Fixed enemy records: zombies called up by other zombies, and the road\n"
                  "barrier (also the hostage's barrier).", Z.fixed_tables())


TIERS = (1, 2, 3, 4)


def enemy_attr_container():
    tables = []
    for k in range(12):
        for t in TIERS:
            tables.append((Z.record_name(k, t), Z.record(k, t)))
    return script("Enemy records per zombie kind and map page (tier 1-4); the wave and time\n"
                  "rules point at them.", tables)


def variants():
    """Records that differ from the base by what they drop (bomb carriers, blueprint carriers)."""
    out = {}
    for i, lv in LV.LEVELS.items():
        tier = LV.tier_of(i)
        for wv in lv["waves"] + lv["time"]:
            for b in wv["bundles"]:
                v = b["variant"]
                if not v:
                    continue
                name = Z.record_name(b["kind"], tier, v)
                if v == "_bomb":
                    rec = Z.record(b["kind"], tier, box=960, p=0.6)
                elif v.startswith("_bp"):
                    bp = int(v[3:])
                    rec = Z.record(b["kind"], tier, box=920 + bp - 9, p=0.5)
                else:
                    raise ValueError(v)
                out[name] = rec
    return out


def enemy_assemble():
    v = variants()
    return script("Assembled enemy records: bomb carriers of the demolition levels and the\n"
                  "elites that carry blueprint boxes.", sorted(v.items()))


def rule_table(i, waves, time_rule):
    page = LV.tier_of(i)
    endless = LV.LEVELS[i]["endless"]
    g = LV.tempo_of(i) + (LV.TIME_RULE_GROUP_EXTRA if time_rule else 0)
    b_int = LV.TIME_RULE_BUNDLE if time_rule else g
    t = {"waveMax": len(waves)}
    for n, wv in enumerate(waves, start=1):
        row = {"recycle": wv["recycle"], "bundleMax": len(wv["bundles"])}
        if time_rule:
            row["waveInterVal"] = LV.TIME_RULE_WAVE
        for m, b in enumerate(wv["bundles"], start=1):
            row[m] = {"bundleInterVal": b_int, "timeInterVal": g, "groupMax": b["count"],
                      "action": LV.ACTION[b["where"]], "posX": LV.spawn_x(b["where"], endless),
                      "posY": 0.0,
                      "zombieTable": {"enemyID": Ref(Z.record_name(b["kind"], page, b["variant"]))}}
        t[n] = row
    return t


def wave_rule_name(i):
    return "waveRule_%d" % i if LV.LEVELS[i]["waves"] else ""


def time_rule_name(i):
    return "timeRule_%d" % i if LV.LEVELS[i]["time"] else ""


def toll_gate():
    return script("Wave rules, one per level (waveRule_<level>, 999 the endless mode).",
                  [(wave_rule_name(i), rule_table(i, lv["waves"], False))
                   for i, lv in LV.LEVELS.items() if lv["waves"]])


def toll_gate_time():
    return script("Time rules (timeRule_<level>): enemies that come on a clock beside the\n"
                  "waves. From the second wave on the last bundle of a wave is only a\n"
                  "placeholder: the generator loads it but moves on before using it.",
                  [(time_rule_name(i), rule_table(i, lv["time"], True))
                   for i, lv in LV.LEVELS.items() if lv["time"]])


# Drop tables: rows of (lower bound of the 0-99 roll, item type). Item types: 0 heal,
# 1 ammo, 2 attack, 3 defence, 4 speed, 5 missile, 6 gold ore, 7 silver ore, 8 copper ore,
# 9-20 blueprints, 21 bomb.
DROPS = {
    900: [(0, 0), (35, 1), (60, 2), (75, 3), (90, 4)],
    901: [(0, 8), (60, 0), (80, 1)],
    902: [(0, 7), (55, 8), (85, 5)],
    903: [(0, 6), (50, 7), (80, 5)],
    904: [(0, 10), (17, 12), (34, 18), (50, 14), (67, 16), (84, 20)],
    905: [(0, 9), (17, 11), (34, 17), (50, 13), (67, 15), (84, 19)],
    932: [(0, 0), (70, 3)],
    933: [(0, 1), (70, 0)],
    934: [(0, 5), (60, 1)],
    935: [(0, 2), (40, 4), (70, 3)],
    936: [(0, 8), (50, 8)],
    937: [(0, 7), (70, 8)],
    938: [(0, 6), (50, 7)],
    960: [(0, 21), (85, 0)],
}
for _bp in range(9, 21):
    DROPS[920 + _bp - 9] = [(0, 7), (40, _bp)]
BOX_IDS = [900] + list(range(901, 906)) + list(range(920, 939)) + [960]
assert sorted(DROPS) == BOX_IDS


def drop_attr():
    return script("Item drops of treasure boxes, dropTable_<box id>: the roll 0-99 picks the\n"
                  "last row whose itemDropRate is not above it (rates are ascending).\n"
                  "900 wood box, 901 copper, 902 silver, 903 gold ore, 904 / 905 plan lotteries\n"
                  "(third / second make), 920-931 one plan each (material 9-20), 932-938 themed\n"
                  "boxes, 960 bomb box of the demolition levels.",
                  [("dropTable_%d" % b, [{"itemDropRate": r, "itemProFunc": it} for r, it in DROPS[b]])
                   for b in BOX_IDS])


def recommended(i):
    """The two most telling materials the level's enemies can drop, shown in its task dialog:
    plans first (by chance), then gold, silver and copper ore; -1 when there are fewer."""
    lv = LV.LEVELS[i]
    page = LV.tier_of(i)
    score = {}
    for wv in lv["waves"] + lv["time"]:
        for b in wv["bundles"]:
            if b["variant"]:
                rec = variants()[Z.record_name(b["kind"], page, b["variant"])]
            else:
                rec = Z.record(b["kind"], page)
            rows = DROPS[rec["enemyDropBaoXiangId"]]
            for n, (rate, item) in enumerate(rows):
                upper = rows[n + 1][0] if n + 1 < len(rows) else 100
                share = (upper - (0 if n == 0 else rate)) / 100.0
                if 6 <= item <= 20:
                    score[item] = score.get(item, 0) + b["count"] * rec["enemyBaoXiang"] * share
    plans = sorted((x for x in score if x >= 9 and score[x] > 0), key=lambda x: -score[x])
    ores = [x for x in (6, 7, 8) if score.get(x, 0) > 0]
    picks = (plans + ores + [-1, -1])[:2]
    return picks


def gate():
    tables = []
    for i, lv in LV.LEVELS.items():
        p = lv["p"]
        tables.append(("tollGate%d" % i, {
            "gateName": "Level %d" % (i + 1) if i != 999 else "Endless",
            "gateDesc": T.task_text(i, lv), "juQingDesc": T.story(i, lv),
            "sceneId": LV.scene_id(i), "sceneType": 1 if lv["endless"] else 0,
            "commendWeaponId": recommended(i)[0], "recommandWeapon": recommended(i)[1],
            "starDemand": LV.STAR_DEMAND.get(i, 0), "playerLevelDemand": 1,
            "taskType": lv["task"], "taskParameter0": p[0], "taskParameter1": p[1],
            "taskParameter2": p[2], "taskParameter3": p[3],
            "rewardGoldMeney": LV.reward_gold(i), "rewardBlueDiamond": lv["diamonds"],
            "waveRuleName": wave_rule_name(i), "waveTimeRuleName": time_rule_name(i),
            "rolePosXRate": lv["pos"], "maxComboSetValue": float(lv["combo"]),
            "npcID": lv["npc"]}))
    return script("Level records: tollGate0-29 and tollGate999 (the endless mode).", tables)


def gate_init():
    rows = [{"task": LV.LEVELS[i]["task"], "starDemand": LV.STAR_DEMAND[i]} for i in range(30)]
    return script("Map icon (task kind) and the stars needed to open each level.",
                  [("gateInitTable", rows)])


def achievements():
    tables = []
    for i, (t, p0, p1, rt, amount) in enumerate(E.ACHIEVEMENTS):
        tables.append(("chengJiu%d" % i, {
            "archieveID": i, "archieveName": "achievement_name%d" % i, "archieveType": t,
            "parameter0": p0, "parameter1": p1, "rewardItemType": rt,
            "rewardItemAmount": amount}))
    return script("Achievements.", tables)


def shop_game_coin():
    return script("Diamond packs of the store front; the store itself lives on the platform\n"
                  "side, nothing in the game reads this table.",
                  [("shopGameCoin", [{"coinId": 0, "diamonds": 60}, {"coinId": 1, "diamonds": 320}])])


def skills():
    return script("Hero skills skill_<hero*100+level>, levels 0-5.",
                  [("skill_%d" % (h * 100 + L), E.skill(h, L)) for h in range(6) for L in range(6)])


def weapon_update():
    tables = []
    for w in range(8):
        for L in range(30):
            s = E.upgrade_step(w, L)
            tables.append(("%s%d" % (H.UPDATE_PREFIX[w], L), {
                "weaponUpdateId": w * 100 + L, "weaponUpdateLevel": L + 1,
                "weaponUpdateNextId": w * 100 + L + 1,
                "needGoldMaterial": 6, "needGoldMaterialNum": s["gold"],
                "needSilverMaterial": 7, "needSilverMaterialNum": s["silver"],
                "needCopperMaterial": 8, "needCooperMaterialNum": s["copper"],
                "needDrawingMaterial": s["bp"], "needDrawingMaterialNum": s["bpNum"],
                "weaponUpdateDesc": "weapon_update_desc%d_%d" % (w, min((L + 1) // 10, 2))}))
    return script("Weapon upgrade steps <weapon><level>: the materials that raise a weapon\n"
                  "from that level to the next.", tables)


def role_activate():
    return script("Hero unlock conditions.", [("roleOpenMatch_%d" % h, E.role_open(h)) for h in range(6)])


def role_upgrade():
    tables = []
    for h in range(6):
        for L in range(1, 30):
            tables.append(("roleUpgrade%d_%d" % (h, L), {
                "roleUpgradeCurId": h * 100 + L, "roleUpgradeCurLevel": L,
                "roleUpgradeNextLevel": L + 1, "roleUpgradePrice": E.hero_level_price(h, L)}))
    return script("Hero level-up prices roleUpgrade<hero>_<level> (gold from that level to the\n"
                  "next; 29 is the top and costs nothing so the top-level notice shows).", tables)


def shop_dao_ju():
    tables = []
    for g, (n, cur, price) in enumerate(E.GOODS):
        tables.append(("DaoJuShow_%d" % g, {
            "itemId": g, "itemName": "goods_name%d" % g, "materialId": E.MATERIAL_OF_GOODS[g],
            "materialNum": n, "currencyType": cur, "itemPrice": float(price),
            "itemDesc": "goods_desc%d" % g}))
    return script("Material goods of the shop: ore and weapon plans.", tables)


def beginner_guide():
    return script("Tutorial texts (the overlay shows the text table's guide_<n>; same words).",
                  [("guide", [{"desc": T.GUIDES[n]} for n in range(1, 31)])])


def day_reward():
    rows = [{"dayId": d + 1, "rewardType": t, "rewardItemId": i, "rewardNum": n}
            for d, (t, i, n) in enumerate(E.DAY_REWARDS)]
    return script("Daily login rewards, days 1-7.", [("dayReward", rows)])


BUILDERS = {
    "baby_doll.lua": lambda: hero_script(1), "Li_ong.lua": lambda: hero_script(0),
    "Rambo.lua": lambda: hero_script(2), "Altuve.lua": lambda: hero_script(3),
    "Cammy.lua": lambda: hero_script(4), "Tyant.lua": lambda: hero_script(5),
    "enemy_doll.lua": enemy_doll, "playerAttr.lua": player_attr,
    "playerAttrContainer.lua": player_attr_container, "weaponNormal.lua": weapon_normal,
    "weaponAttr.lua": weapon_attr, "weaponAttrContainer.lua": weapon_attr_container,
    "enemyAttr.lua": enemy_attr, "enemyAttrContainer.lua": enemy_attr_container,
    "enemyAssemble.lua": enemy_assemble, "TollGate.lua": toll_gate,
    "TollGateTime.lua": toll_gate_time, "dropAttr.lua": drop_attr, "gate.lua": gate,
    "gateInit.lua": gate_init, "archieveMentAttr.lua": achievements,
    "shopGameCoin.lua": shop_game_coin, "skill.lua": skills, "weaponUpdate.lua": weapon_update,
    "roleActivate.lua": role_activate, "roleUpgrade.lua": role_upgrade,
    "shopGameDaoJu.lua": shop_dao_ju, "beginnerGuide.lua": beginner_guide,
    "everyDayLoginReward.lua": day_reward,
}
assert list(BUILDERS) == SCRIPTS or sorted(BUILDERS) == sorted(SCRIPTS)


def text_table():
    entries = [{"id": k, "content1": v} for k, v in T.all_texts().items()]
    return json.dumps(entries, ensure_ascii=False, indent=1) + "\n"


def outputs():
    out = {}
    for name in SCRIPTS:
        out[os.path.join(LUA, name)] = BUILDERS[name]()
    out[os.path.join(ROOT, "Resources", "DataJson", "userData.json")] = text_table()
    out[os.path.join(ROOT, "tools", "catalogue", "animations.json")] = CAT.catalogue_json()
    return out


def main(argv):
    check = "--check" in argv
    stale = []
    for path, text in outputs().items():
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("generated content out of date: %s. Edit tools/content/*.py (not the generated "
              "files) and run tools/content/gen_content.py." % ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
