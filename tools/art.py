"""Drawing shared by the picture generators: icons made of plain shapes and scenery strips in depth.

Nothing here writes text: a picture says what it is by its shape and colour, the names belong in
the harness's dump. Everything is deterministic (no clock, no unseeded random).
"""
import math

from PIL import ImageDraw


def shade(rgb, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in rgb)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


class Pen:
    """Draws in a box with coordinates 0..1, so an icon scales with the picture it sits on."""

    def __init__(self, img, box, rgb, draw=None):
        self.d = draw or ImageDraw.Draw(img)
        self.x0, self.y0, self.x1, self.y1 = box
        self.rgb = rgb
        self.ink = (255, 255, 255, 255)
        self.dark = shade(rgb, 0.45) + (255,)

    def p(self, u, v):
        return (self.x0 + u * (self.x1 - self.x0), self.y0 + v * (self.y1 - self.y0))

    def w(self, t):
        return max(1, int(round(t * min(self.x1 - self.x0, self.y1 - self.y0))))

    def poly(self, pts, fill=None, outline=None):
        self.d.polygon([self.p(u, v) for u, v in pts], fill=fill or self.ink, outline=outline)

    def rect(self, u0, v0, u1, v1, fill=None, radius=0.0):
        a, b = self.p(u0, v0), self.p(u1, v1)
        box = [min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1])]
        if radius:
            self.d.rounded_rectangle(box, radius=self.w(radius), fill=fill or self.ink)
        else:
            self.d.rectangle(box, fill=fill or self.ink)

    def ellipse(self, u0, v0, u1, v1, fill=None, outline=None, width=0.0):
        a, b = self.p(u0, v0), self.p(u1, v1)
        self.d.ellipse([a[0], a[1], b[0], b[1]], fill=fill, outline=outline, width=self.w(width) if width else 1)

    def arc(self, u0, v0, u1, v1, start, end, width, fill=None):
        a, b = self.p(u0, v0), self.p(u1, v1)
        self.d.arc([a[0], a[1], b[0], b[1]], start, end, fill=fill or self.ink, width=self.w(width))

    def line(self, pts, width, fill=None):
        self.d.line([self.p(u, v) for u, v in pts], fill=fill or self.ink, width=self.w(width), joint="curve")


# ---- icons -------------------------------------------------------------------------------------------

def _heart(p):
    pts = []
    for i in range(40):
        t = math.pi * 2 * i / 40
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((0.5 + x / 40, 0.47 - y / 40))
    p.poly(pts)


def _bolt(p):
    p.poly([(0.58, 0.12), (0.3, 0.55), (0.5, 0.55), (0.4, 0.88), (0.72, 0.42), (0.52, 0.42), (0.64, 0.12)])


def _coin(p):
    p.ellipse(0.18, 0.18, 0.82, 0.82, fill=(250, 215, 90, 255), outline=(150, 100, 20, 255), width=0.06)
    p.ellipse(0.32, 0.32, 0.68, 0.68, outline=(190, 140, 40, 255), width=0.05)
    p.rect(0.46, 0.28, 0.54, 0.72, fill=(190, 140, 40, 255))


def _gem(p):
    p.poly([(0.3, 0.25), (0.7, 0.25), (0.86, 0.42), (0.5, 0.85), (0.14, 0.42)], fill=(110, 200, 255, 255),
           outline=(30, 80, 150, 255))
    p.poly([(0.3, 0.25), (0.5, 0.42), (0.7, 0.25)], fill=(200, 240, 255, 255))
    p.line([(0.14, 0.42), (0.86, 0.42)], 0.03, fill=(30, 80, 150, 255))


def _pause(p):
    p.rect(0.3, 0.25, 0.44, 0.75, radius=0.03)
    p.rect(0.56, 0.25, 0.7, 0.75, radius=0.03)


def _play(p):
    p.poly([(0.36, 0.24), (0.76, 0.5), (0.36, 0.76)])


