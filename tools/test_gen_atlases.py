#!/usr/bin/python3
"""The picture generators draw no text into a sprite: the names belong in the harness's dump. Every
atlas frame, stand-alone image and skeleton picture is drawn twice, once as the generator does and
once with text drawing taken away; a picture whose pixels differ held text. Digit strips are digits
and the game's banners are words on purpose. Also: every entry of art.json names a picture of the
catalogue and an icon that exists."""

import json
import os
import sys
import unittest

from PIL import ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import art  # noqa: E402
import gen_atlases as G  # noqa: E402
import gen_skeletons as S  # noqa: E402

with open(os.path.join(HERE, "catalogue", "frames.json"), encoding="utf-8") as f:
    CATALOGUE = json.load(f)


def every_picture():
    for atlas in CATALOGUE["atlases"]:
        for entry in atlas["frames"]:
            yield atlas["plist"], entry
    for entry in CATALOGUE["images"]:
        yield "images", entry


class NoText(unittest.TestCase):
    def render_all(self):
        return {(where, entry[0]): G.render_frame(entry)[1].tobytes() for where, entry in every_picture()}

    def test_no_picture_holds_text(self):
        drawn = self.render_all()
        real_text = ImageDraw.ImageDraw.text
        ImageDraw.ImageDraw.text = lambda *args, **kwargs: None
        try:
            bare = self.render_all()
        finally:
            ImageDraw.ImageDraw.text = real_text
        with_text = sorted("%s: %s" % key for key in drawn if drawn[key] != bare[key])
        self.assertEqual(with_text, [], "pictures with text drawn on them")

    def test_the_check_sees_text(self):
        # The comparison must notice a label, or the test above proves nothing.
        entry = ["probe.png", 120, 60, "round", "#3c78c8"]
        plain = G.render_frame(entry)[1]
        labelled = plain.copy()
        ImageDraw.Draw(labelled).text((10, 20), "probe", fill=(255, 255, 255, 255))
        self.assertNotEqual(plain.tobytes(), labelled.tobytes())


class NoTextInSkeletons(unittest.TestCase):
    """The skeletons' pictures likewise; only the banners and titles the game shows as words may
    hold text, and then exactly their caption."""

    def render_all(self):
        with open(os.path.join(HERE, "catalogue", "animations.json"), encoding="utf-8") as f:
            S.CATALOGUE = json.load(f)
        out = {}
        for entry in S.CATALOGUE["skeletons"]:
            for pic in S.build_skeleton(entry)[1]:
                out[(entry["name"], pic.name)] = pic.render().tobytes()
        return out

    def test_only_captions_hold_text(self):
        drawn = self.render_all()
        written = []
        real_text = ImageDraw.ImageDraw.text
        ImageDraw.ImageDraw.text = lambda self, xy, text, *args, **kwargs: written.append(text)
        try:
            bare = self.render_all()
        finally:
            ImageDraw.ImageDraw.text = real_text
        with_text = sorted({entry for (entry, pic) in drawn if drawn[(entry, pic)] != bare[(entry, pic)]})
        self.assertEqual([e for e in with_text if e not in S.CAPTIONS], [], "skeleton pictures with text")
        self.assertIn("ready", with_text, "the comparison sees the banners' words")
        self.assertEqual(sorted(set(written) - set(S.CAPTIONS.values())), [], "words that are not captions")


class ArtTable(unittest.TestCase):
    def test_entries_name_real_pictures_and_icons(self):
        names = {entry[0] for _, entry in every_picture()}
        table = G.ART
        for section in ("icons", "joystick", "scenery"):
            unknown = sorted(set(table[section]) - names)
            self.assertEqual(unknown, [], "%s entries for pictures the catalogue does not list" % section)
        icons = sorted({v.partition(":")[0] for v in table["icons"].values()} - set(art.ICONS))
        self.assertEqual(icons, [], "icons nobody draws")
        for name, kind in table["scenery"].items():
            _, _, palette = kind.partition("@")
            self.assertIn(palette or name.split("_")[0], table["palettes"], name)


if __name__ == "__main__":
    unittest.main()
