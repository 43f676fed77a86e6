#!/usr/bin/env python3
"""The pause, the revive offer and the failure as a player meets them in level 1: Back pauses and stops
everything, continue resumes, leave returns to the map, the background pauses; an idle hero's death
opens the offer (its bar full at once, half after 2.5 s, the failure after 5 s with the main file
saved); a revive paid with exactly the price leaves no diamonds; a watched video revives once.

Usage: pause_revive.py ZOMBIE WORKDIR
"""
import json
import os
import shutil
import struct
import subprocess
import sys


def save(data, diamonds):
    """A main save with every hero at level 1, the pistol in hand and `diamonds` blue diamonds."""
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    b = bytearray(1572)
    for h in range(6):
        struct.pack_into("<i", b, 1044 + h * 88, 1)
    struct.pack_into("<i", b, 4, diamonds)
    b[1044 + 20] = 1
    struct.pack_into("<B3xi", b, 1044 + 24, 1, 0)
    for k in range(1, 4):
        struct.pack_into("<B3xi", b, 1044 + 24 + 8 * k, 0, -1)
    open(os.path.join(data, "zombieData.dat"), "wb").write(bytes(b))
    # The skill guide has been seen: it would hold the battle once the skill has charged.
    open(os.path.join(data, "zombieDataGuide.dat"), "wb").write(struct.pack("<18i", *([0] * 6 + [1] + [0] * 11)))


def run(zombie, data, lines):
    script = "\n".join(lines + ["quit"]) + "\n"
    out = subprocess.run([zombie, "--headless", "--data-dir", data, "--start-level", "1", "--seed", "5",
                          "--script", "-"], input=script, capture_output=True, text=True, timeout=240)
    if out.returncode != 0:
        sys.exit(f"exit {out.returncode}\n{out.stderr}")
    expect("error" not in out.stderr.lower(), "the log has errors:\n" + out.stderr[-3000:])
    return [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]


def expect(cond, what, state=None):
    if not cond:
        sys.exit(what + ("\n" + json.dumps(state)[:3000] if state is not None else ""))


class Game:
    """The game driven line by line: a script that waits for what the battle shows."""

    def __init__(self, zombie, data, level=1, seed=5):
        self.p = subprocess.Popen([zombie, "--headless", "--data-dir", data, "--start-level", str(level), "--seed",
                                   str(seed),
                                   "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True, bufsize=1)

    def send(self, *lines):
        self.p.stdin.write("".join(l + "\n" for l in lines))
        self.p.stdin.flush()

    def state(self):
        self.send("state")
        while True:
            line = self.p.stdout.readline()
            if not line:
                sys.exit("the game ended early:\n" + self.p.stderr.read()[-3000:])
            if line.startswith("{"):
                return json.loads(line)

    def until(self, cond, step="frames 1", limit=12000):
        for _ in range(limit):
            s = self.state()
            if cond(s):
                return s
            self.send(step)
        expect(False, "waited in vain", s.get("battle"))

    def idle_death(self):
        """An idle hero is beaten down; the state as the revive offer opens."""
        self.send("frames 240")
        self.until(lambda s: s["battle"]["heroDying"], "frames 10")
        return self.until(lambda s: s["battle"]["reviveOffer"]["open"] or s["battle"]["failure"])

    def close(self):
        self.send("quit")
        _, err = self.p.communicate(timeout=60)
        expect(self.p.returncode == 0 and "error" not in err.lower(), "the game failed:\n" + err[-3000:])


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")

    # Back pauses and everything stops; continue goes on; Back again and leave: the map.
    save(data, 0)
    states = run(zombie, data, ["frames 240", "key D down", "frames 10", "back", "frames 40", "state", "frames 120",
                                "state", "key D up", "tap-node pause_goon", "frames 60", "state",
                                "background", "frames 2", "foreground", "frames 10", "state",
                                "tap-node pause_goon", "frames 60", "back", "frames 30", "tap-node pause_restart",
                                "frames 90", "state"])
    paused, later, going, bg, left = states
    expect(paused["battle"]["paused"] and paused["battle"]["isGamePause"], "Back did not pause", paused["battle"])
    expect(paused["battle"]["mainGameSceneIndex"] == 1, "paused by Back, not in state 1", paused["battle"])
    expect(later["battle"]["heroX"] == paused["battle"]["heroX"] and later["clock"] > paused["clock"],
           "the hero moved under the pause", later["battle"])
    expect(not going["battle"]["paused"] and not going["battle"]["isGamePause"], "continue did not resume",
           going["battle"])
    expect(bg["battle"]["paused"], "the background left no pause layer", bg["battle"])
    expect(left["battle"] is None and left["currentIndex"] == 4, "leave did not reach the map", left)

    # The hero dies: the offer, its countdown, the failure and the save.
    save(data, 0)
    before = os.path.getmtime(os.path.join(data, "zombieData.dat"))
    g = Game(zombie, data)
    first = g.idle_death()
    offer = first["battle"]["reviveOffer"]
    expect(offer["open"] and offer["percent"] == 100 and offer["price"] == 10, "the offer's bar or price", offer)
    t0 = first["clock"]
    half = g.until(lambda s: s["clock"] - t0 >= 2500)["battle"]["reviveOffer"]
    expect(49 <= half["percent"] <= 51, "the bar after 2.5 s", half)
    failed = g.until(lambda s: s["battle"]["failure"], limit=400)
    expect(5000 <= failed["clock"] - t0 <= 5050, f"the failure came after {failed['clock'] - t0} ms")
    expect(failed["battle"]["mainGameSceneIndex"] == 3 and not failed["battle"]["reviveOffer"]["open"],
           "the offer stayed open under the failure", failed["battle"])
    expect(os.path.getmtime(os.path.join(data, "zombieData.dat")) > before, "the main file was not saved")
    shot = os.path.join(work, "failure.png")
    g.send("frames 90", "screenshot " + shot, "back", "frames 30")
    expect(g.state()["currentIndex"] == 4, "Back on the failure did not reach the map")
    g.close()
    expect(os.path.getsize(shot) > 1000, "no failure screenshot")

    # Exactly the price: paid, the hero stands again, no diamond is left, and it is saved.
    save(data, 10)
    g = Game(zombie, data)
    g.idle_death()
    g.send("wait 1000", "tap-node button_yes", "frames 30")
    s = g.state()
    expect(s["blueDiamond"] == 0 and s["battle"]["heroLife"] > 0 and not s["battle"]["isGamePause"],
           "the paid revive", s["battle"])
    g.close()
    expect(struct.unpack_from("<i", open(os.path.join(data, "zombieData.dat"), "rb").read(), 4)[0] == 0,
           "the paid diamonds are not in the save")

    # A watched video revives; the next offer of the level has no video.
    save(data, 0)
    g = Game(zombie, data)
    offered = g.idle_death()["battle"]
    expect(offered["reviveOffer"]["videoAvailable"], "no video offered", offered)
    g.send("wait 1000", "tap-node button_no", "frames 5", "video-finish", "frames 30")
    revived = g.state()["battle"]
    expect(revived["heroLife"] > 0 and revived["videoReviveUsed"] and not revived["isGamePause"],
           "the video did not revive", revived)
    again = g.idle_death()["battle"]
    expect(again["reviveOffer"]["open"] and not again["reviveOffer"]["videoAvailable"] and
           again["reviveOffer"]["price"] == 20, "the second offer", again)
    g.close()


if __name__ == "__main__":
    main()
