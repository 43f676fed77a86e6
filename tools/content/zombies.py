"""Zombie kinds: animation tables, attribute records per map page, fixed records."""

ZOMBIES = ["zombie", "fat_zombie", "lady_zombie", "dog_zombie", "nurse_zombie", "bomb_zombie",
           "dr_zombie", "clown_zombie", "prisoner_zombie", "armor_zombie", "armor_zombie_01",
           "zombie_up"]
KIND = {n: i for i, n in enumerate(ZOMBIES)}


def skeleton_of(kind):
    # kind 10 is the armoured boss: same skeleton as the armour zombie
    return "armor_zombie" if kind == 10 else ZOMBIES[kind]


def weapon_of(kind):
    """The skeleton drawn over the body that carries the attack rectangle."""
    return skeleton_of(kind) + "_attack"


SKILLED = {2, 4, 9, 10}

# Action lengths of every zombie body (and of its weapon skeleton, which plays the same names).
ZOMBIE_ATTACK_LEN = 24
ZOMBIE_ATTACK_HIT = 12
SKILL_LEN = {2: 36, 4: 30, 9: 30, 10: 30}


def section_names(r, kind):
    s = "%dst_" % r
    skill = s + "skill" if kind in SKILLED else s + "stand"
    return dict(moveAction=s + "move", attackAction=s + "attack", attackAction01=s + "attack_01",
                hitAction=s + "hit", hitAction01=s + "hit_01", stand=s + "stand",
                standPrepare=s + "prepare", skill0=skill, skill1=skill, skill2=skill)


def actions_of(kind):
    """Every action name the body and its weapon skeleton must have, with lengths."""
    acts = {"appearance_ground": 30, "appearance_air": 24, "1st_move": 24, "1st_stand": 30,
            "dead": 30, "air": 20, "ground": 30}
    for r in (1, 2, 3):
        s = "%dst_" % r
        acts.update({s + "move": 24, s + "attack": ZOMBIE_ATTACK_LEN,
                     s + "attack_01": ZOMBIE_ATTACK_LEN, s + "hit": 16, s + "hit_01": 16,
                     s + "stand": 30, s + "prepare": 20})
        if kind in SKILLED:
            acts[s + "skill"] = SKILL_LEN[kind]
    if kind in (9, 10):
        acts["vertigo"] = 40
    return acts


LOOPS = {"1st_move", "1st_stand", "1st_move", "2st_move", "3st_move", "1st_stand", "2st_stand",
         "3st_stand", "ground"}

BODY = {  # content size, attack rectangle size and offsets
    0: ((90, 200), (70, 120), (90, 40)),
    1: ((130, 210), (90, 130), (120, 40)),
    2: ((80, 200), (70, 120), (85, 40)),
    3: ((120, 90), (60, 60), (90, 10)),
    4: ((80, 200), (70, 120), (85, 40)),
    5: ((90, 200), (80, 120), (95, 40)),
    6: ((90, 200), (70, 120), (90, 40)),
    7: ((90, 200), (80, 120), (95, 40)),
    8: ((100, 210), (80, 130), (100, 40)),
    9: ((120, 230), (100, 140), (130, 40)),
    10: ((140, 250), (110, 150), (140, 40)),
    11: ((90, 200), (70, 120), (90, 40)),
}


def animation_table(kind):
    (cw, ch), (ww, wh), (rx, ry) = BODY[kind]
    t = {"contentWidth": cw, "contentHeight": ch}
    for r in (1, 2, 3):
        t[r] = section_names(r, kind)
    t[4] = {}
    t[5] = {"deadAction": "dead"}
    t[6] = {"name": weapon_of(kind), "action": "1st_move",
            "weaponContentWidth": ww, "weaponContentHeight": wh,
            "totalSequence": ZOMBIE_ATTACK_LEN, "collisionSequenceIndex": ZOMBIE_ATTACK_HIT,
            "revert_x": rx, "revert_y": ry}
    t[7] = {"actionAir": "air"}
    t[8] = {"actionGround": "ground"}
    return t


