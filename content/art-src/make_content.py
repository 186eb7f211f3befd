#!/usr/bin/python3
"""Regenerates every picture and sound under content/ from the code here.

Pictures: SVG written to content/art-src/svg/, rendered by rsvg-convert with
only the font in art-src/fonts/ visible (so the result does not depend on the
machine's fonts), then stored again by optipng with every row unfiltered (see
store_unfiltered). Sounds: synthesised to WAV, encoded by oggenc with a fixed
stream serial so that the files are byte-for-byte reproducible. Font: the
game's copy, content/fonts/MTLmr3m.ttf, is the font in art-src/fonts/ cut down
by pyftsubset (fonttools) to the characters the game's own texts use (see
font_characters); the whole font is 2.8 MB, nearly all of it kanji no text of
the game has.

Usage: make_content.py [images|sounds|font|all] [name-filter]
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

ROOT = os.path.dirname(os.path.dirname(HERE))
CONTENT = os.path.join(ROOT, "content")
SVG_DIR = os.path.join(HERE, "svg")
BUILD = os.path.join(ROOT, "build", "content")
FULL_FONT = os.path.join(HERE, "fonts", "MTLmr3m.ttf")
# The Latin face of the English pictures and texts, shipped whole (it is small).
LATIN_FONT_DIR = os.path.join(CONTENT, "fonts", "latin")
GAME_FONT = os.path.join(CONTENT, "fonts", "MTLmr3m.ttf")

import style  # noqa: E402


def font_env():
    conf_dir = os.path.join(BUILD, "fontconfig")
    os.makedirs(conf_dir, exist_ok=True)
    conf = os.path.join(conf_dir, "fonts.conf")
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>'
                "<dir>%s</dir><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n" % (
                    os.path.dirname(FULL_FONT), LATIN_FONT_DIR, os.path.join(conf_dir, "cache")))
    env = dict(os.environ)
    env["FONTCONFIG_FILE"] = conf
    env["SOURCE_DATE_EPOCH"] = "0"
    return env


def density(rel):
    return 2 if rel.endswith("@2x.png") else 1


def store_unfiltered(png):
    """Stores the same pixels with PNG row filter 0 (none) in place of rsvg-convert's adaptive filters.

    Undoing the costly filters (Paeth, average) is most of libpng's work when the game decodes a picture,
    and for these flat drawings the unfiltered rows also compress smaller. Colour type and bit depth are
    kept, so the game decodes every picture to the same pixel format as before.
    """
    subprocess.run(["optipng", "-quiet", "-f0", "-nc", "-nb", "-np", "-o2", png], check=True)


def render(items, filt):
    env = font_env()
    for rel, w, h, doc in items:
        if filt and filt not in rel:
            continue
        svg_path = os.path.join(SVG_DIR, rel[:-4] + ".svg")
        os.makedirs(os.path.dirname(svg_path), exist_ok=True)
        with open(svg_path, "w") as f:
            f.write(doc)
        png = os.path.join(CONTENT, rel)
        os.makedirs(os.path.dirname(png), exist_ok=True)
        k = density(rel)
        subprocess.run(["rsvg-convert", "-w", str(int(w * k)), "-h", str(int(h * k)), "-o", png, svg_path],
                       check=True, env=env)
        store_unfiltered(png)
        print("  %-40s %4dx%-4d" % (rel, w * k, h * k))


# Always kept, whatever the texts say: printable ASCII and Latin-1, general punctuation, CJK symbols and
# punctuation, hiragana, katakana, full-width forms, and the replacement character.
FONT_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x3000, 0x30FF), (0xFF00, 0xFFEF),
               (0xFFFD, 0xFFFD)]
# Where the game's texts are: templates, settings, the stand-in publisher's answers, the code's own strings
# (alerts, labels), and the pictures' captions.
FONT_TEXT_DIRS = ["content", "src", "tools/publisher-server", "web"]
FONT_TEXT_EXTENSIONS = (".json", ".cpp", ".h", ".html", ".js", ".mjs", ".py", ".txt")


def font_characters():
    """Code points the game's font must draw: FONT_RANGES and every character of the texts it ships."""
    points = set()
    for low, high in FONT_RANGES:
        points.update(range(low, high + 1))
    for top in FONT_TEXT_DIRS:
        for folder, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs[:] = [d for d in dirs if d not in ("svg", "node_modules")]
            for name in files:
                if name.endswith(FONT_TEXT_EXTENSIONS):
                    with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                        points.update(ord(c) for c in f.read() if ord(c) > 0x7E)
    return sorted(points)


def make_font():
    codes = os.path.join(BUILD, "font-characters.txt")
    os.makedirs(BUILD, exist_ok=True)
    with open(codes, "w") as f:
        f.write("\n".join("U+%04X" % c for c in font_characters()) + "\n")
    # Outlines and hinting as they are, so that every kept glyph is drawn exactly as from the whole font.
    subprocess.run(["pyftsubset", FULL_FONT, "--unicodes-file=" + codes, "--output-file=" + GAME_FONT,
                    "--layout-features=*", "--notdef-outline", "--name-IDs=*", "--name-languages=*"],
                   check=True)
    print("  %-40s %d bytes" % (os.path.relpath(GAME_FONT, CONTENT), os.path.getsize(GAME_FONT)))


def collect():
    import art
    return art.all_items()


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else "all"
    filt = sys.argv[2] if len(sys.argv) > 2 else ""
    if what in ("images", "all"):
        render(collect(), filt)
    if what in ("sounds", "all"):
        import sound
        sound.make_all(os.path.join(CONTENT, "sounds"), os.path.join(BUILD, "wav"), filt)
    if what in ("font", "all"):
        make_font()


if __name__ == "__main__":
    main()