def _crosshair(p):
    p.ellipse(0.22, 0.22, 0.78, 0.78, outline=p.ink, width=0.07)
    for a, b in (((0.5, 0.1), (0.5, 0.36)), ((0.5, 0.64), (0.5, 0.9)), ((0.1, 0.5), (0.36, 0.5)), ((0.64, 0.5), (0.9, 0.5))):
        p.line([a, b], 0.07)
    p.ellipse(0.45, 0.45, 0.55, 0.55, fill=p.ink)


def _swap(p):
    p.line([(0.22, 0.38), (0.7, 0.38)], 0.08)
    p.poly([(0.66, 0.24), (0.84, 0.38), (0.66, 0.52)])
    p.line([(0.78, 0.64), (0.3, 0.64)], 0.08)
    p.poly([(0.34, 0.5), (0.16, 0.64), (0.34, 0.78)])


def _reload(p):
    p.arc(0.2, 0.2, 0.8, 0.8, 200, 500, 0.09)
    p.poly([(0.5, 0.08), (0.68, 0.22), (0.5, 0.34)])


def _lock(p):
    p.arc(0.3, 0.14, 0.7, 0.6, 180, 360, 0.08)
    p.rect(0.24, 0.42, 0.76, 0.86, radius=0.06)
    p.ellipse(0.45, 0.55, 0.55, 0.65, fill=p.dark)
    p.rect(0.475, 0.6, 0.525, 0.74, fill=p.dark)


def _skull(p):
    p.ellipse(0.22, 0.14, 0.78, 0.66)
    p.rect(0.34, 0.56, 0.66, 0.82, radius=0.04)
    p.ellipse(0.32, 0.36, 0.46, 0.52, fill=p.dark)
    p.ellipse(0.54, 0.36, 0.68, 0.52, fill=p.dark)
    for u in (0.42, 0.5, 0.58):
        p.line([(u, 0.7), (u, 0.82)], 0.03, fill=p.dark)


def _clock(p):
    p.ellipse(0.18, 0.18, 0.82, 0.82, outline=p.ink, width=0.08)
    p.line([(0.5, 0.5), (0.5, 0.28)], 0.07)
    p.line([(0.5, 0.5), (0.66, 0.58)], 0.07)


def _wave(p):
    for k, v in enumerate((0.32, 0.5, 0.68)):
        pts = [(0.14 + i * 0.72 / 16, v + 0.06 * math.sin(i * math.pi / 4 + k)) for i in range(17)]
        p.line(pts, 0.06)


def _shield(p):
    p.poly([(0.5, 0.12), (0.82, 0.24), (0.78, 0.56), (0.5, 0.88), (0.22, 0.56), (0.18, 0.24)])
    p.poly([(0.5, 0.22), (0.72, 0.3), (0.69, 0.54), (0.5, 0.77)], fill=shade(p.rgb, 0.8) + (255,))


def _star(p):
    pts = []
    for i in range(10):
        r = 0.4 if i % 2 == 0 else 0.17
        a = math.pi / 2 + i * math.pi / 5
        pts.append((0.5 + r * math.cos(a), 0.53 - r * math.sin(a)))
    p.poly(pts, fill=(255, 220, 90, 255), outline=(150, 100, 20, 255))


def _plus(p):
    p.rect(0.42, 0.2, 0.58, 0.8, radius=0.03)
    p.rect(0.2, 0.42, 0.8, 0.58, radius=0.03)


def _back(p):
    p.poly([(0.18, 0.5), (0.46, 0.22), (0.46, 0.38), (0.8, 0.38), (0.8, 0.62), (0.46, 0.62), (0.46, 0.78)])


def _question(p):
    p.arc(0.3, 0.14, 0.7, 0.52, 180, 400, 0.1)
    p.line([(0.52, 0.5), (0.5, 0.64)], 0.1)
    p.ellipse(0.44, 0.72, 0.56, 0.84, fill=p.ink)


