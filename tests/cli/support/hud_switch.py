#!/usr/bin/env python3
"""A saved loadout of four weapons played as a player plays it: the swap button (reached with
tap-node) cycles the slots 1, 2, 3, 1, a second tap within 400 ms is ignored, a spare slot's own
button swaps that slot in, and the harness state shows the HUD as it stands.

Usage: hud_switch.py ZOMBIE WORKDIR
"""
import json
import os
import shutil
import struct
import subprocess
import sys

PISTOL, MACHINE_GUN, SWORD, GRENADE = 0, 1, 2, 3


def save(data, loadout):
    """Hero 0 with `loadout` in his four weapon slots, the first in hand; the guides seen."""
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    b = bytearray(1572)
    struct.pack_into("<i", b, 0, 5000)  # gold
    for h in range(6):
        struct.pack_into("<i", b, 1044 + h * 88, 1)
    struct.pack_into("<ii", b, 32, 0, loadout[0])
    b[1044 + 20] = 1
    for k, weapon in enumerate(loadout):
        struct.pack_into("<B3xi", b, 1044 + 24 + 8 * k, 1, weapon)
    open(os.path.join(data, "zombieData.dat"), "wb").write(bytes(b))
    open(os.path.join(data, "zombieDataGuide.dat"), "wb").write(struct.pack("<18i", *([1] * 18)))


def expect(cond, what, state=None):
    if not cond:
        sys.exit(what + ("\n" + json.dumps(state) if state is not None else ""))


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    save(data, [PISTOL, MACHINE_GUN, GRENADE, SWORD])
    lines = ["frames 240", "state"]
    for gap in ("wait 500", "frames 6", "wait 500", "wait 500", "wait 500"):
        lines += [gap, "tap-node switchButton", "state"]
    lines += ["wait 500", "tap-node spareSlot2", "state", "quit"]
    out = subprocess.run([zombie, "--headless", "--data-dir", data, "--start-level", "2", "--seed", "1", "--script",
                          "-"], input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=120)
    expect(out.returncode == 0, "exit %d\n%s" % (out.returncode, out.stderr))
    states = [json.loads(l)["battle"] for l in out.stdout.splitlines() if l.startswith("{")]
    first = states[0]["hud"]
    expect([s["weaponId"] for s in first["slots"]] == [PISTOL, MACHINE_GUN, GRENADE, SWORD] and
           all(s["loaded"] for s in first["slots"]) and first["slotCursor"] == 0, "the saved loadout", first)
    # In hand and the cursor after each tap; the second tap came 100 ms after the first.
    want = [(MACHINE_GUN, 1), (MACHINE_GUN, 1), (GRENADE, 2), (SWORD, 3), (PISTOL, 1)]
    got = [(s["weaponId"], s["hud"]["slotCursor"]) for s in states[1:6]]
    expect(got == want, "switch taps gave %s, not %s" % (got, want), states[5])
    expect(states[2]["hud"]["bullets"] == states[2]["bulletNum"], "the counter shows the machine gun's shots",
           states[2])
    expect(states[5]["hud"]["bullets"] is None, "the pistol shows no counter", states[5])
    # Slot 2 holds the machine gun again (swapped out by the grenade); its own button swaps it in.
    last = states[6]
    expect(last["weaponId"] == MACHINE_GUN and last["hud"]["slots"][2]["weaponId"] == PISTOL,
           "the spare slot's button swaps its weapon in", last)


if __name__ == "__main__":
    main()
