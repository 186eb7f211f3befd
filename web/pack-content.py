#!/usr/bin/python3
"""Packs the web page's share of the content: the files the game reads at run time, with every PNG
re-encoded to a palette (pngquant, when installed) and the text font cut down to the characters the game
can show (fontTools, when installed), then the page itself, pointing at that font. content/ stays as it is.

  pack-content.py content --root ROOT --stage STAGE/content
  pack-content.py page --root ROOT --site SITE --page web/index.html
"""
import argparse
import concurrent.futures
import glob
import os
import shutil
import subprocess
import sys

PACKAGED_DIRS = ["Cards", "images", "sounds", "templates"]
FONT = "fonts/MTLmr3m.ttf"
# Sources of the texts the game draws: screens, settings, the code's own messages, the publisher's answers.
TEXT_GLOBS = ["content/templates/**/*.json", "content/config.json", "content/publisher/**/*",
              "src/**/*.cpp", "src/**/*.h"]
# Always kept, so a text from the network in these scripts still draws in the game's own face.
ALWAYS = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x2027), (0x3000, 0x30FF), (0xFF01, 0xFF9F)]
# Palette quality: below the lower bound pngquant keeps the original.
PNG_QUALITY = "70-95"


def stage_files(root, stage):
    if os.path.isdir(stage):
        shutil.rmtree(stage)
    os.makedirs(stage)
    shutil.copy2(os.path.join(root, "content", "config.json"), stage)
    for d in PACKAGED_DIRS:
        shutil.copytree(os.path.join(root, "content", d), os.path.join(stage, d))


def quantize(path, pngquant):
    before = os.path.getsize(path)
    # 98/99: the palette would be worse than the lower bound or larger: the original stays.
    r = subprocess.run([pngquant, "--quality", PNG_QUALITY, "--speed", "1", "--strip", "--skip-if-larger",
                        "--force", "--output", path, "--", path],
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    if r.returncode not in (0, 98, 99):
        sys.exit(f"pack-content: pngquant failed on {path}: {r.stderr.decode(errors='replace').strip()}")
    return before, os.path.getsize(path)


def quantize_all(stage):
    pngquant = shutil.which("pngquant")
    pngs = sorted(glob.glob(os.path.join(stage, "**", "*.png"), recursive=True))
    if pngquant is None:
        print("pack-content: pngquant is not installed, the pictures stay as they are (apt-get install pngquant)")
        return
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        sizes = list(pool.map(lambda p: quantize(p, pngquant), pngs))
    before = sum(s[0] for s in sizes)
    after = sum(s[1] for s in sizes)
    print(f"pack-content: {len(pngs)} pictures, {before} -> {after} bytes")


def text_characters(root):
    chars = set()
    for lo, hi in ALWAYS:
        chars.update(chr(c) for c in range(lo, hi + 1))
    for pattern in TEXT_GLOBS:
        for name in glob.glob(os.path.join(root, pattern), recursive=True):
            if not os.path.isfile(name):
                continue
            with open(name, encoding="utf-8", errors="ignore") as f:
                chars.update(c for c in f.read() if ord(c) >= 0x20)
    return "".join(sorted(chars))


def subset_font(root, site):
    """Writes the font into SITE/fonts; returns its name there and its CSS format."""
    source = os.path.join(root, "content", FONT)
    os.makedirs(os.path.join(site, "fonts"), exist_ok=True)
    try:
        from fontTools import subset  # pylint: disable=import-outside-toplevel
    except ImportError:
        print("pack-content: fontTools is not installed, the whole font goes out (apt-get install fonttools)")
        shutil.copy2(source, os.path.join(site, "fonts", "text.ttf"))
        return "text.ttf", "truetype"
    try:
        import brotli  # noqa: F401 pylint: disable=import-outside-toplevel,unused-import
        flavor, name, css = "woff2", "text.woff2", "woff2"
    except ImportError:
        flavor, name, css = None, "text.ttf", "truetype"
    options = subset.Options()
    options.flavor = flavor
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # An old Apple table fontTools cannot cut; browsers do not read it.
    options.drop_tables += ["mort"]
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text_characters(root))
    subsetter.subset(font)
    subset.save_font(font, os.path.join(site, "fonts", name), options)
    print(f"pack-content: font {os.path.getsize(source)} -> {os.path.getsize(os.path.join(site, 'fonts', name))}"
          f" bytes ({name})")
    return name, css


def write_page(page, site, font_name, font_format):
    with open(page, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@FONT_URL@", "fonts/" + font_name).replace("@FONT_FORMAT@", font_format)
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("part", choices=["content", "page"])
    ap.add_argument("--root", required=True)
    ap.add_argument("--stage")
    ap.add_argument("--site")
    ap.add_argument("--page")
    a = ap.parse_args()
    if a.part == "content":
        if not a.stage:
            ap.error("content needs --stage")
        stage_files(a.root, a.stage)
        quantize_all(a.stage)
        return
    if not (a.site and a.page):
        ap.error("page needs --site and --page")
    os.makedirs(a.site, exist_ok=True)
    for old in glob.glob(os.path.join(a.site, "fonts", "*")):
        os.remove(old)
    name, css = subset_font(a.root, a.site)
    write_page(a.page, a.site, name, css)


if __name__ == "__main__":
    main()
