"""English texts of DataJson/userData.json, by key."""

from heroes import HEROES
from levels import LEVELS, page_of
from economy import WEAPONS, ACHIEVEMENTS, GOODS, MATERIAL_OF_GOODS, skill, UNLOCK, HERO_ATTR, DAY_REWARDS
from zombies import ZOMBIES

HERO_NAMES = ["Lion", "Baby Doll", "Rambo", "Altuve", "Cammy", "Tyant"]
WEAPON_NAMES = ["Pistol", "Machine Gun", "Katana", "Grenades", "Stick", "Laser Gun",
                "Rocket Launcher", "Boxing Claws"]
WEAPON_DESC = [
    "A trusty sidearm. Quick shots at the nearest zombie ahead, never runs dry.",
    "Hold fire for a stream of bullets. Weak per shot, deadly in bursts. Uses ammo.",
    "A sharp blade for close fights. Baby Doll chains three slashes in a row.",
    "Lob a grenade that blasts everything in front of you. Uses ammo.",
    "A heavy club. Slow, hard blows that knock zombies back.",
    "A beam that burns every zombie in its line for a moment. Uses ammo.",
    "Fires a rocket that explodes on the nearest zombie ahead. Uses ammo.",
    "Tyant's own claws: jab, jab, uppercut.",
]
MATERIAL_NAMES = {6: "Gold Ore", 7: "Silver Ore", 8: "Copper Ore",
                  9: "Pistol Plan II", 10: "Pistol Plan III", 11: "MG Plan II", 12: "MG Plan III",
                  13: "Stick Plan II", 14: "Stick Plan III", 15: "Grenade Plan II",
                  16: "Grenade Plan III", 17: "Katana Plan II", 18: "Katana Plan III",
                  19: "Claws Plan II", 20: "Claws Plan III"}
KIND_NAMES = {0: "zombies", 1: "fat zombies", 2: "lady zombies"}
SKILL_NAMES = ["Dead Eye", "Blade Storm", "Bullet Rain", "Stick Whirl", "Big Bang", "Iron Shield"]
SKILL_TEXT = [
    "Shots may crit for {p1} damage ({pct} percent chance) for {sec} s.",
    "Every slash deals {p0} damage and sends sword waves for {sec} s.",
    "Fire without using ammo, +{p0} damage per bullet for {sec} s.",
    "Whirl the stick, hitting everything in reach for {p0} damage, for {sec} s.",
    "Huge grenade blasts without using ammo for {sec} s.",
    "Take no damage from zombie blows for {sec} s.",
]
GUIDES = {
    1: "Tap the first level to start your fight!",
    2: "Press GO to enter the level.",
    3: "Slide here to walk left and right.",
    4: "Tap the attack button to shoot the zombies!",
    5: "Your skill is charged! Tap it to unleash it.",
    6: "Tap here to switch to your new weapon.",
    7: "Out of ammo! Tap here to reload for a little gold.",
    8: "Let's visit the shop and get a better weapon.",
    9: "The Katana is for sale. Select it.",
    10: "Buy the Katana with your gold.",
    11: "Now equip it so you can take it into battle.",
    12: "Great! Go back and try your new blade.",
    13: "New heroes are waiting. Open the shop.",
    14: "Open the Heroes tab.",
    15: "Tap the arrow to see the next hero.",
    16: "Baby Doll is free now. Unlock her!",
    17: "Tap USE to take this hero into battle.",
    18: "Each hero has a skill of their own.",
    19: "Weapons can grow stronger. Open the shop.",
    20: "Select a weapon you own.",
    21: "Tap UPGRADE to improve it.",
    22: "You have the copper it needs. Confirm the upgrade!",
    23: "Well done! Close the upgrade window.",
    24: "Go back and fight with your stronger weapon.",
    25: "Heroes grow stronger with levels. Open the shop.",
    26: "Open the Heroes tab.",
    27: "Tap the arrow to pick a hero.",
    28: "Level up your hero with gold.",
    29: "More stars open more levels. Replay levels for 3 stars!",
    30: "Boxes dropped by zombies hold ore and plans for upgrades.",
}


