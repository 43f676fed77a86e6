#!/usr/bin/env python3
"""Checks the shipped configuration as plain Lua 5.1 sees it: the 29 scripts, the text table
and the animation catalogue. It knows the tables, keys and types the game reads and the rules
between them, independently of the generator that wrote the content.

Usage: tools/check_lua_content.py [--resources DIR] [--catalogue FILE]
Prints one line per problem and exits 1 when there is any.
"""

import argparse
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wave_model  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

SCRIPTS = ["baby_doll", "Li_ong", "Rambo", "Altuve", "Cammy", "Tyant", "enemy_doll", "playerAttr",
           "playerAttrContainer", "weaponNormal", "weaponAttr", "weaponAttrContainer", "enemyAttr",
           "enemyAttrContainer", "enemyAssemble", "TollGate", "TollGateTime", "dropAttr", "gate",
           "gateInit", "archieveMentAttr", "shopGameCoin", "skill", "weaponUpdate", "roleActivate",
           "roleUpgrade", "shopGameDaoJu", "beginnerGuide", "everyDayLoginReward"]
SCRIPTS = ["lua/%s.lua" % s for s in SCRIPTS]

ATLAS = ["lion", "baby_doll", "rambo", "altuve", "cammy", "tyant"]
HERO_FILE = ["lua/Li_ong.lua", "lua/baby_doll.lua", "lua/Rambo.lua", "lua/Altuve.lua",
             "lua/Cammy.lua", "lua/Tyant.lua"]
WORD = ["pistol", "m4", "sword", "generade", "stick", "laser", "rpg", "boxing"]
PREFIX = ["Li_Ong", "babyDoll", "rambo", "altuve", "cammy", "tyant"]
PART = ["WeaponPistolAttr", "WeaponMachineAttr", "WeaponSwordAttr", "WeaponGrenadeAttr",
        "WeaponStickAttr", "WeaponLaserAttr", "WeaponRPGAttr", "WeaponBoxingAttr"]
WEAPON_TABLE = ["weaponNormalPistol", "weaponNormalMachineGun", "weaponNormalJapanese",
                "weaponNormalGrenade", "weaponNormalStick", "weaponNormalLaser", "weaponNormalRpg",
                "weaponNormalBoxing"]
UPDATE_PREFIX = ["pistol", "machineGun", "sword", "generade", "stick", "laser", "rpg", "tyant"]
ZOMBIES = ["zombie", "fat_zombie", "lady_zombie", "dog_zombie", "nurse_zombie", "bomb_zombie",
           "dr_zombie", "clown_zombie", "prisoner_zombie", "armor_zombie", "armor_zombie_01",
           "zombie_up"]
# hero -> the special weapon the skill type, the preview and the hard-wired combos imply
SPECIAL = [0, 2, 1, 4, 3, 7]
BOX_IDS = set([900] + list(range(901, 906)) + list(range(920, 939)) + [960])
CAMPAIGN_TASKS = {0, 1, 2, 4, 6, 7, 8, 9, 10, 11}  # 3 and 5 have no map icon

N, S = "number", "string"

ENEMY_KEYS = dict(
    [(k, N) for k in ["enemyId", "enemyIconId", "enemySpeed", "enemyAttackScope", "enemyLifeMax",
                      "enemyAttackValue", "enemyDefenceValue", "enemyAIType", "enemySpecialSkillID",
                      "enemyAward", "enemyBaoXiang", "enemyHitInterval", "enemyDeadInterval",
                      "enemyBackOffTime0", "enemyBackOffTime1", "enemyBackOffTime2",
                      "enemyBackOffTime3", "enemyBackOffsetX0", "enemyBackOffsetX1",
                      "enemyBackOffsetX2", "enemyBackOffsetX3", "enemySpecialSkillBleedingOffsetX",
                      "enemySpecialSkillBleedingOffsetY", "enemySpecialSkillBeatingOffsetX",
                      "enemySpecialSkillBeatingOffsetY", "enemyBox2dFriction", "enemyBox2dDensity",
                      "enemyBox2dRestitution", "enemyBox2dImpulse", "enemyDropBaoXiangId",
                      "enemyAttackCollosionFrame"]] + [("enemyName", S)])
PLAYER_KEYS = {k: N for k in ["playerImageId", "playerLevel", "playerExp", "playerMaxLife",
                              "playerDefenceValue", "playerAttackValue", "playerSpeed",
                              "playerLifeGrowth", "playerDefenceGrowth", "playerAttackGrowth",
                              "playerDefaultWeaponId", "playerPrice", "playerSpecialWeaponID",
                              "playerSpecialWeaponContinueTime", "playerSkillId"]}
PLAYER_KEYS["playerName"] = S
WEAPON_KEYS = {k: N for k in [
    "weaponImageId", "weaponAttackValue", "weaponAttackUpdateAdd", "weaponBulletCapacity",
    "weaponBulletUpdateCapacityAdd", "weaponPerBulletPrice", "weaponAttackSpeed",
    "weaponAttackSpace", "weaponHurtValue", "weaponPrice", "weaponLevel", "weaponUpDatePrice",
    "weaponShotSpeedUpdateAdd", "weaponSkillOwnLevel", "weaponBlueDimondCost",
    "weaponGoldMoneyCost", "weaponShotPowerPertage", "weaponShotSpeedPertage",
    "weaponBulletCapacityPertage", "weaponShotPowerUpdatePertage", "weaponShotSpeedUpdatePertage",
    "weaponBulletCapacityUpdatePertage", "weaponPurchaseType", "weaponPurchaseParameter"]}
WEAPON_KEYS.update(weaponName=S, weaponDescr=S)
FRAME_KEYS = ["weaponDisturbFrame", "weaponCollisionFrame", "weaponDisturbFrame0",
              "weaponCollisionFrame0", "weaponDisturbFrame1", "weaponCollisionFrame1",
              "weaponSkillDisturbFrame", "weaponSkillCollisionFrame", "weaponSkillDisturbFrame0",
              "weaponSkillCollisionFrame0", "weaponSkillDisturbFrame1", "weaponSkillCollisionFrame1"]
GATE_KEYS = {k: N for k in ["sceneId", "sceneType", "commendWeaponId", "starDemand",
                            "playerLevelDemand", "taskType", "taskParameter0", "taskParameter1",
                            "taskParameter2", "taskParameter3", "rewardGoldMeney",
                            "rewardBlueDiamond", "recommandWeapon", "rolePosXRate",
                            "maxComboSetValue", "npcID"]}
GATE_KEYS.update(gateName=S, gateDesc=S, juQingDesc=S, waveRuleName=S, waveTimeRuleName=S)
SKILL_KEYS = {k: N for k in ["skillId", "skillType", "skillLevel", "parameter0", "parameter1",
                             "parameter2", "matchingWeaponId", "continueTime", "coldTime",
                             "updatePrice"]}
SKILL_KEYS.update(skillName=S, skillDesc=S)
UPDATE_KEYS = {k: N for k in ["weaponUpdateId", "weaponUpdateLevel", "weaponUpdateNextId",
                              "needGoldMaterial", "needGoldMaterialNum", "needSilverMaterial",
                              "needSilverMaterialNum", "needCopperMaterial", "needCooperMaterialNum",
                              "needDrawingMaterial", "needDrawingMaterialNum"]}
UPDATE_KEYS["weaponUpdateDesc"] = S
OPEN_KEYS = {k: N for k in ["roleCurrentId", "roleGateOpen", "roleGateOpenNum", "roleWeaponOpen",
                            "roleWeaponOpenId", "roleWeaponOpenLevel", "roleOtherRoleOpen",
                            "roleOtherRoleOpenId", "roleOtherRoleOpenLevel", "roleCurrencyOpen",
                            "roleCurrencyOpenType", "roleCurrencyOpenNum", "roleArchieveOpen",
                            "roleArchieveOpenId"]}
OPEN_TEXTS = ["roleGateOpenDesc", "roleWeaponOpenDesc", "roleOtherRoleOpenDesc",
              "roleCurrencyOpenDesc", "roleArchieveOpenDesc"]
OPEN_KEYS.update({k: S for k in OPEN_TEXTS})
ROW_ACTION = {1: "standby", 2: "move", 3: "attack", 5: "dead", 7: "skill"}
ZOMBIE_ROW_KEYS = ["moveAction", "attackAction", "attackAction01", "hitAction", "hitAction01",
                   "stand", "standPrepare", "skill0", "skill1", "skill2"]
