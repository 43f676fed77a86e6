#!/usr/bin/python3
"""The battle HUD on 960 x 640, 1136 x 640 and 1024 x 768 windows: every widget where the design
space puts it (right-hand widgets shifted by R = (W / 960 - 1) x 800, the lower right block by
B = (H / 640 - 1) x 128), checked in the dump and in the screenshot's colours; the harness state
shows the HUD; the pause button is reached with tap-node.

Usage: hud_shapes.py ZOMBIE WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys

from PIL import Image

CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "catalogue",
                         "frames.json")


def frame_colours():
    colours = {}
    for atlas in json.load(open(CATALOGUE))["atlases"]:
        for entry in atlas["frames"]:
            name, colour = entry[0], entry[4] if len(entry) > 4 else None
            if not isinstance(colour, str):
                continue
            colours[name] = tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return colours


def fail(what):
    sys.exit(what)


def find(node, name):
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        hit = find(c, name)
        if hit:
            return hit
    return None


def share_near(img, x, y, colour, half=6, tolerance=40):
    """Share of the pixels of a small box around (x, y) that are close to `colour`."""
    near = total = 0
    for px in range(int(x) - half, int(x) + half + 1):
        for py in range(int(y) - half, int(y) + half + 1):
            if 0 <= px < img.width and 0 <= py < img.height:
                total += 1
                p = img.getpixel((px, py))[:3]
                near += max(abs(a - b) for a, b in zip(p, colour)) <= tolerance
    return near / max(total, 1)


def run(zombie, work, w, h):
    data = os.path.join(work, "data-%dx%d" % (w, h))
    shutil.rmtree(data, ignore_errors=True)
    shot = os.path.join(work, "hud-%dx%d.png" % (w, h))
    script = "\n".join(["frames 240", "dump", "state", "screenshot " + shot, "tap-node pauseButton", "state",
                        "tap-node pause_goon", "frames 60", "state", "quit"]) + "\n"
    out = subprocess.run([zombie, "--headless", "--data-dir", data, "--size", "%dx%d" % (w, h), "--start-level", "2",
                          "--seed", "4", "--script", "-"], input=script, capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        fail("%gx%g: exit %d\n%s" % (w, h, out.returncode, out.stderr))
    lines = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    return lines[0], [l["battle"] for l in lines[1:]], Image.open(shot).convert("RGB")


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    colours = frame_colours()
    for fw, fh in ((960, 640), (1136, 640), (1024, 768)):
        dump, states, img = run(zombie, work, fw, fh)
        # The window in points: the design space widened or heightened to the frame's shape.
        w, h = (640 * fw / fh, 640) if fw / fh >= 1.5 else (960, 960 * fh / fw)
        R, B = (w / 960 - 1) * 800, (h / 640 - 1) * 128
        img = img.resize((round(w), round(h)))
        # name: centre (from the top left), frame, where to sample its colour (offset from the centre)
        widgets = {
            "weaponFrame": ((74, 78), "gamescene_red.png", (0, 40)),
            "spareSlot1": ((168, 97), "gamescene_blue.png", (0, 38)),
            "spareSlot2": ((255, 97), "gamescene_blue.png", (0, 38)),
            "spareSlot3": ((341, 97), "gamescene_blue.png", (0, 38)),
            "goldIcon": ((w - 130, 64), "gamescene_money.png", (12, 0)),
            "pauseButton": ((w - 45, 58), "gameScene_pause.png", (22, 0)),
            "switchButton": ((R + 900, B + 430), "gamescene_exchange.png", (0, 40)),
            "skillButton": ((R + 730, B + 547), "gamescene_skill_black.png", (0, 60)),
            "attackButton": ((R + 816 + 65, B + 499 + 65), "gameScene_attack.png", (0, 45)),
            "reloadButton": ((R + 780, B + 440), None, None),
            "skillCharge": ((R + 730, B + 547), None, None),
        }
        for name, ((cx, cy), frame, offset) in widgets.items():
            node = find(dump, name)
            if not node:
                fail("%gx%g: no widget %s in the dump" % (w, h, name))
            x, y = node["x"] + node["width"] / 2, node["y"] + node["height"] / 2
            if abs(x - cx) > 0.51 or abs(y - cy) > 0.51:
                fail("%gx%g: %s centred at (%.1f, %.1f), not (%.1f, %.1f)" % (w, h, name, x, y, cx, cy))
            if frame and share_near(img, cx + offset[0], cy + offset[1], colours[frame]) < 0.5:
                fail("%gx%g: the screenshot does not show %s at (%.0f, %.0f)" % (w, h, name, cx, cy))
        if find(dump, "reloadHint")["visible"]:
            fail("%gx%g: the reload hint shows with a full pistol" % (w, h))
        # The life bar group is lifted by (H / 640 - 1) x 560.
        bar = find(dump, "hp_blood")
        top = h - (612 + (h / 640 - 1) * 560) - bar["height"] / 2
        if abs(bar["y"] - top) > 0.51:
            fail("%gx%g: life bar top at %.1f, not %.1f" % (w, h, bar["y"], top))
        gold = find(dump, "goldCount")
        if abs(gold["x"] - (w - 195)) > 0.51 or gold["text"] != "1000":
            fail("%gx%g: gold counter %s" % (w, h, gold))

        first, paused, going = states
        for key in ("hud", "debrisCount", "shellCount", "gravityY", "readyDone", "skillRunning"):
            if key not in first:
                fail("%gx%g: the battle state lacks %s" % (w, h, key))
        hud = first["hud"]
        for key in ("gold", "bullets", "slots", "slotCursor", "reloadHint", "skillCharged", "chargeRemaining"):
            if key not in hud:
                fail("%gx%g: the hud state lacks %s" % (w, h, key))
        if hud["gold"] != 1000 or hud["bullets"] is not None or len(hud["slots"]) != 4 or not first["readyDone"] or first["gravityY"] != -20:
            fail("%gx%g: unexpected state %s" % (w, h, json.dumps(first)))
        if not paused["isGamePause"] or going["isGamePause"]:
            fail("%gx%g: the pause button does not pause and go on: %s / %s" % (w, h, paused["isGamePause"],
                                                                               going["isGamePause"]))
    print("hud_shapes: 3 window shapes checked")


if __name__ == "__main__":
    main()
