"""Heroes, weapons, their animation tables and hit frames."""

HEROES = [
    # index, atlas, Lua file, attribute table base, hit-frame prefix, analytics short name
    dict(atlas="lion", file="Li_ong.lua", prefix="Li_Ong", short="leon"),
    dict(atlas="baby_doll", file="baby_doll.lua", prefix="babyDoll", short="babydoll"),
    dict(atlas="rambo", file="Rambo.lua", prefix="rambo", short="rambo"),
    dict(atlas="altuve", file="Altuve.lua", prefix="altuve", short="altuve"),
    dict(atlas="cammy", file="Cammy.lua", prefix="cammy", short="cammy"),
    dict(atlas="tyant", file="Tyant.lua", prefix="tyant", short="tyant"),
]

# Body skeletons the heroes page previews (fixed names of the skeleton cache).
HERO_PREVIEW = ["lion_pistol", "baby_doll_sword", "rambo_m4", "altuve_stick",
                "cammy_generade", "tyant_boxing"]

WEAPON_WORD = ["pistol", "m4", "sword", "generade", "stick", "laser", "rpg", "boxing"]
WEAPON_TABLE = ["weaponNormalPistol", "weaponNormalMachineGun", "weaponNormalJapanese",
                "weaponNormalGrenade", "weaponNormalStick", "weaponNormalLaser",
                "weaponNormalRpg", "weaponNormalBoxing"]
WEAPON_PART = ["WeaponPistolAttr", "WeaponMachineAttr", "WeaponSwordAttr", "WeaponGrenadeAttr",
               "WeaponStickAttr", "WeaponLaserAttr", "WeaponRPGAttr", "WeaponBoxingAttr"]
UPDATE_PREFIX = ["pistol", "machineGun", "sword", "generade", "stick", "laser", "rpg", "tyant"]
WEAPON_FRAME_BASE = ["weaponFramesPistol", "weaponFramesMachineGun", "weaponFramesSword",
                     "weaponFramesGrenade", "weaponFramesStick", "weaponFramesLaser",
                     "weaponFramesRpg", "weaponFramesBoxing"]


def role_table_name(h, w):
    """The hero animation table (and body skeleton) of hero h with weapon w."""
    if w == 7 and h != 5:
        return "Tyant_NULL"
    return "%s_no_%s" % (HEROES[h]["atlas"], WEAPON_WORD[w])


def reachable(h, w):
    # The claws are never for sale: only hero 5 carries them, as his own weapon.
    return w != 7 or h == 5


# Body animation lengths (frames at 30 fps) per weapon and the hit frames that go with them.
# The weapon and arm skeletons play the body's action names, so they share these lengths.
_ATT = ["attack", "attack_01", "attack_02", "skill", "skill_01", "skill_02"]


def _frames(df, cf, df0, cf0, df1, cf1, sdf, scf, sdf0, scf0, sdf1, scf1):
    return dict(weaponDisturbFrame=df, weaponCollisionFrame=cf,
                weaponDisturbFrame0=df0, weaponCollisionFrame0=cf0,
                weaponDisturbFrame1=df1, weaponCollisionFrame1=cf1,
                weaponSkillDisturbFrame=sdf, weaponSkillCollisionFrame=scf,
                weaponSkillDisturbFrame0=sdf0, weaponSkillCollisionFrame0=scf0,
                weaponSkillDisturbFrame1=sdf1, weaponSkillCollisionFrame1=scf1)


WEAPON_ANIM = [
    # pistol: quick single shots
    dict(lengths=dict(zip(_ATT, [12, 12, 12, 12, 12, 12])),
         frames=_frames(6, 3, 6, 3, 6, 3, 6, 3, 6, 3, 6, 3)),
    # machine gun: short loop, refire from the disturb frame
    dict(lengths=dict(zip(_ATT, [8, 8, 8, 8, 8, 8])),
         frames=_frames(5, 2, 5, 2, 5, 2, 4, 2, 4, 2, 4, 2)),
    # sword: three-stage chain, the last stage is a heavier swing
    dict(lengths=dict(zip(_ATT, [18, 18, 24, 18, 18, 24])),
         frames=_frames(10, 6, 10, 6, 16, 9, 10, 6, 10, 6, 16, 9)),
    # grenade: thrown at frame 10; the blast is frame 10 (12 in the skill) of the explosion
    dict(lengths=dict(zip(_ATT, [24, 24, 24, 24, 24, 24])),
         frames=_frames(18, 10, 18, 10, 18, 10, 18, 12, 18, 12, 18, 12)),
    # stick: heavy blow; the skill hits on every even frame
    dict(lengths=dict(zip(_ATT, [16, 16, 16, 24, 24, 24])),
         frames=_frames(10, 6, 10, 6, 10, 6, 16, 4, 16, 4, 16, 4)),
    # laser: beam from frame 4, damage ticks at 4, 8, 12, 16, 20
    dict(lengths=dict(zip(_ATT, [26, 26, 26, 26, 26, 26])),
         frames=_frames(24, 4, 24, 4, 24, 4, 24, 4, 24, 4, 24, 4)),
    # rocket launcher: rocket leaves at frame 8
    dict(lengths=dict(zip(_ATT, [20, 20, 20, 20, 20, 20])),
         frames=_frames(16, 8, 16, 8, 16, 8, 16, 8, 16, 8, 16, 8)),
    # boxing claws: jab, jab, uppercut
    dict(lengths=dict(zip(_ATT, [14, 14, 20, 14, 14, 20])),
         frames=_frames(8, 5, 8, 5, 13, 8, 8, 5, 8, 5, 13, 8)),
]
for _a in WEAPON_ANIM:
    _a["lengths"].update(standby=30, move=24, dead=30)

