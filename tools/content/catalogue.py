"""The animation catalogue: every skeleton and armature the game names, with its actions
and their lengths in frames at 30 fps (format in tools/catalogue/README.md)."""

import json

import heroes as H
import zombies as Z


def _acts(pairs, marks=None):
    marks = marks or {}
    out = []
    for name, frames in pairs:
        a = {"name": name, "frames": frames}
        if name in marks:
            a["marks"] = marks[name]
        out.append(a)
    return out


def _skel(file, atlas, group, actions, size=None):
    s = {"name": file.split("/")[-1], "file": file, "atlas": atlas, "group": group}
    if size:
        s["size"] = list(size)
    s["actions"] = actions
    return s


def hero_marks(h, w):
    f = H.hero_anim(h, w)["frames"]
    return {
        "attack": {"hit": f["weaponCollisionFrame"], "disturb": f["weaponDisturbFrame"]},
        "attack_01": {"hit": f["weaponCollisionFrame0"], "disturb": f["weaponDisturbFrame0"]},
        "attack_02": {"hit": f["weaponCollisionFrame1"], "disturb": f["weaponDisturbFrame1"]},
        "skill": {"hit": f["weaponCollisionFrame"], "disturb": f["weaponSkillDisturbFrame"]},
        "skill_01": {"hit": f["weaponCollisionFrame0"], "disturb": f["weaponSkillDisturbFrame0"]},
        "skill_02": {"hit": f["weaponCollisionFrame1"], "disturb": f["weaponSkillDisturbFrame1"]},
    }


H_OF_BOOM = {"lion": 0, "rambo": 2, "tyant": 5, "cammy": 4}


def hero_skeletons():
    out, seen = [], set()
    for h in range(6):
        atlas = "spineAnimate/" + H.HEROES[h]["atlas"]
        for w in range(8):
            if not H.reachable(h, w):
                continue
            lengths = H.hero_anim(h, w)["lengths"]
            pairs = [(a, lengths[a]) for a in H.HERO_ACTIONS]
            marks = hero_marks(h, w)
            out.append(_skel("spineAnimate/" + H.role_table_name(h, w), atlas, "hero_body",
                             _acts(pairs, marks), H.BODY_SIZE[h]))
            for name in H.weapon_skeletons(h, w):
                if name not in seen:
                    seen.add(name)
                    out.append(_skel("spineAnimate/" + name, atlas, "hero_weapon", _acts(pairs, marks),
                                     H.WEAPON_SIZE[w]))
            out.append(_skel("spineAnimate/" + H.arm_skeleton(h, w), atlas, "hero_arm", _acts(pairs)))
        out.append(_skel("spineAnimate/" + H.HERO_PREVIEW[h], atlas, "hero_preview",
                         _acts([("standby", 30)])))
    boom_heroes = ["lion", "rambo", "tyant", "cammy"]
    for a in boom_heroes:
        for suffix in ("", "_lv2", "_lv3"):
            f = H.hero_anim(H_OF_BOOM[a], 3)["frames"]
            size = (200, 100) if a == "cammy" else (150, 150)
            out.append(_skel("spineAnimate/%s_generade_boom%s" % (a, suffix), "spineAnimate/" + a,
                             "grenade_boom",
                             _acts([("attack", H.GRENADE_BOOM["attack"]), ("skill", H.GRENADE_BOOM["skill"])],
                                   {"attack": {"hit": f["weaponCollisionFrame"]},
                                    "skill": {"hit": f["weaponSkillCollisionFrame"]}}), size))
    return out


