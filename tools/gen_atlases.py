#!/usr/bin/python3
"""Builds the game's placeholder pictures from tools/catalogue/frames.json.

Writes, under Resources/ (or the folder given with --out):
  - one atlas per catalogue entry: <plist>.png with every frame packed in rows, and <plist>.plist in the
    property-list layout the engine's sprite-frame cache reads (format 2: frame, offset, rotated,
    sourceColorRect, sourceSize; metadata with the texture file name and size);
  - stand-alone images (PNG or JPG by extension);
  - digit strips: ten cells "0".."9" left to right, each digit drawn inside the cell minus the trim;
  - particle files: <plist>.plist with the emitter settings and <plist>.png, a soft round dot.

Every picture is a clean coloured shape; tools/catalogue/art.json adds what makes it read as the game's
(icons, the joystick, scenery in depth with a palette per scene), drawn by tools/art.py. No picture
carries text: the names belong in the harness's dump, not on the screen (digit strips are digits).
The output is deterministic: running the script twice gives the same files.
Usage: tools/gen_atlases.py [--out DIR] [--check]
  --check  only report whether the committed files match the catalogue (exit 1 when they do not)
"""
import argparse
import hashlib
import io
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import art  # noqa: E402
ROOT = os.path.dirname(HERE)
FONT_PATHS = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
]
ATLAS_MAX_WIDTH = 2048
PADDING = 2


def load_font(size):
    for path in FONT_PATHS:
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


def parse_colour(text, name):
    if text is None:
        # A stable colour from the name, kept mid-bright so labels stay readable.
        digest = hashlib.md5(name.encode()).digest()
        return tuple(60 + b % 140 for b in digest[:3])
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def shade(rgb, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in rgb)


def default_label(name):
    base = os.path.basename(name)
    return os.path.splitext(base)[0]


def draw_cover(img, rgb):
    """The cover's backdrop: a night sky over a ruined skyline, a low moon and the road the zombies come
    along. The title and the start button are the cover's own animations, drawn over it."""
    w, h = img.size
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.line([(0, y), (w, y)], fill=shade(rgb, 0.5 + 1.3 * y / h) + (255,))
    d.ellipse([w * 0.72, h * 0.12, w * 0.72 + h * 0.16, h * 0.28], fill=(230, 220, 180, 255))
    d.ellipse([w * 0.72 + h * 0.04, h * 0.1, w * 0.72 + h * 0.2, h * 0.26], fill=shade(rgb, 0.5 + 1.3 * 0.18) + (255,))
    skyline = shade(rgb, 0.35) + (255,)
    x = 0
    k = 0
    while x < w:
        bw = 60 + (k * 37) % 70
        bh = h * (0.14 + ((k * 53) % 30) / 100)
        d.rectangle([x, h * 0.78 - bh, x + bw, h * 0.78], fill=skyline)
        for wy in range(int(h * 0.78 - bh) + 14, int(h * 0.78) - 10, 26):
            for wx in range(x + 10, x + bw - 10, 22):
                if (wx * 7 + wy * 3 + k) % 5 == 0:
                    d.rectangle([wx, wy, wx + 8, wy + 10], fill=(200, 170, 90, 255))
        x += bw + 6
        k += 1
    d.rectangle([0, h * 0.78, w, h], fill=shade(rgb, 0.25) + (255,))
    for x in range(0, w, 90):
        d.rectangle([x, h * 0.88, x + 45, h * 0.88 + 6], fill=shade(rgb, 0.9) + (255,))


