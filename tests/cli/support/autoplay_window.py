#!/usr/bin/python3
"""Watching the bot: without --headless, on a (virtual) display, it plays in the window at the
game's own pace, and its run is the very run it makes headless. Closing the window stops it with a
line saying so.

usage: autoplay_window.py ZOMBIE WORKDIR
"""
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_xvfb import start_xvfb  # noqa: E402
from pause_revive import save  # noqa: E402

from PIL import ImageGrab  # noqa: E402

LEVEL = "0"


def fail(msg):
    sys.stderr.write("autoplay in a window: %s\n" % msg)
    sys.exit(1)


def result(stdout):
    lines = [l for l in stdout.splitlines() if l.startswith("{")]
    return json.loads(lines[0]) if len(lines) == 1 else None


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    if not shutil.which("Xvfb"):
        print("no Xvfb here; skipped")
        return 77  # ctest's skip code for these tests: a missing display server is not a pass
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for name in ("headless", "window", "closed"):
        save(os.path.join(work, name), 100000)
        # The battle's guides followed, as in the other bot tests.
        with open(os.path.join(work, name, "zombieDataGuide.dat"), "wb") as f:
            f.write(struct.pack("<18i", *([0] * 6 + [1, 1, 1] + [0] * 9)))
    headless = subprocess.run([zombie, "--autoplay", LEVEL, "--headless", "--data-dir", os.path.join(work, "headless")],
                              capture_output=True, text=True, timeout=120)
    expected = result(headless.stdout)
    if headless.returncode != 0 or not expected:
        fail("the headless run: exit %d\n%s" % (headless.returncode, headless.stderr[-1000:]))

    xvfb, display = start_xvfb()
    games = []
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)

        def start(name):
            game = subprocess.Popen([zombie, "--autoplay", LEVEL, "--data-dir", os.path.join(work, name)], env=env,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            games.append(game)
            return game

        began = time.monotonic()
        game = start("window")
        time.sleep(8)
        shot = ImageGrab.grab(xdisplay=display).convert("RGB")
        shot.save(os.path.join(work, "window.png"))
        colours = len(shot.getcolors(shot.width * shot.height) or [])
        if colours < 8:
            fail("the window shows no battle (%d colours); see %s" % (colours, work))
        out, err = game.communicate(timeout=300)
        wall = time.monotonic() - began
        got = result(out)
        print("window: %s in %.1f s wall" % (json.dumps(got), wall))
        if game.returncode != 0 or got != expected:
            fail("the window's run differs from the headless one: %s against %s\n%s" % (got, expected, err[-1000:]))
        # Shown at its pace, the run cannot take less wall time than the game time it plays.
        if wall < got["timeMs"] / 1000.0:
            fail("%.1f s of game went by in %.1f s: not at the game's pace" % (got["timeMs"] / 1000.0, wall))

        closed = start("closed")
        time.sleep(4)
        closed.send_signal(signal.SIGTERM)  # SDL turns it into the window's quit
        out, err = closed.communicate(timeout=30)
        if closed.returncode != 2 or "the game ended before the level did" not in err or result(out):
            fail("a closed window: exit %d\n%s" % (closed.returncode, err[-1000:]))
    finally:
        for g in games:
            if g.poll() is None:
                g.kill()
        xvfb.terminate()
        xvfb.wait(10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