def zombie_skeletons():
    out = []
    for k in range(12):
        if k == 10:  # the boss uses the armour zombie's files
            continue
        name = Z.skeleton_of(k)
        acts = Z.actions_of(k)
        if k == 9:
            acts.update(Z.actions_of(10))
        marks = {}
        for r in (1, 2, 3):
            for a in ("attack", "attack_01"):
                marks["%dst_%s" % (r, a)] = {"hit": Z.ZOMBIE_ATTACK_HIT}
        pairs = sorted(acts.items())
        out.append(_skel("spineAnimate/" + name, "spineAnimate/" + name, "zombie", _acts(pairs, marks),
                         Z.BODY[k][0]))
        out.append(_skel("spineAnimate/" + Z.weapon_of(k), "spineAnimate/" + Z.weapon_of(k),
                         "zombie_weapon", _acts(pairs, marks), Z.BODY[k][1]))
    return out


# Content sizes the game gives these sprites (hit boxes and layout), a hint for drawing.
SIZES = {
    "dr_zombie_skill": (260, 200), "girl": (60, 200), "soldier": (60, 200), "road_barrier": (120, 120),
    "item_box_wood_appearance": (150, 150), "item_box_iron_appearance": (120, 120),
    "item_bomb_box_appearance": (120, 120), "item_drawings_appearance": (65, 65),
}
for _n in ("item_medical_box", "item_shell", "item_syringes", "item_shield_box", "item_shoe_box",
           "item_missile_box", "item_bomb"):
    SIZES[_n + "_appearance"] = (100, 100)
for _n in ("zombie", "wave", "time", "protection", "escape_2", "boss", "boom", "hostage", "key"):
    SIZES["map_icon_" + _n] = (160, 160)


def _simple(group, folder, items, atlas=None):
    return [_skel("%s/%s" % (folder, name), "%s/%s" % (folder, atlas or name), group, _acts(pairs),
                  SIZES.get(name))
            for name, pairs in items]


def effect_skeletons():
    battle = [
        ("stone", [("stone_l", 20), ("stone_s", 20)]),
        ("pistol_hit", [("black", 1), ("pistol_hit", 6)]),
        ("sword_hit_03", [("black", 1), ("sword_hit", 8)]),
        ("laser_hit", [("black", 1), ("laser_hit", 12)]),
        ("stick_hit_05", [("black", 1), ("stick_hit", 6)]),
        ("tyant_eff", [("attack", 14), ("attack_01", 14), ("attack_02", 20),
                       ("skill", 14), ("skill_01", 14), ("skill_02", 20)]),
        ("dr_zombie_skill", [("1st_attack", 60)]),
        ("item_missile", [("item_missile_down", 30)]),
        ("skill_open", [("skill_open", 30)]),
        ("tyant_skill", [("skill", 30)]),
        ("ready", [("ready", 60)]),
        ("blood", [("blood", 10)]),
        ("resurrection", [("resurrection", 30)]),
        ("reload_2", [("animation", 30)]),
        ("escape_arrow", [("animation", 30)]),
        ("next_wave_en", [("nextwave", 60)]),
        ("white_bg", [("black", 1), ("white_bg", 90)]),
        ("soldier_dynamit", [("play", 30), ("black", 20), ("play2", 30)]),
        ("girl", [("move", 24), ("standby", 30), ("dead", 30), ("help", 40)]),
        ("soldier", [("move", 24), ("standby", 30), ("skill", 60), ("dead", 30)]),
        ("road_barrier", [("1st_stand", 30), ("2st_stand", 30), ("3st_stand", 30),
                          ("1st_hit", 12), ("2st_hit", 12), ("3st_hit", 12), ("dead", 30), ("stand", 30)]),
        ("power_up_l", [("power_up_l", 30)]), ("power_up_r", [("power_up_r", 30)]),
        ("defense_up_l", [("defense_up_l", 30)]), ("defense_up_r", [("defense_up_r", 30)]),
        ("speed_up_l", [("speed_up_l", 30)]), ("speed_up_r", [("speed_up_r", 30)]),
    ]
    out = _simple("battle_effect", "spineAnimate", battle)
    rpg = _skel("spineAnimate/rpg_boom_01", "spineAnimate/rpg_boom_01", "battle_effect",
                _acts([("boom", 18), ("boom_01", 18)], {"boom": {"hit": 6}, "boom_01": {"hit": 6}}),
                (200, 200))
    out.append(rpg)
    boxes = [("item_box_wood_appearance", [("appearance", 20), ("stand", 30), ("dead", 12)]),
             ("item_box_iron_appearance", [("appearance", 20), ("stand", 30), ("dead", 12)]),
             ("item_bomb_box_appearance", [("appearance", 20), ("stand", 30), ("dead", 12)])]
    items = [(n, [("boom", 20), ("stand", 30), ("disappear", 90)]) for n in
             ("item_medical_box_appearance", "item_shell_appearance", "item_syringes_appearance",
              "item_shield_box_appearance", "item_shoe_box_appearance", "item_missile_box_appearance")]
    drawings = [("item_drawings_appearance",
                 [("boom_%d" % t, 20) for t in range(6, 21)] + [("stand_%d" % t, 30) for t in range(6, 21)])]
    bomb = [("item_bomb_appearance", [("boom", 20), ("stand_21", 30)])]
    out += _simple("item", "spineAnimate", boxes + items + drawings + bomb, atlas="item_all")
    return out