# Base numbers per kind at page 1; pages scale life and attack.
# speed px/s, life, attack, defence, AI (0 patrol, 1 chase), box id, box chance, dead interval
BASE = {
    0: dict(speed=70, life=100, attack=25, defence=2, ai=1, box=900, p=0.10, dead=1200),
    1: dict(speed=50, life=260, attack=38, defence=4, ai=1, box=901, p=0.30, dead=1500),
    2: dict(speed=75, life=150, attack=28, defence=2, ai=1, box=900, p=0.20, dead=1200),
    3: dict(speed=160, life=60, attack=18, defence=0, ai=1, box=900, p=0.0, dead=900),
    4: dict(speed=70, life=160, attack=22, defence=2, ai=1, box=932, p=0.40, dead=1200),
    5: dict(speed=110, life=90, attack=60, defence=0, ai=1, box=934, p=0.15, dead=800),
    6: dict(speed=60, life=170, attack=20, defence=3, ai=1, box=902, p=0.30, dead=1200),
    7: dict(speed=100, life=140, attack=30, defence=2, ai=0, box=935, p=0.30, dead=1200),
    8: dict(speed=90, life=220, attack=34, defence=3, ai=1, box=905, p=0.15, dead=1300),
    9: dict(speed=60, life=600, attack=50, defence=6, ai=1, box=903, p=0.35, dead=1600),
    10: dict(speed=65, life=1500, attack=60, defence=6, ai=1, box=905, p=1.0, dead=2500),
    11: dict(speed=75, life=80, attack=22, defence=1, ai=1, box=900, p=0.05, dead=1000),
}
LIFE_SCALE = {1: 1.0, 2: 2.0, 3: 3.6, 4: 5.4}
ATTACK_SCALE = {1: 1.0, 2: 1.6, 3: 2.2, 4: 2.9}
DEFENCE_ADD = {1: 0, 2: 1, 3: 2, 4: 3}
SPEED_SCALE = {1: 1.0, 2: 1.05, 3: 1.1, 4: 1.15}
SKILL_ID = {2: 1, 4: 2, 9: 3, 10: 4}
BOSS_LIFE = {1: 1500, 2: 4000, 3: 8000, 4: 14000}
# Late pages: the tougher kinds carry richer boxes.
LATE_BOX = {(1, 3): 902, (1, 4): 902, (9, 4): 904, (10, 3): 904, (10, 4): 904, (8, 3): 904,
            (8, 4): 904, (0, 2): 901, (0, 3): 901, (0, 4): 901}


def record(kind, tier, box=None, p=None):
    b = BASE[kind]
    life = BOSS_LIFE[tier] if kind == 10 else int(round(b["life"] * LIFE_SCALE[tier] / 10.0)) * 10
    heavy = kind in (1, 8, 9, 10)
    return {
        "enemyId": kind, "enemyIconId": kind, "enemyName": "%s_%d" % (ZOMBIES[kind], tier),
        "enemySpeed": round(b["speed"] * SPEED_SCALE[tier], 1),
        "enemyAttackScope": 80,
        "enemyLifeMax": life,
        "enemyAttackValue": int(round(b["attack"] * ATTACK_SCALE[tier])),
        "enemyDefenceValue": b["defence"] + DEFENCE_ADD[tier],
        "enemyAIType": b["ai"],
        "enemySpecialSkillID": SKILL_ID.get(kind, 0),
        "enemyAward": max(1, life // 50),
        "enemyBaoXiang": b["p"] if p is None else p,
        "enemyHitInterval": 300,
        "enemyDeadInterval": b["dead"],
        "enemyBackOffTime0": 0.05, "enemyBackOffTime1": 0.05,
        "enemyBackOffTime2": 0.08, "enemyBackOffTime3": 0.1,
        "enemyBackOffsetX0": 4 if heavy else 10, "enemyBackOffsetX1": 3 if heavy else 8,
        "enemyBackOffsetX2": 2 if heavy else 5, "enemyBackOffsetX3": 1 if heavy else 3,
        # The battle places sparks and blood at y - offset with y pointing up, so a negative offset
        # puts them on the body (chest height) rather than under the feet.
        "enemySpecialSkillBleedingOffsetX": 10, "enemySpecialSkillBleedingOffsetY": -60 if kind == 3 else -120,
        "enemySpecialSkillBeatingOffsetX": 20, "enemySpecialSkillBeatingOffsetY": -50 if kind == 3 else -110,
        "enemyBox2dFriction": 0.5, "enemyBox2dDensity": 1.5 if heavy else 1.0,
        # Debris is pushed by impulse x (10 cos a, 10 |sin b| + y in metres): about 10 m/s for a
        # piece of gore, so it scatters over the screen instead of flying off it.
        "enemyBox2dRestitution": 0.3, "enemyBox2dImpulse": 0.45 if heavy else 0.3,
        "enemyDropBaoXiangId": box if box is not None else LATE_BOX.get((kind, tier), b["box"]),
        "enemyAttackCollosionFrame": ZOMBIE_ATTACK_HIT,
    }


def record_name(kind, tier, variant=""):
    return "enemyRecord_%s_%d%s" % (ZOMBIES[kind], tier, variant)


def fixed_tables():
    """The four fixed records of lua/enemyAttr.lua (call-ups and the road barrier)."""
    dog = record(3, 2)
    dog["enemyName"] = "called_dog"
    prisoner = record(8, 2, p=0.1)
    prisoner["enemyName"] = "called_prisoner"
    risen = record(11, 2)
    risen["enemyName"] = "risen_zombie"
    barrier = record(0, 2, box=900, p=0.0)
    barrier.update(enemyId=1000, enemyIconId=1000, enemyName="road_barrier", enemySpeed=0.0,
                   enemyAttackScope=0, enemyLifeMax=400, enemyAttackValue=0, enemyDefenceValue=0,
                   enemyAIType=0, enemySpecialSkillID=0, enemyAward=0, enemyHitInterval=200,
                   enemyDeadInterval=1000, enemyBackOffsetX0=0, enemyBackOffsetX1=0,
                   enemyBackOffsetX2=0, enemyBackOffsetX3=0, enemyBox2dDensity=2.0,
                   enemyBox2dImpulse=0.6, enemyAttackCollosionFrame=23)
    return [("dogZombieAttr", dog), ("PrisonerZombieAttr", prisoner),
            ("normalZombieUpAttr", risen), ("obstacleAttr", barrier)]
