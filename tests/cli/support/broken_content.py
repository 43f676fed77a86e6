#!/usr/bin/env python3
"""Broken content met as a player meets it: one thing broken at a time in a copy of Resources/, a level
started and fought for a while. The game must go on (exit 0, the battle running), name what is broken
in one log line, and leave the saved progress as it was.

Usage: broken_content.py ZOMBIE RESOURCES WORKDIR [CASE...]
"""
import json
import os
import re
import shutil
import struct
import subprocess
import sys

CLOCK = "1798030000000"
LEVEL = "1"
SAVE_FILES = ("zombieData.dat", "zombieDataPhySi.dat", "zombieDataGuide.dat", "zombieDayLoginGiftData.dat")


def sub(pattern, repl, count=0):
    """A break: the regular expression replaced in one Lua file (it must match)."""
    def apply(text):
        new, n = re.subn(pattern, repl, text, count=count, flags=re.M)
        if n == 0:
            sys.exit(f"fixture: {pattern!r} matches nothing")
        return new
    return apply


def drop_table(name):
    return sub(r"^" + re.escape(name) + r" = \{\n(?:.*\n)*?\}\n", "")


def every_zombie_drops(text):
    return sub(r"enemyBaoXiang = [0-9.]+", "enemyBaoXiang = 1.0")(text)


# name: ({file: edit or None to delete}, the log line expected, what the battle must still show)
CASES = {
    # The wave rule's zombieTable = { enemyID = enemyRecord_zombie_1 } reads a global that is not there.
    "wave_rule_names_missing_enemy": (
        {"lua/enemyAttrContainer.lua": sub(r"^enemyRecord_zombie_1 = \{", "enemyRecord_zombie_1_gone = {")},
        r"waveRule_1.*enemyID", "no_kind_0"),
    # Every zombie drops a box, and no box has its drop table.
    "missing_drop_tables": (
        {"lua/enemyAttrContainer.lua": every_zombie_drops,
         "lua/dropAttr.lua": sub(r"^dropTable_(\d+) = \{", r"unusedDrop_\1 = {")},
        r"dropTable_9\d\d", "kills"),
    # playerAttrRoleA0 = { playerId = playerAttrLion }, and playerAttrLion is gone.
    "hero_attribute_record_missing": (
        {"lua/playerAttr.lua": sub(r"^playerAttrLion = \{", "playerAttrLionGone = {")},
        r"playerAttrRoleA0.*playerId", "battle"),
    "weapon_number_is_a_string": (
        {"lua/weaponNormal.lua": sub(r"(weaponNormalPistol = \{\n(?:.*\n)*?    weaponAttackValue = )\d+", r'\1"strong"', 1)},
        r"weaponNormalPistol.*weaponAttackValue", "kills"),
    # The level's record names a wave rule that is not there: a level without zombies, not a crash.
    "level_wave_rule_missing": (
        {"lua/TollGate.lua": drop_table("waveRule_1")},
        r"waveRule_1", "no_enemy"),
    "hero_skill_table_missing": (
        {"lua/skill.lua": drop_table("skill_0")},
        r"skill_0", "hero"),
    "script_with_a_syntax_error": (
        {"lua/enemy_doll.lua": sub(r"\A", "this is not lua (\n", 1)},
        r"enemy_doll\.lua", "battle"),
    "hero_skeleton_missing": (
        {"spineAnimate/lion_no_pistol.json": None},
        r"lion_no_pistol", "battle"),
    "zombie_atlas_missing": (
        {"spineAnimate/zombie.atlas": None},
        r"zombie kind 0 has no figure", "battle"),
    "battle_layout_missing": (
        {"UIStudio/hp.json": None},
        r"hp\.json", "kills"),
    "text_table_broken": (
        {"DataJson/userData.json": sub(r"\A", "{ not json", 1)},
        r"userData\.json", "kills"),
}