MAP_ICONS = ["zombie", "wave", "time", "protection", "escape_2", "boss", "boom", "hostage"]


def screen_skeletons():
    ui = [
        ("dialogScene", [("dialog_appear", 18), ("dialog_standby", 30), ("dialog_disappear", 15)]),
        ("finger", [("finger", 30)]),
        ("success", [("success", 60), ("ed", 30)]),
        ("pauseScene", [("pause_appear", 20), ("pause_standby", 30), ("pause_disappear", 18)]),
        ("fail", [("fail_appear", 30), ("fail_standby", 30)]),
        ("scoreScene", [("score_appear", 30), ("score_standby", 30), ("score_disappear", 20)]),
        ("score_star", [("score_star", 15), ("score_star02", 15)]),
        ("cover", [("cover_en", 60)]),
        ("cover_button", [("cover_button", 30)]),
        ("shop_char_arrow", [("shop_char_arrow", 30), ("shop_char_arrow02", 30)]),
        ("shop_charpanel_effect", [("shop_charpanel_appear", 20)]),
        ("shop_charpanel_tag", [("using01", 15), ("using02", 30), ("unuse", 10)]),
        ("lvup", [("lvup", 18)]),
        ("map_icon_key", [("appear01", 30)]),
    ]
    ui += [("map_icon_" + n, [("appear01", 30), ("appear02", 30)]) for n in MAP_ICONS]
    ui += [("scene2_" + n, [("scene2_" + n, 60)]) for n in ("ballon", "lamp", "monster", "wheel")]
    out = _simple("screen", "uiSpine", ui)
    for name, atlas in (("choose01", "zombie"), ("choose02", "fat_zombie"), ("choose03", "prisoner_zombie")):
        out.append(_skel("uiSpine/" + name, "spineAnimate/" + atlas, "screen",
                         _acts([("appear", 20), ("standby", 30), ("break", 20)])))
    out += _simple("splash", "startUpSpine", [("splash", [("splash", 90)])])
    return out


ARMATURES = [
    ("bleeding04", [("black", 1), ("bleeding", 8)]),
    ("sword_skill", [("sword_skill", 20)]),
    ("item_eat", [("eat", 15)]),
    ("recover", [("recover", 20)]),
    ("change_magazine", [("change_magazine", 20)]),
    ("star_Animation", [("star_Animation", 20)]),
    ("grenade_whirl", [("grenade_whirl", 20)]),
]


def catalogue():
    skeletons = hero_skeletons() + zombie_skeletons() + effect_skeletons() + screen_skeletons()
    names = [s["name"] for s in skeletons]
    assert len(names) == len(set(names)), "a skeleton name is listed twice"
    return {
        "format": 1,
        "fps": 30,
        "skeletons": skeletons,
        "armatures": [{"file": n + ".ExportJson", "name": n, "actions": _acts(p)} for n, p in ARMATURES],
    }


def catalogue_json():
    return json.dumps(catalogue(), indent=1) + "\n"
