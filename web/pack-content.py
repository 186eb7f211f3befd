#!/usr/bin/python3
"""Packs the web page's share of the content: the files the game reads at run time, with every PNG
re-encoded to a palette (pngquant, when installed) and then stored as lossless WebP in its place where that
is smaller (cwebp, when installed; the picture library reads either), the sounds re-encoded at lower rates
(oggdec and oggenc, when installed; music that comes with its score goes as the score), and the text font
cut down to the characters the game can show (fontTools, when installed), then the page itself, pointing at
that font. content/ stays as it is. Only what changed since the last run is written or re-encoded, so a
rebuild redoes only that.

The staged content then splits into the packages the page loads: one every player needs, and one per
language with the pictures that have a twin in the other (a phone draws only its own language's).

  pack-content.py content --root ROOT --stage STAGE/content
  pack-content.py split --stage STAGE/content --packages STAGE/packages
  pack-content.py page --root ROOT --site SITE --page web/index.html
"""
import argparse
import concurrent.futures
import glob
import hashlib
import json
import os
import shutil
import subprocess
import sys

PACKAGED_DIRS = ["Cards", "images", "sounds", "templates"]
# Single files the game reads: its settings, and the answers of the built-in publisher stand-in.
PACKAGED_FILES = ["config.json", "publisher/app.json", "publisher/scenarios/normal.json"]
FONT = "fonts/MTLmr3m.ttf"
# The proportional face of the texts without Japanese (the game's face draws Latin letters one width): cut to
# the Latin characters of the same texts.
LATIN_FONT = "fonts/latin/Quicksand-Bold.ttf"
LATIN_END = 0x2E80
# Sources of the texts the game draws: screens, settings, the code's own messages, the publisher's answers.
TEXT_GLOBS = ["content/templates/**/*.json", "content/config.json", "content/publisher/**/*",
              "src/**/*.cpp", "src/**/*.h"]
# Always kept, so a text from the network in these scripts still draws in the game's own face.
ALWAYS = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x2027), (0x3000, 0x30FF), (0xFF01, 0xFF9F)]
# Palette quality: below the lower bound pngquant keeps the original. The art is flat colours and outlines,
# where dithering adds only noise: without it the same pictures pack 6 % smaller and look the same.
PNG_QUALITY = "50-80"
PNG_OPTIONS = ["--quality", PNG_QUALITY, "--nofs"]
# The sounds as the page plays them on a phone's speaker: mono, lowest quality, 22 kHz (the effects' highest
# twinkles reach 8 kHz). The music goes as its score.
SOUND_OPTIONS = ["-q", "0", "--resample", "22050", "--downmix"]
WEBP_OPTIONS = ["-lossless", "-z", "9"]
# The English twins of the pictures with words (the layouts' own language, Japanese, is the picture itself).
ENGLISH_DIR = "images/en/"
# The list of the first screen's pictures, for the page to decode early (in the common package).
FIRST_PICTURES = "first-pictures.json"


def same_file(path, data):
    try:
        with open(path, "rb") as f:
            return f.read() == data
    except OSError:
        return False


def put(path, data):
    """Writes only what changed: an unchanged file keeps its date, so nothing after it runs again."""
    if same_file(path, data):
        return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return True


