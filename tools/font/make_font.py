#!/usr/bin/python3
"""Cuts the game's built-in font from Noto Sans CJK SC (Debian's fonts-noto-cjk, SIL Open Font
Licence 1.1, see OFL.txt beside this file): a regular and a bold face holding exactly the
characters the game draws, written to assets/fonts/. Running it again writes the same bytes.

    scripts/deps font                  # python3-fonttools and fonts-noto-cjk
    tools/font/make_font.py [ASSET_DIR] (default: the repository's assets/)

The front ends' own texts, in both languages, are read from their catalogue (CATALOGUE below): a
text added there only needs this run again. A new text of the game's own needs its characters in
GAME_TEXTS. Either way tests/test_sdl_font.cpp fails until the font has them; run this again and
commit the two .otf files.
"""

import io
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# --- every character the game draws ---------------------------------------------------------------
# Printable ASCII covers the Latin texts, the digits of the kill count and the pause notice; the
# game's own Chinese texts are listed whole so their characters stay easy to check by eye.
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
GAME_TEXTS = [
    "老鼠成灾了！",                                 # the loss message
    "Well Done！灭鼠专业户，你灭了只！！！",        # the victory message around its number
    "暂停",                                         # the pause notice's heading
    "ESC返回主界面",                                # the window title's key, quoted by the help
    "·",                                            # a separator of the status line and the help
]
# The front ends' texts in English and Chinese, one table of C++ string literals.
CATALOGUE = "platform/text/ui_texts.cpp"


def catalogue_characters(root):
    """Every character of the string literals in the catalogue, their \\u escapes read."""
    with open(os.path.join(root, CATALOGUE), encoding="utf-8") as f:
        source = f.read()
    source = re.sub(r"//[^\n]*", "", source)  # comments say things no one sees
    characters = set()
    for literal in re.findall(r'"((?:[^"\\]|\\.)*)"', source):
        literal = re.sub(r"\\u([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), literal)
        characters.update(literal)
    return characters

# --- the source font and the output ---------------------------------------------------------------
NOTO_DIR = "/usr/share/fonts/opentype/noto"
FACE_SC = 2  # in Debian's NotoSansCJK-*.ttc collections: JP, KR, SC, TC, HK
FACES = [
    ("NotoSansCJK-Regular.ttc", "fonts/quobble_sans.otf"),
    ("NotoSansCJK-Bold.ttc", "fonts/quobble_sans_bold.otf"),
]


def cut(source_path, characters):
    """The subset of the SC face of `source_path` with `characters`, as the bytes of an OTF file."""
    font = TTFont(source_path, fontNumber=FACE_SC, recalcTimestamp=False, recalcBBoxes=True)
    family = font["name"].getDebugName(1)
    if "SC" not in family:
        sys.exit(f"{source_path} face {FACE_SC} is {family!r}, not the Simplified Chinese one")
    options = subset.Options()
    options.layout_features = ["kern", "liga", "locl"]  # what a left-to-right line of text uses
    options.drop_tables += ["vhea", "vmtx", "VORG"]     # the game writes no vertical text
    options.notdef_outline = True                       # a missing character shows as a box
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13]        # copyright, names, version, licence
    options.recalc_timestamp = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in characters])
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out, reorderTables=True)
    return out.getvalue()


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets")
    characters = sorted(set(ASCII + "".join(GAME_TEXTS)) | catalogue_characters(root))
    for source, target in FACES:
        data = cut(os.path.join(NOTO_DIR, source), characters)
        path = os.path.join(assets, target)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print(f"{target:28} {len(data):7} bytes, {len(characters)} characters")


if __name__ == "__main__":
    main()