# Each hero swings at his own tempo: baby doll is quick, rambo and tyant are heavy. Attack and
# skill animations and their hit and disturb frames are scaled by it.
TEMPO = [1.0, 0.85, 1.1, 1.0, 1.0, 1.15]


def hero_anim(h, w):
    """Animation lengths and hit frames of hero h with weapon w."""
    base = WEAPON_ANIM[w]
    t = TEMPO[h]
    if t == 1.0:
        return base
    lengths = dict(base["lengths"])
    for a in _ATT:
        lengths[a] = int(round(base["lengths"][a] * t))
    frames = {k: int(round(v * t)) for k, v in base["frames"].items()}
    if w == 5:  # the beam's damage ticks stop at frame 21 and need a 22-frame attack
        frames["weaponCollisionFrame"] = min(frames["weaponCollisionFrame"], 8)
        for a in _ATT:
            lengths[a] = max(lengths[a], 22)
    return dict(lengths=lengths, frames=frames)


# Grenade explosions: "attack" and "skill" lengths; the blast frame must lie inside.
GRENADE_BOOM = dict(attack=30, skill=36)

BODY_SIZE = [(80, 200), (70, 185), (90, 205), (85, 200), (75, 195), (110, 230)]
WEAPON_SIZE = [(60, 40), (90, 40), (150, 130), (40, 40), (140, 120), (90, 40), (110, 50), (120, 110)]
WEAPON_REVERT = [(0, 0), (0, 0), (10, 40), (0, 0), (10, 40), (0, 0), (0, 0), (5, 50)]


def weapon_skeletons(h, w):
    a, word = HEROES[h]["atlas"], WEAPON_WORD[w]
    base = "%s_%s_w" % (a, word)
    if w in (5, 6):  # the laser and the rocket launcher look the same at every tier
        return base, base, base
    return base, base + "_lv2", base + "_lv3"


def arm_skeleton(h, w):
    return "%s_%s_arm" % (HEROES[h]["atlas"], WEAPON_WORD[w])


def animation_table(h, w):
    n0, n1, n2 = weapon_skeletons(h, w)
    rx, ry = WEAPON_REVERT[w]

    def row(action, **extra):
        r = {"action": action}
        r.update(extra)
        r[1] = dict(name=n0, name1=n1, name2=n2, action=action, revert_x=rx, revert_y=ry)
        r[2] = dict(name=arm_skeleton(h, w), action=action)
        return r

    bw, bh = BODY_SIZE[h]
    ww, wh = WEAPON_SIZE[w]
    t = {
        "contentWidth": bw, "contentHeight": bh,
        "weaponContentWidth": ww, "weponContentHeight": wh,
    }
    t[1] = row("standby")
    t[2] = row("move")
    t[3] = row("attack", action_0="attack_01", action_1="attack_02")
    t[4] = {}
    t[5] = row("dead")
    t[6] = {}
    t[7] = row("skill", action_0="skill_01", action_1="skill_02")
    return t


HERO_ACTIONS = ["standby", "move", "attack", "attack_01", "attack_02", "dead",
                "skill", "skill_01", "skill_02"]
HERO_LOOPS = {"standby", "move"}

# Hero attributes: feel by hero (life, defence, attack, speed, growths, special weapon, chain mode).
HERO_ATTR = [
    # lion: the all-rounder with the pistol; crit shots in his skill
    dict(life=1200, defence=10, attack=30, speed=4, lifeG=60, defG=2, attG=4, special=0, mode=999, price=0),
    # baby_doll: fast and fragile, three-stage sword combos
    dict(life=950, defence=6, attack=38, speed=5, lifeG=45, defG=2, attG=5, special=2, mode=3, price=0),
    # rambo: slow tank with the machine gun
    dict(life=1700, defence=16, attack=24, speed=3, lifeG=80, defG=3, attG=3, special=1, mode=999, price=2500),
    # altuve: stick brawler, double press chains
    dict(life=1400, defence=12, attack=32, speed=4, lifeG=65, defG=3, attG=4, special=4, mode=2, price=3500),
    # cammy: grenadier, big blasts in her skill
    dict(life=1050, defence=8, attack=36, speed=4, lifeG=50, defG=2, attG=5, special=3, mode=999, price=80),
    # tyant: the heavy with boxing claws and a shield skill
    dict(life=2200, defence=20, attack=44, speed=3, lifeG=100, defG=4, attG=5, special=7, mode=3, price=120),
]
