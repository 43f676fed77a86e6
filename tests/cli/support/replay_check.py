#!/usr/bin/env python3
"""A bot's recorded run played back ends in the very same `state` (byte for byte), on a level with a
revive; a replay refuses a data folder other than the one it started from, and a file that is not a
replay, with one line and exit status 2. A run from a --loadout replays with the same loadout.

Usage: replay_check.py ZOMBIE WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pause_revive import save  # noqa: E402

LEVEL = "18"  # the bot falls here and pays a revive


def zombie(exe, *args):
    # Headless even where there is a display: a window would play at the game's own pace.
    return subprocess.run([exe, "--headless", *args], capture_output=True, text=True, timeout=300)


def main():
    exe, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    played, fresh = os.path.join(work, "played"), os.path.join(work, "fresh")
    save(played, 100000)
    shutil.copytree(played, fresh)
    record = os.path.join(work, "run.replay")
    out = zombie(exe, "--autoplay", LEVEL, "--seed", "1", "--data-dir", played, "--record", record)
    lines = [l for l in out.stdout.splitlines() if l.startswith("{")]
    if out.returncode != 0 or len(lines) != 1 or json.loads(lines[0])["revives"] < 1:
        sys.exit(f"the recorded run: exit {out.returncode}\n{out.stdout}\n{out.stderr[-2000:]}")
    recorded = [l[6:].rstrip("\n") for l in open(record) if l.startswith("state ")]
    back = zombie(exe, "--replay", record, "--data-dir", fresh)
    if back.returncode != 0 or back.stdout.splitlines() != recorded:
        sys.exit(f"the replay: exit {back.returncode}, its state differs\n{back.stderr[-2000:]}")

    # A run from a loadout: the digest is the one after the copy, so the same loadout replays it
    # from an empty folder, and an empty folder without it is refused.
    loadout = os.path.join(work, "loadout")
    save(loadout, 100000)
    with open(os.path.join(loadout, "notes.txt"), "w") as f:
        f.write("not a save file: never copied\n")
    loaded_record = os.path.join(work, "loadout.replay")
    out = zombie(exe, "--autoplay", "1", "--data-dir", os.path.join(work, "loaded"), "--loadout", loadout,
                 "--record", loaded_record)
    if out.returncode != 0 or os.path.exists(os.path.join(work, "loaded", "notes.txt")):
        sys.exit(f"the run from a loadout: exit {out.returncode}\n{out.stderr[-2000:]}")
    recorded = [l[6:].rstrip("\n") for l in open(loaded_record) if l.startswith("state ")]
    back = zombie(exe, "--replay", loaded_record, "--data-dir", os.path.join(work, "reloaded"), "--loadout", loadout)
    if back.returncode != 0 or back.stdout.splitlines() != recorded:
        sys.exit(f"the replay from the loadout: exit {back.returncode}\n{back.stderr[-2000:]}")
    bare = zombie(exe, "--replay", loaded_record, "--data-dir", os.path.join(work, "bare"))
    if bare.returncode != 2 or "is not the one the replay started from" not in bare.stderr:
        sys.exit(f"a replay without its loadout: exit {bare.returncode}\n{bare.stderr}")
    empty = os.path.join(work, "no-saves")
    os.makedirs(empty)
    r = zombie(exe, "--autoplay", "1", "--data-dir", os.path.join(work, "unused"), "--loadout", empty)
    if r.returncode != 2 or "holds no save file" not in r.stderr or len(r.stderr.splitlines()) != 1:
        sys.exit(f"an empty loadout: exit {r.returncode}\n{r.stderr}")

    # Played from the folder the run left behind, the replay would not be the same run.
    wrong = zombie(exe, "--replay", record, "--data-dir", played)
    if wrong.returncode != 2 or "is not the one the replay started from" not in wrong.stderr:
        sys.exit(f"a changed data folder: exit {wrong.returncode}\n{wrong.stderr}")
    bad = os.path.join(work, "bad.replay")
    with open(bad, "w") as f:
        f.write("zombie-replay 1\nlevel 3\n")
    for path, what in ((bad, "lacks its level, seed, clock or data digest"),
                       (os.path.join(work, "none"), "cannot read the replay")):
        r = zombie(exe, "--replay", path, "--data-dir", fresh)
        if r.returncode != 2 or what not in r.stderr or len(r.stderr.splitlines()) != 1:
            sys.exit(f"{path}: exit {r.returncode}\n{r.stderr}")


if __name__ == "__main__":
    main()
