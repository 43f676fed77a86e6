#!/usr/bin/env python3
"""Breaks copies of the shipped content one fault at a time and expects the content checker
to name each fault (and to pass the unbroken copy)."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CHECK = os.path.join(HERE, "check_lua_content.py")

# (file, pattern, replacement, text the report must contain)
FAULTS = [
    ("lua/Li_ong.lua", r"weponContentHeight = 40,", "weponContentHeight = \"forty\",",
     "weponContentHeight should be a number"),
    ("lua/gate.lua", r"\n    npcID = 0,\n", "\n", "tollGate0: missing npcID"),
    ("lua/TollGate.lua", r"bundleInterVal = 2600,", "bundleInterVal = 2800,", "the bundle never starts"),
    ("lua/dropAttr.lua", r"^dropTable_935 = ", "dropTable_935_old = ", "which has no dropTable_935"),
    ("lua/enemyAttr.lua", r"^obstacleAttr = ", "obstacleAttr_old = ", "table obstacleAttr is missing"),
    ("lua/weaponAttr.lua", r"weaponCollisionFrame = 4,", "weaponCollisionFrame = 26,",
     "is not before the last frame of attack"),
    ("lua/skill.lua", r"^skill_305 = ", "skill_3050 = ", "table skill_305 is missing"),
    ("lua/gateInit.lua", r"task = 4,", "task = 3,", "task differs from tollGate0"),
    ("lua/roleUpgrade.lua", r"roleUpgradePrice = 0 }", "roleUpgradePrice = 10 }", "the top level should cost 0"),
    ("DataJson/userData.json", r"Sell all %s for %d gold\?", "Sell all for %d gold?",
     "UI10_warning2 holds conversions"),
    ("DataJson/userData.json", r'"id": "UI4_btn2",', '"id": "UI4_btn2_old",', "key UI4_btn2 is missing"),
    ("lua/enemy_doll.lua", r'deadAction = "dead"', "deadAction = 7", "deadAction should be a string"),
    ("lua/gate.lua", r"(tollGate1 = \{[^}]*?taskParameter0 = )0,", r"\g<1>2,",
     "of the 8 target zombies come"),
    ("lua/everyDayLoginReward.lua", r"^dayReward = ", "dayReward = nil\nx = ", "table dayReward is missing"),
]


def run(resources):
    r = subprocess.run([sys.executable, CHECK, "--resources", resources],
                       capture_output=True, text=True, check=False)
    return r.returncode, r.stdout + r.stderr


def main():
    failures = []
    src = os.path.join(ROOT, "Resources")
    with tempfile.TemporaryDirectory(prefix="content-check-%d-" % os.getpid()) as tmp:
        base = os.path.join(tmp, "R")
        shutil.copytree(os.path.join(src, "lua"), os.path.join(base, "lua"))
        shutil.copytree(os.path.join(src, "DataJson"), os.path.join(base, "DataJson"))
        rc, out = run(base)
        if rc != 0:
            failures.append("the unbroken copy fails:\n" + out)
        for n, (rel, pat, rep, expect) in enumerate(FAULTS):
            case = os.path.join(tmp, "case%d" % n)
            shutil.copytree(base, case)
            path = os.path.join(case, rel)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            broken, count = re.subn(pat, rep, text, count=1, flags=re.M)
            if count != 1:
                failures.append("%s: pattern %r not found (update this test)" % (rel, pat))
                continue
            with open(path, "w", encoding="utf-8") as f:
                f.write(broken)
            rc, out = run(case)
            if rc == 0 or expect not in out:
                failures.append("%s %r: expected a report containing %r, got rc %d:\n%s"
                                % (rel, pat, expect, rc, out[-2000:]))
    for f in failures:
        print(f)
    print("%d fault cases, %d failures" % (len(FAULTS), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