ENTRY_ACTIONS = {"appearance_ground", "appearance_air", "1st_move", "1st_stand"}
SELL_PRICE = [5, 3, 1, 100, 250, 150, 280, 100, 250, 150, 280, 100, 250, 100, 250]

# Texts the screens name (the Lua tables add their own keys).
FIXED_TEXT_KEYS = (
    ["btn0", "MENU_btn0", "MENU_btn2"] + ["warning%d" % i for i in range(9)]
    + ["UI1_btn%d" % i for i in range(3)] + ["UI2_btn%d" % i for i in range(3)]
    + ["UI2_label%d" % i for i in range(4)] + ["UI2_warning0", "UI3_label0"]
    + ["UI3_btn%d" % i for i in range(3)] + ["UI4_btn%d" % i for i in range(4)]
    + ["UI4_label%d" % i for i in range(9)] + ["UI4_warning%d" % i for i in range(3)]
    + ["UI5_btn1"] + ["UI5_label%d" % i for i in range(1, 6)] + ["UI6_label0", "UI6_btn1"]
    + ["UI7_label%d" % i for i in range(6)] + ["UI7_btn0", "UI7_btn2", "UI7_btn5"]
    + ["UI8_btn0", "UI8_btn1", "UI8_warning0"] + ["UI9_label%d" % i for i in range(5)]
    + ["UI10_label1", "UI10_btn0", "UI10_warning2"] + ["stage_label%d" % i for i in range(8)]
    + ["guide_%d" % i for i in range(1, 31)]
    + ["level_%s%d" % (k, i) for k in ("title", "name", "desc") for i in range(30)]
    + ["role_name%d" % h for h in range(6)] + ["role_skill%d" % h for h in range(6)]
    + ["skill_name%d" % (h * 100) for h in range(6)] + ["shopbar%d" % i for i in range(4)]
    + ["shopbar_label0", "help_title"] + ["help_text%d" % i for i in range(5)]
    + ["about", "version", "cover", "pic_stage_text0", "award_pic0", "award_pic1", "award_pic2",
       "pic_award_title0"] + ["award_text%d" % i for i in range(7)])
# Texts used as printf formats and the conversions the code passes them.
FORMATS = {"UI4_label7": ["d"], "UI2_warning0": ["d"], "UI10_warning2": ["s", "d"]}
# Byte limits of the buffers texts are copied into (the terminating zero takes one more).
LIMITS = {"weaponName": 31, "weaponDescr": 1023, "skillName": 63, "skillDesc": 511,
          "itemName": 63, "itemDesc": 255, "archieveName": 66, "weaponUpdateDesc": 127,
          "role_name": 63, "role_skill": 63, "skill_name": 63, "shopbar": 31}
LIMITS.update({k: 127 for k in OPEN_TEXTS})

# Least frame counts the game relies on, by (skeleton file, action).
MIN_FRAMES = {
    ("spineAnimate/rpg_boom_01", "boom"): 7, ("spineAnimate/rpg_boom_01", "boom_01"): 7,
    ("spineAnimate/white_bg", "white_bg"): 70,
    ("spineAnimate/resurrection", "resurrection"): 11,
    ("spineAnimate/dr_zombie_skill", "1st_attack"): 41,
    ("spineAnimate/pistol_hit", "pistol_hit"): 5, ("spineAnimate/sword_hit_03", "sword_hit"): 5,
    ("spineAnimate/laser_hit", "laser_hit"): 9, ("spineAnimate/stick_hit_05", "stick_hit"): 3,
    ("uiSpine/choose01", "appear"): 15, ("uiSpine/choose02", "appear"): 15,
    ("uiSpine/choose03", "appear"): 15,
    ("spineAnimate/item_box_wood_appearance", "dead"): 4,
    ("spineAnimate/item_box_iron_appearance", "dead"): 4,
    ("spineAnimate/item_bomb_box_appearance", "dead"): 4,
    ("spineAnimate/lady_zombie", "1st_skill"): 29, ("spineAnimate/lady_zombie", "2st_skill"): 29,
    ("spineAnimate/lady_zombie", "3st_skill"): 29,
}
# Skeletons and actions the code names directly (beyond those the tables name).
NAMED = {
    "spineAnimate/zombie_attack": [], "spineAnimate/stone": ["stone_l", "stone_s"],
    "spineAnimate/pistol_hit": ["black", "pistol_hit"],
    "spineAnimate/sword_hit_03": ["black", "sword_hit"],
    "spineAnimate/laser_hit": ["black", "laser_hit"],
    "spineAnimate/stick_hit_05": ["black", "stick_hit"],
    "spineAnimate/tyant_eff": ["attack", "attack_01", "attack_02", "skill", "skill_01", "skill_02"],
    "spineAnimate/rpg_boom_01": ["boom", "boom_01"],
    "spineAnimate/dr_zombie_skill": ["1st_attack"],
    "spineAnimate/item_missile": ["item_missile_down"], "spineAnimate/skill_open": ["skill_open"],
    "spineAnimate/tyant_skill": ["skill"], "spineAnimate/ready": ["ready"],
    "spineAnimate/blood": ["blood"], "spineAnimate/resurrection": ["resurrection"],
    "spineAnimate/reload_2": ["animation"], "spineAnimate/escape_arrow": ["animation"],
    "spineAnimate/white_bg": ["black", "white_bg"],
    "spineAnimate/soldier_dynamit": ["play", "black", "play2"],
    "spineAnimate/girl": ["move", "standby", "dead", "help"],
    "spineAnimate/soldier": ["move", "standby", "skill", "dead"],
    "spineAnimate/road_barrier": ["1st_stand", "2st_stand", "3st_stand", "1st_hit", "2st_hit",
                                  "3st_hit", "dead", "stand"],
    "spineAnimate/item_box_wood_appearance": ["appearance", "stand", "dead"],
    "spineAnimate/item_box_iron_appearance": ["appearance", "stand", "dead"],
    "spineAnimate/item_bomb_box_appearance": ["appearance", "stand", "dead"],
    "spineAnimate/item_drawings_appearance": ["boom_%d" % t for t in range(6, 21)]
    + ["stand_%d" % t for t in range(6, 21)],
    "spineAnimate/item_bomb_appearance": ["boom", "stand_21"],
    "uiSpine/dialogScene": ["dialog_appear", "dialog_standby", "dialog_disappear"],
    "uiSpine/finger": ["finger"], "uiSpine/success": ["success", "ed"],
    "uiSpine/pauseScene": ["pause_appear", "pause_standby", "pause_disappear"],
    "uiSpine/fail": ["fail_appear", "fail_standby"],
    "uiSpine/scoreScene": ["score_appear", "score_standby", "score_disappear"],
    "uiSpine/score_star": ["score_star", "score_star02"], "uiSpine/cover_button": ["cover_button"],
    "uiSpine/choose01": ["appear", "standby", "break"], "uiSpine/choose02": ["appear", "standby", "break"],
    "uiSpine/choose03": ["appear", "standby", "break"], "uiSpine/map_icon_key": ["appear01"],
    "uiSpine/shop_char_arrow": ["shop_char_arrow", "shop_char_arrow02"],
    "uiSpine/shop_charpanel_effect": ["shop_charpanel_appear"],
    "uiSpine/shop_charpanel_tag": ["using01", "using02"], "uiSpine/lvup": ["lvup"],
}
for _n in ("item_medical_box", "item_shell", "item_syringes", "item_shield_box", "item_shoe_box",
           "item_missile_box"):
    NAMED["spineAnimate/%s_appearance" % _n] = ["boom", "stand", "disappear"]
for _n in ("power_up", "defense_up", "speed_up"):
    for _s in ("_l", "_r"):
        NAMED["spineAnimate/" + _n + _s] = [_n + _s]
for _n in ("zombie", "wave", "time", "protection", "escape_2", "boss", "boom", "hostage"):
    NAMED["uiSpine/map_icon_" + _n] = ["appear01", "appear02"]
for _n in ("ballon", "lamp", "monster", "wheel"):
    NAMED["uiSpine/scene2_" + _n] = ["scene2_" + _n]
for _h in ("lion", "rambo", "tyant", "cammy"):
    for _s in ("", "_lv2", "_lv3"):
        NAMED["spineAnimate/%s_generade_boom%s" % (_h, _s)] = ["attack", "skill"]