def write_saves(d):
    """Progress worth keeping: 1000 gold, levels 0-4 passed, full energy, the gift taken, tutorial done."""
    os.makedirs(d, exist_ok=True)
    main = bytearray(1572)
    struct.pack_into('<i', main, 0, 1000)
    for h in range(6):
        struct.pack_into('<i', main, 1044 + h * 88, 1)
    main[1044 + 20] = 1
    for i in range(5):
        main[564 + 16 * i] = 1
    now = struct.unpack('<i', struct.pack('<I', int(CLOCK) % 2**32))[0]
    files = {
        "zombieData.dat": bytes(main),
        "zombieDataPhySi.dat": struct.pack('<ii', 3, now),
        "zombieDayLoginGiftData.dat": struct.pack('<i7i', now - 3600000, 1, 0, 0, 0, 0, 0, 0),
        "zombieDataGuide.dat": struct.pack('<18i', *([1] * 18)),
    }
    for name, data in files.items():
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)


def read_saves(d):
    out = {}
    for name in SAVE_FILES:
        p = os.path.join(d, name)
        out[name] = open(p, "rb").read() if os.path.exists(p) else None
    return out


def fight_script():
    """The hero fires at whatever comes for about 30 seconds, reloading now and then, with states."""
    lines = ["frames 240", "state battle"]
    for i in range(110):
        lines += ["key J down", "frames 8", "key J up", "frames 8"]
        if i % 12 == 11:
            lines += ["key R down", "frames 2", "key R up"]
        if i % 10 == 9:
            lines += ["state battle", "key Right down", "frames 6", "key Right up", "key Left down", "frames 6", "key Left up"]
    lines += ["state", "quit"]
    return "\n".join(lines) + "\n"


def copy_resources(src, dst):
    """Links to the shipped files, real copies only where a case breaks something."""
    shutil.rmtree(dst, ignore_errors=True)
    shutil.copytree(src, dst, copy_function=os.symlink)


def run_case(zombie, resources, work, name):
    edits, logged, shows = CASES[name]
    res = os.path.join(work, name, "res")
    data = os.path.join(work, name, "data")
    copy_resources(resources, res)
    for rel, edit in edits.items():
        p = os.path.join(res, rel)
        text = open(p, encoding="utf-8").read()
        os.remove(p)  # a link to the shipped file: never write through it
        if edit is not None:
            with open(p, "w", encoding="utf-8") as f:
                f.write(edit(text))
    shutil.rmtree(data, ignore_errors=True)
    write_saves(data)
    before = read_saves(data)
    try:
        out = subprocess.run([zombie, "--headless", "--resources", res, "--data-dir", data, "--clock", CLOCK,
                              "--seed", "5", "--start-level", LEVEL, "--script", "-"],
                             input=fight_script(), capture_output=True, text=True, timeout=300)
    except subprocess.TimeoutExpired:
        return "timed out"
    if out.returncode != 0:
        tail = "\n".join(out.stderr.strip().splitlines()[-6:])
        return f"exit status {out.returncode}, expected 0:\n{tail}"
    errors = [l for l in out.stderr.splitlines() if l.startswith("[E]") or "rror" in l]
    if not any(re.search(logged, l) for l in errors):
        return f"no log line matches {logged!r}:\n" + "\n".join(errors[:12])
    states = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    if len(states) != 13:
        return f"expected 13 states, got {len(states)}"
    first, last = states[0].get("battle"), states[-1].get("battle")
    if states[-1].get("sceneName") != "GameScene" or not first or not last:
        return f"the battle is not running: {states[-1].get('sceneName')}"
    if states[-1]["frame"] <= states[0]["frame"] + 1000:
        return "the battle did not run on"
    if shows == "no_enemy" and last["kills"] + last["enemyCount"] != 0:
        return f"zombies came although their record is broken: {last['kills']} kills, {last['enemyCount']} up"
    if shows == "no_kind_0" and any(e["kind"] == 0 for s in states for e in s["battle"]["enemies"]):
        return "a zombie of the broken record's kind came"
    if shows == "kills" and last["kills"] == 0:
        return "the hero killed nothing"
    if last["heroMaxLife"] < 1:
        return f"the hero starts dead: {last['heroLife']}/{last['heroMaxLife']}"
    if shows == "hero" and last["heroLife"] <= 0 and last["kills"] == 0:
        return f"the hero is not playable: {last['heroLife']}/{last['heroMaxLife']}"
    # The progress is kept: the files are as they were, or still decode and still hold the gold and levels.
    after = read_saves(data)
    if after != before:
        show = subprocess.run([zombie, "--show-save", "--data-dir", data, "--resources", res],
                              capture_output=True, text=True, timeout=60)
        if show.returncode != 0:
            return f"--show-save: exit {show.returncode}\n{show.stdout[:2000]}"
        if after["zombieData.dat"] is None or struct.unpack_from('<i', after["zombieData.dat"], 0)[0] < 1000 or \
                any(after["zombieData.dat"][564 + 16 * i] != 1 for i in range(5)):
            return "the saved gold or passed levels were lost"
    return None


