#!/usr/bin/env python3
"""The hero's life as a player meets it in a hard level (29, doctor zombies whose blasts keep the game
running after a death): a player taps attack and pays every revive offer. The life never leaves
0..max; a fallen hero stays in his death (no swing stands him up), kills nothing and cannot win; every
death opens the offer, and a paid revive gives the whole life back. Then the bot plays the level to its
end: the end state has no negative life and no victory under a fallen hero or an open offer. In an
escort level the escort's bar follows the life down to 0 and back.

Usage: hero_life.py ZOMBIE WORKDIR
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pause_revive import Game, expect, save  # noqa: E402

LEVEL, SEED = 29, 1
ESCORT_LEVEL = 20
ESCORT_TASKS = (6, 7, 9)


def tapping_player(zombie, data, revives):
    g = Game(zombie, data, LEVEL, SEED)
    g.send("frames 240")
    offers, kills_at_fall, revived = 0, None, []
    for _ in range(6000):
        s = g.state()
        b = s["battle"]
        life, top = b["heroLife"], b["heroMaxLife"]
        expect(0 <= life <= top, f"the hero's life is {life} of {top}", b)
        if b["heroDying"]:
            expect(b["task"]["type"] in ESCORT_TASKS or b["actionState"] == 5,
                   "a fallen hero was stood up from his death", b)
            expect(b["mainGameSceneIndex"] != 2 and not b["task"]["won"], "a fallen hero won the level", b)
            if kills_at_fall is None:
                kills_at_fall = b["levelKills"]
            expect(b["levelKills"] == kills_at_fall, "a fallen hero kept killing", b)
        else:
            kills_at_fall = None
        if b["reviveOffer"]["open"]:
            offers += 1
            expect(life == 0, "the offer opened over a living hero", b)
            if offers > revives:
                break
            g.send("frames 36", "tap-node button_yes", "frames 2")
            revived.append(g.state()["battle"])
            continue
        if b["failure"] or b["mainGameSceneIndex"] == 2:
            break
        g.send("key J down", "frames 3", "key J up", "frames 8")
    g.close()
    # Falling again after each revive also shows that the revive animation's shelter ends.
    expect(offers > revives, f"the hero fell {offers} times: the level should beat a level-1 pistol")
    for b in revived:
        expect(b["heroLife"] == b["heroMaxLife"] and b["heroDown"] and not b["reviveOffer"]["open"],
               "a paid revive did not give the whole life back, in the revive animation's shelter", b)


def escort_bar(zombie, data):
    """In an escort level the hero's life is the escort's: her bar empties with the killing blow and
    fills again with the revive."""
    g = Game(zombie, data, ESCORT_LEVEL, SEED)
    g.send("frames 240")
    down = g.until(lambda s: s["battle"]["reviveOffer"]["open"], "frames 10")["battle"]
    expect(down["heroLife"] == 0 and down["npc"]["life"] == 0 and down["npc"]["barPercent"] == 0,
           "the escort fell with her bar still showing life", down)
    g.send("frames 36", "tap-node button_yes", "frames 2")
    up = g.state()["battle"]
    expect(up["npc"]["life"] == up["heroMaxLife"] and up["npc"]["barPercent"] == 100,
           "the revive did not fill the escort's bar", up)
    g.close()


def bot_end(zombie, data):
    out = subprocess.run([zombie, "--headless", "--data-dir", data, "--start-level", str(LEVEL), "--seed", str(SEED),
                          "--script", "-"], input=f"autoplay {LEVEL} {SEED}\nstate\nquit\n", capture_output=True,
                         text=True, timeout=600)
    expect(out.returncode == 0, f"exit {out.returncode}\n{out.stderr[-3000:]}")
    states = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{") and '"battle"' in l]
    expect(states, "no state after the bot's run:\n" + out.stdout[-2000:])
    b = states[-1]["battle"]
    expect(b["heroLife"] >= 0, f"the bot's run ended with the hero's life at {b['heroLife']}", b)
    expect(b["level"] == LEVEL and b["mapIndex"] in (0, 1), "the state names another level, or no map kind", b)
    if b["mainGameSceneIndex"] == 2:
        expect(not b["heroDying"] and not b["reviveOffer"]["open"], "a victory under a fallen hero", b)


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    save(data, 100000)
    tapping_player(zombie, data, revives=3)
    save(data, 100000)
    escort_bar(zombie, data)
    save(data, 100000)
    bot_end(zombie, data)


if __name__ == "__main__":
    main()
