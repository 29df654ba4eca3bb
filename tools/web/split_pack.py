#!/usr/bin/env python3
"""Splits the asset pack into the three parts the page downloads: what every screen needs
(sounds, texts, maps, fonts, and any picture without a 2x twin), the 1x pictures that have
a 2x twin, and the 2x pictures. A 1x screen fetches the first two, a dense one the first
and the last, so neither downloads pictures it never draws.

    split_pack.py PACK OUT   makes OUT/base, OUT/1x, OUT/2x, each laid out as the pack is

Files are hard-linked where the file system allows (the pack is large), else copied. The
pack's list of its files (manifest.tsv) goes with each density, listing what that
download set holds, so the program's check for missing files still sees a real gap.
"""
import os
import shutil
import sys

DENSE = "2x"
LIST = "manifest.tsv"
# Build leftovers that never go to a player (as in the installed pack).
LEFTOVER_DIRS = {".stamps", ".cache"}


def leftover(name):
    return (name.endswith("contact_sheet.png") or ".part." in name or ".tmp" in name
            or name == "upscaled.tsv")


def place(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    try:
        os.link(src, dst)
    except OSError:
        shutil.copy2(src, dst)


def split(pack, out):
    """Returns {part: number of files}."""
    files = []
    for dirpath, dirnames, filenames in os.walk(pack):
        dirnames[:] = sorted(d for d in dirnames if d not in LEFTOVER_DIRS)
        for f in sorted(filenames):
            if not leftover(f):
                files.append(os.path.relpath(os.path.join(dirpath, f), pack))
    dense = set()
    for rel in files:
        parts = rel.split(os.sep)
        if DENSE in parts[:-1]:
            dense.add(rel)
    # A 1x twin: the same name in the folder the 2x folder sits in.
    twins = set()
    for rel in dense:
        parts = rel.split(os.sep)
        i = len(parts) - 1 - parts[::-1].index(DENSE)
        twin = os.path.join(*(parts[:i] + parts[i + 1:]))
        twins.add(twin)
    if os.path.exists(out):
        shutil.rmtree(out)
    counts = {"base": 0, "1x": 0, "2x": 0}
    part_of = lambda rel: "2x" if rel in dense else "1x" if rel in twins else "base"
    for rel in files:
        if rel == LIST:
            continue
        part = part_of(rel)
        place(os.path.join(pack, rel), os.path.join(out, part, rel))
        counts[part] += 1
    with open(os.path.join(pack, LIST), encoding="utf-8") as f:
        listed = f.read().splitlines(keepends=True)
    for density in ("1x", "2x"):
        # A file listed but in no part stays listed: it is missing from every download.
        keep = [line for line in listed if part_of(line.split("\t", 1)[0].rstrip("\n")) in ("base", density)]
        os.makedirs(os.path.join(out, density), exist_ok=True)
        with open(os.path.join(out, density, LIST), "w", encoding="utf-8") as f:
            f.writelines(keep)
    for part in counts:
        os.makedirs(os.path.join(out, part), exist_ok=True)
    return counts


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    counts = split(sys.argv[1], sys.argv[2])
    print("web: pack split into " + ", ".join(f"{part} {n} files" for part, n in counts.items()))
