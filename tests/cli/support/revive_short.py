#!/usr/bin/env python3
"""A fallen hero without the diamonds for a revive, as a player meets it in level 24: with none the
offer still opens, counts down 5 s and leads to the failure and its button back to the map; with too
few for the second revive its "yes" shows the not-enough-diamonds notice, which holds the battle
(no countdown under it) until its button opens the failure, and keeps the diamonds. Going to the
background while the hero falls and continuing still brings the offer. The bot, out of diamonds,
ends its run with a lost level.

Usage: revive_short.py ZOMBIE WORKDIR
"""
import json
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pause_revive import Game, expect, save  # noqa: E402

LEVEL, SEED = 24, 1


def fall(g):
    """Tap attack until the hero falls; the state as the revive offer opens (or anything else ends
    the fall)."""
    for _ in range(3000):
        s = g.state()
        b = s["battle"]
        if b["heroDying"]:
            return g.until(lambda s: s["battle"]["reviveOffer"]["open"] or s["battle"]["failure"] or
                           s["battle"]["notice"], limit=6000)
        expect(not b["failure"] and b["mainGameSceneIndex"] != 2, "the level ended before the hero fell", b)
        g.send("key J down", "frames 3", "key J up", "frames 8")
    expect(False, "the hero never fell", b)


def back_to_map(g, failed):
    expect(failed["battle"]["failure"] and failed["battle"]["mainGameSceneIndex"] == 3,
           "no failure layer", failed["battle"])
    # The failure's button comes once its animation has played.
    g.send("frames 120", "tap-node fail_back", "frames 30")
    s = g.state()
    expect(s["battle"] is None and s["currentIndex"] == 4, "the failure's button did not reach the map", s)


def diamonds_saved(data):
    return struct.unpack_from("<i", open(os.path.join(data, "zombieData.dat"), "rb").read(), 4)[0]


def no_diamonds(zombie, data):
    save(data, 0)
    g = Game(zombie, data, LEVEL, SEED)
    g.send("frames 240")
    first = fall(g)
    offer = first["battle"]["reviveOffer"]
    expect(offer["open"] and offer["price"] == 10 and offer["percent"] == 100, "no full offer at 0 diamonds",
           first["battle"])
    t0 = first["clock"]
    failed = g.until(lambda s: s["battle"]["failure"], limit=400)
    expect(5000 <= failed["clock"] - t0 <= 5050, f"the failure came after {failed['clock'] - t0} ms")
    back_to_map(g, failed)
    g.close()


def short_for_second(zombie, data):
    """25 diamonds: the first revive (10) is paid, the second (20) is not."""
    save(data, 25)
    g = Game(zombie, data, LEVEL, SEED)
    g.send("frames 240")
    fall(g)
    g.send("frames 36", "tap-node button_yes", "frames 30")
    paid = g.state()
    expect(paid["blueDiamond"] == 15 and paid["battle"]["heroLife"] > 0, "the first revive was not paid",
           paid["battle"])
    second = fall(g)["battle"]
    expect(second["reviveOffer"]["open"] and second["reviveOffer"]["price"] == 20, "the second offer", second)
    g.send("frames 36", "tap-node button_yes", "frames 30")
    held = g.state()
    b = held["battle"]
    expect(b["notice"] and not b["reviveOffer"]["open"] and not b["failure"] and held["blueDiamond"] == 15,
           "a yes short of diamonds did not show the notice alone, or charged", b)
    g.send("wait 6000")
    later = g.state()["battle"]
    expect(later["notice"] and not later["failure"] and later["heroLife"] == 0,
           "the notice did not hold the fallen battle", later)
    g.send("tap-node button_no", "frames 30")
    back_to_map(g, g.state())
    g.close()
    expect(diamonds_saved(data) == 15, "the unpaid revive changed the saved diamonds")


def background_while_falling(zombie, data):
    save(data, 0)
    g = Game(zombie, data, LEVEL, SEED)
    g.send("frames 240")
    for _ in range(3000):
        b = g.state()["battle"]
        if b["heroDying"]:
            break
        g.send("key J down", "frames 3", "key J up", "frames 8")
    expect(b["heroDying"] and not b["reviveOffer"]["open"], "the hero never fell", b)
    g.send("background", "frames 2", "foreground", "frames 10", "tap-node pause_goon", "frames 60")
    s = g.until(lambda s: s["battle"]["reviveOffer"]["open"] or s["battle"]["failure"], "frames 10", limit=300)
    expect(s["battle"]["reviveOffer"]["open"] and s["battle"]["reviveOffer"]["percent"] >= 90,
           "after a pause in the fall no fresh offer came", s["battle"])
    failed = g.until(lambda s: s["battle"]["failure"], limit=400)
    back_to_map(g, failed)
    g.close()


def bot_out_of_diamonds(zombie, data):
    save(data, 0)
    out = subprocess.run([zombie, "--autoplay", str(LEVEL), "--seed", str(SEED), "--headless", "--data-dir", data],
                         capture_output=True, text=True, timeout=600)
    expect(out.returncode == 0, f"the bot's run failed: exit {out.returncode}\n{out.stderr[-2000:]}")
    lines = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    expect(len(lines) == 1 and lines[0]["won"] is False, "the bot's run did not end lost:\n" + out.stdout[-2000:])


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    no_diamonds(zombie, data)
    short_for_second(zombie, data)
    background_while_falling(zombie, data)
    bot_out_of_diamonds(zombie, data)


if __name__ == "__main__":
    main()
