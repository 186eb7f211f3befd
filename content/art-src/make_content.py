#!/usr/bin/python3
"""Regenerates every picture and sound under content/ from the code here.

Pictures: SVG written to content/art-src/svg/, rendered by rsvg-convert with
only the bundled font visible (so the result does not depend on the
machine's fonts), then stored again by optipng with every row unfiltered (see
store_unfiltered). Sounds: synthesised to WAV, encoded by oggenc with a fixed
stream serial so that the files are byte-for-byte reproducible.

Usage: make_content.py [images|sounds|all] [name-filter]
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

import style  # noqa: E402


def font_env():
    conf_dir = os.path.join(BUILD, "fontconfig")
    os.makedirs(conf_dir, exist_ok=True)
    conf = os.path.join(conf_dir, "fonts.conf")
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>'
                "<dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n" % (
                    os.path.join(CONTENT, "fonts"), os.path.join(conf_dir, "cache")))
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


if __name__ == "__main__":
    main()
