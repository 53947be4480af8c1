#!/usr/bin/env python3
"""Assembles the web site: the page's files, the linked game (game.js, game.wasm, game.data)
and the icons go to one folder, and the offline worker gets the list of them and a version
made from their contents, so any change to any file makes a new cache."""
import argparse
import hashlib
import json
import os
import shutil
import sys

PAGE = ["index.html", "page.js", "manifest.webmanifest"]
GAME = ["game.js", "game.wasm", "game.data"]
ICONS = ["icon-192.png", "icon-512.png"]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True)
    ap.add_argument("--page", required=True, help="the web/ source folder")
    ap.add_argument("--game", required=True, help="where the linked game is")
    ap.add_argument("--icons", required=True, help="where the rendered icons are")
    a = ap.parse_args()

    os.makedirs(a.out, exist_ok=True)
    sources = [(a.page, PAGE), (a.game, GAME), (a.icons, ICONS)]
    digest = hashlib.sha256()
    served = ["./"]
    for folder, names in sources:
        for name in names:
            src = os.path.join(folder, name)
            if not os.path.isfile(src):
                sys.exit(f"assemble_site: missing {src} (scripts/web.sh build makes everything)")
            shutil.copyfile(src, os.path.join(a.out, name))
            with open(src, "rb") as f:
                digest.update(name.encode() + b"\0" + f.read())
            served.append(name)
    with open(os.path.join(a.page, "worker.js"), encoding="utf-8") as f:
        worker = f.read()
    digest.update(worker.encode())
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(served))
    with open(os.path.join(a.out, "worker.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    print(f"site: {a.out} ({len(served)} files, version {digest.hexdigest()[:16]})")


if __name__ == "__main__":
    main()
