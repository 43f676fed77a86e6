#!/usr/bin/python3
"""Loudness on the command line: it reaches the sound device, is remembered in the data folder's
settings.txt for the next run (one option changes only its own value), leaves the six save files
alone, and a damaged settings file costs its bad line only.

usage: sound_settings.py ZOMBIE WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys


def run(zombie, data, *args):
    p = subprocess.run([zombie, "--headless", "--data-dir", data, *args], input="frames 2\nstate\nquit\n",
                       capture_output=True, text=True)
    state = None
    for line in p.stdout.splitlines():
        if line.startswith("{") and '"audio"' in line:
            state = json.loads(line)
    return p.returncode, state, p.stderr


def volumes(state):
    return state["audio"]["musicVolume"], state["audio"]["effectsVolume"]


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    failures = []

    def check(what, got, want):
        if got != want:
            failures.append("%s: got %r, expected %r" % (what, got, want))

    rc, state, err = run(zombie, data)
    check("fresh start", (rc, volumes(state)), (0, (100, 100)))
    check("no settings file without an option", os.path.exists(os.path.join(data, "settings.txt")), False)

    saves_before = sorted(f for f in os.listdir(data) if f != "settings.txt")
    rc, state, err = run(zombie, data, "--music-volume", "30")
    check("--music-volume 30", volumes(state), (30, 100))
    rc, state, err = run(zombie, data, "--sfx-volume", "0")
    check("--sfx-volume 0 keeps the music's", volumes(state), (30, 0))
    rc, state, err = run(zombie, data)
    check("remembered", volumes(state), (30, 0))
    check("the save files are the same ones", sorted(f for f in os.listdir(data) if f != "settings.txt"), saves_before)

    with open(os.path.join(data, "settings.txt"), "w") as f:
        f.write("music-volume loud\nsfx-volume 55\n\x00\x01garbage\n")
    rc, state, err = run(zombie, data)
    check("damaged file", (rc, volumes(state)), (0, (100, 55)))
    check("damaged line logged", "settings.txt line 1" in err and "settings.txt line 3" in err, True)

    for bad in ("101", "-1", "half", ""):
        rc, state, err = run(zombie, data, "--music-volume", bad)
        check("--music-volume %r refused" % bad, (rc, "--music-volume" in err), (2, True))

    if failures:
        sys.stderr.write("\n".join(failures) + "\n")
        return 1
    print("sound settings: all cases behave")
    return 0


if __name__ == "__main__":
    sys.exit(main())
