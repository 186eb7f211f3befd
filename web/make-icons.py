#!/usr/bin/python3
"""Draws the home-screen icons of the page into web/icons/ from the game's own icon picture.

The picture is the one behind content/images/icon/quibbet.png, drawn by content/art-src at the sizes a
phone asks for, plus a maskable one whose picture keeps inside the safe circle that launchers crop to.
Run it again after the icon's art changes. Needs rsvg-convert (Debian's librsvg2-bin) and pngquant.
Usage: web/make-icons.py
"""
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
ART = os.path.join(ROOT, "content", "art-src")
sys.path.insert(0, ART)

import make_content  # noqa: E402
import screens  # noqa: E402
import style  # noqa: E402

SIZE = 256  # the icon's drawing units
SKY = "#cdeeff"  # the icon's own sky and meadow, filling the maskable icon's edge
GRASS = "#a6df8a"
# Launchers may crop a maskable icon to a circle of 80 % of its width around the centre.
SAFE = 0.8


def drawing(maskable):
    style.reset_ids()
    body = screens.icon()
    if maskable:
        inset = SIZE * (1.0 - SAFE) / 2.0
        # Sky above and the meadow below run on to the edges around the shrunken picture.
        body = ('<rect width="%d" height="%d" fill="%s"/>' % (SIZE, SIZE, SKY) +
                '<path d="M0 194 L256 182 L256 256 L0 256 Z" fill="%s"/>' % GRASS +
                '<g transform="translate(%g %g) scale(%g)">%s</g>' % (inset, inset, SAFE, body))
    return style.svg(SIZE, SIZE, body)


def main():
    out = os.path.join(HERE, "icons")
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="quibbet-icons-")
    env = make_content.font_env()
    for name, px, maskable in (("icon-192.png", 192, False), ("icon-512.png", 512, False),
                               ("icon-maskable-512.png", 512, True), ("apple-touch-icon.png", 180, False)):
        svg_path = os.path.join(work, name[:-4] + ".svg")
        with open(svg_path, "w") as f:
            f.write(drawing(maskable))
        png = os.path.join(out, name)
        subprocess.run(["rsvg-convert", "-w", str(px), "-h", str(px), "-o", png, svg_path], check=True, env=env)
        # A palette picture, as the page's other pictures are: a third of the download.
        subprocess.run(["pngquant", "--force", "--skip-if-larger", "--strip", "--output", png, "256", png],
                       check=False)
        print("  web/icons/%-24s %dx%d" % (name, px, px))


if __name__ == "__main__":
    main()
