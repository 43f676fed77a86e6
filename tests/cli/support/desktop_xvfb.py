#!/usr/bin/python3
"""The real game in a window on a virtual X display: the window opens at 960 x 640, shows what the
headless run of the same start draws, and a quit request (SIGTERM, which SDL turns into a window
quit) ends the game cleanly.

usage: desktop_xvfb.py ZOMBIE WORKDIR
"""
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

from PIL import Image, ImageChops, ImageGrab, ImageStat

SCREEN_W, SCREEN_H = 1280, 800
WIN_W, WIN_H = 960, 640


def fail(msg, log=""):
    sys.stderr.write("desktop window: %s\n%s\n" % (msg, log))
    sys.exit(1)


def start_xvfb():
    # -displayfd lets the server pick a free display, so parallel runs never collide.
    r, w = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H), "-br", "-nolisten", "tcp"],
        pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    with os.fdopen(r, "rb") as f:
        while not number.endswith(b"\n"):
            c = f.read(1)
            if not c:
                break
            number += c
    if not number.strip():
        xvfb.kill()
        fail("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    if not shutil.which("Xvfb"):
        print("no Xvfb here; skipped")
        return 77  # ctest's skip code for these tests: a missing display server is not a pass
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    # What the player should see: the same start, drawn headless after the same few frames.
    with open(os.path.join(work, "shot.script"), "w") as f:
        f.write("frames 30\nscreenshot %s\nquit\n" % os.path.join(work, "headless.png"))
    subprocess.run([zombie, "--headless", "--data-dir", os.path.join(work, "data-headless"), "--script",
                    os.path.join(work, "shot.script")], check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    xvfb, display = start_xvfb()
    log_lines = []
    game = None
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        # --verbose: the "desktop: window" line is an info line, which a normal run does not show.
        game = subprocess.Popen([zombie, "--verbose", "--data-dir", os.path.join(work, "data")], env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        opened = threading.Event()

        def read():
            for line in game.stdout:
                text = line.decode(errors="replace")
                log_lines.append(text)
                if "desktop: window" in text:
                    opened.set()

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        if not opened.wait(15):
            game.kill()
            fail("no window opened", "".join(log_lines))
        opened_line = next(l for l in log_lines if "desktop: window" in l)
        if "window %dx%d on x11" % (WIN_W, WIN_H) not in opened_line:
            game.kill()
            fail("expected a %dx%d x11 window" % (WIN_W, WIN_H), opened_line)

        # No window manager: SDL centres the window on the screen. Let the scene run a moment, then
        # compare the window's pixels with the headless picture.
        time.sleep(2.0)
        if game.poll() is not None:
            fail("the game ended on its own", "".join(log_lines))
        screen = ImageGrab.grab(xdisplay=display).convert("RGB")
        left, top = (SCREEN_W - WIN_W) // 2, (SCREEN_H - WIN_H) // 2
        window = screen.crop((left, top, left + WIN_W, top + WIN_H))
        window.save(os.path.join(work, "window.png"))
        expected = Image.open(os.path.join(work, "headless.png")).convert("RGB")
        def mse(a, b):
            return sum(v * v for v in ImageStat.Stat(ImageChops.difference(a, b)).rms) / 3.0

        got = mse(window, expected)
        # A scene that animates differs a little between the two runs; an empty or wrong window
        # differs about as much as a black picture does.
        blank = mse(Image.new("RGB", (WIN_W, WIN_H)), expected)
        colours = len(window.getcolors(WIN_W * WIN_H) or [])
        print("window vs headless picture: mse %.1f (a black window: %.1f), %d colours" % (got, blank, colours))
        if colours < 8:
            fail("the window shows no scene (%d colours); see %s" % (colours, work))
        if got > 100.0 and got > 0.25 * blank:
            fail("the window differs from the headless picture (mse %.1f); see %s" % (got, work))

        game.send_signal(signal.SIGTERM)
        try:
            rc = game.wait(15)
        except subprocess.TimeoutExpired:
            game.kill()
            fail("the game did not end on a quit request", "".join(log_lines))
        reader.join(5)
        if rc != 0:
            fail("exit status %d after a quit request" % rc, "".join(log_lines))
    finally:
        if game and game.poll() is None:
            game.kill()
        xvfb.terminate()
        xvfb.wait(10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
