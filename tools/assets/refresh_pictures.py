#!/usr/bin/python3
"""Copies the emoji pictures that the art uses from the npm package into assets/emoji/ and
drops the ones nothing uses any more.

The pack build reads only assets/emoji/, so that building and testing need no npm registry;
run this after changing the art (a new emoji in the manifest or in a recipe) and commit
what it changed. It finds the pictures by building every image of the manifest into a
temporary folder from the package and recording each picture read, so pictures that a
recipe draws on its own are found as well as those the manifest names."""

import argparse
import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import build_pack  # noqa: E402
import common  # noqa: E402

PACKAGE = os.path.join(HERE, "node_modules", "@lobehub", "fluent-emoji-3d")

LICENSE = """Emoji pictures in this folder: Fluent Emoji 3D, copied unchanged from the npm
package {name} {version}. Only the pictures the game uses are kept; the
refresh script (tools/assets/refresh_pictures.py) copies them in.

Images: Copyright (c) Microsoft Corporation.
Package: Copyright (c) 2023 LobeHub.

MIT License

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
"""


def ensure_package():
    if not os.path.isdir(os.path.join(PACKAGE, "assets")):
        print("fetching the emoji package with npm ci")
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--loglevel=error"], cwd=HERE, check=True)


def used_pictures(sources, jobs):
    """Builds every image from the package's pictures and returns the file names read."""
    entries = [e for e in build_pack.load_sources(sources) if e["kind"] == "image"]
    with tempfile.TemporaryDirectory(prefix="plumtally-pictures-") as out:
        os.makedirs(os.path.join(out, ".stamps"))
        os.makedirs(os.path.join(out, ".cache"))
        ctx = common.Context(root=ROOT, out=out, entries=entries, sources=sources,
                             pictures=os.path.join(PACKAGE, "assets"), pictures_used=set())
        failures = build_pack.run_stage(entries, ctx, jobs, "images")
        if failures:
            build_pack.report(failures, ctx)
            sys.exit(1)
        return ctx.pictures_used


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--sources", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    sources = os.path.abspath(args.sources)

    ensure_package()
    used = used_pictures(sources, args.jobs)
    dest = os.path.join(sources, "emoji")
    os.makedirs(dest, exist_ok=True)
    added = changed = dropped = 0
    for name in sorted(used):
        src, dst = os.path.join(PACKAGE, "assets", name), os.path.join(dest, name)
        if not os.path.exists(dst):
            added += 1
        elif not filecmp.cmp(src, dst, shallow=False):
            changed += 1
        else:
            continue
        shutil.copyfile(src, dst)
    for name in sorted(os.listdir(dest)):
        if name.endswith(".webp") and name not in used:
            os.remove(os.path.join(dest, name))
            dropped += 1
    with open(os.path.join(PACKAGE, "package.json"), encoding="utf-8") as f:
        meta = json.load(f)
    with open(os.path.join(dest, "LICENSE"), "w", encoding="utf-8") as f:
        f.write(LICENSE.format(name=meta["name"], version=meta["version"]))
    print(f"pictures: {len(used)} used, {added} added, {changed} changed, {dropped} dropped "
          f"in {os.path.relpath(dest, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