for _h, _p in zip(ATLAS, ["lion_pistol", "baby_doll_sword", "rambo_m4", "altuve_stick",
                          "cammy_generade", "tyant_boxing"]):
    NAMED["spineAnimate/" + _p] = ["standby"]
ARMATURES = {"bleeding04": ["black", "bleeding"], "sword_skill": ["sword_skill"],
             "item_eat": ["eat"], "recover": ["recover"], "change_magazine": ["change_magazine"],
             "star_Animation": [], "grenade_whirl": []}


class Checker:
    def __init__(self):
        self.problems = []

    def bad(self, where, what):
        self.problems.append("%s: %s" % (where, what))

    # ---- typed access, strict: numbers must be Lua numbers, strings Lua strings
    def need(self, where, table, key, kind):
        if not isinstance(table, dict):
            self.bad(where, "is not a table")
            return None
        k = key if isinstance(key, str) else "[%d]" % key
        if k not in table:
            self.bad(where, "missing %s" % k)
            return None
        v = table[k]
        if kind == "table":
            if not isinstance(v, dict):
                self.bad(where, "%s is not a table" % k)
                return None
        elif kind == N:
            if isinstance(v, bool) or not isinstance(v, (int, float)):
                self.bad(where, "%s should be a number, is %r" % (k, v))
                return None
        elif kind == S:
            if not isinstance(v, str):
                self.bad(where, "%s should be a string, is %r" % (k, v))
                return None
        return v

    def fields(self, where, table, schema):
        out = {}
        for k, kind in schema.items():
            out[k] = self.need(where, table, k, kind)
        return out


def cut_text_table(data):
    # the game keeps everything up to and including the last "]"
    i = data.rfind("]")
    return data[:i + 1] if i >= 0 else ""


def load_texts(c, path):
    try:
        with open(path, encoding="utf-8") as f:
            data = cut_text_table(f.read())
        doc = json.loads(data)
    except (OSError, ValueError) as e:
        c.bad(path, "cannot read the text table: %s" % e)
        return {}
    if not isinstance(doc, list):
        c.bad(path, "is not a JSON array")
        return {}
    texts = {}
    for n, e in enumerate(doc):
        if not isinstance(e, dict) or not isinstance(e.get("id"), str):
            c.bad(path, "entry %d has no string id" % n)
            continue
        if "content1" in e:
            if not isinstance(e["content1"], str):
                c.bad(path, "entry %s: content1 is not a string" % e["id"])
            elif e["id"] in texts:
                c.bad(path, "key %s appears twice" % e["id"])
            else:
                texts[e["id"]] = e["content1"]
    return texts


def conversions(fmt):
    out = []
    for m in re.finditer(r"%(%|[-+ #0]*\d*(?:\.\d+)?[a-zA-Z])", fmt):
        if m.group(1) != "%":
            out.append(m.group(1)[-1])
    return out


def dump(c, resources):
    cmd = ["lua5.1", os.path.join(HERE, "dump_lua_tables.lua"), resources] + SCRIPTS
    try:
        r = subprocess.run(cmd, capture_output=True, text=True, check=False)
    except OSError as e:
        c.bad("lua5.1", "cannot run: %s" % e)
        return None
    if r.returncode != 0:
        c.bad("lua5.1", r.stderr.strip())
        return None
    return json.loads(r.stdout)