def _exclamation(p):
    p.poly([(0.42, 0.14), (0.58, 0.14), (0.55, 0.64), (0.45, 0.64)])
    p.ellipse(0.43, 0.72, 0.57, 0.86, fill=p.ink)


def _info(p):
    p.ellipse(0.43, 0.16, 0.57, 0.3, fill=p.ink)
    p.rect(0.43, 0.38, 0.57, 0.84, radius=0.03)


def _note(p, crossed=False):
    p.ellipse(0.22, 0.6, 0.46, 0.8, fill=p.ink)
    p.rect(0.4, 0.2, 0.46, 0.7)
    p.poly([(0.46, 0.2), (0.72, 0.3), (0.72, 0.4), (0.46, 0.32)])
    if crossed:
        p.line([(0.18, 0.18), (0.82, 0.82)], 0.08, fill=(220, 60, 60, 255))


def _cart(p):
    p.line([(0.12, 0.24), (0.26, 0.24), (0.36, 0.64), (0.76, 0.64), (0.84, 0.34), (0.3, 0.34)], 0.06)
    p.ellipse(0.34, 0.7, 0.46, 0.82, fill=p.ink)
    p.ellipse(0.64, 0.7, 0.76, 0.82, fill=p.ink)


def _trophy(p):
    p.poly([(0.28, 0.18), (0.72, 0.18), (0.66, 0.5), (0.34, 0.5)])
    p.arc(0.16, 0.2, 0.4, 0.44, 90, 270, 0.05)
    p.arc(0.6, 0.2, 0.84, 0.44, 270, 450, 0.05)
    p.rect(0.46, 0.5, 0.54, 0.7)
    p.rect(0.32, 0.7, 0.68, 0.8, radius=0.02)


def _video(p):
    p.rect(0.14, 0.28, 0.64, 0.72, radius=0.06)
    p.poly([(0.66, 0.42), (0.86, 0.3), (0.86, 0.7), (0.66, 0.58)])


def _key(p):
    p.ellipse(0.14, 0.3, 0.44, 0.6, outline=p.ink, width=0.08)
    p.line([(0.42, 0.45), (0.86, 0.45)], 0.08)
    p.line([(0.72, 0.45), (0.72, 0.6)], 0.07)
    p.line([(0.82, 0.45), (0.82, 0.58)], 0.07)


def _girl(p):
    p.ellipse(0.24, 0.12, 0.76, 0.64, fill=(120, 70, 40, 255))
    p.ellipse(0.32, 0.2, 0.68, 0.58, fill=(250, 210, 170, 255))
    p.rect(0.3, 0.56, 0.7, 0.88, fill=(230, 90, 140, 255), radius=0.08)


def _burst(p):
    pts = []
    for i in range(16):
        r = 0.42 if i % 2 == 0 else 0.22
        a = i * math.pi / 8
        pts.append((0.5 + r * math.cos(a), 0.5 + r * math.sin(a)))
    p.poly(pts, fill=(255, 170, 40, 255), outline=(160, 60, 10, 255))
    p.ellipse(0.38, 0.38, 0.62, 0.62, fill=(255, 240, 150, 255))


def _run(p):
    p.ellipse(0.5, 0.12, 0.66, 0.28, fill=p.ink)
    p.line([(0.2, 0.46), (0.38, 0.38), (0.56, 0.4), (0.72, 0.54)], 0.07)
    p.line([(0.56, 0.36), (0.46, 0.6), (0.6, 0.72), (0.58, 0.88)], 0.08)
    p.line([(0.46, 0.6), (0.3, 0.74), (0.16, 0.72)], 0.08)


def _zombie(p):
    p.ellipse(0.22, 0.14, 0.78, 0.78, fill=(120, 170, 90, 255))
    p.ellipse(0.32, 0.36, 0.46, 0.48, fill=(200, 30, 30, 255))
    p.ellipse(0.54, 0.36, 0.68, 0.48, fill=(200, 30, 30, 255))
    p.line([(0.34, 0.62), (0.44, 0.58), (0.54, 0.64), (0.66, 0.6)], 0.04, fill=(40, 50, 30, 255))