def quantize(data, cache, pngquant):
    """The palette version of a PNG, from the cache of earlier builds when the same picture was packed;
    also whether it was encoded now, and its name in the cache."""
    key = hashlib.sha256(" ".join(PNG_OPTIONS).encode() + b"\0" + data).hexdigest()
    cached = os.path.join(cache, key + ".png")
    if os.path.isfile(cached):
        with open(cached, "rb") as f:
            return f.read(), False, key + ".png"
    os.makedirs(cache, exist_ok=True)
    work = cached + ".%d.tmp" % os.getpid()
    with open(work, "wb") as f:
        f.write(data)
    # 98/99: the palette would be worse than the lower bound or larger: the original stays.
    r = subprocess.run([pngquant, *PNG_OPTIONS, "--speed", "1", "--strip", "--skip-if-larger",
                        "--force", "--output", work, "--", work],
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    if r.returncode not in (0, 98, 99):
        os.remove(work)
        sys.exit(f"pack-content: pngquant failed on a picture: {r.stderr.decode(errors='replace').strip()}")
    os.replace(work, cached)
    with open(cached, "rb") as f:
        return f.read(), True, key + ".png"


def cached_tool(data, cache, suffix, settings, run):
    """run(source, output) over `data`, kept in the cache under the hash of the data and the settings;
    None when the tool fails."""
    key = hashlib.sha256(" ".join(settings).encode() + b"\0" + data).hexdigest()
    cached = os.path.join(cache, key + suffix)
    if os.path.isfile(cached):
        with open(cached, "rb") as f:
            return f.read(), key + suffix
    os.makedirs(cache, exist_ok=True)
    work = cached + ".%d" % os.getpid()
    with open(work + ".in", "wb") as f:
        f.write(data)
    ok = run(work + ".in", work + ".out")
    os.remove(work + ".in")
    if not ok or not os.path.isfile(work + ".out"):
        if os.path.exists(work + ".out"):
            os.remove(work + ".out")
        return None, None
    os.replace(work + ".out", cached)
    with open(cached, "rb") as f:
        return f.read(), key + suffix


def to_webp(png, cache, cwebp):
    def run(src, out):
        return subprocess.run([cwebp, "-quiet", *WEBP_OPTIONS, src, "-o", out], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, check=False).returncode == 0
    return cached_tool(png, cache, ".webp", WEBP_OPTIONS, run)


def smaller_sound(ogg, cache, oggdec, oggenc):
    def run(src, out):
        wav = out + ".wav"
        ok = subprocess.run([oggdec, "-Q", "-o", wav, src], check=False).returncode == 0 and \
            subprocess.run([oggenc, "-Q", *SOUND_OPTIONS, "-o", out, wav], check=False).returncode == 0
        if os.path.exists(wav):
            os.remove(wav)
        return ok
    return cached_tool(ogg, cache, ".ogg", SOUND_OPTIONS, run)


def page_config(data):
    """The settings as the page ships them: the page has no ad SDK behind its stand-ins, so they answer
    at once instead of after a phone SDK's start and load times, which would hold the start button back."""
    config = json.loads(data.decode("utf-8"))
    stand_ins = config.setdefault("adStandIns", {})
    stand_ins.setdefault("initDelay", 0.0)
    stand_ins.setdefault("loadDelay", 0.0)
    return compact_json(json.dumps(config).encode("utf-8"))


def compact_json(data):
    """The same document without the spaces between its tokens: less to read at every start."""
    return json.dumps(json.loads(data.decode("utf-8")), ensure_ascii=False, separators=(",", ":")).encode("utf-8")


def stage_content(root, stage):
    """Brings STAGE in line with content/: new and changed files are written, gone ones removed; pictures
    are re-encoded only when they are new or changed (the cache sits beside the stage)."""
    sources = {name: os.path.join(root, "content", name) for name in PACKAGED_FILES}
    for d in PACKAGED_DIRS:
        base = os.path.join(root, "content")
        for name in glob.glob(os.path.join(base, d, "**", "*"), recursive=True):
            if os.path.isfile(name):
                sources[os.path.relpath(name, base)] = name
    # Music that comes with its score goes as the score alone: the page renders it (a few KB for 60 KB).
    for rel in [r for r in sources if r.endswith(".score.json")]:
        sources.pop(rel[:-len(".score.json")] + ".ogg", None)
    pngquant = shutil.which("pngquant")
    if pngquant is None:
        print("pack-content: pngquant is not installed, the pictures stay as they are (apt-get install pngquant)")
    cwebp = shutil.which("cwebp")
    if cwebp is None:
        print("pack-content: cwebp is not installed, the pictures stay PNG (apt-get install webp)")
    oggdec, oggenc = shutil.which("oggdec"), shutil.which("oggenc")
    if oggdec is None or oggenc is None:
        print("pack-content: vorbis-tools is not installed, the sounds stay as they are (apt-get install vorbis-tools)")
    cache = os.path.join(os.path.dirname(os.path.abspath(stage)), "png-cache")

    def pack(rel):
        with open(sources[rel], "rb") as f:
            data = f.read()
        before = len(data)
        fresh = False
        keys = []
        if rel == "config.json":
            data = page_config(data)
        elif rel.endswith(".json"):
            data = compact_json(data)
        if rel.endswith(".png") and pngquant is not None:
            data, fresh, key = quantize(data, cache, pngquant)
            keys.append(key)
        if rel.endswith(".png") and cwebp is not None:
            webp, key = to_webp(data, cache, cwebp)
            if webp is not None and len(webp) < len(data):
                keys.append(key)
                changed = put(os.path.join(stage, rel[:-4] + ".webp"), webp)
                return True, before, len(webp), fresh, changed, keys, [rel[:-4] + ".webp"]
        if rel.endswith(".ogg") and oggdec is not None and oggenc is not None:
            sound, key = smaller_sound(data, cache, oggdec, oggenc)
            if sound is not None and len(sound) < len(data):
                keys.append(key)
                data = sound
        changed = put(os.path.join(stage, rel), data)
        return rel.endswith(".png"), before, len(data), fresh, changed, keys, [rel]

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        results = list(pool.map(pack, sorted(sources)))
    removed = 0
    staged = {w for r in results for w in r[6]}
    for name in glob.glob(os.path.join(stage, "**", "*"), recursive=True):
        if os.path.isfile(name) and os.path.relpath(name, stage) not in staged:
            os.remove(name)
            removed += 1
    # Pictures and sounds no longer in content/ leave the cache too.
    used = {k for r in results for k in r[5]}
    for name in glob.glob(os.path.join(cache, "*")):
        if os.path.isfile(name) and os.path.basename(name) not in used and not name.endswith(".tmp"):
            os.remove(name)
    pngs = [r for r in results if r[0]]
    print(f"pack-content: {len(pngs)} pictures, {sum(r[1] for r in pngs)} -> {sum(r[2] for r in pngs)} bytes; "
          f"{sum(1 for r in pngs if r[3])} encoded, {sum(1 for r in results if r[4])} files written, "
          f"{removed} removed")


def package_of(rel, twins):
    """The package a staged file goes in: "en" for an English twin, "ja" for the Japanese picture it
    stands in for, "common" for the rest."""
    if rel.startswith(ENGLISH_DIR):
        return "en"
    stem = os.path.splitext(rel)[0]
    if stem.startswith("images/") and stem[len("images/"):] in twins:
        return "ja"
    return "common"


def first_pictures(stage, files):
    """The pictures of the first screen: those of the active nodes of the first template ("Main") and of the
    templates it nests, each as the files it may be on the page (its English twin first: a phone's file system
    holds only its own language's). The page starts decoding them as soon as its files are there, beside the
    code's start. A hint only: a picture left out is decoded when first drawn, one too many costs a decoding."""
    staged = set(files)

    def template(name):
        try:
            with open(os.path.join(stage, "templates", name + ".json"), encoding="utf-8") as f:
                return json.load(f).get("nodes", [])
        except (OSError, ValueError):
            return []

    sources = []

    def walk(name, depth):
        inactive = set()
        for node in template(name) if depth < 8 else []:
            path = node.get("path", "")
            if node.get("active") is False or any(path == p or path.startswith(p + "/") for p in inactive):
                inactive.add(path)
                continue
            if node.get("template"):
                walk(node["template"], depth + 1)
            src = (node.get("image") or {}).get("src")
            if isinstance(src, str) and src not in sources:
                sources.append(src)

    walk("Main", 0)
    return [["/content/" + rel for d in (ENGLISH_DIR, "images/") for ext in (".webp", ".png")
             if (rel := d + src + ext) in staged] for src in sources]


def split_packages(stage, packages):
    """Brings PACKAGES/common, PACKAGES/ja and PACKAGES/en in line with STAGE (each tree is laid out as
    the content folder, so the packages together rebuild it)."""
    files = sorted(os.path.relpath(name, stage).replace(os.sep, "/")
                   for name in glob.glob(os.path.join(stage, "**", "*"), recursive=True) if os.path.isfile(name))
    twins = {os.path.splitext(rel[len(ENGLISH_DIR):])[0] for rel in files if rel.startswith(ENGLISH_DIR)}
    placed = set()
    sizes = {"common": 0, "ja": 0, "en": 0}
    for rel in files:
        package = package_of(rel, twins)
        with open(os.path.join(stage, rel), "rb") as f:
            data = f.read()
        put(os.path.join(packages, package, rel), data)
        placed.add(os.path.join(package, rel))
        sizes[package] += len(data)
    put(os.path.join(packages, "common", FIRST_PICTURES), json.dumps(first_pictures(stage, files)).encode())
    placed.add(os.path.join("common", FIRST_PICTURES))
    for name in glob.glob(os.path.join(packages, "**", "*"), recursive=True):
        if os.path.isfile(name) and os.path.relpath(name, packages).replace(os.sep, "/") not in placed:
            os.remove(name)
    for package in sizes:
        os.makedirs(os.path.join(packages, package), exist_ok=True)
    print("pack-content: packages " + ", ".join(f"{p} {n} bytes" for p, n in sizes.items()))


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


def subset_font(root, site, font=FONT, stem="text", keep=lambda c: True):
    """Writes the font into SITE/fonts as STEM, cut to the characters of the texts that `keep` keeps;
    returns its name there and its CSS format."""
    source = os.path.join(root, "content", font)
    os.makedirs(os.path.join(site, "fonts"), exist_ok=True)
    try:
        from fontTools import subset  # pylint: disable=import-outside-toplevel
    except ImportError:
        print("pack-content: fontTools is not installed, the whole font goes out (apt-get install fonttools)")
        shutil.copy2(source, os.path.join(site, "fonts", stem + ".ttf"))
        return stem + ".ttf", "truetype"
    try:
        import brotli  # noqa: F401 pylint: disable=import-outside-toplevel,unused-import
        flavor, name, css = "woff2", stem + ".woff2", "woff2"
    except ImportError:
        flavor, name, css = None, stem + ".ttf", "truetype"
    options = subset.Options()
    options.flavor = flavor
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # Phones draw outlines unhinted: the hinting programs are a third of the Latin face's bytes.
    options.hinting = False
    # An old Apple table fontTools cannot cut; browsers do not read it.
    options.drop_tables += ["mort"]
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(c for c in text_characters(root) if keep(c)))
    subsetter.subset(font)
    subset.save_font(font, os.path.join(site, "fonts", name), options)
    print(f"pack-content: font {os.path.getsize(source)} -> {os.path.getsize(os.path.join(site, 'fonts', name))}"
          f" bytes ({name})")
    return name, css