def task_text(i, lv):
    t, p = lv["task"], lv["p"]
    if t == 0:
        return "Kill %d %s." % (p[1], KIND_NAMES[p[0]])
    if t == 1:
        return "Clear all %d waves of zombies." % p[0]
    if t == 2:
        return "Survive for %d seconds." % (p[0] // 1000)
    if t == 4:
        return "Kill %d zombies." % p[0]
    if t == 5:
        return "Survive as long as you can."
    if t == 6:
        return "Protect the girl for %d seconds." % (p[0] // 1000)
    if t == 7:
        return "Escort the %s %d m to the %s." % ("girl" if lv["npc"] == 0 else "soldier",
                                                 abs(p[0]) // 10, "right" if p[0] > 0 else "left")
    if t == 8:
        return "Defeat the armored boss."
    if t == 9:
        return "Collect bombs so the soldier can blow up %d targets." % p[0]
    if t == 10:
        return "Run %d m to the %s." % (abs(p[0]) // 10, "right" if p[0] > 0 else "left")
    if t == 11:
        return "Rescue %d hostages." % p[0]
    raise ValueError(t)


PLACES = {1: "the old town", 2: "the fairground", 3: "the factory", 4: "the night city"}
STORY = {
    0: "The outbreak has reached the old town. Clear the street.",
    6: "A huge armored zombie leads the horde. Take it down.",
    7: "The fairground is overrun. Run for the far gate!",
    11: "Help the soldier blow up the zombie nests with bombs from their boxes.",
    14: "The fair's boss guards the exit. Break its armor.",
    15: "Lady zombies call the dead back. Stop them.",
    22: "The factory boss walks out of the furnace.",
    23: "Survivors are trapped behind road barriers. Free them.",
    29: "The last boss. End the night.",
    999: "An endless street, an endless horde. How long can you last?",
}


def story(i, lv):
    if i in STORY:
        return STORY[i]
    return "Zombies fill %s. %s" % (PLACES[page_of(i)], task_text(i, lv))


def level_texts():
    out = {}
    for i, lv in LEVELS.items():
        if i == 999:
            continue
        out["level_title%d" % i] = "Level %d" % (i + 1)
        out["level_name%d" % i] = task_text(i, lv)
        out["level_desc%d" % i] = story(i, lv)
    return out


def all_texts():
    T = {
        "btn0": "OK",
        "MENU_btn0": "Continue", "MENU_btn2": "Back to Map",
        "warning0": "This hero is at the top level.",
        "warning1": "Not enough gold to level up.",
        "warning2": "Endless mode opens after level 10.",
        "warning3": "Coming soon!",
        "warning4": "You are out of energy. It comes back 1 every 20 minutes.",
        "warning5": "Choose how to go on.",
        "warning6": "Revive and keep fighting?",
        "warning7": "Equip the Katana for this tutorial first.",
        "warning8": "Quit the game?",
        "UI1_btn0": "Campaign", "UI1_btn1": "Endless", "UI1_btn2": "Locked",
        "UI2_btn0": "GO", "UI2_btn1": "Enter anyway", "UI2_btn2": "Refill: 20 diamonds",
        "UI2_label0": "Target", "UI2_label1": "Story", "UI2_label2": "Reward", "UI2_label3": "Drops",
        "UI2_warning0": "This level needs %d stars.",
        "UI3_label0": "Achievements",
        "UI3_btn0": "Collect", "UI3_btn1": "Not yet", "UI3_btn2": "Collected",
        "UI4_btn0": "Buy", "UI4_btn1": "Upgrade", "UI4_btn2": "Equip", "UI4_btn3": "Unequip",
        "UI4_label0": "Lv", "UI4_label1": "Power", "UI4_label2": "Capacity",
        "UI4_label3": "Fire rate", "UI4_label4": "Special", "UI4_label5": "Owned",
        "UI4_label6": "Equipped", "UI4_label7": "Opens after level %d",
        "UI4_label8": "Not for sale",
        "UI4_warning0": "The first slot holds your hero's own weapon.",
        "UI4_warning1": "Not enough diamonds.",
        "UI4_warning2": "Not enough gold.",
        "UI5_btn1": "Cancel",
        "UI5_label1": "Now", "UI5_label2": "Needs", "UI5_label3": "Power",
        "UI5_label4": "Fire rate", "UI5_label5": "Capacity",
        "UI6_label0": "Held", "UI6_btn1": "Sell",
        "UI7_label0": "Lv", "UI7_label1": "Life", "UI7_label2": "Attack", "UI7_label3": "Defense",
        "UI7_label4": "Lv", "UI7_label5": "To unlock",
        "UI7_btn0": "Unlock", "UI7_btn1": "Use", "UI7_btn2": "Level up", "UI7_btn3": "Skill",
        "UI7_btn4": "Use", "UI7_btn5": "In use",
        "UI8_btn0": "Confirm", "UI8_btn1": "Close", "UI8_warning0": "The skill is at its top level.",
        "UI9_label0": "Max combo", "UI9_label1": "Kills", "UI9_label2": "Gold",
        "UI9_label3": "First clear bonus", "UI9_label4": "Time survived",
        "UI10_label1": "Materials", "UI10_btn0": "Buy",
        "UI10_warning2": "Sell all %s for %d gold?",
        "stage_label0": "Zombies ", "stage_label1": "Fat zombies ", "stage_label2": "Lady zombies ",
        "stage_label3": "waves", "stage_label4": "s", "stage_label5": "m",
        "stage_label6": "Targets", "stage_label7": "Hostages",
        "shopbar0": "Weapons", "shopbar1": "Materials", "shopbar2": "Heroes", "shopbar3": "Gifts",
        "shopbar_label0": "SHOP",
        "help_title": "How to play",
        "help_text0": "Slide the left pad to walk. Tap attack to fight, hold it with the machine gun.",
        "help_text1": "Your skill charges over time. Tap its icon when it is full.",
        "help_text2": "Zombies may leave boxes. Break them for health, ammo, bonuses and materials.",
        "help_text3": "Buy and upgrade weapons in the shop. Upgrades need ore and plans.",
        "help_text4": "Win levels for stars. Stars open the later maps.",
        "about": "Zombie Street\nA side-scrolling zombie action game.\nThanks for playing!",
        "version": "Version ",
        "cover": "cover_en",
        "pic_stage_text0": "next_wave_en",
        "award_pic0": "award_claimed.png", "award_pic1": "award_today.png",
        "award_pic2": "award_later.png", "pic_award_title0": "award_title_en.png",
        "role_open_none": "-",
    }
    for d, (kind, item, amount) in enumerate(DAY_REWARDS):
        what = (["gold", "diamonds"] if kind == 0 else ["copper ore", "silver ore", "gold ore"])[item]
        T["award_text%d" % d] = "Day %d: %d %s" % (d + 1, amount, what)
    for n, text in GUIDES.items():
        T["guide_%d" % n] = text
    T.update(level_texts())
    for h in range(6):
        T["role_name%d" % h] = HERO_NAMES[h]
        T["role_skill%d" % h] = "Skill: " + SKILL_NAMES[h]
        T["skill_name%d" % (h * 100)] = SKILL_NAMES[h]
        for L in range(6):
            s = skill(h, L)
            sec = s["continueTime"] // 1000
            T["skill_desc%d_%d" % (h, L)] = ("Lv %d: " % (L + 1)) + SKILL_TEXT[h].format(
                p0=int(s["parameter0"]), p1=s["parameter1"], pct=int(round(s["parameter0"] * 100)),
                sec=sec)
        u = UNLOCK[h]
        if u and "gate" in u:
            T["role_open_gate%d" % h] = "Pass level %d" % (u["gate"] + 1)
        if u and "currency" in u:
            kind, amount = u["currency"]
            T["role_open_currency%d" % h] = "Pay %d %s" % (amount, "gold" if kind == 0 else "diamonds")
    for w in range(8):
        T["weapon_name%d" % w] = WEAPON_NAMES[w]
        T["weapon_desc%d" % w] = WEAPON_DESC[w]
        d = WEAPONS[w]
        gain = "+%d damage a level" % d["dmgUp"] + (", +%d rounds" % d["capUp"] if d["capUp"] else "")
        for tier, make in enumerate(["Mk I", "Mk II", "Mk III"]):
            T["weapon_update_desc%d_%d" % (w, tier)] = "%s: %s" % (make, gain)
    for g, (n, cur, price) in enumerate(GOODS):
        m = MATERIAL_OF_GOODS[g]
        T["goods_name%d" % g] = MATERIAL_NAMES[m]
        what = ("Ore for weapon upgrades." if m <= 8 else
                "A plan needed to upgrade the weapon to its next make.")
        T["goods_desc%d" % g] = "%s %d per pack." % (what, n)
    for i, a in enumerate(ACHIEVEMENTS):
        T["achievement_name%d" % i] = achievement_text(a)
    return T


def achievement_text(a):
    t, p0, p1 = a[0], a[1], a[2]
    if t == 0:
        return "Kill %d target %s" % (p1, KIND_NAMES.get(p0, "zombies"))
    if t == 1:
        return "Own %d weapons" % p0
    if t == 2:
        return "Revive %d time%s" % (p0, "" if p0 == 1 else "s")
    if t == 3:
        return "Earn %d gold in battle" % p0
    if t == 4:
        return "Reach a %d combo" % p0
    if t == 5:
        return "Pass level %d" % (p0 + 1)
    if t == 6:
        return "Kill %d zombies" % p0
    raise ValueError(t)


_ = (HEROES, HERO_ATTR, ZOMBIES)