class Content:
    """The checks; each method covers one family of tables."""

    def __init__(self, c, g, defined, texts, cat):
        self.c, self.g, self.defined, self.texts, self.cat = c, g, defined, texts, cat
        self.text_refs = {}  # text key -> (where, field kind)
        self.owner = {n: f for f, names in defined.items() for n in names}

    def table(self, name, file=None):
        t = self.g.get(name)
        if not isinstance(t, dict):
            self.c.bad(file or "lua", "table %s is missing" % name)
            return None
        if file and self.owner.get(name) != file:
            self.c.bad(file, "table %s is defined in %s" % (name, self.owner.get(name)))
        return t

    def text(self, where, key, limit_kind):
        if key is None:
            return
        self.text_refs[key] = (where, limit_kind)

    # ---- heroes
    def heroes(self):
        self.hero_anim = {}
        for h in range(6):
            for w in range(8):
                if w == 7 and h != 5:
                    continue  # the claws are hero 5's alone; they are never for sale
                name = "%s_no_%s" % (ATLAS[h], WORD[w])
                t = self.table(name, HERO_FILE[h])
                if t is None:
                    continue
                where = "%s %s" % (HERO_FILE[h], name)
                for k in ("contentWidth", "contentHeight", "weaponContentWidth", "weponContentHeight"):
                    self.c.need(where, t, k, N)
                rows = {}
                for r, act in ROW_ACTION.items():
                    row = self.c.need(where, t, r, "table")
                    if row is None:
                        continue
                    if self.c.need(where + "[%d]" % r, row, "action", S) not in (None, act):
                        self.c.bad(where + "[%d]" % r, "action must be %s" % act)
                    if r in (3, 7):
                        base = "attack" if r == 3 else "skill"
                        for k, suffix in (("action_0", "_01"), ("action_1", "_02")):
                            v = self.c.need(where + "[%d]" % r, row, k, S)
                            if v is not None and v != base + suffix:
                                self.c.bad(where + "[%d]" % r, "%s must be %s" % (k, base + suffix))
                    wpn = self.c.need(where + "[%d]" % r, row, 1, "table")
                    arm = self.c.need(where + "[%d]" % r, row, 2, "table")
                    if wpn is not None:
                        wf = self.c.fields(where + "[%d][1]" % r, wpn, dict(
                            name=S, name1=S, name2=S, action=S, revert_x=N, revert_y=N))
                        rows[r] = (wf, None)
                    if arm is not None:
                        af = self.c.fields(where + "[%d][2]" % r, arm, dict(name=S, action=S))
                        rows[r] = (rows.get(r, (None, None))[0], af)
                self.hero_anim[(h, w)] = (name, rows)
        for h in range(6):
            t = self.table("playerAttrRoleA%d" % h, "lua/playerAttrContainer.lua")
            if t is None:
                continue
            where = "lua/playerAttrContainer.lua playerAttrRoleA%d.playerId" % h
            p = self.c.need(where, t, "playerId", "table")
            if p is None:
                continue
            f = self.c.fields(where, p, PLAYER_KEYS)
            if f["playerSkillId"] is not None and f["playerSkillId"] != h * 100:
                self.c.bad(where, "playerSkillId must be %d (skills are skill_<hero*100+level>)" % (h * 100))
            if f["playerSpecialWeaponID"] is not None and f["playerSpecialWeaponID"] != SPECIAL[h]:
                self.c.bad(where, "playerSpecialWeaponID should be %d" % SPECIAL[h])
            if f["playerSpecialWeaponContinueTime"] not in (None, 2, 3, 999):
                self.c.bad(where, "playerSpecialWeaponContinueTime must be 2, 3 or 999")
            if h in (1, 5) and f["playerSpecialWeaponContinueTime"] not in (None, 3):
                self.c.bad(where, "this hero's combo is the triple press (3)")
            if f["playerSpeed"] is not None and f["playerSpeed"] != int(f["playerSpeed"]):
                self.c.bad(where, "playerSpeed is read as an integer; %r loses its fraction" % f["playerSpeed"])
            life, att, dfn = f["playerMaxLife"], f["playerAttackValue"], f["playerDefenceValue"]
            if None not in (life, att, dfn, f["playerLifeGrowth"]):
                if life + 29 * f["playerLifeGrowth"] > 15000 or att + 29 * f["playerAttackGrowth"] > 240 \
                        or dfn + 29 * f["playerDefenceGrowth"] > 150:
                    self.c.bad(where, "top-level stats overflow the hero page bars (15000/240/150)")

    # ---- weapons
    def weapons(self):
        self.weapon = {}
        for w, name in enumerate(WEAPON_TABLE):
            t = self.table(name, "lua/weaponNormal.lua")
            if t is None:
                continue
            where = "lua/weaponNormal.lua " + name
            f = self.c.fields(where, t, WEAPON_KEYS)
            self.weapon[w] = f
            self.text(where + ".weaponName", f["weaponName"], "weaponName")
            self.text(where + ".weaponDescr", f["weaponDescr"], "weaponDescr")
            pt = f["weaponPurchaseType"]
            if pt is not None and pt not in range(6):
                self.c.bad(where, "weaponPurchaseType must be 0-5")
            if w == 7 and pt != 5:
                self.c.bad(where, "the claws are never for sale (purchase type 5)")
            if w == 7 and f["weaponPurchaseParameter"]:
                self.c.bad(where, "the claws must not become owned by passing a level")
            if pt == 4 and not f["weaponPurchaseParameter"]:
                self.c.bad(where, "a locked weapon needs the level that opens it")
            for k in ("Power", "Speed", "BulletCapacity"):
                base = f["weapon%sPertage" % ("Shot" + k if k != "BulletCapacity" else k)]
                step = f["weapon%sUpdatePertage" % ("Shot" + k if k != "BulletCapacity" else k)]
                if base is not None and step is not None:
                    if not 0 <= base <= 1 or base + 28 * step > 1.0001:
                        self.c.bad(where, "the %s bar leaves 0-1 by level 28" % k)
        for h in range(6):
            for w in range(8):
                if w == 7 and h != 5:
                    continue
                name = PREFIX[h] + PART[w] + "0"
                t = self.table(name, "lua/weaponAttrContainer.lua")
                if t is None:
                    continue
                p = self.c.need("lua/weaponAttrContainer.lua " + name, t, "weaponId", "table")
                if p is not None:
                    f = self.c.fields("lua/weaponAttrContainer.lua %s.weaponId" % name, p,
                                      {k: N for k in FRAME_KEYS})
                    self.hero_frames_check(h, w, name, f)

    def hero_frames_check(self, h, w, name, f):
        if None in f.values() or (h, w) not in self.hero_anim:
            return
        where = "lua/weaponAttrContainer.lua " + name
        body = self.skeleton("spineAnimate/" + self.hero_anim[(h, w)][0], where)
        if body is None:
            return
        pairs = [("attack", "weaponCollisionFrame", "weaponDisturbFrame"),
                 ("attack_01", "weaponCollisionFrame0", "weaponDisturbFrame0"),
                 ("attack_02", "weaponCollisionFrame1", "weaponDisturbFrame1"),
                 ("skill", "weaponCollisionFrame", "weaponSkillDisturbFrame"),
                 ("skill_01", "weaponCollisionFrame0", "weaponSkillDisturbFrame0"),
                 ("skill_02", "weaponCollisionFrame1", "weaponSkillDisturbFrame1")]
        for act, hit, dis in pairs:
            n = body.get(act)
            if n is None:
                continue
            if not 0 <= f[hit] < n - 1:
                self.c.bad(where, "%s %d is not before the last frame of %s (%d frames)" % (hit, f[hit], act, n))
            if not 0 <= f[dis] <= n - 1:
                self.c.bad(where, "%s %d is past the last frame of %s (%d frames)" % (dis, f[dis], act, n))
        if w == 5:
            if f["weaponCollisionFrame"] >= 21:
                self.c.bad(where, "the laser's damage ticks stop at frame 21: collision frame must be below")
            if body.get("attack", 0) < 22:
                self.c.bad(where, "the laser attack must last at least 22 frames")
        if w == 3:
            boom = ("cammy" if h == 4 else "tyant" if h == 5 else "rambo" if h == 2 else "lion")
            for suffix in ("", "_lv2", "_lv3"):
                b = self.skeleton("spineAnimate/%s_generade_boom%s" % (boom, suffix), where)
                if b is None:
                    continue
                if b.get("attack", 0) <= f["weaponCollisionFrame"]:
                    self.c.bad(where, "the grenade blast frame is past the explosion's attack")
                if h == 4 and b.get("skill", 0) <= f["weaponSkillCollisionFrame"]:
                    self.c.bad(where, "the skill blast frame is past the explosion's skill")

    # ---- catalogue access
    def skeleton(self, file, where):
        s = self.cat.get(file)
        if s is None:
            self.c.bad(where, "skeleton %s is not in the animation catalogue" % file)
        return s

    def need_actions(self, file, actions, where):
        s = self.skeleton(file, where)
        if s is None:
            return
        for a in actions:
            if a not in s:
                self.c.bad(where, "skeleton %s has no action %s" % (file, a))

    def hero_skeletons(self):
        actions = ["standby", "move", "attack", "attack_01", "attack_02", "dead", "skill",
                   "skill_01", "skill_02"]
        for (h, w), (name, rows) in self.hero_anim.items():
            where = "%s %s" % (HERO_FILE[h], name)
            self.need_actions("spineAnimate/" + name, actions, where)
            if self.cat_atlas.get("spineAnimate/" + name) not in (None, "spineAnimate/" + ATLAS[h]):
                self.c.bad(where, "the body skeleton must use the hero's atlas")
            for r, (wf, af) in rows.items():
                for part in (wf or {}), (af or {}):
                    for k in ("name", "name1", "name2"):
                        if part.get(k):
                            f = "spineAnimate/" + part[k]
                            self.need_actions(f, actions, where + "[%d]" % r)
                            if self.cat_atlas.get(f) not in (None, "spineAnimate/" + ATLAS[h]):
                                self.c.bad(where, "%s must use the hero's atlas" % f)

    # ---- zombies and enemy records
    def zombies(self):
        self.zombie_actions = {}
        self.skill_actions = {}  # kind -> its skill action names
        for k, name in enumerate(ZOMBIES):
            t = self.table(name, "lua/enemy_doll.lua")
            if t is None:
                continue
            where = "lua/enemy_doll.lua " + name
            self.c.need(where, t, "contentWidth", N)
            self.c.need(where, t, "contentHeight", N)
            names = set(["1st_move", "1st_stand"])
            attacks = set()
            for r in (1, 2, 3):
                row = self.c.need(where, t, r, "table")
                if row is None:
                    continue
                f = self.c.fields(where + "[%d]" % r, row, {x: S for x in ZOMBIE_ROW_KEYS})
                names.update(v for v in f.values() if v)
                attacks.update(v for key, v in f.items() if v and key.startswith("attack"))
                if k in (2, 4, 9, 10):
                    skill = f["skill0"]
                    self.skill_actions.setdefault(k, set()).add(skill)
            for r, key in ((5, "deadAction"), (7, "actionAir"), (8, "actionGround")):
                row = self.c.need(where, t, r, "table")
                if row is not None:
                    v = self.c.need(where + "[%d]" % r, row, key, S)
                    if v:
                        names.add(v)
            row6 = self.c.need(where, t, 6, "table")
            weapon = None
            if row6 is not None:
                f = self.c.fields(where + "[6]", row6, dict(
                    name=S, action=S, weaponContentWidth=N, weaponContentHeight=N,
                    totalSequence=N, collisionSequenceIndex=N, revert_x=N, revert_y=N))
                weapon = f["name"]
                if f["action"]:
                    names.add(f["action"])
            self.zombie_actions[k] = (names, attacks, weapon)

    def zombie_skeletons(self, entries):
        for k, (names, attacks, weapon) in self.zombie_actions.items():
            where = "lua/enemy_doll.lua " + ZOMBIES[k]
            body = "spineAnimate/" + ("armor_zombie" if k == 10 else ZOMBIES[k])
            need = set(names) | set(entries.get(k, ()))
            if k in (9, 10):
                need.add("vertigo")
            self.need_actions(body, sorted(need), where)
            if weapon:
                # the weapon plays the body's action in every state but the stun
                self.need_actions("spineAnimate/" + weapon, sorted(need - {"vertigo"}), where + "[6]")
            b = self.cat.get(body, {})
            for a in attacks:
                n = b.get(a)
                if n is not None:
                    for hit in self.enemy_hit_frames.get(k, {1}):
                        if not 0 <= hit < n - 1:
                            self.c.bad(where, "enemyAttackCollosionFrame %d is not inside %s (%d frames)" % (hit, a, n))
            for a in self.skill_actions.get(k, ()):
                n = b.get(a)
                if n is None:
                    continue
                if k == 2 and n < 29:
                    self.c.bad(where, "the lady's skill must run past frame 27 (%s has %d frames)" % (a, n))
                if k in (4, 9, 10) and n < 3:
                    self.c.bad(where, "skill %s needs at least 3 frames" % a)

    def enemy_record(self, where, rec, tier_check=None):
        f = self.c.fields(where, rec, ENEMY_KEYS)
        k = f["enemyId"]
        if k is not None and k != int(k):
            self.c.bad(where, "enemyId must be a whole number")
        if k is not None and int(k) not in range(12) and int(k) != 1000:
            self.c.bad(where, "enemyId %r is not a zombie kind" % k)
        if f["enemyAIType"] not in (None, 0, 1):
            self.c.bad(where, "enemyAIType must be 0 or 1 (others stop the enemy with a message box)")
        box, p = f["enemyDropBaoXiangId"], f["enemyBaoXiang"]
        if box is not None and p is not None:
            if not 0 <= p <= 1:
                self.c.bad(where, "enemyBaoXiang is a chance 0-1")
            if int(box) not in BOX_IDS and p > 0:
                self.c.bad(where, "box id %r has no body" % box)
            if p > 0 or int(box) in BOX_IDS:
                self.used_boxes.setdefault(int(box), where)
        if k is not None and int(k) in range(12) and f["enemyAttackCollosionFrame"] is not None:
            self.enemy_hit_frames.setdefault(int(k), set()).add(int(f["enemyAttackCollosionFrame"]))
        return f

    def fixed_enemies(self):
        self.used_boxes, self.enemy_hit_frames = {}, {}
        for name, kind in (("dogZombieAttr", 3), ("PrisonerZombieAttr", 8), ("normalZombieUpAttr", 11),
                           ("obstacleAttr", None)):
            t = self.table(name, "lua/enemyAttr.lua")
            if t is None:
                continue
            f = self.enemy_record("lua/enemyAttr.lua " + name, t)
            if kind is not None and f["enemyId"] != kind:
                self.c.bad("lua/enemyAttr.lua " + name, "enemyId must be %d: the call-up spawns that kind" % kind)
        self.used_boxes.setdefault(900, "road barriers")

    # ---- wave and time rules
    def rules(self, levels):
        self.entry_actions = {}
        for i, gate in levels.items():
            where = "lua/gate.lua tollGate%d" % i
            wname, tname = gate.get("waveRuleName"), gate.get("waveTimeRuleName")
            wave_rule = self.rule(wname, "lua/TollGate.lua", False, gate) if wname else None
            time_rule = self.rule(tname, "lua/TollGateTime.lua", True, gate) if tname else None
            if not wname and not tname:
                self.c.bad(where, "has neither a wave rule nor a time rule: no enemy ever comes")
            if not wname and tname:
                self.c.bad(where, "only a time rule: hit damage would use a stale enemy defence")
            if wave_rule and time_rule:
                wb = max(b["bundleInterVal"] for b in wave_rule["bundles"])
                tg = min(b["timeInterVal"] for b in time_rule["bundles"])
                if wb > tg + 99:
                    self.c.bad(where, "wave-rule bundle interval %d > time-rule group interval %d + 99: "
                               "the time rule's replay would stall the wave rule" % (wb, tg))
            task = gate.get("taskType")
            if wave_rule:
                kinds0 = wave_rule["kinds_wave1"]
                if task == 1 and any(wave_rule["recycle"]):
                    self.c.bad(where, "a clear-all-waves level must not replay waves")
                if task in (0, 4, 8, 9, 2, 6, 7, 10, 11, 5) and not wave_rule["recycle"][0] and not time_rule:
                    self.c.bad(where, "nothing replays: the level can run out of enemies")
                if task == 0 and gate.get("taskParameter0") not in kinds0:
                    self.c.bad(where, "wave 1 (the replayed wave) brings no zombie of the target kind")
                if task == 8 and 10 not in wave_rule["kinds"] and not (time_rule and 10 in time_rule["kinds"]):
                    self.c.bad(where, "a boss level without the boss (kind 10)")
                if task == 1 and gate.get("taskParameter0") != wave_rule["waveMax"]:
                    self.c.bad(where, "taskParameter0 should equal waveMax (the game overwrites it)")
            self.level_boxes[i] = (wave_rule or {}).get("boxes", set()) | (time_rule or {}).get("boxes", set())

    def rule(self, name, file, timed, gate):
        t = self.table(name, file)
        if t is None:
            return None
        where = "%s %s" % (file, name)
        wm = self.c.need(where, t, "waveMax", N)
        if not wm or wm < 1:
            self.c.bad(where, "waveMax must be at least 1")
            return None
        info = dict(bundles=[], recycle=[], kinds=set(), kinds_wave1=set(), boxes=set(), waveMax=wm)
        waves = []
        for w in range(1, int(wm) + 1):
            wv = self.c.need(where, t, w, "table")
            if wv is None:
                continue
            ww = "%s[%d]" % (where, w)
            rec = self.c.need(ww, wv, "recycle", N)
            info["recycle"].append(rec or 0)
            bm = self.c.need(ww, wv, "bundleMax", N)
            wi = self.c.need(ww, wv, "waveInterVal", N) if timed else None
            if timed and wi is not None:
                waves.append(wi)
            if not bm or bm < 1:
                self.c.bad(ww, "bundleMax must be at least 1")
                continue
            if timed and w > 1 and bm < 2:
                self.c.bad(ww, "a later time-rule wave with one bundle brings no enemy")
            for b in range(1, int(bm) + 1):
                bd = self.c.need(ww, wv, b, "table")
                if bd is None:
                    continue
                bw = "%s[%d]" % (ww, b)
                f = self.c.fields(bw, bd, dict(bundleInterVal=N, timeInterVal=N, groupMax=N,
                                               action=S, posX=N, posY=N))
                zt = self.c.need(bw, bd, "zombieTable", "table")
                rec_t = self.c.need(bw + ".zombieTable", zt, "enemyID", "table") if zt else None
                if rec_t is not None:
                    r = self.enemy_record(bw + ".zombieTable.enemyID", rec_t)
                    if r["enemyId"] is not None:
                        kind = int(r["enemyId"])
                        info["kinds"].add(kind)
                        if w == 1:
                            info["kinds_wave1"].add(kind)
                        if f["action"]:
                            self.entry_actions.setdefault(kind, set()).add(f["action"])
                        if r["enemyBaoXiang"] and r["enemyDropBaoXiangId"] is not None:
                            info["boxes"].add((int(r["enemyDropBaoXiangId"]), r["enemyBaoXiang"]))
                if None in f.values():
                    continue
                if f["action"] not in ENTRY_ACTIONS:
                    self.c.bad(bw, "action %s: enemies entering with it would never walk" % f["action"])
                if f["groupMax"] < 1:
                    self.c.bad(bw, "groupMax must be at least 1")
                if f["posX"] < 0:
                    self.c.bad(bw, "posX must not be negative")
                if not timed and f["bundleInterVal"] > f["timeInterVal"] + 99:
                    self.c.bad(bw, "bundleInterVal %d > timeInterVal %d + 99: the bundle never starts"
                               % (f["bundleInterVal"], f["timeInterVal"]))
                if f["timeInterVal"] < 100:
                    self.c.bad(bw, "timeInterVal below 100 ms")
                info["bundles"].append(f)
        if timed and waves:
            lowest = min(waves)
            for f in info["bundles"]:
                for k in ("bundleInterVal", "timeInterVal"):
                    if f[k] > lowest + 99:
                        self.c.bad(where, "%s %d > the shortest waveInterVal %d + 99: the time rule stalls"
                                   % (k, f[k], lowest))
        return info

    # ---- drops
    def drops(self):
        for box, where in sorted(self.used_boxes.items()):
            name = "dropTable_%d" % box
            t = self.table(name, "lua/dropAttr.lua")
            if t is None:
                self.c.bad(where, "drops box %d, which has no %s" % (box, name))
                continue
        for name in sorted(n for n in self.g if n.startswith("dropTable_")):
            t = self.g[name]
            where = "lua/dropAttr.lua " + name
            try:
                box = int(name[len("dropTable_"):])
            except ValueError:
                self.c.bad(where, "is not a box id")
                continue
            if box not in BOX_IDS:
                self.c.bad(where, "no box has this id")
            n = len(t)
            if not 2 <= n <= 6:
                self.c.bad(where, "has %d rows: only 2-6 rows give a choice" % n)
            last = -1
            items = []
            for r in range(1, n + 1):
                row = self.c.need(where, t, r, "table")
                if row is None:
                    continue
                f = self.c.fields("%s[%d]" % (where, r), row, dict(itemDropRate=N, itemProFunc=N))
                if None in f.values():
                    continue
                if f["itemProFunc"] not in range(22):
                    self.c.bad("%s[%d]" % (where, r), "itemProFunc %r is not an item type" % f["itemProFunc"])
                if r > 1 and (f["itemDropRate"] <= last or f["itemDropRate"] > 99):
                    self.c.bad("%s[%d]" % (where, r), "rates must rise within 1-99")
                last = f["itemDropRate"] if r > 1 else 0
                items.append(int(f["itemProFunc"]))
                self.drop_rows.setdefault(box, []).append((int(f["itemDropRate"]), int(f["itemProFunc"])))
            self.drop_items[box] = items

    # ---- levels
    def levels(self):
        out = {}
        for i in list(range(30)) + [999]:
            name = "tollGate%d" % i
            t = self.table(name, "lua/gate.lua")
            if t is None:
                continue
            where = "lua/gate.lua " + name
            f = self.c.fields(where, t, GATE_KEYS)
            out[i] = f
            task, p0, p1, p2, p3 = (f["taskType"], f["taskParameter0"], f["taskParameter1"],
                                    f["taskParameter2"], f["taskParameter3"])
            if None in (task, p0, p1, p2, p3):
                continue
            if i != 999 and task not in CAMPAIGN_TASKS:
                self.c.bad(where, "taskType %r has no map icon or cannot be won in the campaign" % task)
            if i == 999 and task != 5:
                self.c.bad(where, "the endless mode is the survive-longest task (5)")
            if f["sceneId"] not in range(4):
                self.c.bad(where, "sceneId must be 0-3")
            if task in (7, 10, 11) and f["sceneType"] != 1:
                self.c.bad(where, "task %d needs the endless map (sceneType 1)" % task)
            if task in (9,) and f["sceneType"] != 0:
                self.c.bad(where, "the demolition targets stand on the bounded map")
            if task == 0 and (p0 not in (0, 1, 2) or p1 < 1):
                self.c.bad(where, "kill-a-kind needs kind 0-2 and a count")
            if task in (2, 6) and p0 < 1000:
                self.c.bad(where, "a survival time below one second")
            if task == 4 and p0 < 1:
                self.c.bad(where, "kill count must be at least 1")
            if task in (7, 10) and p0 == 0:
                self.c.bad(where, "distance 0 can never be reached")
            if task == 9 and not (1 <= p0 <= 5 and p1 == p0):
                self.c.bad(where, "demolition: 1-5 targets, taskParameter1 equal to taskParameter0")
            if task == 11 and not (p0 >= 1 and 0 < p1 <= p2):
                self.c.bad(where, "hostages: count, then min and max distance")
            if task in (6, 9) and f["npcID"] != (0 if task == 6 else 1):
                self.c.bad(where, "task %d needs npcID %d" % (task, 0 if task == 6 else 1))
            if task == 7 and f["npcID"] not in (0, 1):
                self.c.bad(where, "npcID must be 0 or 1")
            if task == 7:
                # the escort starts 10 px beside the hero and walks while inside 150 px of the edges
                start = f["rolePosXRate"] * 960 + (10 if p0 > 0 else -10)
                if (p0 > 0 and start >= 960 - 150) or (p0 < 0 and start <= 150):
                    self.c.bad(where, "the escort starts where it cannot walk toward the target")
            if f["sceneType"] == 1 and task != 11 and p3 >= 1 and p2 < 200:
                self.c.bad(where, "road barriers closer than 200 px")
            if f["sceneType"] == 0 and p3:
                self.c.bad(where, "taskParameter3 only matters on the endless map; keep it 0")
            if f["maxComboSetValue"] is not None and f["maxComboSetValue"] <= 0:
                self.c.bad(where, "maxComboSetValue must be positive")
            if not 0 < (f["rolePosXRate"] or 0) < 1:
                self.c.bad(where, "rolePosXRate is a fraction of the screen")
            for k in ("commendWeaponId", "recommandWeapon"):
                if f[k] is not None and f[k] != -1 and f[k] not in range(6, 25):
                    self.c.bad(where, "%s %r is not a recommended item id (6-24 or -1)" % (k, f[k]))
            for k in ("gateName", "gateDesc", "juQingDesc"):
                if f[k] and len(f[k].encode()) > 1023:
                    self.c.bad(where, "%s is too long" % k)
        t = self.table("gateInitTable", "lua/gateInit.lua")
        if t is not None:
            for i in range(30):
                row = self.c.need("lua/gateInit.lua gateInitTable", t, i + 1, "table")
                if row is None:
                    continue
                f = self.c.fields("lua/gateInit.lua gateInitTable[%d]" % (i + 1), row,
                                  dict(task=N, starDemand=N))
                g = out.get(i, {})
                if f["task"] != g.get("taskType"):
                    self.c.bad("lua/gateInit.lua gateInitTable[%d]" % (i + 1), "task differs from tollGate%d" % i)
                if f["starDemand"] != g.get("starDemand"):
                    self.c.bad("lua/gateInit.lua gateInitTable[%d]" % (i + 1), "starDemand differs from tollGate%d" % i)
                if f["starDemand"] is not None and f["starDemand"] > 3 * i:
                    self.c.bad("lua/gateInit.lua gateInitTable[%d]" % (i + 1), "needs more stars than earlier levels give")
        return out

    def level_items(self, levels):
        for i, gate in levels.items():
            where = "lua/gate.lua tollGate%d" % i
            task = gate.get("taskType")
            gives = set()
            for box, p in self.level_boxes.get(i, set()):
                gives.update(self.drop_items.get(box, []))
            for k in ("commendWeaponId", "recommandWeapon"):
                v = gate.get(k)
                if v is not None and 21 <= v <= 24:
                    self.c.bad(where, "%s %d shows a claws plan picture that nothing drops" % (k, v))
                elif v is not None and 6 <= v <= 20 and v not in gives:
                    self.c.bad(where, "%s %d: the level's enemies never drop that material" % (k, v))
            if task == 9:
                bombs = [p for box, p in self.level_boxes.get(i, set()) if 21 in self.drop_items.get(box, [])]
                if not bombs:
                    self.c.bad(where, "demolition level whose enemies drop no bombs (item 21)")
            elif 21 in gives:
                self.c.bad(where, "drops bombs, which only the demolition task uses")
            if task == 3 and gate.get("taskParameter0") not in gives:
                self.c.bad(where, "the item to collect never drops")

    # ---- play each level's rules with a player who kills everything four seconds after it comes
    def play_levels(self, levels):
        for i, gate in levels.items():
            where = "lua/gate.lua tollGate%d" % i
            wt = self.g.get(gate.get("waveRuleName") or "", None)
            tt = self.g.get(gate.get("waveTimeRuleName") or "", None)
            if not isinstance(wt, dict) and not isinstance(tt, dict):
                continue
            task, p0, p1 = gate.get("taskType"), gate.get("taskParameter0"), gate.get("taskParameter1")
            seconds = (p0 / 1000.0 + 10) if task in (2, 6) and p0 else 240
            for shared in ((False, True) if isinstance(tt, dict) and isinstance(wt, dict) else (False,)):
                try:
                    gen = wave_model.Generator(wt if isinstance(wt, dict) else None,
                                               tt if isinstance(tt, dict) else None,
                                               shared_load=shared).run(seconds)
                except (KeyError, TypeError, ValueError) as e:
                    self.c.bad(where, "its rules cannot be played: %r" % (e,))
                    break
                self.judge_play(where + (" (time-rule loads shared)" if shared else ""), gate, gen, seconds)

    def judge_play(self, where, gate, gen, seconds):
        task, p0, p1 = gate.get("taskType"), gate.get("taskParameter0"), gate.get("taskParameter1")
        times = [t for t, _, _ in gen.spawns]
        if not times or times[0] > 10000:
            self.c.bad(where, "no enemy comes in the first 10 s")
            return
        kinds = [k for _, k, _ in gen.spawns]
        needs_more = task != 1
        if needs_more:
            gaps = [b - a for a, b in zip([0] + times, times + [int(seconds * 1000)])]
            if max(gaps) > 30000:
                self.c.bad(where, "the rules bring nobody for %d s" % (max(gaps) // 1000))
        if task == 0 and kinds.count(p0) < (p1 or 0):
            self.c.bad(where, "only %d of the %d target zombies come in 4 minutes" % (kinds.count(p0), p1))
        if task == 4 and len(kinds) < (p0 or 0):
            self.c.bad(where, "only %d of the %d zombies to kill come in 4 minutes" % (len(kinds), p0))
        if task == 8 and 10 not in kinds:
            self.c.bad(where, "the boss never comes")
        if task == 1 and gen.cleared_at is None:
            self.c.bad(where, "the last wave is never cleared")
        if task == 9:
            bombs = self.expected_bombs(gen)
            if bombs < 2 * (p0 or 0):
                self.c.bad(where, "only %.1f bombs expected in 4 minutes for %d targets" % (bombs, p0))
        self.played[where] = gen

    def expected_bombs(self, gen):
        total = 0.0
        for bd in gen.spawned_records:
            box, p = int(bd["enemyDropBaoXiangId"]), bd["enemyBaoXiang"]
            rows = self.drop_rows.get(box, [])
            share = 0.0
            for n, (rate, item) in enumerate(rows):
                nxt = rows[n + 1][0] if n + 1 < len(rows) else 100
                lo = 0 if n == 0 else rate
                if item == 21:
                    share += (nxt - lo) / 100.0
            total += p * share
        return total

    # ---- the smaller tables
    def small_tables(self):
        for i in range(21):
            name = "chengJiu%d" % i
            t = self.table(name, "lua/archieveMentAttr.lua")
            if t is None:
                continue
            where = "lua/archieveMentAttr.lua " + name
            f = self.c.fields(where, t, dict(archieveID=N, archieveName=S, archieveType=N, parameter0=N,
                                             parameter1=N, rewardItemType=N, rewardItemAmount=N))
            self.text(where + ".archieveName", f["archieveName"], "archieveName")
            tp = f["archieveType"]
            if tp not in range(7):
                self.c.bad(where, "archieveType must be 0-6")
            elif tp == 0:
                if f["parameter0"] not in (0, 1, 2) or (f["parameter1"] or 0) <= 0:
                    self.c.bad(where, "type 0 needs selector 0-2 and a goal above 0")
            elif tp == 5:
                if f["parameter0"] not in range(30):
                    self.c.bad(where, "type 5 names a level index 0-29")
            elif (f["parameter0"] or 0) <= 0:
                self.c.bad(where, "the goal must be above 0")
            if tp == 1 and (f["parameter0"] or 0) > 7:
                self.c.bad(where, "only 7 weapons can be owned")
            if f["rewardItemType"] not in (0, 1) or (f["rewardItemAmount"] or 0) <= 0:
                self.c.bad(where, "reward must be gold (0) or diamonds (1), above 0")
        for h in range(6):
            for L in range(6):
                name = "skill_%d" % (h * 100 + L)
                t = self.table(name, "lua/skill.lua")
                if t is None:
                    continue
                where = "lua/skill.lua " + name
                f = self.c.fields(where, t, SKILL_KEYS)
                self.text(where + ".skillName", f["skillName"], "skillName")
                self.text(where + ".skillDesc", f["skillDesc"], "skillDesc")
                for k in ("continueTime", "coldTime"):
                    if f[k] is not None and (f[k] < 1000 or f[k] % 1000):
                        self.c.bad(where, "%s must be whole seconds" % k)
                if h == 0 and f["parameter0"] is not None and not 0 <= f["parameter0"] <= 1:
                    self.c.bad(where, "the crit chance is 0-1")
                if L < 4 and (f["updatePrice"] or 0) <= 0:
                    self.c.bad(where, "levels 0-3 need a price to go up")
        for w, prefix in enumerate(UPDATE_PREFIX):
            for L in range(30):
                name = "%s%d" % (prefix, L)
                t = self.table(name, "lua/weaponUpdate.lua")
                if t is None:
                    continue
                where = "lua/weaponUpdate.lua " + name
                f = self.c.fields(where, t, UPDATE_KEYS)
                self.text(where + ".weaponUpdateDesc", f["weaponUpdateDesc"], "weaponUpdateDesc")
                if f["weaponUpdateLevel"] != L + 1:
                    self.c.bad(where, "weaponUpdateLevel should be %d" % (L + 1))
                for k in ("needGoldMaterialNum", "needSilverMaterialNum", "needCooperMaterialNum",
                          "needDrawingMaterialNum"):
                    if (f[k] or 0) < 0:
                        self.c.bad(where, "%s is negative" % k)
                if f["needDrawingMaterial"] not in range(9, 21):
                    self.c.bad(where, "needDrawingMaterial must be a blueprint id 9-20")
                elif f["needDrawingMaterialNum"]:
                    fam = {0: (9, 10), 1: (11, 12), 2: (17, 18), 3: (15, 16), 4: (13, 14), 7: (19, 20)}
                    if f["needDrawingMaterial"] not in fam.get(w, ()):
                        self.c.bad(where, "asks for another weapon's blueprint")
        for h in range(6):
            t = self.table("roleOpenMatch_%d" % h, "lua/roleActivate.lua")
            if t is None:
                continue
            where = "lua/roleActivate.lua roleOpenMatch_%d" % h
            f = self.c.fields(where, t, OPEN_KEYS)
            for k in OPEN_TEXTS:
                self.text(where + "." + k, f[k], k)
            if f["roleArchieveOpen"] and f["roleArchieveOpenId"] not in range(21):
                self.c.bad(where, "roleArchieveOpenId must name an achievement 0-20")
            if h and not any(f[k] for k in ("roleGateOpen", "roleWeaponOpen", "roleOtherRoleOpen",
                                             "roleCurrencyOpen")):
                self.c.bad(where, "a locked hero needs a condition")
            if f["roleGateOpen"] and f["roleGateOpenNum"] not in range(30):
                self.c.bad(where, "roleGateOpenNum is a level index 0-29")
            self.role_open[h] = f
        for h in range(6):
            for L in range(1, 30):
                name = "roleUpgrade%d_%d" % (h, L)
                t = self.table(name, "lua/roleUpgrade.lua")
                if t is None:
                    continue
                f = self.c.fields("lua/roleUpgrade.lua " + name, t, dict(
                    roleUpgradeCurId=N, roleUpgradeCurLevel=N, roleUpgradeNextLevel=N, roleUpgradePrice=N))
                if L == 29 and f["roleUpgradePrice"] != 0:
                    self.c.bad("lua/roleUpgrade.lua " + name, "the top level should cost 0 so the top-level notice shows")
                if L < 29 and (f["roleUpgradePrice"] or 0) <= 0:
                    self.c.bad("lua/roleUpgrade.lua " + name, "needs a price")
                self.hero_price[(h, L)] = f["roleUpgradePrice"]
        for g in range(15):
            name = "DaoJuShow_%d" % g
            t = self.table(name, "lua/shopGameDaoJu.lua")
            if t is None:
                continue
            where = "lua/shopGameDaoJu.lua " + name
            f = self.c.fields(where, t, dict(itemId=N, itemName=S, materialId=N, materialNum=N,
                                             currencyType=N, itemPrice=N, itemDesc=S))
            self.text(where + ".itemName", f["itemName"], "itemName")
            self.text(where + ".itemDesc", f["itemDesc"], "itemDesc")
            want = [6, 7, 8][g] if g < 3 else g + 6
            if f["materialId"] != want:
                self.c.bad(where, "goods %d must sell material %d (its sell price is fixed)" % (g, want))
            if f["currencyType"] not in (0, 1):
                self.c.bad(where, "currencyType must be 0 or 1")
            if (f["materialNum"] or 0) < 1:
                self.c.bad(where, "materialNum must be at least 1")
            if f["currencyType"] == 0 and f["itemPrice"] is not None and f["materialNum"]:
                if int(f["itemPrice"]) <= SELL_PRICE[g] * f["materialNum"]:
                    self.c.bad(where, "buying and selling back makes gold")
            self.goods[g] = f
        t = self.table("guide", "lua/beginnerGuide.lua")
        if t is not None:
            for r in range(1, 31):
                row = self.c.need("lua/beginnerGuide.lua guide", t, r, "table")
                if row is not None:
                    self.c.need("lua/beginnerGuide.lua guide[%d]" % r, row, "desc", S)
        t = self.table("dayReward", "lua/everyDayLoginReward.lua")
        if t is not None:
            for d in range(1, 8):
                row = self.c.need("lua/everyDayLoginReward.lua dayReward", t, d, "table")
                if row is None:
                    continue
                f = self.c.fields("lua/everyDayLoginReward.lua dayReward[%d]" % d, row,
                                  dict(dayId=N, rewardType=N, rewardItemId=N, rewardNum=N))
                ok = (f["rewardType"] == 0 and f["rewardItemId"] in (0, 1)) or \
                     (f["rewardType"] == 1 and f["rewardItemId"] in (0, 1, 2))
                if not ok or (f["rewardNum"] or 0) <= 0:
                    self.c.bad("lua/everyDayLoginReward.lua dayReward[%d]" % d, "unknown reward")

    # ---- the tutorial needs the economy to cooperate
    def tutorial(self, levels):
        sword = self.weapon.get(2)
        if not sword:
            return
        gold0 = 1000 + (levels.get(0, {}).get("rewardGoldMeney") or 0)
        if sword["weaponPurchaseType"] not in (2, 3):
            self.c.bad("lua/weaponNormal.lua weaponNormalJapanese", "the tutorial buys the sword: it must be for sale")
        elif sword["weaponPurchaseType"] == 3 and sword["weaponGoldMoneyCost"] > gold0:
            self.c.bad("lua/weaponNormal.lua weaponNormalJapanese",
                       "the sword costs more than a player has after level 1 (%d)" % gold0)
        elif sword["weaponPurchaseType"] == 2 and sword["weaponBlueDimondCost"] > (levels.get(0, {}).get("rewardBlueDiamond") or 0):
            self.c.bad("lua/weaponNormal.lua weaponNormalJapanese", "the sword costs more diamonds than level 1 gives")
        if (sword.get("weaponPurchaseParameter") or 0) not in (0,):
            self.c.bad("lua/weaponNormal.lua weaponNormalJapanese", "the sword must stay for sale, not open by level")
        step = self.g.get("sword0", {})
        if (step.get("needGoldMaterialNum") or 0) or (step.get("needSilverMaterialNum") or 0) \
                or (step.get("needDrawingMaterialNum") or 0) or (step.get("needCooperMaterialNum") or 0) > 2:
            self.c.bad("lua/weaponUpdate.lua sword0", "the upgrade tutorial has only the 2 copper of level 2's first win")
        r1 = self.role_open.get(1, {})
        if not (r1.get("roleGateOpen") and r1.get("roleGateOpenNum") == 2 and not r1.get("roleCurrencyOpen")
                and not r1.get("roleWeaponOpen") and not r1.get("roleOtherRoleOpen")):
            self.c.bad("lua/roleActivate.lua roleOpenMatch_1", "the unlock tutorial opens hero 1 right after level 3")
        gold3 = gold0 - (sword.get("weaponGoldMoneyCost") or 0) + sum(
            levels.get(i, {}).get("rewardGoldMeney") or 0 for i in (1, 2, 3))
        for h in range(6):
            if (self.hero_price.get((h, 1)) or 0) > gold3:
                self.c.bad("lua/roleUpgrade.lua roleUpgrade%d_1" % h, "the level-up tutorial cannot be afforded")
        s0 = self.g.get("skill_0", {})
        if (s0.get("coldTime") or 0) > 20000:
            self.c.bad("lua/skill.lua skill_0", "the skill tutorial needs the skill charged during level 1")

    # ---- texts
    def text_checks(self):
        for k in FIXED_TEXT_KEYS:
            if k not in self.texts:
                self.c.bad("DataJson/userData.json", "key %s is missing" % k)
        for k, (where, kind) in sorted(self.text_refs.items()):
            if k not in self.texts:
                self.c.bad(where, "text key %s is not in the text table" % k)
                continue
            lim = LIMITS.get(kind)
            if lim and len(self.texts[k].encode("utf-8")) > lim:
                self.c.bad(where, "text of %s is longer than %d bytes" % (k, lim))
        for k, text in self.texts.items():
            for prefix, lim in LIMITS.items():
                if k.startswith(prefix) and k[len(prefix):].isdigit() and len(text.encode()) > lim:
                    self.c.bad("DataJson/userData.json", "%s is longer than %d bytes" % (k, lim))
            conv = conversions(text)
            want = FORMATS.get(k, [])
            if conv != want:
                self.c.bad("DataJson/userData.json", "%s holds conversions %s, the code passes %s" % (k, conv, want))

    def screen_skeletons(self):
        for file, acts in NAMED.items():
            self.need_actions(file, acts, "catalogue")
        cover = self.texts.get("cover")
        if cover:
            self.need_actions("uiSpine/cover", [cover], "text cover")
        banner = self.texts.get("pic_stage_text0")
        if banner:
            self.need_actions("spineAnimate/" + banner, ["nextwave"], "text pic_stage_text0")
        for (file, act), n in MIN_FRAMES.items():
            s = self.cat.get(file, {})
            if act in s and s[act] < n:
                self.c.bad("catalogue", "%s %s has %d frames, needs at least %d" % (file, act, s[act], n))
        for name, acts in ARMATURES.items():
            a = self.armatures.get(name)
            if a is None:
                self.c.bad("catalogue", "armature %s is missing" % name)
                continue
            for x in acts:
                if x not in a:
                    self.c.bad("catalogue", "armature %s has no action %s" % (name, x))
        if self.armatures.get("bleeding04", {}).get("bleeding", 9) < 4:
            self.c.bad("catalogue", "bleeding04 bleeding must pass frame 2")


def code_text_keys(folder):
    """Literal keys the code looks up: parse("key") calls in C++ sources."""
    found = {}
    pat = re.compile(r'\bparse\(\s*(?:std::string\(\s*)?"([A-Za-z][A-Za-z0-9_]*)"')
    for base, _, files in os.walk(folder):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(base, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, line in enumerate(f, start=1):
                    for m in pat.finditer(line):
                        found.setdefault(m.group(1), "%s:%d" % (os.path.relpath(path, ROOT), n))
    return found


def load_catalogue(c, path):
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        c.bad(path, "cannot read: %s" % e)
        return {}, {}, {}
    cat, atlas, arm = {}, {}, {}
    for s in doc.get("skeletons", []):
        acts = {}
        for a in s.get("actions", []):
            if a["name"] in acts:
                c.bad(path, "%s lists %s twice" % (s["file"], a["name"]))
            if not isinstance(a.get("frames"), int) or a["frames"] < 1:
                c.bad(path, "%s %s needs a positive whole frame count" % (s["file"], a["name"]))
            acts[a["name"]] = a.get("frames", 0)
            for mark, frame in a.get("marks", {}).items():
                if not 0 <= frame < a.get("frames", 0):
                    c.bad(path, "%s %s: mark %s outside the action" % (s["file"], a["name"], mark))
        if s["file"] in cat:
            c.bad(path, "%s is listed twice" % s["file"])
        cat[s["file"]] = acts
        atlas[s["file"]] = s.get("atlas")
    for a in doc.get("armatures", []):
        arm[a["name"]] = {x["name"]: x["frames"] for x in a.get("actions", [])}
    return cat, atlas, arm


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--resources", default=os.path.join(ROOT, "Resources"))
    ap.add_argument("--catalogue", default=os.path.join(ROOT, "tools", "catalogue", "animations.json"))
    ap.add_argument("--code", action="append", default=[],
                    help="source folder whose literal parse(\"key\") text keys must be in the text table")
    args = ap.parse_args(argv)
    c = Checker()
    for s in SCRIPTS:
        if not os.path.isfile(os.path.join(args.resources, s)):
            c.bad(s, "script is missing")
    d = dump(c, args.resources)
    texts = load_texts(c, os.path.join(args.resources, "DataJson", "userData.json"))
    cat, atlas, arm = load_catalogue(c, args.catalogue)
    if d is not None:
        for f in d["failed"]:
            c.bad("lua", "does not load: " + f)
        for f in d["redefined"]:
            c.bad("lua", "table defined twice (one overwrites the other): " + f)
        x = Content(c, d["globals"], d["defined"], texts, cat)
        x.cat_atlas, x.armatures = atlas, arm
        x.level_boxes, x.drop_items, x.role_open, x.hero_price, x.goods = {}, {}, {}, {}, {}
        x.drop_rows, x.played = {}, {}
        x.heroes()
        x.weapons()
        x.hero_skeletons()
        x.zombies()
        x.fixed_enemies()
        levels = x.levels()
        x.rules(levels)
        x.zombie_skeletons(x.entry_actions)
        x.drops()
        x.level_items(levels)
        x.play_levels(levels)
        x.small_tables()
        x.tutorial(levels)
        x.text_checks()
        x.screen_skeletons()
    for folder in args.code:
        for key, where in sorted(code_text_keys(folder).items()):
            if key not in texts:
                c.bad(where, "text key %s is not in the text table (add it to tools/content/texts.py "
                             "and run tools/content/gen_content.py)" % key)
    for p in c.problems:
        print(p)
    if c.problems:
        print("content check: %d problem(s)" % len(c.problems))
        return 1
    print("content check: 29 scripts, %d texts, %d skeletons: all well" % (len(texts), len(cat)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