def write_page(page, site, font_name, font_format, latin_name, latin_format):
    with open(page, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@FONT_URL@", "fonts/" + font_name).replace("@FONT_FORMAT@", font_format)
    text = text.replace("@LATIN_FONT_URL@", "fonts/" + latin_name).replace("@LATIN_FONT_FORMAT@", latin_format)
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("part", choices=["content", "split", "page"])
    ap.add_argument("--root")
    ap.add_argument("--stage")
    ap.add_argument("--packages")
    ap.add_argument("--site")
    ap.add_argument("--page")
    a = ap.parse_args()
    if a.part == "split":
        if not (a.stage and a.packages):
            ap.error("split needs --stage and --packages")
        split_packages(a.stage, a.packages)
        return
    if not a.root:
        ap.error(a.part + " needs --root")
    if a.part == "content":
        if not a.stage:
            ap.error("content needs --stage")
        stage_content(a.root, a.stage)
        return
    if not (a.site and a.page):
        ap.error("page needs --site and --page")
    os.makedirs(a.site, exist_ok=True)
    for old in glob.glob(os.path.join(a.site, "fonts", "*")):
        os.remove(old)
    name, css = subset_font(a.root, a.site)
    latin_name, latin_css = subset_font(a.root, a.site, LATIN_FONT, "latin", lambda c: ord(c) < LATIN_END)
    write_page(a.page, a.site, name, css, latin_name, latin_css)


if __name__ == "__main__":
    main()
