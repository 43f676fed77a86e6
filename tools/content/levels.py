"""The thirty campaign levels, the endless mode, their wave and time rules.

Every rule obeys the generator's timing (see docs/content.md):
  wave rule:  bundleInterVal <= timeInterVal + 99 for every bundle;
  time rule:  every bundleInterVal / timeInterVal <= every waveInterVal of the rule + 99;
  both rules in one level: every wave-rule bundleInterVal <= every time-rule timeInterVal + 99,
              because the time rule's replay writes its group interval into the wave rule.
"""

from zombies import KIND

PAGES = [(0, 7), (7, 15), (15, 23), (23, 30)]


def page_of(i):
    if i == 999:
        return 4
    for p, (a, b) in enumerate(PAGES):
        if a <= i < b:
            return p + 1
    raise ValueError(i)


# Group interval (ms between two enemies of a bundle) by page; bundles wait the same.
TEMPO = {1: 2600, 2: 2300, 3: 2000, 4: 1800}
TIME_RULE_GROUP_EXTRA = 600   # the time rule trickles a little slower than the waves
TIME_RULE_BUNDLE = 5000
TIME_RULE_WAVE = 12000


def bundle(kind, count, where, variant=""):
    return dict(kind=KIND[kind], count=count, where=where, variant=variant)


def wave(*bundles, recycle=1):
    return dict(recycle=recycle, bundles=list(bundles))


Z, F, L, D, N, B, DR, C, P, A, BOSS, UP = ("zombie", "fat_zombie", "lady_zombie", "dog_zombie",
                                            "nurse_zombie", "bomb_zombie", "dr_zombie",
                                            "clown_zombie", "prisoner_zombie", "armor_zombie",
                                            "armor_zombie_01", "zombie_up")

# where: R walks in from the right edge, L from the left edge, G rises from the ground,
# A drops from the air (both at random places).


def level(task, p0=0, p1=0, p2=0, p3=0, endless=False, waves=(), time=(), combo=10,
          npc=0, pos=0.2, gold_bonus=0, diamonds=3, tier=None, tempo=None):
    # tier: the enemy records' page when not the level's own; tempo: its group interval (ms)
    return dict(task=task, p=[p0, p1, p2, p3], endless=endless, waves=list(waves),
                time=list(time), combo=combo, npc=npc, pos=pos,
                gold_bonus=gold_bonus, diamonds=diamonds, tier=tier, tempo=tempo)


def tier_of(i):
    """The page whose enemy records a level's rules use."""
    return LEVELS[i]["tier"] or page_of(i)


def tempo_of(i):
    return LEVELS[i]["tempo"] or TEMPO[page_of(i)]


