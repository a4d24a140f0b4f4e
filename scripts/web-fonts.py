#!/usr/bin/python3
"""Subsets the Noto faces the game draws with to the characters its texts and numbers use.

    web-fonts.py ASSETS OUT_DIR

Writes OUT_DIR/truetype/noto/NotoSansDisplay-Bold.ttf and OUT_DIR/opentype/noto/NotoSansCJK-Bold.ttc
(the Japanese face at 0 and the Simplified Chinese one at 2, where the game opens them), the
paths the game looks for under /usr/share/fonts.
"""
import json
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

DISPLAY = "/usr/share/fonts/truetype/noto/NotoSansDisplay-Bold.ttf"
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"


def texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from texts(item)
    elif isinstance(value, list):
        for item in value:
            yield from texts(item)


def characters(assets):
    chars = {chr(c) for c in range(0x20, 0x7F)}  # numbers, letters of magnitudes, signs
    chars |= {chr(c) for c in range(0xA0, 0x180)}  # Latin-1 and Latin Extended-A
    chars |= set("…–—‘’“”•×÷→←↑↓★☆✓✔✕✖⁰¹²³⁴⁵⁶⁷⁸⁹")
    for path in sorted(pathlib.Path(assets, "Config").glob("*.json")):
        for text in texts(json.loads(path.read_text(encoding="utf-8"))):
            chars |= set(text)
    return "".join(sorted(c for c in chars if c >= " "))


def subset_face(font, text):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    return font


def main():
    assets, out = sys.argv[1], pathlib.Path(sys.argv[2])
    text = characters(assets)
    display = out / "truetype/noto/NotoSansDisplay-Bold.ttf"
    display.parent.mkdir(parents=True, exist_ok=True)
    subset_face(TTFont(DISPLAY), text).save(display)

    collection = TTCollection(CJK)
    japanese = subset_face(collection.fonts[0], text)
    chinese = subset_face(TTCollection(CJK).fonts[2], text)
    result = TTCollection()
    result.fonts = [japanese, chinese, chinese]
    cjk = out / "opentype/noto/NotoSansCJK-Bold.ttc"
    cjk.parent.mkdir(parents=True, exist_ok=True)
    result.save(cjk, shareTables=True)


if __name__ == "__main__":
    main()
