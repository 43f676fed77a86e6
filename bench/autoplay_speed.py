#!/usr/bin/env python3
"""How fast the bot plays headless: game time / wall time for one whole level (level 8 by default),
from a new player's save.

Usage: bench/autoplay_speed.py [ZOMBIE] [LEVEL]
"""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from balance import new_player  # noqa: E402


def main():
    zombie = sys.argv[1] if len(sys.argv) > 1 else "build/zombie"
    level = sys.argv[2] if len(sys.argv) > 2 else "8"
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        new_player(data)
        start = time.perf_counter()
        out = subprocess.run([zombie, "--autoplay", level, "--headless", "--seed", "1", "--data-dir", data],
                             capture_output=True, text=True, check=True)
        wall = time.perf_counter() - start
    r = json.loads(out.stdout.splitlines()[-1])
    print(f"autoplay level {level}: {r['timeMs'] / 1000:.1f} s of game in {wall:.3f} s wall, "
          f"{r['timeMs'] / 1000 / wall:.0f}x real time")


if __name__ == "__main__":
    main()
