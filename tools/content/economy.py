"""Prices, rewards, upgrade steps, skills, hero level-ups and unlocks, goods, achievements."""

from heroes import HERO_ATTR

START_GOLD = 1000

# ---- weapons (index order of the game); prices and per-level growth
WEAPONS = [
    # damage, +/level, magazine, +/level, gold per round, purchase type, parameter, diamonds, gold,
    # shown bars (power, speed, capacity) at level 0
    dict(dmg=20, dmgUp=2, cap=12, capUp=0, round=0, ptype=0, param=0, dia=0, gold=0, bars=(0.30, 0.50, 0.20)),
    dict(dmg=9, dmgUp=1, cap=60, capUp=4, round=1, ptype=4, param=5, dia=0, gold=0, bars=(0.20, 0.80, 0.50)),
    dict(dmg=35, dmgUp=3, cap=0, capUp=0, round=0, ptype=3, param=0, dia=0, gold=800, bars=(0.50, 0.40, 0.10)),
    dict(dmg=45, dmgUp=4, cap=8, capUp=1, round=8, ptype=3, param=0, dia=0, gold=2000, bars=(0.55, 0.25, 0.25)),
    dict(dmg=40, dmgUp=3, cap=0, capUp=0, round=0, ptype=4, param=10, dia=0, gold=0, bars=(0.50, 0.35, 0.10)),
    dict(dmg=4, dmgUp=1, cap=15, capUp=1, round=6, ptype=2, param=0, dia=120, gold=0, bars=(0.45, 0.60, 0.30)),
    dict(dmg=70, dmgUp=5, cap=6, capUp=1, round=12, ptype=2, param=0, dia=200, gold=0, bars=(0.65, 0.20, 0.20)),
    dict(dmg=30, dmgUp=3, cap=0, capUp=0, round=0, ptype=5, param=0, dia=0, gold=0, bars=(0.45, 0.55, 0.10)),
]
BAR_STEP = 0.02  # every upgrade step fills each bar by this much (0.65 + 28 * 0.02 < 1.25: capped below)

# Blueprint material ids: (second tier, third tier) per weapon; None where the weapon has none.
BLUEPRINT = [(9, 10), (11, 12), (17, 18), (15, 16), (13, 14), None, None, (19, 20)]

# ---- materials and goods: goods i sells material MATERIAL_OF_GOODS[i]
MATERIAL_OF_GOODS = [6, 7, 8] + list(range(9, 21))
SELL_PRICE = [5, 3, 1, 100, 250, 150, 280, 100, 250, 150, 280, 100, 250, 100, 250]
GOODS = [
    # pieces, currency (0 gold, 1 diamonds), price
    (2, 0, 60), (5, 0, 60), (5, 0, 25),
    (1, 0, 250), (1, 0, 500), (1, 0, 250), (1, 0, 500), (1, 0, 250), (1, 0, 500),
    (1, 0, 250), (1, 0, 500), (1, 0, 250), (1, 0, 500), (1, 1, 25), (1, 1, 50),
]


def unit_gold(material):
    """Gold a player pays for one piece of a material in the shop (diamond goods excluded)."""
    g = MATERIAL_OF_GOODS.index(material)
    n, cur, price = GOODS[g]
    return None if cur == 1 else price / n


def upgrade_step(w, L):
    """Materials needed to raise weapon w from level L to L + 1."""
    gold = silver = copper = 0
    bp_id, bp_num = (BLUEPRINT[w][0] if BLUEPRINT[w] else 19), 0
    if L < 9:
        copper = 2 + L // 3
        silver = 1 if L >= 3 else 0
    elif L == 9:
        copper, silver = 4, 2
        if BLUEPRINT[w]:
            bp_id, bp_num = BLUEPRINT[w][0], 1
        else:
            gold = 3
    elif L < 19:
        silver = 2 + (L - 10) // 3
        copper = 2
        gold = 1 if L >= 15 else 0
    elif L == 19:
        silver, gold = 4, 2
        if BLUEPRINT[w]:
            bp_id, bp_num = BLUEPRINT[w][1], 1
        else:
            gold = 6
    else:
        gold = 1 + (L - 20) // 4
        silver = 2
    if BLUEPRINT[w] and L > 9:
        bp_id = BLUEPRINT[w][1] if L >= 19 else BLUEPRINT[w][0]
    return dict(gold=gold, silver=silver, copper=copper, bp=bp_id, bpNum=bp_num)


def step_gold(w, L):
    s = upgrade_step(w, L)
    cost = s["gold"] * unit_gold(6) + s["silver"] * unit_gold(7) + s["copper"] * unit_gold(8)
    if s["bpNum"]:
        u = unit_gold(s["bp"])
        cost += s["bpNum"] * (u if u is not None else 0)
    return cost


MAX_USABLE_LEVEL = 28  # the dialog refuses a step whose next level is above 28

