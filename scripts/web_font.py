#!/usr/bin/python3
"""The renderer's font cut down to the glyphs the game draws, for the web build's download.

    web_font.py FONT.ttf OUT.ttf

The glyph atlas bakes printable ASCII and Latin-1 (U+0020-007E, U+00A0-00FF) and draws every
other character as '?', so those are all the glyphs it can ever use. Outlines, advances and the
vertical metrics stay as they are (the atlas bakes the same pictures); hinting, kerning and the
layout tables go, since the atlas reads none of them. Fails when a code point of the range that
the full font covers is missing from the cut.

Runs on Debian's python3 (the fonttools module is python3-fonttools).
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

CODE_POINTS = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: web_font.py FONT.ttf OUT.ttf")
    source, out = sys.argv[1:]
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.name_IDs = [1, 2]  # family and style: all that anything reads
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # a font editor's timestamps
    font = TTFont(source)
    covered = set(font.getBestCmap()) & set(CODE_POINTS)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CODE_POINTS)
    subsetter.subset(font)
    missing = covered - set(font.getBestCmap())
    if missing:
        sys.exit(f"web_font: the cut lost {len(missing)} glyphs, e.g. U+{min(missing):04X}")
    font.save(out)


if __name__ == "__main__":
    main()
