#!/usr/bin/env python3
"""Finishes the web build's folder once the game is linked: copies the page, its pictures and
the manifest, tells the page how large its downloads are, and writes the service worker with
the build's version and the digest of every file it keeps for offline play.

    web_pack.py PAGE_DIR OUT_DIR

PAGE_DIR holds index.html, page.js, sw.js, manifest.webmanifest and pictures/; OUT_DIR already
holds venue.js, venue.wasm and venue.data. The version is the digest of every kept file, so any
change to any of them is a new version, and the same files are always the same version.
"""
import hashlib
import json
import os
import shutil
import sys

# What the game needs to start: the page, the game and its content.
GAME_FILES = ["venue.js", "venue.wasm", "venue.data"]
SIZES_MARK = "{/* the sizes of the downloads, filled in by the build */}"
VERSION_MARK = '"/* version */"'
FILES_MARK = "{/* kept files */}"


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def copy_if_changed(source, target):
    with open(source, "rb") as f:
        data = f.read()
    write_if_changed(target, data)


def write_if_changed(target, data):
    if os.path.isfile(target):
        with open(target, "rb") as f:
            if f.read() == data:
                return
    with open(target + ".tmp", "wb") as f:
        f.write(data)
    os.replace(target + ".tmp", target)


def fill(text, mark, value, name):
    if mark not in text:
        sys.exit(f"web_pack: {name} has no place for {mark}")
    return text.replace(mark, value)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: web_pack.py PAGE_DIR OUT_DIR")
    page_dir, out_dir = sys.argv[1:]
    for name in GAME_FILES:
        if not os.path.isfile(os.path.join(out_dir, name)):
            sys.exit(f"web_pack: {out_dir}/{name} is missing (link the game first)")

    pictures = sorted(os.listdir(os.path.join(page_dir, "pictures")))
    os.makedirs(os.path.join(out_dir, "pictures"), exist_ok=True)
    for name in pictures:
        copy_if_changed(os.path.join(page_dir, "pictures", name),
                        os.path.join(out_dir, "pictures", name))
    for name in ["index.html", "manifest.webmanifest"]:
        copy_if_changed(os.path.join(page_dir, name), os.path.join(out_dir, name))

    sizes = {name: os.path.getsize(os.path.join(out_dir, name)) for name in GAME_FILES}
    with open(os.path.join(page_dir, "page.js"), encoding="utf-8") as f:
        page = fill(f.read(), SIZES_MARK, json.dumps(sizes), "page.js")
    write_if_changed(os.path.join(out_dir, "page.js"), page.encode("utf-8"))

    kept = ["index.html", "page.js", "manifest.webmanifest"] + GAME_FILES + \
        ["pictures/" + name for name in pictures]
    files = {name: digest(os.path.join(out_dir, name)) for name in kept}
    version = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    with open(os.path.join(page_dir, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = fill(worker, VERSION_MARK, json.dumps(version), "sw.js")
    worker = fill(worker, FILES_MARK, json.dumps(files, indent=2, sort_keys=True), "sw.js")
    # Always written: the build tracks the folder by this file's time.
    with open(os.path.join(out_dir, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    print(f"web_pack: version {version}, {len(files)} files kept for offline play")


if __name__ == "__main__":
    main()
