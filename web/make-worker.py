#!/usr/bin/python3
"""Puts the home-screen install into the built site: the web app manifest, its icons and the offline
worker, stamped with a version drawn from the contents of every file a start needs, so that a new build
(and only a new build) makes the browser replace the old cache. Files are written only when they change,
which keeps their dates, and so the server's validators, as they were.

Usage: make-worker.py --web web --site build/web/site
"""
import argparse
import glob
import hashlib
import json
import os
import re
import sys

# What every start loads besides the fonts, which are found in the site.
PAGE_FILES = ["index.html", "quibbet.js", "quibbet.wasm", "quibbet-data.js", "quibbet.data",
              "manifest.webmanifest"]
# What a start adds in the phone's language: the worker keeps its own language's only.
LANGUAGE_FILES = {language: ["quibbet-data-%s.js" % language, "quibbet-%s.data" % language]
                  for language in ("ja", "en")}


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--web", required=True, help="the page's source folder")
    ap.add_argument("--site", required=True, help="the built site")
    a = ap.parse_args()

    write_if_changed(os.path.join(a.site, "manifest.webmanifest"), read(os.path.join(a.web, "manifest.webmanifest")))
    icons = []
    for icon in sorted(glob.glob(os.path.join(a.web, "icons", "*.png"))):
        name = "icons/" + os.path.basename(icon)
        write_if_changed(os.path.join(a.site, name), read(icon))
        icons.append(name)

    fonts = sorted("fonts/" + os.path.basename(f) for f in glob.glob(os.path.join(a.site, "fonts", "*")))
    files = PAGE_FILES + fonts + icons
    digest = hashlib.sha256()
    for name in files + [f for language in sorted(LANGUAGE_FILES) for f in LANGUAGE_FILES[language]]:
        path = os.path.join(a.site, name)
        if not os.path.isfile(path):
            print("make-worker: %s is missing from the site" % name, file=sys.stderr)
            return 1
        data = read(path)
        if name.endswith(".js"):
            # A content loader carries a fresh random id at every packing, whatever changed.
            data = re.sub(rb'"package_uuid": *"[^"]*"', b"", data)
        digest.update(name.encode() + b"\0" + data + b"\0")
    version = digest.hexdigest()[:16]

    worker = read(os.path.join(a.web, "sw.js")).decode("utf-8")
    worker = worker.replace("@VERSION@", version).replace('"@FILES@"', json.dumps(files))
    worker = worker.replace('"@LANGUAGE_FILES@"', json.dumps(LANGUAGE_FILES))
    write_if_changed(os.path.join(a.site, "sw.js"), worker.encode("utf-8"))
    print("make-worker: version %s, %d files and %s per language" %
          (version, len(files), " or ".join(str(len(f)) for f in LANGUAGE_FILES.values())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