# ---- skills: per hero, level 0-5
SKILL_TYPE_OF_SPECIAL = [0, 1, 4, 3, 2, 5, 6, 7]
SKILL_PRICE = [400, 800, 1400, 2200, 0, 0]


def skill(h, L):
    s = HERO_ATTR[h]["special"]
    if h == 0:    # crit shots
        p0, p1, cont, cold = round(0.30 + 0.08 * L, 2), 150 + 60 * L, 6000 + 1000 * L, 12000 - 1000 * L
    elif h == 1:  # fixed heavy sword hits and sword waves
        p0, p1, cont, cold = 90 + 30 * L, 0, 5000 + 1000 * L, 18000 - 1000 * L
    elif h == 2:  # bullets without reloading, more damage
        p0, p1, cont, cold = 15 + 6 * L, 0, 6000 + 1000 * L, 16000 - 1000 * L
    elif h == 3:  # stick storm hitting all around
        p0, p1, cont, cold = 10 + 4 * L, 0, 4000 + 1000 * (L // 2), 20000 - 1000 * L
    elif h == 4:  # big grenades
        p0, p1, cont, cold = 80 + 25 * L, 0, 6000 + 1000 * L, 16000 - 1000 * L
    else:         # shield
        p0, p1, cont, cold = 0, 0, 4000 + 1000 * L, 20000 - 1000 * L
    return dict(skillId=h * 100 + L, skillName="skill_name%d" % (h * 100),
                skillType=SKILL_TYPE_OF_SPECIAL[s], skillLevel=L, parameter0=float(p0),
                parameter1=p1, parameter2=0, matchingWeaponId=s, continueTime=cont,
                coldTime=cold, updatePrice=float(SKILL_PRICE[L]),
                skillDesc="skill_desc%d_%d" % (h, L))


def hero_level_price(h, L):
    """Gold from hero level L to L + 1 (level 29 is the top: price 0)."""
    if L >= 29:
        return 0
    return 100 + 25 * (L - 1)


# ---- hero unlocks: gate (level index), currency (type, amount)
UNLOCK = [
    None,
    dict(gate=2),
    dict(gate=6, currency=(0, HERO_ATTR[2]["price"])),
    dict(gate=12, currency=(0, HERO_ATTR[3]["price"])),
    dict(gate=16, currency=(1, HERO_ATTR[4]["price"])),
    dict(gate=22, currency=(1, HERO_ATTR[5]["price"])),
]


def role_open(h):
    u = UNLOCK[h] or {}
    gate = u.get("gate")
    cur = u.get("currency")
    none = "role_open_none"
    return dict(
        roleCurrentId=h,
        roleGateOpen=1 if gate is not None else 0, roleGateOpenNum=gate or 0,
        roleWeaponOpen=0, roleWeaponOpenId=0, roleWeaponOpenLevel=0,
        roleOtherRoleOpen=0, roleOtherRoleOpenId=0, roleOtherRoleOpenLevel=0,
        roleCurrencyOpen=1 if cur else 0, roleCurrencyOpenType=cur[0] if cur else 0,
        roleCurrencyOpenNum=cur[1] if cur else 0,
        roleArchieveOpen=0, roleArchieveOpenId=0,
        roleGateOpenDesc=("role_open_gate%d" % h) if gate is not None else none,
        roleWeaponOpenDesc=none, roleOtherRoleOpenDesc=none,
        roleCurrencyOpenDesc=("role_open_currency%d" % h) if cur else none,
        roleArchieveOpenDesc=none)


# ---- achievements: type, parameter0, parameter1, reward type (0 gold, 1 diamonds), amount
ACHIEVEMENTS = [
    (0, 0, 50, 0, 300), (0, 1, 50, 0, 300), (0, 2, 50, 0, 300),
    (1, 2, 0, 0, 200), (1, 4, 0, 1, 10), (1, 7, 0, 1, 30),
    (2, 1, 0, 0, 100), (2, 10, 0, 1, 10),
    (3, 1000, 0, 0, 200), (3, 10000, 0, 1, 20),
    (4, 10, 0, 0, 200), (4, 30, 0, 1, 10), (4, 60, 0, 1, 30),
    (5, 6, 0, 0, 500), (5, 14, 0, 1, 15), (5, 22, 0, 1, 25), (5, 29, 0, 1, 50),
    (6, 100, 0, 0, 200), (6, 1000, 0, 0, 1000), (6, 5000, 0, 1, 30), (6, 10000, 0, 0, 3000),
]

# ---- daily login: (reward type, id, amount); type 0 currency (0 gold, 1 diamonds),
# type 1 material (0 copper, 1 silver, 2 gold material)
DAY_REWARDS = [(0, 0, 100), (1, 0, 5), (0, 0, 200), (1, 1, 3), (0, 1, 5), (1, 2, 2), (0, 1, 10)]
