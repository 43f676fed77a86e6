#!/usr/bin/env python3
"""Writes the planned loadout of every level: the six save files of a player who has won each
earlier level once and spent as docs/content.md plans, in tools/content/loadouts/level_NN/
(the progress on reaching level NN, counted from 0) and tools/content/loadouts/endless/ (after
the thirtieth level). The bot and the balance report start from these folders.

Usage: tools/content/loadouts.py [--check] [--zombie build/zombie] [--print]
  --check: fail if a written file would change; --zombie: also fail if `zombie --show-save` finds a
  problem in one of them; --print: the plan, level by level.
"""

import json
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import economy as E  # noqa: E402
import heroes as H  # noqa: E402
import levels as LV  # noqa: E402
import report as R  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "loadouts")
TEXTS = os.path.join(ROOT, "Resources", "DataJson", "userData.json")

PISTOL, MACHINE_GUN, KATANA, GRENADES, STICK = 0, 1, 2, 3, 4
LION, BABY_DOLL, RAMBO, ALTUVE, CAMMY = 0, 1, 2, 3, 4
COPPER, SILVER, GOLD_ORE = 8, 7, 6
# The weapons the plan raises, in the order lion carries them (slot 0 is always his pistol).
CARRIED = [PISTOL, KATANA, MACHINE_GUN, GRENADES]
STARS_PER_WIN = 2  # the star demand (1.5 x level) stays met
HERO_LEVEL_TOP = 15


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Player:
    """A player's progress, changed only the ways the game changes it (wins, the shop's buys)."""

    def __init__(self):
        self.gold, self.diamonds = E.START_GOLD, 0
        self.material = {m: 0 for m in range(6, 21)}
        self.blueprint_total = 0
        self.passed, self.kills, self.max_combo, self.earned = [], 0, 0, 0
        self.hero_level = [1] * 6
        self.unlocked = [True] + [False] * 5
        self.skill = [0] * 6
        self.weapon_level = [0] * 8
        self.owned = {PISTOL}
        self.slots = [PISTOL]  # lion's
        self.log = []

    # ---- the battle's first win (ScoreSettle): reward, battle gold, diamonds, stars
    def win(self, i):
        lv = LV.LEVELS[i]
        self.log = []
        battle = R.first_win_gold(i) - LV.reward_gold(i)
        self.gold += R.first_win_gold(i)
        self.earned += battle
        self.diamonds += lv["diamonds"]
        self.passed.append(i)
        self.kills += R.estimated_kills(i)
        self.max_combo = int(lv["combo"] * 0.6)
        if i == 1:
            self.material[COPPER] += 2
        # Weapons a passed level hands out (purchase type 4: the level number counted from 1).
        for w, d in enumerate(E.WEAPONS):
            if d["ptype"] == 4 and d["param"] == i + 1:
                self.owned.add(w)
                self.carry(w)

    # ---- the shop
    def carry(self, w):
        if w in CARRIED and w not in self.slots and len(self.slots) < 4:
            self.slots.append(w)

    def buy_weapon(self, w):
        price = E.WEAPONS[w]["gold"]
        if w in self.owned or self.gold < price:
            return False
        self.gold -= price
        self.owned.add(w)
        self.carry(w)
        self.log.append("%s %d" % (H.WEAPON_WORD[w], price))
        return True

    def buy_hero(self, h):
        if self.unlocked[h] or E.UNLOCK[h]["gate"] not in self.passed:
            return False
        cur = E.UNLOCK[h].get("currency")
        if cur:
            purse = "diamonds" if cur[0] == 1 else "gold"
            if getattr(self, purse) < cur[1]:
                return False
            setattr(self, purse, getattr(self, purse) - cur[1])
            self.log.append("%s %d %s" % (H.HEROES[h]["atlas"], cur[1], purse))
        self.unlocked[h] = True
        return True

    def level_up(self, h=LION):
        price = E.hero_level_price(h, self.hero_level[h])
        if self.gold < price or self.hero_level[h] >= 29:
            return False
        self.gold -= price
        self.hero_level[h] += 1
        return True

    def skill_up(self, h=LION):
        price = E.SKILL_PRICE[self.skill[h]]
        if self.gold < price:
            return False
        self.gold -= price
        self.skill[h] += 1
        self.log.append("skill %d %d" % (self.skill[h], price))
        return True

    def step_cost(self, w):
        """Gold for the materials the next step of w still lacks, bought in packs."""
        s = E.upgrade_step(w, self.weapon_level[w])
        need = {GOLD_ORE: s["gold"], SILVER: s["silver"], COPPER: s["copper"]}
        if s["bpNum"]:
            need[s["bp"]] = s["bpNum"]
        cost, packs = 0, {}
        for m, n in need.items():
            short = n - self.material[m]
            if short <= 0:
                continue
            pieces, _, price = E.GOODS[E.MATERIAL_OF_GOODS.index(m)]
            k = -(-short // pieces)
            cost += k * price
            packs[m] = k * pieces
        return cost, need, packs

    def upgrade(self, w):
        if self.weapon_level[w] >= E.MAX_USABLE_LEVEL:
            return False
        cost, need, packs = self.step_cost(w)
        if self.gold < cost:
            return False
        self.gold -= cost
        for m, n in packs.items():
            self.material[m] += n
            if m >= 9:
                self.blueprint_total += n
        for m, n in need.items():
            self.material[m] -= n
        self.weapon_level[w] += 1
        return True

    def spend(self, i):
        """What the plan buys after the first win of level i."""
        page = LV.page_of(i + 1) if i + 1 < 30 else 4
        if i == 0:
            self.buy_weapon(KATANA)
        if i == 1:
            self.upgrade(KATANA)  # with the copper level 2 gave
        self.buy_hero(BABY_DOLL)
        if i < 3:
            return
        # Lion keeps up: two hero levels for every three levels won, to 15 by page 4; a skill
        # level per page.
        target = min(HERO_LEVEL_TOP, 1 + 2 * i // 3)
        while self.hero_level[LION] < target and self.level_up():
            pass
        while self.skill[LION] < page - 1 and self.skill_up():
            pass
        if i >= 10:
            self.buy_weapon(GRENADES)
        # The page-2 heroes and the grenades come once a fair share of upgrades is there.
        if i >= 12:
            self.buy_hero(RAMBO)
        if i >= 18:
            self.buy_hero(ALTUVE)
        if i >= 22:
            self.buy_hero(CAMMY)
        # The rest raises the carried weapons, the lowest first (the pistol wins ties).
        while True:
            carried = sorted(self.slots, key=lambda w: (self.weapon_level[w], CARRIED.index(w)))
            if not any(self.upgrade(w) for w in carried[:1]):
                break

    def summary(self):
        return ("gold %5d dia %3d lion lv %2d skill %d weapons %s %s" % (
            self.gold, self.diamonds, self.hero_level[LION], self.skill[LION],
            " ".join("%s:%d" % (H.WEAPON_WORD[w], self.weapon_level[w]) for w in self.slots),
            "heroes " + "".join("1" if u else "0" for u in self.unlocked)))


# ---- the files (docs/save-files.md)

def texts():
    with open(TEXTS, encoding="utf-8") as f:
        return {e["id"]: e["content1"] for e in json.load(f)}


def text_field(s, size):
    b = s.encode("utf-8")[:size - 1]
    return b + b"\0" * (size - len(b))


def bars(w, level):
    """The shown bars after `level` steps, summed in single precision as the shop does."""
    power, speed, cap = E.WEAPONS[w]["bars"]
    steps = E.MAX_USABLE_LEVEL
    up = [round((0.95 - v) / steps, 4) for v in (power, speed, cap)]
    p, s, c = f32(power), f32(speed), f32(cap)
    for _ in range(level):
        p, s, c = f32(p + f32(up[0])), f32(s + f32(up[1])), f32(c + f32(up[2]))
    return p, c, s, up


def weapon_state(p, w):
    if w in p.slots:
        return 1
    if w in p.owned:
        return 0
    return E.WEAPONS[w]["ptype"]


def main_file(p, tx):
    b = bytearray(1572)
    owned = len(p.owned)
    struct.pack_into("<14i", b, 0, p.gold, p.diamonds, STARS_PER_WIN * len(p.passed), 0, p.max_combo, p.kills,
                     owned, p.earned, LION, PISTOL, 0, 0, 0, p.blueprint_total)
    for m in range(6, 21):
        struct.pack_into("<i", b, 32 + 4 * m, p.material[m])
    for w in range(8):
        power, cap, speed, _ = bars(w, p.weapon_level[w])
        struct.pack_into("<iiifff", b, 116 + 24 * w, p.weapon_level[w], 0, weapon_state(p, w), power, cap, speed)
        b[308 + 32 * w:308 + 32 * (w + 1)] = text_field(tx["weapon_name%d" % w], 32)
    for i in p.passed:
        lv = LV.LEVELS[i]
        gold = R.first_win_gold(i) - LV.reward_gold(i)
        struct.pack_into("<B3xiii", b, 564 + 16 * i, 1, STARS_PER_WIN, gold, lv["diamonds"])
    for h in range(6):
        base = 1044 + 88 * h
        a = H.HERO_ATTR[h]
        L = p.hero_level[h]
        # The shop writes the bonuses as level x growth, and only on a level-up.
        bonus = (L * a["attG"], L * a["defG"], L * a["lifeG"]) if L > 1 else (0, 0, 0)
        struct.pack_into("<iiiii", b, base, L, bonus[0], bonus[1], p.skill[h], bonus[2])
        b[base + 20] = 1 if p.unlocked[h] else 0
        slots = p.slots if h == LION else [H.HERO_ATTR[h]["special"]] if p.unlocked[h] else []
        for k in range(4):
            used, w = (1, slots[k]) if k < len(slots) else (0, -1)
            struct.pack_into("<B3xi", b, base + 24 + 8 * k, used, w)
        for w in slots:
            struct.pack_into("<i", b, base + 56 + 4 * w, 1)
    return bytes(b)


def shop_file(p, tx):
    out = b""
    for w, d in enumerate(E.WEAPONS):
        power, speed, cap = d["bars"]
        _, _, _, up = bars(w, 0)
        entry = text_field(tx["weapon_name%d" % w], 128)
        entry += struct.pack("<iiiifff", w, d["dia"], d["gold"], d["cap"], power, speed, cap)
        entry += text_field(tx["weapon_desc%d" % w], 1024)
        entry += struct.pack("<iifffiii", 1, d["param"], up[0], up[1], up[2], d["dmgUp"], d["capUp"],
                             weapon_state(p, w))
        out += entry + b"\0" * 8
    assert len(out) == 9760
    return out


def guide_file(level):
    # The battle's guides are followed; from level 1 on the whole tutorial is behind the player.
    flags = [1] * 18 if level > 0 else [0] * 6 + [1, 1, 1] + [0] * 8 + [1]
    return struct.pack("<18i", *flags)


def files(p, level, tx):
    return {
        "zombieData.dat": main_file(p, tx),
        "zombieDataPhySi.dat": struct.pack("<ii", 3, 0),
        "zombieDataGuide.dat": guide_file(level),
        "zombieShopData_xxx.dat": shop_file(p, tx),
        "zombieArchieveData.dat": bytes(21),
        "zombieDayLoginGiftData.dat": bytes(32),
    }


def plan():
    """(folder name, Player as it is there) for levels 0-29 and the endless mode."""
    import copy
    p = Player()
    out = []
    for i in range(30):
        out.append(("level_%02d" % i, i, copy.deepcopy(p)))
        p.win(i)
        p.spend(i)
    out.append(("endless", 999, copy.deepcopy(p)))
    return out


def show_save_problems(zombie, folder):
    out = subprocess.run([zombie, "--show-save", "--data-dir", folder, "--resources", os.path.join(ROOT, "Resources")],
                         capture_output=True, text=True, timeout=120)
    try:
        return json.loads(out.stdout)["problems"]
    except (ValueError, KeyError):
        return ["--show-save did not answer: exit %d %s" % (out.returncode, out.stderr.strip()[-200:])]


def main():
    check = "--check" in sys.argv
    zombie = sys.argv[sys.argv.index("--zombie") + 1] if "--zombie" in sys.argv else None
    tx = texts()
    stale = []
    for name, level, p in plan():
        if "--print" in sys.argv:
            print("%-9s %s  bought: %s" % (name, p.summary(), ", ".join(p.log) or "-"))
        folder = os.path.join(OUT, name)
        for fname, data in files(p, level, tx).items():
            path = os.path.join(folder, fname)
            old = open(path, "rb").read() if os.path.exists(path) else None
            if old == data:
                continue
            stale.append(os.path.relpath(path, ROOT))
            if not check:
                os.makedirs(folder, exist_ok=True)
                with open(path, "wb") as f:
                    f.write(data)
    if zombie:
        bad = ["%s: %s" % (name, "; ".join(pr)) for name, _, _ in plan()
               for pr in [show_save_problems(zombie, os.path.join(OUT, name))] if pr]
        if bad:
            sys.exit("loadouts the game finds fault with:\n" + "\n".join(bad))
    if check and stale:
        sys.exit("loadouts out of date (run tools/content/loadouts.py): " + ", ".join(stale[:5]) +
                 (" ..." if len(stale) > 5 else ""))
    if not check and stale:
        print("loadouts: wrote %d files" % len(stale))


if __name__ == "__main__":
    main()
