#!/usr/bin/python3
"""The real game in a window on a virtual X display, resized after it opened: the whole design space
stays visible, scaled to fit with bars on the sides, so the attack button (bottom right) is inside
the window and looks as it does headless.

usage: window_resize_xvfb.py ZOMBIE WORKDIR
"""
import ctypes
import json
import os
import shutil
import subprocess
import sys
import time

from PIL import Image, ImageChops, ImageGrab, ImageStat

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_xvfb import start_xvfb  # noqa: E402

DESIGN_W, DESIGN_H = 960, 640
NEW_W, NEW_H = 1024, 768


def fail(msg, log=""):
    sys.stderr.write("window resize: %s\n%s\n" % (msg, log))
    sys.exit(1)


def mse(a, b):
    return sum(v * v for v in ImageStat.Stat(ImageChops.difference(a, b)).rms) / 3.0


def resize_window(display, title, w, h):
    """Moves the top-level window called `title` to the screen's corner and resizes it, as a window
    manager would on the player's request (there is none on Xvfb)."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    x11.XMoveResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        fail("cannot open the display %s" % display)
    root_ret, parent_ret = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    x11.XQueryTree(dpy, x11.XDefaultRootWindow(dpy), ctypes.byref(root_ret), ctypes.byref(parent_ret),
                   ctypes.byref(children), ctypes.byref(count))
    found = False
    for i in range(count.value):
        name = ctypes.c_char_p()
        if x11.XFetchName(dpy, children[i], ctypes.byref(name)) and name.value == title.encode():
            x11.XMoveResizeWindow(dpy, children[i], 0, 0, w, h)
            found = True
    x11.XSync(dpy, 0)
    x11.XCloseDisplay(dpy)
    return found


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    if not shutil.which("Xvfb"):
        print("no Xvfb here; skipped")
        return 77  # ctest's skip code for these tests: a missing display server is not a pass
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    args = ["--start-level", "0", "--seed", "5"]

    # Where the attack button is and how the level looks, headless at the design size, a picture every
    # quarter second: the window is compared with the closest moment, as its start takes its own time.
    script = os.path.join(work, "shot.script")
    shots = [os.path.join(work, "headless-%02d.png" % i) for i in range(24)]
    with open(script, "w") as f:
        f.write("frames 30\ndump\n")
        for shot in shots:
            f.write("frames 15\nscreenshot %s\n" % shot)
        f.write("quit\n")
    out = subprocess.run([zombie, "--headless", "--data-dir", os.path.join(work, "data-headless"), "--script", script,
                          *args], check=True, stdin=subprocess.DEVNULL, capture_output=True, text=True).stdout
    button = None
    for line in out.splitlines():
        if line.startswith("{") and '"attackButton"' in line:
            stack = [json.loads(line)]
            while stack:
                n = stack.pop()
                if n.get("name") == "attackButton":
                    button = n
                stack.extend(n.get("children", []))
    if not button:
        fail("no attack button in the headless dump")

    xvfb, display = start_xvfb()
    game = None
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        log = open(os.path.join(work, "game.log"), "w")
        # Xvfb's OpenGL runs on the processor, which the game by itself would leave for its software
        # renderer; asked for by name, the window draws on it, the path a graphics card takes.
        game = subprocess.Popen([zombie, "--verbose", "--renderer", "accelerated", "--data-dir",
                                 os.path.join(work, "data"), *args], env=env,
                                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        deadline = time.time() + 15
        while time.time() < deadline and not resize_window(display, "Zombie", NEW_W, NEW_H):
            time.sleep(0.2)
        if time.time() >= deadline:
            fail("the window did not open", open(os.path.join(work, "game.log")).read())
        # Long enough for the guide's first step to settle, which the headless pictures reach too.
        time.sleep(4.0)
        if game.poll() is not None:
            fail("the game ended on its own", open(os.path.join(work, "game.log")).read())
        window = ImageGrab.grab(xdisplay=display).convert("RGB").crop((0, 0, NEW_W, NEW_H))
        window.save(os.path.join(work, "window.png"))
    finally:
        if game and game.poll() is None:
            game.terminate()
            try:
                game.wait(10)
            except subprocess.TimeoutExpired:
                game.kill()
        xvfb.terminate()
        xvfb.wait(10)

    # The design space, scaled to fit: 1024 x 683 with bars above and below.
    scale = min(NEW_W / DESIGN_W, NEW_H / DESIGN_H)
    pw, ph = round(DESIGN_W * scale), round(DESIGN_H * scale)
    left, top = (NEW_W - pw) // 2, (NEW_H - ph) // 2
    picture = window.crop((left, top, left + pw, top + ph))
    headless = min((Image.open(s).convert("RGB") for s in shots),
                   key=lambda h: mse(picture, h.resize((pw, ph), Image.BILINEAR)))
    expected = headless.resize((pw, ph), Image.BILINEAR)
    whole, blank = mse(picture, expected), mse(Image.new("RGB", (pw, ph)), expected)
    bx, by = left + button["x"] * scale, top + button["y"] * scale
    bw, bh = button["width"] * scale, button["height"] * scale
    box = tuple(round(v) for v in (bx, by, bx + bw, by + bh))
    seen = window.crop(box)
    want = headless.crop((button["x"], button["y"], button["x"] + button["width"],
                          button["y"] + button["height"])).resize(seen.size, Image.BILINEAR)
    at_button, button_blank = mse(seen, want), mse(Image.new("RGB", seen.size), want)
    bars = window.crop((0, 0, NEW_W, top)).getextrema()
    print("resized to %dx%d: picture %dx%d at %d,%d; whole picture mse %.1f (black %.1f); attack button at %s "
          "mse %.1f (black %.1f)" % (NEW_W, NEW_H, pw, ph, left, top, whole, blank, box, at_button, button_blank))
    if not (0 <= box[0] and box[2] <= NEW_W and 0 <= box[1] and box[3] <= NEW_H):
        fail("the attack button %s is not inside the %dx%d window" % (box, NEW_W, NEW_H))
    if at_button > 0.25 * button_blank:
        fail("the attack button is not where the scaled picture puts it; see %s" % work)
    if whole > 0.25 * blank:
        fail("the window does not show the whole design space; see %s" % work)
    if "drawing on the accelerated renderer" not in open(os.path.join(work, "game.log")).read():
        fail("the window did not draw on the accelerated renderer", open(os.path.join(work, "game.log")).read())
    if any(hi > 8 for lo, hi in bars):
        fail("the bars above the picture are not black: %s" % (bars,))
    return 0


if __name__ == "__main__":
    sys.exit(main())
