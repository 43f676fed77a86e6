#!/usr/bin/python3
"""Every picture the game's C++ code names as a literal must be shipped.

Scans Classes/ (*.cpp, *.h) for string literals ending in .png or .jpg and reports each one that is
neither a frame of an atlas under the resources (a plist with a "frames" dictionary) nor an image file
there; a literal ending in .plist (an atlas or particle file the code loads) must be a file there. A runtime check cannot see these literals, so this runs as a test beside `zombie --check-content`.
Prints "file:line: name: what is wrong" per problem; exit 0 when all are found, 1 otherwise.
Names built at run time (a format, a joined path) are not literals and are not seen here.
Usage: frame_literals.py [--sources DIR] [--resources DIR]
"""
import argparse
import os
import plistlib
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
# A C string literal, without escapes spanning quotes; picture names hold no backslashes or quotes.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
PICTURE = re.compile(r"^[A-Za-z0-9_./-]+\.(png|jpg|plist)$")


def atlas_frames(resources):
    """Frame name -> atlas plist, for every atlas under the resources."""
    frames = {}
    problems = []
    for folder, _, files in os.walk(resources):
        for f in sorted(files):
            if not f.endswith(".plist"):
                continue
            path = os.path.join(folder, f)
            rel = os.path.relpath(path, resources)
            try:
                with open(path, "rb") as fh:
                    root = plistlib.load(fh)
            except Exception as e:  # a broken plist is a problem to report, not a crash
                problems.append(f"{rel}: -: atlas does not parse: {e}")
                continue
            if isinstance(root, dict) and isinstance(root.get("frames"), dict):
                for name in root["frames"]:
                    frames.setdefault(name, rel)
    return frames, problems


def literals(sources):
    for folder, _, files in os.walk(sources):
        for f in sorted(files):
            if not f.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, f)
            rel = os.path.relpath(path, os.path.dirname(sources))
            with open(path, encoding="utf-8", errors="replace") as fh:
                for number, line in enumerate(fh, 1):
                    for m in LITERAL.finditer(line):
                        text = m.group(1)
                        if PICTURE.match(text) and not text.startswith("."):
                            yield rel, number, text


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sources", default=os.path.join(ROOT, "Classes"))
    ap.add_argument("--resources", default=os.path.join(ROOT, "Resources"))
    args = ap.parse_args()
    frames, problems = atlas_frames(args.resources)
    seen = 0
    for rel, number, name in literals(args.sources):
        seen += 1
        if os.path.isfile(os.path.join(args.resources, name)):
            continue
        if name.endswith(".plist"):
            problems.append(f"{rel}:{number}: {name}: property list is missing")
        elif name not in frames:
            problems.append(f"{rel}:{number}: {name}: neither a frame of a shipped atlas nor an image file")
    for p in problems:
        print(p)
    print(f"frame literals: {seen} names in the code, {len(frames)} frames shipped, "
          + ("all found" if not problems else f"{len(problems)} problem(s)"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
