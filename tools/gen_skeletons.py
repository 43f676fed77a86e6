#!/usr/bin/python3
"""Builds every skeleton and armature of tools/catalogue/animations.json as simple, readable figures.

For each atlas of the catalogue it draws the pictures its skeletons need and packs them into one page
(<atlas>.png plus the text <atlas>.atlas); for each skeleton it writes <file>.json (bones, slots,
region attachments and animations with rotate, translate, scale, attachment and colour timelines)
with every action of the catalogue, each lasting exactly its number of frames at 30 per second, and
the strongest pose on the action's marked hit frame. Armatures become <name>.ExportJson effect files
(docs/armature-format.md) with their pictures under armature/.

Figures: heroes and NPCs stand on their feet with a head, body, arms and legs (the hero's weapon and
front arm are separate skeletons on the same rig, so they move with the body); zombies are green and
shamble with their arms forward and lose an arm as they are hurt; explosions and hits grow and fade;
items drop in and bob; screen decorations pop in, pulse and pop out.

The output is deterministic. Usage: tools/gen_skeletons.py [--out DIR] [--catalogue FILE] [--check]
(--check writes nothing and fails when a file under DIR differs from what would be written).
"""
import argparse
import hashlib
import json
import math
import os
import shutil
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import art  # noqa: E402
ROOT = os.path.dirname(HERE)
FPS = 30.0
PAGE_WIDTH = 1024
PAD = 2
FONT_PATHS = ["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]


def font(size):
    for p in FONT_PATHS:
        if os.path.exists(p):
            return ImageFont.truetype(p, size)
    return ImageFont.load_default()


def name_colour(name, lo=60, span=150):
    d = hashlib.md5(name.encode()).digest()
    return tuple(lo + b % span for b in d[:3])


def darker(c, f=0.6):
    return tuple(max(0, min(255, int(v * f))) for v in c[:3])


def seconds(frames):
    """Duration whose frame count, truncated at 30 per second, is exactly `frames`."""
    return round((frames + 0.02) / FPS, 5)


def at(frames):
    return round(frames / FPS, 5)


# ---- pictures -------------------------------------------------------------------------------------

class Picture:
    def __init__(self, name, w, h, draw):
        self.name, self.w, self.h, self.draw = name, max(2, int(w)), max(2, int(h)), draw

    def render(self):
        img = Image.new("RGBA", (self.w, self.h), (0, 0, 0, 0))
        self.draw(ImageDraw.Draw(img), self.w, self.h)
        return img


# Words the game shows as pictures (its banners and the cover's title and button); no other picture
# carries text, a file name least of all. tools/test_gen_atlases.py holds the generator to this list.
CAPTIONS = {"ready": "READY", "next_wave_en": "NEXT WAVE", "success": "SUCCESS", "fail": "FAILED", "lvup": "LV UP",
            "cover": "ZOMBIE", "cover_button": "START", "splash": "VELMORA"}


def p_box(colour, radius=6, outline=None, label=None, label_colour=(255, 255, 255), icon=None):
    """A rounded box; `label` is a caption from CAPTIONS, `icon` one of tools/art.py's."""
    def draw(d, w, h):
        d.rounded_rectangle([1, 1, w - 2, h - 2], radius=min(radius, w // 2 - 1, h // 2 - 1), fill=colour + (255,),
                            outline=(outline or darker(colour)) + (255,), width=2)
        if icon:
            art.draw_icon_with(d, w, h, icon, colour)
        if label:
            f = font(max(8, min(h // 2, int(w / max(1, len(label)) * 1.4))))
            tw, th = d.textbbox((0, 0), label, font=f)[2:]
            d.text(((w - tw) / 2, (h - th) / 2 - 1), label, font=f, fill=label_colour + (255,))
    return draw


def p_ellipse(colour, outline=None, eyes=None):
    def draw(d, w, h):
        d.ellipse([1, 1, w - 2, h - 2], fill=colour + (255,), outline=(outline or darker(colour)) + (255,), width=2)
        if eyes:
            r = max(2, w // 10)
            for ex in (0.58, 0.8):
                d.ellipse([w * ex - r, h * 0.38 - r, w * ex + r, h * 0.38 + r], fill=eyes + (255,))
            d.line([w * 0.55, h * 0.7, w * 0.85, h * 0.66], fill=darker(colour, 0.35) + (255,), width=2)
    return draw


def p_burst(colour, points=10):
    def draw(d, w, h):
        cx, cy = w / 2, h / 2
        pts = []
        for i in range(points * 2):
            a = math.pi * i / points
            r = (0.5 if i % 2 == 0 else 0.24) * min(w, h)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        d.polygon(pts, fill=colour + (230,), outline=darker(colour) + (255,))
        d.ellipse([cx - w * 0.16, cy - h * 0.16, cx + w * 0.16, cy + h * 0.16], fill=(255, 250, 210, 255))
    return draw


def p_ring(colour, width=6):
    def draw(d, w, h):
        d.ellipse([2, 2, w - 3, h - 3], outline=colour + (255,), width=width)
    return draw


def p_frame(colour, width=8, radius=22):
    def draw(d, w, h):
        d.rounded_rectangle([1, 1, w - 2, h - 2], radius=radius, outline=colour + (255,), width=width)
    return draw


def p_finger(colour):
    # A pointing hand: the index finger's tip at the top edge, the fist below it.
    def draw(d, w, h):
        edge = darker(colour) + (255,)
        d.rounded_rectangle([w * 0.12, h * 0.42, w - 3, h - 2], radius=int(w * 0.22), fill=colour + (255,),
                            outline=edge, width=2)
        d.rounded_rectangle([w * 0.3, 1, w * 0.62, h * 0.6], radius=int(w * 0.16), fill=colour + (255,),
                            outline=edge, width=2)
        d.line([w * 0.36, h * 0.58, w * 0.56, h * 0.58], fill=colour + (255,), width=3)
        for k in range(3):
            y = h * (0.62 + 0.1 * k)
            d.line([w * 0.62, y, w * 0.86, y], fill=edge, width=1)
    return draw


def p_arrow(colour):
    def draw(d, w, h):
        d.polygon([(2, h * 0.3), (w * 0.6, h * 0.3), (w * 0.6, 2), (w - 2, h / 2), (w * 0.6, h - 2),
                   (w * 0.6, h * 0.7), (2, h * 0.7)], fill=colour + (255,), outline=darker(colour) + (255,))
    return draw


def p_arrow_left(colour):
    def draw(d, w, h):
        d.polygon([(w - 2, h * 0.3), (w * 0.4, h * 0.3), (w * 0.4, 2), (2, h / 2), (w * 0.4, h - 2),
                   (w * 0.4, h * 0.7), (w - 2, h * 0.7)], fill=colour + (255,), outline=darker(colour) + (255,))
    return draw


def p_crescent(colour):
    def draw(d, w, h):
        d.pieslice([2, 2, w - 2, h - 2], -70, 70, fill=colour + (220,))
        d.pieslice([2 - w * 0.3, 2, w - 2 - w * 0.3, h - 2], -80, 80, fill=(0, 0, 0, 0))
    return draw


def p_star(colour):
    def draw(d, w, h):
        cx, cy = w / 2, h / 2
        pts = []
        for i in range(10):
            a = -math.pi / 2 + math.pi * i / 5
            r = (0.48 if i % 2 == 0 else 0.2) * min(w, h)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        d.polygon(pts, fill=colour + (255,), outline=darker(colour) + (255,))
    return draw


# ---- skeleton building ----------------------------------------------------------------------------

class Skeleton:
    def __init__(self, w, h):
        self.bones, self.slots, self.skin, self.anims = [], [], {}, {}
        self.w, self.h = w, h

    def bone(self, name, parent=None, x=0, y=0, rotation=0, length=0):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        for k, v in (("x", x), ("y", y), ("rotation", rotation), ("length", length)):
            if v:
                b[k] = round(v, 2)
        self.bones.append(b)

    def slot(self, name, bone, picture, x=0, y=0, rotation=0, attach=True, additive=False, extra=()):
        s = {"name": name, "bone": bone}
        if attach:
            s["attachment"] = picture.name
        if additive:
            s["blend"] = "additive"
        self.slots.append(s)
        entry = {}
        for pic in (picture,) + tuple(extra):
            a = {"width": pic.w, "height": pic.h}
            for k, v in (("x", x), ("y", y), ("rotation", rotation)):
                if v:
                    a[k] = round(v, 2)
            entry[pic.name] = a
        self.skin[name] = entry

    def json(self):
        # Figures on a shared rig may lack some pictures; their timelines are dropped.
        slots = {s["name"] for s in self.slots}
        for anim in self.anims.values():
            if "slots" in anim:
                anim["slots"] = {k: v for k, v in anim["slots"].items() if k in slots}
                if not anim["slots"]:
                    del anim["slots"]
        return {"skeleton": {"spine": "3.8", "width": self.w, "height": self.h},
                "bones": self.bones, "slots": self.slots, "skins": {"default": self.skin},
                "animations": self.anims}


class Anim:
    """Collects the timelines of one action; every action ends with a key at its full length."""

    def __init__(self, frames):
        self.frames = frames
        self.end = seconds(frames)
        self.bones, self.slots = {}, {}

    def t(self, fraction):
        return round(min(self.end, fraction * self.end), 5)

    def rotate(self, bone, keys):
        self.bones.setdefault(bone, {})["rotate"] = [{"time": t, "angle": round(a, 2)} for t, a in keys]

    def translate(self, bone, keys):
        self.bones.setdefault(bone, {})["translate"] = [{"time": t, "x": round(x, 2), "y": round(y, 2)} for t, x, y in keys]

    def scale(self, bone, keys):
        self.bones.setdefault(bone, {})["scale"] = [{"time": t, "x": round(x, 3), "y": round(y, 3)} for t, x, y in keys]

    def colour(self, slot, keys):
        self.slots.setdefault(slot, {})["color"] = [{"time": t, "color": c} for t, c in keys]

    def attach(self, slot, keys):
        self.slots.setdefault(slot, {})["attachment"] = [{"time": t, "name": n} for t, n in keys]

    def json(self, root="root"):
        has_end = any(k[-1]["time"] >= self.end for tl in self.bones.values() for k in tl.values()) or \
            any(k[-1]["time"] >= self.end for tl in self.slots.values() for k in tl.values())
        if not has_end:
            tl = self.bones.setdefault(root, {})
            keys = tl.setdefault("translate", [{"time": 0, "x": 0, "y": 0}])
            last = dict(keys[-1])
            last["time"] = self.end
            keys.append(last)
        out = {}
        if self.bones:
            out["bones"] = self.bones
        if self.slots:
            out["slots"] = self.slots
        return out


def hit_fraction(action):
    marks = action.get("marks") or {}
    if "hit" in marks and action["frames"] > 1:
        return min(0.95, max(0.05, marks["hit"] / float(action["frames"])))
    return 0.4


def cycle(anim, bone, kind, amp, base=0.0, phase=0.0, steps=4):
    """A smooth back-and-forth over the whole action (rotate or translate-y)."""
    keys = []
    for i in range(steps + 1):
        f = i / steps
        v = base + amp * math.sin(2 * math.pi * (f + phase))
        keys.append((anim.t(f), v))
    if kind == "rotate":
        anim.rotate(bone, keys)
    else:
        anim.translate(bone, [(t, 0, v) for t, v in keys])


# ---- humanoid rig (heroes, their weapons and arms, NPCs, zombies) ---------------------------------

class Rig:
    def __init__(self, height, width, zombie=False, fat=1.0):
        self.H = height
        self.leg = height * 0.42
        self.torso = height * 0.34
        self.head = height * 0.22
        self.arm = height * 0.36
        self.bw = width * 0.55 * fat
        self.zombie = zombie

    def bones(self, sk):
        sk.bone("root")
        sk.bone("hip", "root", 0, self.leg)
        sk.bone("legB", "hip", -self.bw * 0.15, 0)
        sk.bone("legF", "hip", self.bw * 0.15, 0)
        sk.bone("torso", "hip", 0, 0)
        sk.bone("head", "torso", 0, self.torso * 0.95)
        sk.bone("armB", "torso", -self.bw * 0.1, self.torso * 0.88)
        sk.bone("armF", "torso", self.bw * 0.1, self.torso * 0.88)
        sk.bone("hand", "armF", 0, -self.arm * 0.92)


HERO_COLOURS = {"lion": (200, 150, 60), "baby_doll": (230, 120, 170), "rambo": (90, 130, 60),
                "altuve": (70, 120, 200), "cammy": (200, 80, 70), "tyant": (120, 90, 170)}
WEAPON_WORDS = ["pistol", "m4", "sword", "generade", "stick", "laser", "rpg", "boxing"]
GUN_WEAPONS = {"pistol", "m4", "laser", "rpg"}
TIER_TINT = {"": None, "_lv2": (200, 205, 215), "_lv3": (235, 195, 60)}


HERO_HAIR = {"lion": (200, 140, 40), "baby_doll": (250, 220, 90), "rambo": (40, 30, 20), "altuve": (30, 30, 30),
             "cammy": (230, 200, 80), "tyant": (110, 110, 120)}


def p_head(skin, hair, long_hair=False):
    face = p_ellipse(skin, eyes=(40, 40, 40))

    def draw(d, w, h):
        if long_hair:
            d.rounded_rectangle([2, h * 0.25, w * 0.45, h - 2], radius=6, fill=hair + (255,))
        face(d, w, h)
        d.chord([1, 1, w - 2, h * 0.7], 180, 360, fill=hair + (255,), outline=darker(hair) + (255,))
    return draw


def hero_parts(atlas_base):
    c = HERO_COLOURS.get(atlas_base, name_colour(atlas_base))
    skin = (240, 200, 160)
    hair = HERO_HAIR.get(atlas_base, darker(c))
    return {
        "head": Picture("head", 40, 44, p_head(skin, hair, atlas_base in ("baby_doll", "cammy"))),
        "torso": Picture("torso", 46, 70, p_box(c, 10)),
        "leg": Picture("leg", 18, 84, p_box(darker(c, 0.55), 6)),
        "arm": Picture("arm", 14, 72, p_box(skin, 6)),
    }


def weapon_picture(word, tier):
    tint = TIER_TINT.get(tier)
    shapes = {
        "pistol": (34, 16, (60, 60, 66)), "m4": (74, 18, (50, 56, 50)), "laser": (70, 20, (60, 160, 220)),
        "rpg": (90, 22, (80, 100, 60)), "sword": (16, 96, (210, 215, 225)), "stick": (12, 90, (140, 95, 50)),
        "generade": (24, 28, (70, 110, 60)), "boxing": (30, 30, (200, 50, 50)),
    }
    w, h, colour = shapes.get(word, (40, 16, (90, 90, 90)))
    if tint:
        colour = tint
    name = "w_" + word + tier
    if word == "generade":
        return Picture(name, w, h, p_ellipse(colour))
    return Picture(name, w, h, p_box(colour, 4))


def hero_figure(sk, entry, anim_defs, parts_wanted, weapon_word, tier):
    base = entry["atlas"].split("/")[-1]
    size = entry.get("size") or [80, 200]
    rig = Rig(size[1] * 0.9, size[0])
    rig.bones(sk)
    parts = hero_parts(base)
    pics = []
    if "body" in parts_wanted:
        sk.slot("armB", "armB", parts["arm"], 0, -rig.arm / 2)
        sk.slot("legB", "legB", parts["leg"], 0, -rig.leg / 2)
        sk.slot("legF", "legF", parts["leg"], 0, -rig.leg / 2)
        sk.slot("torso", "torso", parts["torso"], 0, rig.torso / 2)
        sk.slot("head", "head", parts["head"], 0, rig.head / 2)
        pics += [parts["arm"], parts["leg"], parts["torso"], parts["head"]]
    if "weapon" in parts_wanted and weapon_word:
        w = weapon_picture(weapon_word, tier)
        if weapon_word in ("sword", "stick"):
            # The blade leaves the fist across the forearm: forward while the arm hangs, up when raised.
            sk.slot("weapon", "hand", w, w.h * 0.35, 0, rotation=-90)
        elif weapon_word == "boxing":
            sk.slot("weapon", "hand", w, 0, 0)
        else:
            # Along the forearm's pointing direction, so the gun is level when the arm is raised.
            sk.slot("weapon", "hand", w, 0, -w.w * 0.3, rotation=-90)
        pics.append(w)
    if "arm" in parts_wanted:
        sk.slot("armF", "armF", parts["arm"], 0, -rig.arm / 2)
        pics.append(parts["arm"])
    for action in anim_defs:
        sk.anims[action["name"]] = hero_action(rig, action, weapon_word).json()
    return pics


def hero_action(rig, action, word):
    a = Anim(action["frames"])
    name = action["name"]
    hold = 80 if word in GUN_WEAPONS else 30
    h = hit_fraction(action)
    if name.startswith("move"):
        cycle(a, "legF", "rotate", 28)
        cycle(a, "legB", "rotate", -28)
        cycle(a, "armB", "rotate", -20)
        a.rotate("armF", [(a.t(0), hold), (a.t(0.5), hold + 8), (a.t(1), hold)])
        cycle(a, "hip", "y", 3, steps=8)
    elif name.startswith("attack") or name.startswith("skill"):
        if word in ("sword", "stick", "generade"):
            a.rotate("armF", [(a.t(0), hold), (a.t(h * 0.6), 160), (a.t(h), 40), (a.t(1), hold)])
            a.rotate("torso", [(a.t(0), 0), (a.t(h * 0.6), 8), (a.t(h), -12), (a.t(1), 0)])
        elif word == "boxing":
            a.rotate("armF", [(a.t(0), 70), (a.t(h), 90), (a.t(1), 70)])
            a.translate("torso", [(a.t(0), 0, 0), (a.t(h), 10, 0), (a.t(1), 0, 0)])
        else:
            a.rotate("armF", [(a.t(0), hold), (a.t(h), hold + 12), (a.t(min(1, h + 0.2)), hold), (a.t(1), hold)])
            a.translate("torso", [(a.t(0), 0, 0), (a.t(h), -4, 0), (a.t(1), 0, 0)])
        a.rotate("armB", [(a.t(0), 20), (a.t(h), 35), (a.t(1), 20)])
        if name.startswith("skill"):
            a.colour("torso", [(a.t(0), "ffffffff"), (a.t(h), "ffff60ff"), (a.t(1), "ffffffff")])
    elif name == "dead":
        a.rotate("root", [(a.t(0), 0), (a.t(0.6), 90), (a.t(1), 90)])
        a.translate("root", [(a.t(0), 0, 0), (a.t(0.6), -rig.H * 0.1, 0), (a.t(1), -rig.H * 0.1, 0)])
        a.rotate("armF", [(a.t(0), hold), (a.t(0.6), 150), (a.t(1), 150)])
    else:  # standby and anything else: breathe
        cycle(a, "torso", "rotate", 2)
        cycle(a, "hip", "y", 2)
        a.rotate("armF", [(a.t(0), hold), (a.t(1), hold)])
        cycle(a, "armB", "rotate", 4, base=10)
    return a


ZOMBIE_LOOK = {
    "zombie": ((110, 170, 100), 1.0), "fat_zombie": ((120, 160, 90), 1.6), "lady_zombie": ((150, 180, 120), 0.9),
    "dog_zombie": ((120, 140, 90), 1.0), "nurse_zombie": ((170, 190, 150), 0.9), "bomb_zombie": ((100, 150, 80), 1.2),
    "dr_zombie": ((140, 180, 160), 1.0), "clown_zombie": ((160, 200, 110), 1.1), "prisoner_zombie": ((130, 150, 90), 1.1),
    "armor_zombie": ((100, 120, 110), 1.4), "zombie_up": ((90, 160, 120), 1.0),
}

# What tells each kind apart at a glance: clothes, a pattern on the torso and something on the head.
ZOMBIE_DRESS = {
    "zombie": ((70, 80, 95), "torn", None), "fat_zombie": ((120, 85, 60), "belly", None),
    "lady_zombie": ((190, 80, 130), "dress", "long_hair"), "dog_zombie": ((110, 80, 50), "fur", "ears"),
    "nurse_zombie": ((235, 235, 240), "cross", "cap"), "bomb_zombie": ((90, 90, 70), "dynamite", None),
    "dr_zombie": ((225, 230, 235), "coat", "glasses"), "clown_zombie": ((230, 200, 40), "dots", "nose"),
    "prisoner_zombie": ((230, 120, 30), "stripes", None), "armor_zombie": ((130, 140, 150), "plates", "helmet"),
    "zombie_up": ((60, 60, 80), "torn", None),
}


def p_torso(colour, pattern):
    def draw(d, w, h):
        d.rounded_rectangle([1, 1, w - 2, h - 2], radius=min(8, w // 2 - 1, h // 2 - 1), fill=colour + (255,),
                            outline=darker(colour) + (255,), width=2)
        dark = darker(colour, 0.55) + (255,)
        if pattern == "stripes":
            for y in range(6, h - 4, 12):
                d.rectangle([3, y, w - 4, y + 5], fill=(40, 40, 40, 255))
        elif pattern == "cross":
            d.rectangle([w * 0.42, h * 0.2, w * 0.58, h * 0.56], fill=(210, 40, 40, 255))
            d.rectangle([w * 0.26, h * 0.32, w * 0.74, h * 0.44], fill=(210, 40, 40, 255))
        elif pattern == "dynamite":
            for k in range(3):
                x = w * (0.18 + k * 0.24)
                d.rounded_rectangle([x, h * 0.3, x + w * 0.18, h * 0.75], radius=3, fill=(200, 40, 30, 255))
            d.line([(w * 0.1, h * 0.45), (w * 0.9, h * 0.45)], fill=(60, 40, 20, 255), width=2)
        elif pattern == "coat":
            d.line([(w / 2, 4), (w / 2, h - 4)], fill=dark, width=2)
            d.polygon([(w * 0.3, 3), (w / 2, h * 0.3), (w * 0.7, 3)], fill=(90, 140, 190, 255))
        elif pattern == "dots":
            for k, (u, v) in enumerate(((0.3, 0.25), (0.7, 0.4), (0.35, 0.62), (0.68, 0.8))):
                c = ((220, 40, 40), (40, 120, 220), (60, 180, 60), (220, 40, 160))[k]
                d.ellipse([w * u - 5, h * v - 5, w * u + 5, h * v + 5], fill=c + (255,))
        elif pattern == "plates":
            for y in range(4, h - 8, 16):
                d.rectangle([4, y, w - 5, y + 12], fill=darker(colour, 1.25) + (255,), outline=dark)
        elif pattern == "belly":
            d.ellipse([w * 0.15, h * 0.35, w * 0.85, h * 0.95], fill=darker(colour, 1.3) + (255,))
        elif pattern == "dress":
            d.polygon([(2, h - 2), (w * 0.2, h * 0.4), (w * 0.8, h * 0.4), (w - 2, h - 2)], fill=darker(colour, 0.8) + (255,))
        elif pattern == "fur":
            for x in range(4, w - 4, 7):
                d.line([(x, h * 0.3), (x + 3, h * 0.7)], fill=dark, width=2)
        else:  # torn: ragged hem and a rip
            d.polygon([(2, h - 2), (w * 0.25, h - 12), (w * 0.5, h - 3), (w * 0.75, h - 14), (w - 2, h - 2)], fill=(0, 0, 0, 0))
            d.line([(w * 0.3, h * 0.25), (w * 0.45, h * 0.45), (w * 0.35, h * 0.6)], fill=dark, width=2)
    return draw


def p_zombie_head(skin, extra):
    eye = (200, 30, 30)

    def draw(d, w, h):
        if extra == "long_hair":
            d.rounded_rectangle([1, 3, w - 2, h - 1], radius=w // 3, fill=(110, 40, 30, 255))
        if extra == "ears":
            d.polygon([(3, 10), (8, 0), (15, 8)], fill=darker(skin, 0.7) + (255,))
            d.polygon([(w - 4, 10), (w - 9, 0), (w - 16, 8)], fill=darker(skin, 0.7) + (255,))
        d.ellipse([3, 4, w - 4, h - 2], fill=skin + (255,), outline=darker(skin) + (255,), width=2)
        d.ellipse([w * 0.52, h * 0.38, w * 0.68, h * 0.52], fill=eye + (255,))
        d.line([w * 0.55, h * 0.7, w * 0.85, h * 0.66], fill=darker(skin, 0.35) + (255,), width=2)
        if extra == "cap":
            d.rectangle([w * 0.2, 2, w * 0.8, h * 0.22], fill=(240, 240, 245, 255))
            d.rectangle([w * 0.44, 4, w * 0.56, h * 0.2], fill=(210, 40, 40, 255))
        elif extra == "helmet":
            d.chord([2, 1, w - 3, h * 0.8], 180, 360, fill=(120, 130, 140, 255), outline=(60, 65, 70, 255))
        elif extra == "glasses":
            d.ellipse([w * 0.46, h * 0.34, w * 0.74, h * 0.56], outline=(30, 30, 30, 255), width=2)
        elif extra == "nose":
            d.ellipse([w * 0.78, h * 0.5, w * 0.98, h * 0.7], fill=(230, 30, 30, 255))
    return draw


def zombie_figure(sk, entry, weapon_only=False):
    base = entry["name"][:-len("_attack")] if weapon_only else entry["name"]
    skin, fat = ZOMBIE_LOOK.get(base, (name_colour(base), 1.0))
    size = entry.get("size") or [90, 200]
    if weapon_only:
        body = [s for s in CATALOGUE["skeletons"] if s["name"] == base]
        size = (body[0].get("size") if body else None) or size
    rig = Rig(size[1] * 0.9, size[0], zombie=True, fat=fat)
    rig.bones(sk)
    clothes, pattern, extra = ZOMBIE_DRESS.get(base, (name_colour(base, 50, 90), "torn", None))
    head = Picture(base + "_head", 40 * min(fat, 1.2), 42, p_zombie_head(skin, extra))
    torso = Picture(base + "_torso", 40 * fat, 68, p_torso(clothes, pattern))
    leg = Picture(base + "_leg", 16 * min(fat, 1.3), 80, p_box(darker(clothes, 0.6), 5))
    arm = Picture(base + "_arm", 13 * min(fat, 1.3), 70, p_box(skin, 5))
    club = Picture(base + "_club", 18, 60, p_box((120, 85, 50), 5))
    pics = []
    if weapon_only:
        sk.slot("weapon", "hand", club, 0, 20)
        pics.append(club)
    else:
        sk.slot("armB", "armB", arm, 0, -rig.arm / 2)
        sk.slot("legB", "legB", leg, 0, -rig.leg / 2)
        sk.slot("legF", "legF", leg, 0, -rig.leg / 2)
        sk.slot("torso", "torso", torso, 0, rig.torso / 2)
        sk.slot("head", "head", head, 0, rig.head / 2)
        sk.slot("armF", "armF", arm, 0, -rig.arm / 2)
        pics += [arm, leg, torso, head]
    for action in entry["actions"]:
        sk.anims[action["name"]] = zombie_action(rig, action, weapon_only).json()
    return pics


def zombie_action(rig, action, weapon_only):
    a = Anim(action["frames"])
    name = action["name"]
    h = hit_fraction(action)
    section = name[0] if name[:1] in "123" and name[1:3] == "st" else "1"
    verb = name[4:] if name[:1] in "123" and name[1:3] == "st" else name
    fwd = 80
    if not weapon_only:
        # Worse wounds show: greyer in the second section, the back arm gone in the third.
        if section == "2":
            a.colour("torso", [(0, "c8c8c8ff")])
        elif section == "3":
            a.colour("torso", [(0, "a0a0a0ff")])
            a.attach("armB", [(0, None)])
        elif verb in ("move", "stand", "attack", "attack_01", "hit", "hit_01", "prepare", "skill"):
            a.colour("torso", [(0, "ffffffff")])
            a.attach("armB", [(0, rig_attachment("armB"))])
    if verb == "move":
        cycle(a, "legF", "rotate", 18)
        cycle(a, "legB", "rotate", -18)
        cycle(a, "armF", "rotate", 8, base=fwd)
        cycle(a, "armB", "rotate", 8, base=fwd - 10, phase=0.25)
        cycle(a, "head", "rotate", 10, phase=0.1)
        cycle(a, "torso", "rotate", 4, base=-8)
    elif verb.startswith("attack"):
        a.rotate("armF", [(a.t(0), fwd), (a.t(h * 0.7), 150), (a.t(h), 60), (a.t(1), fwd)])
        a.rotate("armB", [(a.t(0), fwd - 10), (a.t(h * 0.7), 140), (a.t(h), 50), (a.t(1), fwd - 10)])
        a.rotate("torso", [(a.t(0), -8), (a.t(h), -22), (a.t(1), -8)])
    elif verb.startswith("hit"):
        a.rotate("torso", [(a.t(0), -8), (a.t(0.3), 14), (a.t(1), -8)])
        a.rotate("armF", [(a.t(0), fwd), (a.t(0.3), 40), (a.t(1), fwd)])
        if not weapon_only:
            a.colour("head", [(a.t(0), "ffffffff"), (a.t(0.3), "ff6060ff"), (a.t(1), "ffffffff")])
    elif verb == "prepare":
        a.translate("hip", [(a.t(0), 0, 0), (a.t(0.6), 0, -rig.H * 0.06), (a.t(1), 0, -rig.H * 0.06)])
        a.rotate("armF", [(a.t(0), fwd), (a.t(1), 130)])
    elif verb == "skill":
        a.rotate("armF", [(a.t(0), fwd), (a.t(h), 175), (a.t(1), fwd)])
        a.rotate("armB", [(a.t(0), fwd), (a.t(h), 185), (a.t(1), fwd)])
        if not weapon_only:
            a.colour("torso", [(a.t(0), "ffffffff"), (a.t(h), "ffa0ffff"), (a.t(1), "ffffffff")])
    elif verb == "appearance_ground":
        a.translate("root", [(a.t(0), 0, -rig.H), (a.t(0.8), 0, 0), (a.t(1), 0, 0)])
        a.rotate("armF", [(a.t(0), 170), (a.t(1), fwd)])
    elif verb == "appearance_air":
        a.translate("root", [(a.t(0), 0, rig.H * 2), (a.t(0.7), 0, 0), (a.t(0.85), 0, 10), (a.t(1), 0, 0)])
    elif verb == "dead":
        a.rotate("root", [(a.t(0), 0), (a.t(0.5), 90), (a.t(1), 90)])
        if not weapon_only:
            for slot in ("head", "torso", "armF", "armB", "legF", "legB"):
                a.colour(slot, [(a.t(0), "ffffffff"), (a.t(0.6), "ffffffff"), (a.t(1), "ffffff00")])
        else:
            a.colour("weapon", [(a.t(0), "ffffffff"), (a.t(0.6), "ffffffff"), (a.t(1), "ffffff00")])
    elif verb == "vertigo":
        cycle(a, "head", "rotate", 22, steps=8)
        cycle(a, "torso", "rotate", 6, steps=8)
    else:  # stand, air, ground: sway
        cycle(a, "torso", "rotate", 5, base=-6)
        cycle(a, "armF", "rotate", 6, base=fwd)
        cycle(a, "armB", "rotate", 6, base=fwd - 10, phase=0.3)
    return a


def rig_attachment(slot):
    return CURRENT_ATTACH.get(slot)


CURRENT_ATTACH = {}


# ---- emblem figures (effects, items, screens) -----------------------------------------------------

def emblem(sk, main, glow=None, size=None):
    sk.bone("root")
    sk.bone("main", "root", 0, (size or main.h) * 0.5)
    if glow:
        sk.bone("glow", "main")
        sk.slot("glow", "glow", glow, additive=True)
    sk.slot("main", "main", main)


def a_burst(a, peak=0.5, big=1.2, slot="main", bone="main"):
    a.scale(bone, [(a.t(0), 0.2, 0.2), (a.t(peak), big, big), (a.t(1), big * 1.15, big * 1.15)])
    a.colour(slot, [(a.t(0), "ffffffff"), (a.t(peak), "ffffffff"), (a.t(1), "ffffff00")])


def a_pop_in(a):
    a.scale("main", [(a.t(0), 0.1, 0.1), (a.t(0.7), 1.08, 1.08), (a.t(1), 1, 1)])
    a.colour("main", [(a.t(0), "ffffff00"), (a.t(0.4), "ffffffff")])


def a_pop_out(a):
    a.scale("main", [(a.t(0), 1, 1), (a.t(0.3), 1.08, 1.08), (a.t(1), 0.1, 0.1)])
    a.colour("main", [(a.t(0), "ffffffff"), (a.t(1), "ffffff00")])


def a_pulse(a, amount=0.05):
    a.scale("main", [(a.t(0), 1, 1), (a.t(0.5), 1 + amount, 1 + amount), (a.t(1), 1, 1)])


def a_bob(a, amp=6):
    cycle(a, "main", "y", amp)


def a_spin(a):
    a.rotate("main", [(a.t(0), 0), (a.t(0.33), -120), (a.t(0.66), -240), (a.t(1), -359)])


def a_blink(a):
    keys = []
    for i in range(9):
        keys.append((a.t(i / 8), "ffffffff" if i % 2 == 0 else "ffffff40"))
    keys.append((a.t(1), "ffffff00"))
    a.colour("main", keys)


def a_hidden(a):
    a.attach("main", [(0, None)])


def generic_action(a, name):
    n = name.lower()
    if n == "black":
        a_hidden(a)
    elif "disappear" in n:
        a_blink(a)
    elif any(k in n for k in ("appear", "open", "ready")):
        a_pop_in(a)
    elif any(k in n for k in ("break", "dead", "dialog_disappear", "pause_disappear")):
        a_pop_out(a)
    elif any(k in n for k in ("boom", "hit", "blood", "explo", "flash", "lvup", "star")):
        a_burst(a)
    elif any(k in n for k in ("wheel", "reload", "whirl")):
        a_spin(a)
    elif any(k in n for k in ("arrow", "finger", "ballon", "missile", "up_")):
        a_bob(a, 10)
    else:
        a_pulse(a)


EFFECT_STYLE = {
    "pistol_hit": ("burst", (255, 220, 90), 60), "sword_hit_03": ("crescent", (230, 240, 255), 90),
    "laser_hit": ("burst", (120, 220, 255), 80), "stick_hit_05": ("burst", (255, 190, 120), 70),
    "tyant_eff": ("crescent", (200, 140, 255), 120), "dr_zombie_skill": ("cloud", (140, 220, 90), 240),
    "item_missile": ("missile", (120, 120, 130), 40), "skill_open": ("ring", (255, 230, 120), 180),
    "tyant_skill": ("ring", (200, 140, 255), 180), "ready": ("text", (230, 70, 60), 220),
    "blood": ("burst", (190, 20, 30), 90), "resurrection": ("pillar", (255, 250, 200), 120),
    "reload_2": ("ring", (120, 220, 120), 60), "escape_arrow": ("arrow", (255, 210, 60), 70),
    "next_wave_en": ("text", (230, 120, 40), 260), "white_bg": ("flash", (255, 255, 255), 400),
    "soldier_dynamit": ("box", (200, 60, 40), 50), "road_barrier": ("barrier", (220, 150, 40), 120),
    "rpg_boom_01": ("burst", (255, 140, 40), 200), "stone": ("rocks", (130, 110, 90), 60),
}


def effect_figure(sk, entry):
    name = entry["name"]
    style, colour, size = EFFECT_STYLE.get(name, ("box", name_colour(name), 70))
    if name in ("girl", "soldier"):
        return npc_figure(sk, entry)
    if any(name.startswith(p) for p in ("power_up", "defense_up", "speed_up")):
        style, colour, size = "arrow_up", {"power": (230, 70, 60), "defense": (70, 130, 230),
                                           "speed": (80, 200, 90)}[name.split("_")[0]], 50
    label = CAPTIONS.get(name, "")
    if style == "burst":
        pic = Picture(name + "_fx", size, size, p_burst(colour))
    elif style == "crescent":
        pic = Picture(name + "_fx", size * 0.6, size, p_crescent(colour))
    elif style == "ring":
        pic = Picture(name + "_fx", size, size * 0.5 if size > 100 else size, p_ring(colour))
    elif style == "cloud":
        pic = Picture(name + "_fx", size, size * 0.7, p_ellipse(colour))
    elif style == "missile":
        pic = Picture(name + "_fx", size * 0.5, size * 1.6, p_box(colour, 8, icon="rocket"))
    elif style == "text":
        pic = Picture(name + "_fx", size, size * 0.28, p_box(colour, 10, label=label))
    elif style == "pillar":
        pic = Picture(name + "_fx", size * 0.6, size * 1.6, p_box(colour, 12))
    elif style == "arrow":
        pic = Picture(name + "_fx", size, size * 0.6, p_arrow(colour))
    elif style == "arrow_up":
        pic = Picture(name + "_fx", size * 0.7, size, p_arrow(colour))
    elif style == "flash":
        pic = Picture(name + "_fx", 64, 64, p_box(colour, 0))
    elif style == "barrier":
        pic = Picture(name + "_fx", size, size * 0.6, p_box(colour, 6, icon="exclamation"))
    elif style == "rocks":
        pic = Picture(name + "_fx", 24, 20, p_ellipse(colour))
    else:
        pic = Picture(name + "_fx", size, size, p_box(colour, 8, icon="burst"))
    if style == "rocks":
        sk.bone("root")
        for i in range(5):
            sk.bone("rock%d" % i, "root")
            sk.slot("rock%d" % i, "rock%d" % i, pic)
        for action in entry["actions"]:
            a = Anim(action["frames"])
            spread = 1.6 if action["name"] == "stone_l" else 1.0
            for i in range(5):
                ang = math.radians(40 + i * 25)
                dx, dy = math.cos(ang) * 70 * spread, math.sin(ang) * 90 * spread
                a.translate("rock%d" % i, [(a.t(0), 0, 0), (a.t(0.5), dx * 0.7, dy), (a.t(1), dx, dy * 0.3)])
                a.colour("rock%d" % i, [(a.t(0), "ffffffff"), (a.t(0.7), "ffffffff"), (a.t(1), "ffffff00")])
            sk.anims[action["name"]] = a.json()
        return [pic]
    emblem(sk, pic, size=pic.h if style not in ("burst", "ring", "cloud", "flash") else 0)
    for action in entry["actions"]:
        a = Anim(action["frames"])
        n = action["name"]
        if n == "black":
            a_hidden(a)
        elif style == "burst":
            a_burst(a, hit_fraction(action) if action.get("marks") else 0.45)
        elif style == "crescent":
            a.translate("main", [(a.t(0), 0, 0), (a.t(1), size * 1.5, 0)])
            a.colour("main", [(a.t(0), "ffffffff"), (a.t(0.7), "ffffffff"), (a.t(1), "ffffff00")])
        elif style == "cloud":
            a.scale("main", [(a.t(i / 6), 1 + 0.1 * (i % 2), 1 + 0.1 * (i % 2)) for i in range(7)])
            a.colour("main", [(a.t(0), "ffffff00"), (a.t(0.15), "ffffffc0"), (a.t(0.85), "ffffffc0"), (a.t(1), "ffffff00")])
        elif style == "missile":
            a.translate("main", [(a.t(0), 0, 500), (a.t(1), 0, 0)])
        elif style == "ring":
            a.rotate("main", [(a.t(0), 0), (a.t(0.5), -180), (a.t(1), -359)])
            a_pulse(a, 0.12)
        elif style == "text":
            a.translate("main", [(a.t(0), -500, 0), (a.t(0.25), 0, 0), (a.t(0.75), 0, 0), (a.t(1), 500, 0)])
        elif style == "pillar":
            a.scale("main", [(a.t(0), 1, 0.05), (a.t(0.4), 1, 1), (a.t(1), 1.2, 1)])
            a.colour("main", [(a.t(0), "ffffffff"), (a.t(0.6), "ffffffff"), (a.t(1), "ffffff00")])
        elif style == "flash":
            # The screen-wide demolition flash: big, pulsing every few frames, gone at the end.
            keys = [(a.t(i / 12), "ffffff" + ("e0" if i % 2 == 0 else "60")) for i in range(12)]
            keys.append((a.t(1), "ffffff00"))
            a.scale("main", [(a.t(0), 16, 11), (a.t(1), 16, 11)])
            a.colour("main", keys)
        elif style == "barrier":
            section = n[0] if n[:1] in "123" else ""
            tint = {"1": "ffffffff", "2": "d0b0b0ff", "3": "a08080ff"}.get(section, "ffffffff")
            if n.endswith("hit"):
                a.translate("main", [(a.t(i / 6), (6 if i % 2 else -6) if i < 6 else 0, 0) for i in range(7)])
                a.colour("main", [(0, tint)])
            elif n == "dead":
                a_pop_out(a)
            else:
                a.colour("main", [(0, tint)])
                a_pulse(a, 0.01)
        elif style == "arrow_up":
            a.translate("main", [(a.t(0), 0, 0), (a.t(1), 0, 60)])
            a.colour("main", [(a.t(0), "ffffffff"), (a.t(1), "ffffff00")])
        elif name == "soldier_dynamit":
            a.colour("main", [(a.t(i / 6), "ffffffff" if i % 2 == 0 else "ff8080ff") for i in range(7)])
        else:
            generic_action(a, n)
        sk.anims[n] = a.json()
    return [pic]


def npc_figure(sk, entry):
    size = entry.get("size") or ([60, 200] if entry["name"] == "girl" else [70, 200])
    rig = Rig(size[1] * 0.85, size[0])
    rig.bones(sk)
    base = entry["name"]
    c = (230, 120, 160) if base == "girl" else (90, 110, 70)
    skin = (240, 200, 160)
    head = Picture(base + "_head", 36, 40, p_ellipse(skin, eyes=(40, 40, 40)))
    torso = Picture(base + "_torso", 40, 66, p_box(c, 10))
    leg = Picture(base + "_leg", 16, 80, p_box(darker(c, 0.5), 5))
    arm = Picture(base + "_arm", 12, 66, p_box(skin, 5))
    sk.slot("armB", "armB", arm, 0, -rig.arm / 2)
    sk.slot("legB", "legB", leg, 0, -rig.leg / 2)
    sk.slot("legF", "legF", leg, 0, -rig.leg / 2)
    sk.slot("torso", "torso", torso, 0, rig.torso / 2)
    sk.slot("head", "head", head, 0, rig.head / 2)
    sk.slot("armF", "armF", arm, 0, -rig.arm / 2)
    for action in entry["actions"]:
        n = action["name"]
        if n in ("help", "skill"):
            a = Anim(action["frames"])
            cycle(a, "armF", "rotate", 25, base=160, steps=8)
            cycle(a, "armB", "rotate", 25, base=170, phase=0.5, steps=8)
            if n == "skill":
                a.translate("hip", [(a.t(0), 0, 0), (a.t(0.2), 0, -20), (a.t(0.8), 0, -20), (a.t(1), 0, 0)])
            sk.anims[n] = a.json()
        else:
            sk.anims[n] = hero_action(rig, action, "").json()
    return [arm, leg, torso, head]


ITEM_COLOURS = {"wood": (170, 120, 60), "iron": (150, 155, 165), "bomb": (60, 60, 60), "medical": (230, 60, 60),
                "shell": (200, 170, 60), "syringes": (90, 200, 220), "shield": (80, 120, 220), "shoe": (120, 200, 90),
                "missile": (200, 100, 40), "drawings": (90, 140, 210)}


def item_figure(sk, entry):
    name = entry["name"]
    key = next((k for k in ITEM_COLOURS if k in name), None)
    colour = ITEM_COLOURS.get(key, name_colour(name))
    # Items are told apart by their icon.
    icon = {"medical": "plus", "shell": "shell", "syringes": "heart", "shield": "shield", "shoe": "run",
            "missile": "rocket", "bomb": "burst", "wood": "shard", "iron": "gear", "drawings": "gear"}.get(key)
    main = Picture(name + "_pic", 56, 48, p_box(colour, 6, icon=icon))
    extra = []
    if key == "drawings":
        for a in entry["actions"]:
            num = a["name"].split("_")[-1]
            pic_name = "drawing_" + num
            if all(p.name != pic_name for p in extra):
                extra.append(Picture(pic_name, 56, 48, p_box((225, 215, 180), 4, icon="gear")))
    if key == "bomb" and name == "item_bomb_appearance":
        extra.append(Picture("bomb_21", 48, 48, p_ellipse((50, 50, 50))))
    sk.bone("root")
    sk.bone("main", "root", 0, main.h / 2)
    sk.slot("main", "main", main, extra=extra)
    for action in entry["actions"]:
        a = Anim(action["frames"])
        n = action["name"]
        num = n.split("_")[-1]
        pic = "drawing_" + num if key == "drawings" else ("bomb_21" if n == "stand_21" else None)
        if pic:
            a.attach("main", [(0, pic)])
        elif extra:
            a.attach("main", [(0, main.name)])
        if n == "appearance":
            a.translate("main", [(a.t(0), 0, 160), (a.t(0.6), 0, 0), (a.t(0.8), 0, 14), (a.t(1), 0, 0)])
        elif n.startswith("boom"):
            a.scale("main", [(a.t(0), 0.1, 0.1), (a.t(0.6), 1.25, 1.25), (a.t(1), 1, 1)])
            a.translate("main", [(a.t(0), 0, 0), (a.t(0.5), 0, 40), (a.t(1), 0, 0)])
        elif n.startswith("stand"):
            a_bob(a, 4)
        elif n == "disappear":
            a_blink(a)
        elif n == "dead":
            a_pop_out(a)
        else:
            generic_action(a, n)
        sk.anims[n] = a.json()
    return [main] + extra


def boom_figure(sk, entry):
    """A hero's grenade: thrown along an arc, bursting on the hit frame, the blast growing and fading."""
    size = entry.get("size") or [150, 150]
    base = entry["atlas"].split("/")[-1]
    tier = "_lv3" if entry["name"].endswith("_lv3") else "_lv2" if entry["name"].endswith("_lv2") else ""
    grenade = weapon_picture("generade", tier)
    blast = Picture(entry["name"] + "_blast", size[0], size[0], p_burst((255, 150, 50) if not tier else
                                                                       (255, 200, 60) if tier == "_lv3" else (255, 120, 80)))
    sk.bone("root")
    sk.bone("grenade", "root")
    sk.bone("blast", "root", 0, size[1] * 0.4)
    sk.slot("blast", "blast", blast)
    sk.slot("grenade", "grenade", grenade)
    for action in entry["actions"]:
        a = Anim(action["frames"])
        h = hit_fraction(action)
        dist = size[0] * 1.5
        a.translate("grenade", [(a.t(0), -dist, 40), (a.t(h * 0.5), -dist * 0.5, 150), (a.t(h), 0, 10), (a.t(1), 0, 10)])
        a.attach("grenade", [(0, grenade.name), (a.t(h), None)])
        a.attach("blast", [(0, None), (a.t(h), blast.name)])
        a.scale("blast", [(a.t(0), 0.2, 0.2), (a.t(h), 0.3, 0.3), (a.t(min(1, h + (1 - h) * 0.4)), 1.1, 1.1), (a.t(1), 1.25, 1.25)])
        a.colour("blast", [(a.t(0), "ffffffff"), (a.t(min(1, h + (1 - h) * 0.5)), "ffffffff"), (a.t(1), "ffffff00")])
        sk.anims[action["name"]] = a.json()
    return [grenade, blast]


SCREEN_ICONS = {"pauseScene": "pause", "scoreScene": "star"}


def screen_figure(sk, entry):
    name = entry["name"]
    colour = name_colour(name)
    if name.startswith("choose"):
        # The cover's menu choices: a zombie head holding up a sign.
        sign = Picture(name + "_sign", 150, 70, p_box((170, 120, 70), 8))
        head = Picture(name + "_head", 60, 64, p_ellipse((110, 170, 100), eyes=(200, 30, 30)))
        sk.bone("root")
        sk.bone("main", "root", 0, 60)
        sk.bone("head", "main", 0, -60)
        sk.slot("head", "head", head)
        sk.slot("main", "main", sign)
        for action in entry["actions"]:
            a = Anim(action["frames"])
            n = action["name"]
            if n == "appear":
                a.translate("main", [(a.t(0), 0, -200), (a.t(0.8), 0, 10), (a.t(1), 0, 0)])
            elif n == "break":
                a.rotate("main", [(a.t(0), 0), (a.t(1), -40)])
                a.translate("main", [(a.t(0), 0, 0), (a.t(1), 40, -120)])
                a.colour("main", [(a.t(0), "ffffffff"), (a.t(1), "ffffff00")])
                a.colour("head", [(a.t(0), "ffffffff"), (a.t(1), "ffffff00")])
            else:
                cycle(a, "main", "rotate", 4)
            sk.anims[n] = a.json()
        return [sign, head]
    if name == "finger":
        main = Picture("finger_pic", 40, 64, p_finger((240, 200, 160)))
    elif name == "score_star":
        main = Picture("score_star_pic", 70, 70, p_star((250, 210, 60)))
    elif name.startswith("map_icon"):
        kinds = (("zombi", "zombie"), ("wave", "wave"), ("time", "clock"), ("boss", "boss"), ("prote", "shield"),
                 ("escap", "run"), ("boom", "burst"), ("girl", "girl"), ("key", "key"))
        icon = next((i for k, i in kinds if k in name), "star")
        main = Picture(name + "_pic", 120, 120, p_box(colour, 60, icon=icon))
    elif name == "shop_char_arrow":
        # Points left: the screens mirror the right-hand one.
        main = Picture("shop_char_arrow_pic", 60, 40, p_arrow_left((250, 200, 60)))
    elif name.startswith("scene2_"):
        main = Picture(name + "_pic", 90, 90, (p_ring(colour, 8) if "wheel" in name else p_ellipse(colour)))
    elif name == "dialogScene":
        # The frame of the shared dialogs: it stands over their layout, so only its border is drawn.
        main = Picture(name + "_pic", 600, 540, p_frame((250, 200, 70), 8))
    elif name == "scoreScene":
        # The score screen's frame: raised over its layout once it stands, so only the border is drawn.
        main = Picture(name + "_pic", 640, 460, p_frame((250, 200, 70), 8))
    elif name == "pauseScene":
        main = Picture(name + "_pic", 300, 200, p_box(colour, 18, icon=SCREEN_ICONS[name]))
    else:
        label = CAPTIONS.get(name, "")
        main = Picture(name + "_pic", max(100, 26 * len(label or "decor")), 70,
                       p_box(colour, 14, label=label or None, icon=None if label else "star"))
    emblem(sk, main)
    if name == "finger":
        # The tip is the skeleton's origin, so the hand hangs below the point it shows.
        next(b for b in sk.bones if b["name"] == "main")["y"] = -main.h * 0.5
    if name in ("dialogScene", "scoreScene"):
        # Centred on its position, like the dialog it frames.
        next(b for b in sk.bones if b["name"] == "main").pop("y", None)
    for action in entry["actions"]:
        a = Anim(action["frames"])
        n = action["name"]
        if name == "finger":
            a.translate("main", [(a.t(0), 0, -14), (a.t(0.5), 0, 0), (a.t(1), 0, -14)])
        elif name.startswith("scene2_") and "wheel" in name:
            a_spin(a)
        elif name.startswith("scene2_"):
            cycle(a, "main", "rotate", 6) if "lamp" not in name else \
                a.colour("main", [(a.t(i / 6), "ffffffff" if i % 3 else "ffffa0ff") for i in range(7)])
        elif name == "splash":
            a.colour("main", [(a.t(0), "ffffff00"), (a.t(0.3), "ffffffff"), (a.t(0.7), "ffffffff"), (a.t(1), "ffffff00")])
        elif n in ("success", "fail_standby", "cover_en", "cover_button") or n.endswith("standby"):
            a_pulse(a, 0.06)
        elif n == "ed" or n.startswith("score_star"):
            a_burst(a, 0.6, 1.0)
            a.colour("main", [(a.t(0), "ffffff80"), (a.t(0.6), "ffffffff"), (a.t(1), "ffffffff")])
        elif n == "unuse":
            a.colour("main", [(0, "808080ff")])
        elif name == "shop_char_arrow":
            # "02" marks the last page that way: dim and still; otherwise it beckons.
            if n.endswith("02"):
                a.colour("main", [(0, "808080a0")])
            else:
                a.translate("main", [(a.t(0), 0, 0), (a.t(0.5), -10, 0), (a.t(1), 0, 0)])
        else:
            generic_action(a, n)
        sk.anims[n] = a.json()
    return [main]


# ---- armatures ------------------------------------------------------------------------------------

ARMATURE_LOOK = {"bleeding04": ((190, 20, 30), "burst"), "sword_skill": ((220, 235, 255), "crescent"),
                 "item_eat": ((250, 220, 90), "star"), "recover": ((90, 230, 120), "ring"),
                 "change_magazine": ((200, 170, 60), "box"), "star_Animation": ((250, 210, 60), "star"),
                 "grenade_whirl": ((90, 130, 70), "ring")}


def write_armature(entry, out):
    name = entry["name"]
    colour, style = ARMATURE_LOOK.get(name, (name_colour(name), "box"))
    painter = {"burst": p_burst(colour), "crescent": p_crescent(colour), "star": p_star(colour),
               "ring": p_ring(colour, 8), "box": p_box(colour, 8, icon="reload")}[style]
    w, h = (90, 150) if style == "crescent" else (80, 80)
    pic = Picture(name, w, h, painter)
    rel = "armature/" + name + ".png"
    os.makedirs(os.path.join(out, "armature"), exist_ok=True)
    save_png(pic.render(), os.path.join(out, rel))
    movements = []
    for action in entry["actions"]:
        n = action["name"]
        length = max(1, action["frames"])
        frames = []
        if n != "black":
            for i in range(length):
                f = i / max(1, length - 1)
                if style == "crescent":
                    p = {"image": rel, "x": round(f * 120, 1), "y": 0, "width": w, "height": h,
                         "opacity": int(255 * (1 - 0.7 * f))}
                else:
                    p = {"image": rel, "x": 0, "y": 0, "width": w, "height": h, "scale": round(0.4 + 0.8 * f, 3),
                         "rotation": round(f * 180, 1) if style == "ring" else 0,
                         "opacity": int(255 * (1 - 0.8 * f * f))}
                frames.append({"frame": i, "pictures": [p]})
        movements.append({"name": n, "length": length, "loop": n == "sword_skill", "frames": frames})
    doc = {"armature": name, "movements": movements}
    write_json(os.path.join(out, entry["file"]), doc)


# ---- output ---------------------------------------------------------------------------------------

def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def write_json(path, doc):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    text = json.dumps(doc, indent=None, separators=(",", ":"), sort_keys=False)
    with open(path, "w") as f:
        f.write(text + "\n")


def pack(pictures):
    """Rows, tallest first; returns the page size and each picture's corner."""
    order = sorted(pictures, key=lambda p: (-p.h, -p.w, p.name))
    x = y = row_h = 0
    places = {}
    width = max([min(PAGE_WIDTH, sum(p.w + PAD for p in order) + PAD)] + [p.w + 2 * PAD for p in order])
    for p in order:
        if x + p.w + PAD > width:
            x, y, row_h = 0, y + row_h + PAD, 0
        places[p.name] = (x + PAD, y + PAD)
        x += p.w + PAD
        row_h = max(row_h, p.h + PAD)
    height = y + row_h + PAD
    pw = 1
    while pw < width:
        pw *= 2
    ph = 1
    while ph < height:
        ph *= 2
    return (pw, ph), places


def write_atlas(atlas, pictures, out):
    unique = {}
    for p in pictures:
        unique.setdefault(p.name, p)
    pics = list(unique.values())
    (pw, ph), places = pack(pics)
    page = Image.new("RGBA", (pw, ph), (0, 0, 0, 0))
    lines = ["", os.path.basename(atlas) + ".png", "size: %d,%d" % (pw, ph), "format: RGBA8888",
             "filter: Linear,Linear", "repeat: none"]
    for p in sorted(pics, key=lambda p: p.name):
        x, y = places[p.name]
        page.paste(p.render(), (x, y))
        lines += [p.name, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (p.w, p.h),
                  "  orig: %d, %d" % (p.w, p.h), "  offset: 0, 0", "  index: -1"]
    save_png(page, os.path.join(out, atlas + ".png"))
    with open(os.path.join(out, atlas + ".atlas"), "w") as f:
        f.write("\n".join(lines) + "\n")


def build_skeleton(entry):
    size = entry.get("size") or [100, 100]
    sk = Skeleton(size[0], size[1])
    g = entry["group"]
    name = entry["name"]
    CURRENT_ATTACH.clear()
    if g in ("hero_body", "hero_weapon", "hero_arm", "hero_preview"):
        base = entry["atlas"].split("/")[-1]
        rest = name[len(base) + 1:] if name.startswith(base + "_") else name
        word = next((w for w in WEAPON_WORDS if rest.startswith("no_" + w) or rest.startswith(w)), "")
        if rest.startswith("no_"):
            word = rest[3:]
        tier = "_lv3" if name.endswith("_lv3") else "_lv2" if name.endswith("_lv2") else ""
        if word == "m4" or name.endswith("_m4"):
            word = "m4"
        wanted = {"hero_body": ("body",), "hero_weapon": ("weapon",), "hero_arm": ("arm",),
                  "hero_preview": ("body", "weapon", "arm")}[g]
        if g in ("hero_weapon", "hero_arm"):
            # Same rig, sizes and hit frames as the body it is played with, so all three move together.
            body = next((b for b in CATALOGUE["skeletons"] if b["group"] == "hero_body" and b["atlas"] == entry["atlas"]
                         and b["name"].endswith("_no_" + word)), None)
            if body:
                marks = {a["name"]: a.get("marks") for a in body["actions"]}
                actions = [dict(a, marks=a.get("marks") or marks.get(a["name"]) or {}) for a in entry["actions"]]
                entry = dict(entry, size=body.get("size"), actions=actions)
            else:
                entry = dict(entry, size=[80, 200])
        if g == "hero_preview":
            word = {"lion_pistol": "pistol", "baby_doll_sword": "sword", "rambo_m4": "m4", "altuve_stick": "stick",
                    "cammy_generade": "generade", "tyant_boxing": "boxing"}.get(name, word)
            entry = dict(entry, size=entry.get("size") or [80, 200])
        pics = hero_figure(sk, entry, entry["actions"], wanted, word, tier)
    elif g in ("zombie", "zombie_weapon"):
        CURRENT_ATTACH["armB"] = (entry["name"][:-len("_attack")] if g == "zombie_weapon" else entry["name"]) + "_arm"
        pics = zombie_figure(sk, entry, weapon_only=(g == "zombie_weapon"))
    elif g == "grenade_boom":
        pics = boom_figure(sk, entry)
    elif g == "item":
        pics = item_figure(sk, entry)
    elif g == "battle_effect":
        pics = effect_figure(sk, entry)
    else:
        pics = screen_figure(sk, entry)
    return sk.json(), pics


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "Resources"))
    ap.add_argument("--catalogue", default=os.path.join(HERE, "catalogue", "animations.json"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    if args.check:
        sys.exit(check(args))
    generate(args)


def check(args):
    """Generates into a scratch folder and compares every file with the committed one."""
    scratch = tempfile.mkdtemp(prefix="gen_skeletons_check_")
    try:
        generate(argparse.Namespace(out=scratch, catalogue=args.catalogue))
        stale = []
        for folder, _, files in os.walk(scratch):
            for name in files:
                rel = os.path.relpath(os.path.join(folder, name), scratch)
                committed = os.path.join(args.out, rel)
                with open(os.path.join(folder, name), "rb") as f:
                    want = f.read()
                have = None
                if os.path.exists(committed):
                    with open(committed, "rb") as f:
                        have = f.read()
                if have != want:
                    stale.append(rel)
        for rel in sorted(stale):
            print("gen_skeletons --check: %s is %s" % (rel, "missing" if not os.path.exists(
                os.path.join(args.out, rel)) else "not what the generator writes"))
        if stale:
            print("gen_skeletons --check: %d files stale; run tools/gen_skeletons.py and commit" % len(stale))
            return 1
        print("gen_skeletons --check: every generated file is up to date")
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def generate(args):
    global CATALOGUE
    with open(args.catalogue) as f:
        CATALOGUE = json.load(f)
    atlases = {}
    count = 0
    for entry in CATALOGUE["skeletons"]:
        doc, pics = build_skeleton(entry)
        # The frame counts the game will read must be exactly the catalogue's.
        for action in entry["actions"]:
            assert action["name"] in doc["animations"], (entry["name"], action["name"])
        write_json(os.path.join(args.out, entry["file"] + ".json"), doc)
        atlases.setdefault(entry["atlas"], []).extend(pics)
        count += 1
    for atlas, pics in sorted(atlases.items()):
        write_atlas(atlas, pics, args.out)
    for entry in CATALOGUE.get("armatures", []):
        write_armature(entry, args.out)
    print("gen_skeletons: %d skeletons, %d atlases, %d armatures" % (count, len(atlases),
                                                                     len(CATALOGUE.get("armatures", []))))


CATALOGUE = {}

if __name__ == "__main__":
    main()