def level_up_without_next_step(zombie, resources, work):
    """The hero page's level-up when the step after it is missing: the first level-up is paid as usual,
    the second finds no step and is refused, not given for nothing; the game goes on."""
    name = "level_up_without_next_step"
    res = os.path.join(work, name, "res")
    data = os.path.join(work, name, "data")
    copy_resources(resources, res)
    p = os.path.join(res, "lua/roleUpgrade.lua")
    text = open(p, encoding="utf-8").read()
    os.remove(p)
    with open(p, "w", encoding="utf-8") as f:
        f.write(sub(r"^roleUpgrade0_2 = .*\n", "", 1)(text))
    shutil.rmtree(data, ignore_errors=True)
    write_saves(data)
    script = ["frames 2", "screen 4", "frames 250", "tap-node map_shop", "frames 30", "tap-node shop_tab_heroes",
              "frames 30", "tap-node hero_levelup_0", "frames 40", "tap-node hero_levelup_0", "frames 40", "state",
              "quit"]
    out = subprocess.run([zombie, "--headless", "--resources", res, "--data-dir", data, "--clock", CLOCK,
                          "--script", "-"], input="\n".join(script) + "\n", capture_output=True, text=True,
                         timeout=300)
    if out.returncode != 0:
        return f"exit status {out.returncode}:\n" + "\n".join(out.stderr.strip().splitlines()[-6:])
    if not re.search(r"content: hero level-up: table roleUpgrade0_2", out.stderr):
        return "no log line names roleUpgrade0_2:\n" + out.stderr[-1500:]
    show = subprocess.run([zombie, "--show-save", "--data-dir", data, "--resources", res], capture_output=True,
                          text=True, timeout=60)
    rec = json.loads(show.stdout)["files"]["zombieData.dat"]["record"]
    if rec["heroes"][0]["heroLevel"] != 2 or rec["goldMoney"] != 1000 - 100:
        return f"expected level 2 for 100 gold, got level {rec['heroes'][0]['heroLevel']} and {rec['goldMoney']} gold"
    return None


def main():
    zombie, resources, work = sys.argv[1], sys.argv[2], sys.argv[3]
    names = sys.argv[4:] or list(CASES) + ["level_up_without_next_step"]
    os.makedirs(work, exist_ok=True)
    failed = []
    for name in names:
        problem = level_up_without_next_step(zombie, resources, work) if name == "level_up_without_next_step" \
            else run_case(zombie, resources, work, name)
        print(f"{name}: {'ok' if problem is None else 'FAILED'}")
        if problem:
            print("  " + problem.replace("\n", "\n  "))
            failed.append(name)
        else:
            shutil.rmtree(os.path.join(work, name), ignore_errors=True)
    if failed:
        sys.exit(f"{len(failed)} of {len(names)} cases failed: {', '.join(failed)}")


if __name__ == "__main__":
    main()