def _horns(p):
    _skull(p)
    p.poly([(0.24, 0.3), (0.1, 0.06), (0.34, 0.2)], fill=(230, 220, 200, 255))
    p.poly([(0.76, 0.3), (0.9, 0.06), (0.66, 0.2)], fill=(230, 220, 200, 255))


def _pistol(p):
    p.rect(0.14, 0.32, 0.8, 0.48, radius=0.03)
    p.poly([(0.2, 0.46), (0.42, 0.46), (0.36, 0.82), (0.18, 0.82)])
    p.rect(0.8, 0.34, 0.86, 0.4)


def _rifle(p):
    p.rect(0.08, 0.4, 0.9, 0.52, radius=0.02)
    p.poly([(0.08, 0.42), (0.24, 0.42), (0.22, 0.66), (0.06, 0.66)])
    p.rect(0.44, 0.5, 0.52, 0.74)
    p.rect(0.58, 0.5, 0.64, 0.66)
    p.rect(0.3, 0.32, 0.5, 0.4)


def _sword(p):
    p.poly([(0.8, 0.12), (0.88, 0.2), (0.36, 0.72), (0.28, 0.64)])
    p.line([(0.22, 0.56), (0.44, 0.78)], 0.07, fill=(200, 160, 60, 255))
    p.line([(0.3, 0.7), (0.16, 0.84)], 0.08, fill=(120, 70, 40, 255))


def _grenade(p):
    p.ellipse(0.24, 0.3, 0.76, 0.86, fill=(80, 120, 60, 255), outline=(30, 50, 20, 255), width=0.04)
    p.rect(0.4, 0.18, 0.6, 0.32, fill=(150, 150, 150, 255))
    p.arc(0.54, 0.08, 0.76, 0.3, 180, 360, 0.04, fill=(150, 150, 150, 255))
    for v in (0.5, 0.66):
        p.line([(0.28, v), (0.72, v)], 0.02, fill=(30, 50, 20, 255))


def _bat(p):
    p.line([(0.2, 0.82), (0.74, 0.22)], 0.14, fill=(170, 120, 70, 255))
    p.line([(0.2, 0.82), (0.34, 0.66)], 0.08, fill=(90, 60, 30, 255))


def _claws(p):
    for k in range(3):
        du = k * 0.16
        p.line([(0.28 + du, 0.14), (0.2 + du, 0.5), (0.3 + du, 0.86)], 0.06)


def _laser(p):
    _pistol(p)
    p.line([(0.86, 0.37), (1.0, 0.37)], 0.05, fill=(255, 60, 60, 255))


def _rocket(p):
    p.rect(0.1, 0.4, 0.72, 0.54, radius=0.03)
    p.poly([(0.72, 0.36), (0.92, 0.47), (0.72, 0.58)], fill=(220, 70, 50, 255))
    p.rect(0.3, 0.52, 0.38, 0.72)


def _meat(p):
    p.ellipse(0.14, 0.26, 0.74, 0.78, fill=(170, 50, 50, 255), outline=(100, 20, 20, 255), width=0.04)
    p.ellipse(0.3, 0.38, 0.52, 0.58, fill=(220, 120, 120, 255))
    p.line([(0.66, 0.42), (0.88, 0.22)], 0.09, fill=(240, 230, 210, 255))
    p.ellipse(0.82, 0.12, 0.96, 0.28, fill=(240, 230, 210, 255))


def _shard(p):
    p.poly([(0.2, 0.3), (0.62, 0.12), (0.86, 0.5), (0.5, 0.88), (0.16, 0.64)], fill=shade(p.rgb, 1.2) + (255,),
           outline=shade(p.rgb, 0.5) + (255,))
    p.line([(0.32, 0.4), (0.6, 0.3), (0.7, 0.56)], 0.03, fill=shade(p.rgb, 1.5) + (255,))


