#!/usr/bin/env python3
"""The enemy-figures content check names a lady skill too short to call and a barrier without its
stand, on a copy of the catalogue broken that way.

Usage: enemy_figures_check.py ZOMBIE CATALOGUE WORKDIR
"""
import json
import os
import subprocess
import sys


def main():
    zombie, catalogue, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    with open(catalogue) as f:
        data = json.load(f)
    for entry in data["skeletons"]:
        if entry["name"] == "lady_zombie":
            for action in entry["actions"]:
                if action["name"] == "1st_skill":
                    action["frames"] = 20
        if entry["name"] == "road_barrier":
            entry["actions"] = [a for a in entry["actions"] if a["name"] != "stand"]
    broken = os.path.join(work, "animations.json")
    with open(broken, "w") as f:
        json.dump(data, f)
    out = subprocess.run([zombie, "--check-content", "--only", "enemy-figures", "--catalogue", broken],
                         capture_output=True, text=True, timeout=120)
    if out.returncode != 1:
        sys.exit(f"expected exit status 1, got {out.returncode}\n{out.stdout}{out.stderr}")
    for expect in ("road_barrier: stand: is missing",
                   "lady_zombie: 1st_skill: 20 frames, needs at least 29"):
        if expect not in out.stdout:
            sys.exit(f"the report does not name '{expect}':\n{out.stdout}")


if __name__ == "__main__":
    main()
