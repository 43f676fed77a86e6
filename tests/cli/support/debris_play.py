#!/usr/bin/env python3
"""Level 2 played with the pistol from a fresh save: a shot on the move throws a spent case, zombies
hit by the hero's shots throw fragments, and every piece is gone 3 s after it was made.

Usage: debris_play.py ZOMBIE WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys


def expect(cond, what, state=None):
    if not cond:
        sys.exit(what + ("\n" + json.dumps(state) if state is not None else ""))


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    # A shot while walking, then a long fight facing the zombies, then 4 s of rest.
    lines = ["frames 240", "key Right down", "wait 200", "key J down", "frames 2", "state", "key J up",
             "key Right up", "wait 300"]
    for _ in range(60):
        lines += ["key Left down", "frames 1", "key Left up", "key J down", "frames 2", "state", "key J up",
                  "wait 250"]
    lines += ["wait 4000", "state", "screenshot " + os.path.join(work, "debris.png"), "quit"]
    out = subprocess.run([zombie, "--headless", "--data-dir", data, "--start-level", "2", "--seed", "3", "--script",
                          "-"], input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=180)
    expect(out.returncode == 0, "exit %d\n%s" % (out.returncode, out.stderr))
    states = [json.loads(l)["battle"] for l in out.stdout.splitlines() if l.startswith("{")]
    expect(states[0]["shellCount"] >= 1, "a pistol shot on the move threw no case", states[0])
    expect(any(s["debrisCount"] >= 3 for s in states[1:-1]), "no hit zombie threw fragments", states[-2])
    expect(states[-1]["debrisCount"] == 0 and states[-1]["shellCount"] == 0,
           "pieces outlived their 3 s", states[-1])
    expect(states[-1]["gravityY"] == -10, "the first blast sets gravity to -10", states[-1])


if __name__ == "__main__":
    main()