def _shell(p):
    p.rect(0.36, 0.14, 0.64, 0.86, fill=(220, 180, 70, 255), radius=0.06)
    p.rect(0.32, 0.76, 0.68, 0.86, fill=(170, 130, 40, 255))


def _flame(p):
    p.poly([(0.5, 0.08), (0.78, 0.5), (0.7, 0.82), (0.3, 0.82), (0.22, 0.5), (0.38, 0.38)], fill=(255, 140, 30, 255))
    p.poly([(0.5, 0.38), (0.64, 0.62), (0.58, 0.8), (0.42, 0.8), (0.36, 0.62)], fill=(255, 230, 120, 255))


def _energy(p):
    p.rect(0.14, 0.3, 0.78, 0.7, fill=None, radius=0.06)
    p.rect(0.2, 0.36, 0.72, 0.64, fill=(60, 200, 90, 255), radius=0.04)
    p.rect(0.78, 0.42, 0.86, 0.58)


def _gear(p):
    for i in range(8):
        a = i * math.pi / 4
        p.line([(0.5 + 0.2 * math.cos(a), 0.5 + 0.2 * math.sin(a)), (0.5 + 0.38 * math.cos(a), 0.5 + 0.38 * math.sin(a))], 0.12)
    p.ellipse(0.24, 0.24, 0.76, 0.76, fill=p.ink)
    p.ellipse(0.4, 0.4, 0.6, 0.6, fill=p.dark)


def _check(p):
    p.line([(0.2, 0.52), (0.42, 0.74), (0.8, 0.26)], 0.12)


def _cross(p):
    p.line([(0.24, 0.24), (0.76, 0.76)], 0.12)
    p.line([(0.76, 0.24), (0.24, 0.76)], 0.12)


ICONS = {
    "check": _check, "cross": _cross,
    "heart": _heart, "bolt": _bolt, "coin": _coin, "gem": _gem, "pause": _pause, "play": _play,
    "crosshair": _crosshair, "swap": _swap, "reload": _reload, "lock": _lock, "skull": _skull, "clock": _clock,
    "wave": _wave, "shield": _shield, "star": _star, "plus": _plus, "back": _back, "question": _question,
    "exclamation": _exclamation, "info": _info, "music": _note, "mute": lambda p: _note(p, True), "cart": _cart,
    "trophy": _trophy, "video": _video, "key": _key, "girl": _girl, "burst": _burst, "run": _run,
    "zombie": _zombie, "boss": _horns, "pistol": _pistol, "rifle": _rifle, "sword": _sword, "grenade": _grenade,
    "bat": _bat, "claws": _claws, "laser": _laser, "rocket": _rocket, "meat": _meat, "shard": _shard,
    "shell": _shell, "flame": _flame, "energy": _energy, "gear": _gear,
}


def draw_icon_with(draw, w, h, name, rgb):
    """The same, through an ImageDraw already open on a w x h picture."""
    side = min(w, h) * 0.78
    ICONS[name](Pen(None, ((w - side) / 2, (h - side) / 2, (w + side) / 2, (h + side) / 2), rgb, draw))