def draw_shape(img, shape, rgb):
    """Draws one placeholder into img (RGBA, transparent), filling its whole box."""
    w, h = img.size
    if shape == "cover":
        draw_cover(img, rgb)
        return
    d = ImageDraw.Draw(img)
    fill = rgb + (255,)
    edge = shade(rgb, 0.55) + (255,)
    lw = max(1, min(w, h) // 24)
    box = [0, 0, w - 1, h - 1]
    if shape == "rect":
        d.rectangle(box, fill=fill, outline=edge, width=lw)
    elif shape == "round":
        d.rounded_rectangle(box, radius=max(2, min(w, h) // 5), fill=fill, outline=edge, width=lw)
    elif shape in ("circle", "ellipse"):
        d.ellipse(box, fill=fill, outline=edge, width=lw)
    elif shape == "ring":
        d.ellipse(box, fill=None, outline=fill, width=max(3, min(w, h) // 10))
    elif shape == "diamond":
        d.polygon([(w / 2, 0), (w - 1, h / 2), (w / 2, h - 1), (0, h / 2)], fill=fill, outline=edge)
    elif shape == "star":
        import math
        pts = []
        for i in range(10):
            r = (0.5 if i % 2 == 0 else 0.22) * min(w, h)
            a = math.pi / 2 + i * math.pi / 5
            pts.append((w / 2 + r * math.cos(a), h / 2 - r * math.sin(a)))
        d.polygon(pts, fill=fill, outline=edge)
    elif shape == "arrow":
        d.polygon([(0, h * 0.3), (w * 0.55, h * 0.3), (w * 0.55, 0), (w - 1, h / 2), (w * 0.55, h - 1),
                   (w * 0.55, h * 0.7), (0, h * 0.7)], fill=fill, outline=edge)
    elif shape == "bar":
        d.rectangle(box, fill=fill)
        d.rectangle([0, 0, w - 1, max(0, h // 4)], fill=shade(rgb, 1.25) + (255,))
    elif shape == "frame":
        d.rectangle(box, fill=shade(rgb, 0.35) + (160,), outline=fill, width=max(2, min(w, h) // 12))
    elif shape == "strip":
        # Scenery: a solid band with a lighter top edge, so strips read as ground or skyline.
        d.rectangle(box, fill=fill)
        d.rectangle([0, 0, w - 1, max(2, h // 12)], fill=shade(rgb, 1.3) + (255,))
        for x in range(0, w, 256):
            d.line([(x, h // 12), (x, h - 1)], fill=shade(rgb, 0.8) + (255,), width=2)
    elif shape == "fringe":
        # Foreground scenery drawn in front of the walkers: only a low band of rubble at the bottom,
        # so that the figures standing on the ground behind it stay visible.
        band = max(4, h // 4)
        pts = [(0, h - 1)]
        for x in range(0, w + 32, 32):
            pts.append((x, h - band - (12 if (x // 32) % 2 else 0)))
        pts.append((w - 1, h - 1))
        d.polygon(pts, fill=fill)
    else:
        raise ValueError("unknown shape %r" % shape)


def frame_entry(entry):
    name, w, h, shape, colour = entry[:5]
    label = entry[5] if len(entry) > 5 else default_label(name)
    return name, int(w), int(h), shape, parse_colour(colour, name), label


def load_art(path=os.path.join(HERE, "catalogue", "art.json")):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


ART = load_art()


def render_frame(entry, art_table=None):
    name, w, h, shape, rgb, _label = frame_entry(entry)
    table = art_table or ART
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    scenery = table["scenery"].get(name)
    if scenery:
        kind, _, palette = scenery.partition("@")
        art.draw_scenery(img, kind, table["palettes"][palette or name.split("_")[0]], name)
        return name, img
    piece = table["joystick"].get(name)
    if piece == "base":
        art.draw_stick_base(img, rgb)
        return name, img
    if piece == "knob":
        art.draw_stick_knob(img, rgb)
        return name, img
    draw_shape(img, shape, rgb)
    icon = table["icons"].get(name)
    if icon:
        icon_name, _, level = icon.partition(":")
        art.draw_icon(img, icon_name, rgb, level=int(level or 0))
    return name, img


def pack(images):
    """Shelf packing, tallest first; returns (width, height, {name: (x, y)})."""
    order = sorted(images, key=lambda ni: (-ni[1].size[1], -ni[1].size[0], ni[0]))
    width = min(ATLAS_MAX_WIDTH, max(img.size[0] for _, img in order) + 2 * PADDING)
    width = max(width, min(ATLAS_MAX_WIDTH, 256))
    x = y = PADDING
    row_h = 0
    places = {}
    for name, img in order:
        w, h = img.size
        if x + w + PADDING > width and x > PADDING:
            x = PADDING
            y += row_h + PADDING
            row_h = 0
        places[name] = (x, y)
        x += w + PADDING
        row_h = max(row_h, h)
    return width, y + row_h + PADDING, places


def plist_text(texture_name, size, frames):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>', '  <key>frames</key>', '  <dict>']
    for name, (x, y, w, h) in sorted(frames.items()):
        out += ['    <key>%s</key>' % name, '    <dict>',
                '      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>' % (x, y, w, h),
                '      <key>offset</key><string>{0,0}</string>',
                '      <key>rotated</key><false/>',
                '      <key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>' % (w, h),
                '      <key>sourceSize</key><string>{%d,%d}</string>' % (w, h),
                '    </dict>']
    out += ['  </dict>', '  <key>metadata</key>', '  <dict>',
            '    <key>format</key><integer>2</integer>',
            '    <key>textureFileName</key><string>%s</string>' % texture_name,
            '    <key>size</key><string>{%d,%d}</string>' % size,
            '  </dict>', '</dict>', '</plist>']
    return "\n".join(out) + "\n"


def encode(img, name):
    buf = io.BytesIO()
    if name.lower().endswith((".jpg", ".jpeg")):
        img.convert("RGB").save(buf, "JPEG", quality=85)
    else:
        img.save(buf, "PNG", optimize=True)
    return buf.getvalue()


def build_atlas(atlas):
    rendered = [render_frame(f) for f in atlas["frames"]]
    names = [n for n, _ in rendered]
    dupes = {n for n in names if names.count(n) > 1}
    if dupes:
        raise ValueError("%s: frame listed twice: %s" % (atlas["plist"], ", ".join(sorted(dupes))))
    width, height, places = pack(rendered)
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    frames = {}
    for name, img in rendered:
        x, y = places[name]
        sheet.paste(img, (x, y))
        frames[name] = (x, y) + img.size
    base = atlas["plist"]
    png = os.path.basename(base) + ".png"
    return {base + ".png": encode(sheet, png),
            base + ".plist": plist_text(png, (width, height), frames).encode()}


def build_strip(strip):
    cw, ch = strip["cell"]
    trim = strip.get("trim", 0)
    rgb = parse_colour(strip.get("color"), strip["file"])
    img = Image.new("RGBA", (cw * 10, ch), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    font = load_font(int(ch * 0.85))
    for k in range(10):
        left = cw * k + trim // 2
        inner = cw - trim
        text = str(k)
        tb = d.textbbox((0, 0), text, font=font)
        tw, th = tb[2] - tb[0], tb[3] - tb[1]
        x = left + (inner - tw) / 2 - tb[0]
        y = (ch - th) / 2 - tb[1]
        d.text((x + 1, y + 1), text, font=font, fill=(0, 0, 0, 220))
        d.text((x, y), text, font=font, fill=rgb + (255,))
    return {strip["file"]: encode(img, strip["file"])}


def build_particle(entry):
    size, colour = entry["texture"]
    rgb = parse_colour(colour, entry["plist"])
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    r = size / 2.0
    for y in range(size):
        for x in range(size):
            d = ((x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2) ** 0.5 / r
            if d < 1:
                img.putpixel((x, y), rgb + (int(255 * (1 - d) ** 1.5),))
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', '<dict>']
    settings = dict(entry["settings"])
    settings["textureFileName"] = os.path.basename(entry["plist"]) + ".png"
    for key in sorted(settings):
        value = settings[key]
        out.append('  <key>%s</key>' % key)
        if isinstance(value, str):
            out.append('  <string>%s</string>' % value)
        elif isinstance(value, int) and key.startswith("blendFunc"):
            out.append('  <integer>%d</integer>' % value)
        else:
            out.append('  <real>%s</real>' % repr(float(value)))
    out += ['</dict>', '</plist>']
    return {entry["plist"] + ".plist": ("\n".join(out) + "\n").encode(),
            entry["plist"] + ".png": encode(img, "x.png")}


def build_all(catalogue):
    files = {}
    for atlas in catalogue["atlases"]:
        files.update(build_atlas(atlas))
    for entry in catalogue["images"]:
        name, img = render_frame(entry)
        files[name] = encode(img, name)
    for strip in catalogue["digit_strips"]:
        files.update(build_strip(strip))
    for entry in catalogue.get("particles", []):
        files.update(build_particle(entry))
    return files


def same_picture(name, a, b):
    """Pictures match by their pixels, not their bytes: another zlib or libjpeg may encode the same
    picture differently."""
    if not name.lower().endswith((".png", ".jpg", ".jpeg")):
        return False
    try:
        ia = Image.open(io.BytesIO(a)).convert("RGBA")
        ib = Image.open(io.BytesIO(b)).convert("RGBA")
    except OSError:
        return False
    if ia.size != ib.size:
        return False
    if name.lower().endswith(".png"):
        return ia.tobytes() == ib.tobytes()
    da, db = ia.tobytes(), ib.tobytes()
    return sum(abs(x - y) for x, y in zip(da, db)) <= 3 * len(da)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--catalogue", default=os.path.join(HERE, "catalogue", "frames.json"))
    ap.add_argument("--out", default=os.path.join(ROOT, "Resources"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    with open(args.catalogue, encoding="utf-8") as f:
        catalogue = json.load(f)
    files = build_all(catalogue)
    stale = []
    for rel, data in sorted(files.items()):
        path = os.path.join(args.out, rel)
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old == data or (args.check and old is not None and same_picture(rel, old, data)):
            continue
        stale.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    if args.check:
        for rel in stale:
            print("gen_atlases: out of date: %s" % rel)
        return 1 if stale else 0
    print("gen_atlases: %d files, %d written" % (len(files), len(stale)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