LEVELS = {
    # ---- page 1: the town (scene 0); the tutorial runs through levels 0-4
    0: level(4, 10, combo=6, waves=[
        wave(bundle(Z, 3, "G"), bundle(Z, 3, "R")),
        wave(bundle(Z, 4, "G"), recycle=0)]),
    1: level(0, 0, 8, combo=8, waves=[
        wave(bundle(Z, 4, "G"), bundle(Z, 3, "R")),
        wave(bundle(Z, 3, "R"), bundle(F, 1, "G"), recycle=0)]),
    2: level(1, 3, combo=10, waves=[
        wave(bundle(Z, 4, "G"), recycle=0),
        wave(bundle(Z, 3, "R"), bundle(F, 2, "G"), recycle=0),
        wave(bundle(Z, 3, "G"), bundle(D, 2, "L"), bundle(F, 1, "R"), recycle=0)]),
    3: level(2, 60000, combo=12, waves=[
        wave(bundle(Z, 4, "G"), bundle(D, 2, "R"))],
        time=[wave(bundle(Z, 2, "R"), bundle(Z, 2, "L"), bundle(Z, 2, "G")),
              wave(bundle(D, 2, "L"), bundle(Z, 2, "G"), bundle(Z, 2, "G"))]),
    4: level(4, 25, combo=14, waves=[
        wave(bundle(Z, 4, "G"), bundle(D, 2, "R")),
        wave(bundle(F, 2, "G"), bundle(Z, 3, "R"), bundle(L, 1, "G"), recycle=0)]),
    5: level(6, 60000, combo=12, npc=0, waves=[
        wave(bundle(Z, 3, "G"), bundle(D, 2, "R")),
        wave(bundle(Z, 3, "R"), bundle(F, 1, "G"), recycle=0)],
        time=[wave(bundle(Z, 2, "L"), bundle(Z, 2, "R"), bundle(Z, 2, "R")),
              wave(bundle(D, 2, "R"), bundle(Z, 2, "G"), bundle(Z, 2, "G"))]),
    6: level(8, combo=16, gold_bonus=300, diamonds=10, waves=[
        wave(bundle(Z, 4, "G"), bundle(D, 2, "R")),
        wave(bundle(F, 2, "G"), bundle(Z, 3, "R"), recycle=0),
        wave(bundle(BOSS, 1, "R"), bundle(Z, 2, "G"), recycle=0)]),

    # ---- page 2: the fair (scene 1); endless levels run on its looping street
    7: level(10, 12000, endless=True, combo=12, waves=[
        wave(bundle(Z, 3, "R"), bundle(D, 2, "R")),
        wave(bundle(Z, 2, "G"), bundle(B, 1, "R"), bundle(D, 2, "L"), recycle=0)]),
    8: level(0, 1, 12, combo=16, waves=[
        wave(bundle(F, 3, "G"), bundle(Z, 3, "R")),
        wave(bundle(F, 2, "R"), bundle(N, 1, "G"), bundle(Z, 2, "G"), recycle=0)]),
    9: level(1, 4, combo=18, waves=[
        wave(bundle(Z, 4, "G"), bundle(D, 2, "R"), recycle=0),
        wave(bundle(F, 2, "G"), bundle(B, 2, "R"), recycle=0),
        wave(bundle(L, 2, "G"), bundle(Z, 3, "R"), recycle=0),
        wave(bundle(C, 2, "R"), bundle(P, 2, "A"), bundle(N, 1, "G"), recycle=0)]),
    10: level(7, 2000, endless=True, combo=14, npc=0, waves=[
        wave(bundle(Z, 3, "R"), bundle(D, 2, "L"), bundle(Z, 2, "G")),
        wave(bundle(C, 2, "R"), bundle(Z, 2, "G"), recycle=0)]),
    11: level(9, 3, 3, combo=14, npc=1, waves=[
        wave(bundle(Z, 3, "G", "_bomb"), bundle(F, 1, "R", "_bomb"), bundle(Z, 2, "R", "_bomb")),
        wave(bundle(D, 2, "L"), bundle(Z, 2, "G", "_bomb"), recycle=0)]),
    12: level(2, 90000, combo=20, waves=[
        wave(bundle(Z, 4, "G"), bundle(D, 2, "R"), bundle(B, 1, "L"))],
        time=[wave(bundle(Z, 2, "R"), bundle(D, 2, "L"), bundle(D, 2, "L")),
              wave(bundle(C, 2, "R"), bundle(Z, 2, "G"), bundle(Z, 2, "G")),
              wave(bundle(B, 1, "R"), bundle(L, 1, "G"), bundle(L, 1, "G"))]),
    13: level(11, 3, 700, 1200, endless=True, combo=16, waves=[
        wave(bundle(Z, 3, "R"), bundle(C, 2, "L")),
        wave(bundle(D, 2, "R"), bundle(Z, 2, "G"), recycle=0)]),
    14: level(8, combo=22, gold_bonus=400, diamonds=10, waves=[
        wave(bundle(Z, 4, "G"), bundle(D, 2, "R")),
        wave(bundle(P, 2, "A"), bundle(N, 1, "G"), bundle(F, 2, "R"), recycle=0),
        wave(bundle(L, 2, "G"), bundle(B, 2, "R"), bundle(Z, 3, "G"), recycle=0),
        wave(bundle(BOSS, 1, "R"), bundle(C, 2, "G"), recycle=0)]),

    # ---- page 3: the factory (scene 2)
    15: level(0, 2, 12, combo=20, waves=[
        wave(bundle(L, 3, "G"), bundle(Z, 3, "R")),
        wave(bundle(L, 2, "R"), bundle(DR, 1, "G"), bundle(F, 2, "G"), recycle=0)]),
    16: level(1, 5, combo=24, waves=[
        wave(bundle(Z, 4, "G"), bundle(D, 3, "R"), recycle=0),
        wave(bundle(F, 2, "G"), bundle(DR, 1, "R"), recycle=0),
        wave(bundle(L, 2, "G"), bundle(B, 2, "R"), recycle=0),
        wave(bundle(P, 2, "A"), bundle(C, 2, "R"), recycle=0),
        wave(bundle(A, 1, "R", "_bp15"), bundle(N, 1, "G"), bundle(Z, 3, "G"), recycle=0)]),
    17: level(10, -22000, 0, 900, 2, endless=True, combo=18, pos=0.8, waves=[
        wave(bundle(Z, 3, "L"), bundle(D, 2, "L"), bundle(C, 1, "R")),
        wave(bundle(B, 2, "L"), bundle(Z, 2, "G"), recycle=0)]),
    18: level(6, 90000, combo=22, npc=0, waves=[
        wave(bundle(Z, 3, "G"), bundle(D, 2, "R"), bundle(DR, 1, "G")),
        wave(bundle(P, 1, "A", "_bp15"), bundle(Z, 2, "R"), recycle=0)],
        time=[wave(bundle(Z, 2, "L"), bundle(D, 2, "R"), bundle(D, 2, "R")),
              wave(bundle(C, 2, "R"), bundle(L, 1, "G"), bundle(L, 1, "G")),
              wave(bundle(B, 2, "L"), bundle(Z, 2, "G"), bundle(Z, 2, "G"))]),
    19: level(9, 4, 4, combo=20, npc=1, waves=[
        wave(bundle(Z, 3, "G", "_bomb"), bundle(F, 1, "R", "_bomb"), bundle(L, 2, "R", "_bomb")),
        wave(bundle(DR, 1, "G"), bundle(Z, 2, "G", "_bomb"), recycle=0)]),
    20: level(7, 2500, endless=True, combo=20, npc=1, waves=[
        wave(bundle(Z, 3, "R"), bundle(D, 2, "L"), bundle(C, 2, "G")),
        wave(bundle(B, 2, "R"), bundle(DR, 1, "G"), recycle=0)]),
    21: level(4, 60, combo=30, waves=[
        wave(bundle(Z, 4, "G"), bundle(D, 3, "R"), bundle(F, 2, "G")),
        wave(bundle(L, 2, "G"), bundle(C, 2, "R"), bundle(DR, 1, "G"), recycle=0),
        wave(bundle(P, 2, "A", "_bp9"), bundle(B, 2, "R"), recycle=0)]),
    22: level(8, combo=30, gold_bonus=600, diamonds=15, waves=[
        wave(bundle(Z, 4, "G"), bundle(D, 3, "R"), bundle(N, 1, "G")),
        wave(bundle(A, 1, "R"), bundle(DR, 1, "G"), bundle(F, 1, "G"), recycle=0),
        wave(bundle(L, 2, "G"), bundle(Z, 3, "G"), recycle=0),
        wave(bundle(BOSS, 1, "R"), bundle(P, 2, "A"), recycle=0)]),

    # ---- page 4: the night city (scene 3)
    23: level(11, 8, 800, 1500, endless=True, combo=24, waves=[
        wave(bundle(Z, 3, "R"), bundle(C, 2, "L"), bundle(D, 2, "R")),
        wave(bundle(B, 2, "R"), bundle(DR, 1, "G"), recycle=0)]),
    24: level(1, 6, combo=32, waves=[
        wave(bundle(Z, 4, "G"), bundle(D, 3, "R"), recycle=0),
        wave(bundle(F, 2, "G"), bundle(DR, 2, "R"), recycle=0),
        wave(bundle(L, 2, "G"), bundle(N, 1, "G"), bundle(B, 2, "R"), recycle=0),
        wave(bundle(P, 2, "A", "_bp12"), bundle(C, 2, "R"), recycle=0),
        wave(bundle(A, 1, "R"), bundle(Z, 4, "G"), recycle=0),
        wave(bundle(A, 1, "R", "_bp16"), bundle(L, 2, "G"), recycle=0)]),
    25: level(2, 120000, combo=30, waves=[
        wave(bundle(Z, 3, "G"), bundle(D, 2, "R"), bundle(B, 1, "L"))],
        time=[wave(bundle(Z, 2, "R"), bundle(D, 2, "L"), bundle(D, 2, "L")),
              wave(bundle(C, 2, "R"), bundle(DR, 1, "G"), bundle(DR, 1, "G")),
              wave(bundle(P, 1, "A", "_bp10"), bundle(L, 1, "G"), bundle(L, 1, "G")),
              wave(bundle(A, 1, "R"), bundle(B, 1, "L"), bundle(B, 1, "L"))]),
    26: level(9, 5, 5, combo=28, npc=1, waves=[
        wave(bundle(Z, 3, "G", "_bomb"), bundle(F, 2, "R", "_bomb"), bundle(L, 2, "R", "_bomb")),
        wave(bundle(DR, 1, "G"), bundle(A, 1, "R"), bundle(Z, 2, "G", "_bomb"), recycle=0)]),
    27: level(7, -2500, endless=True, combo=26, npc=1, pos=0.8, waves=[
        wave(bundle(Z, 3, "L"), bundle(D, 3, "R"), bundle(C, 2, "G")),
        wave(bundle(B, 2, "L"), bundle(P, 1, "A", "_bp14"), recycle=0)]),
    28: level(0, 0, 40, combo=36, waves=[
        wave(bundle(Z, 5, "G"), bundle(Z, 4, "R"), bundle(D, 2, "L")),
        wave(bundle(F, 2, "G"), bundle(N, 1, "G"), bundle(Z, 3, "R"), recycle=0)]),
    29: level(8, combo=40, gold_bonus=1000, diamonds=25, waves=[
        wave(bundle(Z, 3, "G"), bundle(D, 2, "R"), bundle(N, 1, "G")),
        wave(bundle(A, 1, "R"), bundle(P, 2, "A"), bundle(DR, 1, "G"), recycle=0),
        wave(bundle(A, 1, "L"), bundle(L, 2, "G"), bundle(B, 1, "R"), recycle=0),
        wave(bundle(BOSS, 1, "R"), recycle=0)]),

    # ---- endless mode: survive as long as possible on the fair's street
    # The waves wait for their enemies' deaths; the time rule runs on the clock and grows wave by
    # wave, its last and heaviest wave replayed for good, so that every run ends.
    999: level(5, endless=True, combo=40, diamonds=0, tier=4, tempo=2400, waves=[
        wave(bundle(Z, 4, "R"), bundle(D, 2, "L"), bundle(F, 1, "G")),
        wave(bundle(L, 2, "G"), bundle(C, 2, "R"), bundle(B, 1, "L")),
        wave(bundle(DR, 1, "G"), bundle(P, 2, "A", "_bp19"), bundle(N, 1, "G")),
        wave(bundle(A, 1, "R", "_bp20"), bundle(Z, 4, "G"))],
        time=[wave(bundle(Z, 2, "R"), bundle(Z, 2, "L"), bundle(Z, 2, "L"), recycle=0),
              wave(bundle(D, 3, "R"), bundle(C, 1, "G"), bundle(C, 1, "G"), recycle=0),
              wave(bundle(B, 2, "L"), bundle(F, 1, "G"), bundle(F, 1, "G"), recycle=0),
              wave(bundle(L, 2, "G"), bundle(C, 2, "R"), bundle(Z, 3, "L"), bundle(Z, 1, "G"), recycle=0),
              wave(bundle(DR, 2, "G"), bundle(B, 2, "L"), bundle(F, 2, "R"), bundle(Z, 1, "G"), recycle=0),
              wave(bundle(A, 1, "R"), bundle(L, 3, "G"), bundle(C, 3, "L"), bundle(Z, 1, "G"), recycle=0),
              wave(bundle(A, 2, "R"), bundle(DR, 2, "G"), bundle(P, 2, "A"), bundle(F, 3, "L"),
                   bundle(Z, 1, "G"))]),
}

# Star demand per level (total stars needed to open it); page 1 is always open.
STAR_DEMAND = {i: (0 if i < 7 else int(i * 1.5)) for i in range(30)}


def reward_gold(i):
    if i == 999:
        return 0
    return 200 + 60 * i + LEVELS[i]["gold_bonus"]


def scene_id(i):
    if i == 999:
        return 1
    return page_of(i) - 1


def spawn_x(where, endless):
    # fraction of the map (bounded: 2042 px, the first screen is 0-0.47) or of the screen
    if where == "R":
        return 0.95 if endless else 0.46
    if where == "L":
        return 0.05 if endless else 0.02
    return 2.0  # above 1: a random place


ACTION = {"R": "1st_move", "L": "1st_move", "G": "appearance_ground", "A": "appearance_air"}