def draw_icon(img, name, rgb, box=None, level=0):
    """Draws icon `name` into `box` (the whole picture, inset, by default); `level` 2 or 3 adds that
    many pips along the bottom (weapon upgrades)."""
    w, h = img.size
    if box is None:
        side = min(w, h) * 0.78
        box = ((w - side) / 2, (h - side) / 2, (w + side) / 2, (h + side) / 2)
    pen = Pen(img, box, rgb)
    ICONS[name](pen)
    if level > 1:
        d = ImageDraw.Draw(img)
        r = max(2, h // 14)
        for k in range(level):
            cx = w / 2 + (k - (level - 1) / 2) * r * 3
            d.ellipse([cx - r, h - 3 * r, cx + r, h - r], fill=(255, 220, 90, 255), outline=(120, 80, 10, 255))


# ---- joystick ----------------------------------------------------------------------------------------

def draw_stick_base(img, rgb):
    """The joystick's base: a dark, see-through disc with a rim and an arrow notch each way."""
    w, h = img.size
    d = ImageDraw.Draw(img)
    rim = max(3, min(w, h) // 18)
    d.ellipse([1, 1, w - 2, h - 2], fill=shade(rgb, 0.35) + (110,), outline=shade(rgb, 1.3) + (230,), width=rim)
    d.ellipse([w * 0.3, h * 0.3, w * 0.7, h * 0.7], outline=shade(rgb, 1.1) + (120,), width=max(1, rim // 2))
    pen = Pen(img, (0, 0, w, h), rgb)
    tip = shade(rgb, 1.5) + (220,)
    for pts in (((0.08, 0.5), (0.18, 0.42), (0.18, 0.58)), ((0.92, 0.5), (0.82, 0.42), (0.82, 0.58)),
                ((0.5, 0.08), (0.42, 0.18), (0.58, 0.18)), ((0.5, 0.92), (0.42, 0.82), (0.58, 0.82))):
        pen.poly(pts, fill=tip)


def draw_stick_knob(img, rgb):
    """The knob: a lit ball, brighter towards its top left."""
    w, h = img.size
    d = ImageDraw.Draw(img)
    steps = max(6, min(w, h) // 3)
    for i in range(steps):
        t = i / steps
        inset = t * min(w, h) * 0.32
        off = t * min(w, h) * 0.12
        c = mix(shade(rgb, 0.7), shade(rgb, 1.6), t)
        d.ellipse([1 + inset - off, 1 + inset - off, w - 2 - inset - off, h - 2 - inset - off], fill=c + (255,))
    d.ellipse([1, 1, w - 2, h - 2], outline=shade(rgb, 0.45) + (255,), width=max(2, min(w, h) // 20))


# ---- scenery -----------------------------------------------------------------------------------------

class Rand:
    """A small seeded generator, the same numbers on every machine and Python version."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self, n):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.s >> 8) % n


def seed_of(name):
    return sum((i + 1) * ord(c) for i, c in enumerate(name))


def _skyline(d, w, h, base, top, rnd, colour, window, min_w=40, max_w=120, low=None):
    """Buildings standing on y = base, roofs between `top` and `low` (the lowest roof); tiles left to
    right, ending at w, so no gap opens on the strips behind."""
    low = base if low is None else low
    x = 0
    while x < w:
        bw = min(w - x, min_w + rnd.next(max_w - min_w))
        roof = top + rnd.next(max(1, int(low - top)))
        d.rectangle([x, roof, x + bw - 1, base], fill=colour)
        if rnd.next(3) == 0:
            d.rectangle([x + bw // 3, roof - 12, x + bw // 3 + 6, roof], fill=colour)
        if window:
            for wy in range(int(roof) + 10, int(base) - 8, 22):
                for wx in range(x + 8, x + bw - 10, 18):
                    if rnd.next(5) < 2:
                        d.rectangle([wx, wy, wx + 7, wy + 9], fill=window)
        x += bw


def draw_scenery(img, kind, palette, name):
    """One scenery strip. Kinds, far to near: sky (opaque, the farthest), far and backdrop (building
    lines with clear sky above), canopy (things hanging from the top edge), prop (a wreck or a fence
    mid-way), wall (a low brick band behind the road), ground (the road the figures walk on, its top
    edge the ground line), fringe (rubble in front of the walkers)."""
    w, h = img.size
    d = ImageDraw.Draw(img)
    rnd = Rand(seed_of(name))
    pal = {k: hex_colour(v) for k, v in palette.items()}
    if kind == "sky":
        for y in range(h):
            d.line([(0, y), (w, y)], fill=mix(pal["sky_top"], pal["sky_bottom"], y / max(1, h - 1)) + (255,))
        for _ in range(max(1, w // 60)):
            sx, sy = rnd.next(w), rnd.next(max(1, h // 2))
            d.point((sx, sy), fill=(255, 255, 230, 180))
        _skyline(d, w, h, h - 1, h * 0.62, rnd, pal["far"] + (255,), None, 30, 80, low=h * 0.85)
    elif kind == "far":
        _skyline(d, w, h, h - 1, h * 0.25, rnd, mix(pal["far"], pal["sky_bottom"], 0.3) + (255,), None, 40, 100,
                 low=h * 0.6)
    elif kind == "backdrop":
        _skyline(d, w, h, h - 1, h * 0.35, rnd, pal["mid"] + (255,), pal["window"] + (200,), 60, 160, low=h * 0.62)
    elif kind == "canopy":
        d.rectangle([0, 0, w - 1, h * 0.18], fill=pal["mid"] + (255,))
        x = 0
        while x < w:
            drop = h * (0.3 + rnd.next(50) / 100.0)
            d.line([(x + 10, h * 0.18), (x + 10, drop)], fill=pal["prop"] + (255,), width=3)
            d.ellipse([x, drop - 10, x + 20, drop + 10], fill=pal["window"] + (255,))
            x += 60 + rnd.next(80)
    elif kind == "prop":
        x = 0
        while x < w:
            pw = min(w - x, 80 + rnd.next(120))
            ph = h * (0.45 + rnd.next(55) / 100.0)
            c = shade(pal["prop"], 0.8 + rnd.next(40) / 100.0) + (255,)
            if rnd.next(2):
                d.rounded_rectangle([x + 4, h - ph, x + pw - 4, h - 1], radius=8, fill=c)
                d.rectangle([x + 12, h - ph + 8, x + pw - 12, h - ph * 0.55], fill=shade(pal["sky_bottom"], 0.8) + (255,))
            else:
                for px in range(x + 6, x + pw - 6, 14):
                    d.rectangle([px, h - ph, px + 6, h - 1], fill=c)
                d.rectangle([x + 4, h - ph * 0.8, x + pw - 4, h - ph * 0.7], fill=c)
            x += pw + 20 + rnd.next(60)
    elif kind == "wall":
        # A low wall along the back of the road, bricks in the ground's colour.
        d.rectangle([0, 0, w - 1, h - 1], fill=shade(pal["prop"], 0.8) + (255,))
        for row, y in enumerate(range(0, h, 16)):
            for x in range(-(row % 2) * 24, w, 48):
                d.rectangle([x + 2, y + 2, x + 46, y + 14], fill=shade(pal["prop"], 0.95) + (255,))
        d.rectangle([0, 0, w - 1, max(2, h // 10)], fill=shade(pal["prop"], 1.2) + (255,))
    elif kind == "ground":
        d.rectangle([0, 0, w - 1, h - 1], fill=pal["ground"] + (255,))
        d.rectangle([0, 0, w - 1, max(3, h // 16)], fill=shade(pal["ground"], 1.4) + (255,))
        y = h * 0.45
        for x in range(0, w, 80):
            d.rectangle([x + 10, y, x + 50, y + 5], fill=shade(pal["ground"], 1.25) + (255,))
        for _ in range(w // 40):
            cx, cy = rnd.next(w), h // 8 + rnd.next(max(1, h - h // 8))
            d.ellipse([cx, cy, cx + 6, cy + 3], fill=shade(pal["ground"], 0.75) + (255,))
    elif kind == "fringe":
        band = max(4, h // 4)
        pts = [(0, h - 1)]
        for x in range(0, w + 32, 32):
            pts.append((x, h - band - (rnd.next(18))))
        pts.append((w - 1, h - 1))
        d.polygon(pts, fill=shade(pal["ground"], 0.6) + (255,))
        for _ in range(w // 50):
            cx = rnd.next(w)
            d.polygon([(cx, h - band - 4), (cx + 14, h - band - 18), (cx + 24, h - band - 2)],
                      fill=shade(pal["prop"], 0.7) + (255,))
    else:
        raise ValueError("unknown scenery kind %r" % kind)
