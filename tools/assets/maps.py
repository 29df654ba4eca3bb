"""Tile maps, written as TMX with base64 + zlib tile layers.

The maze and platformer layouts are drawn by hand, one character per tile, in the maps/
folder of the game that plays them (src/games/<game>/assets/maps/*.txt; a map entry's
"source" is looked up beside its manifest piece, then in the sources folder); this module
turns them into the layers and global ids the games read."""

import base64
import os
import struct
import zlib

import common
from manifest import SOURCE_FILE

# Maze: '#' wall (gid 10, first wall image), '=' wall (gid 11, second image), '@' hero,
# '1'-'9' coins whose gid is the number they show, anything else empty.
# Platformer: 'a'-'d' road blocks (gids 25-28), 'x' box (29), '@' hero (37),
# 'A'-'Z' then '[' .. fruits 1..30 in order (gid = number, or number + 6 above 24).


def source_of(entry, ctx):
    """The text file of a map: as the manifest's loader found it, else in the sources folder."""
    return entry.get(SOURCE_FILE) or os.path.join(ctx.assets, entry["args"]["source"])


def _read(path):
    with open(path, encoding="utf-8") as f:
        rows = [ln.rstrip("\n") for ln in f if not ln.startswith(";")]
    width = max(len(r) for r in rows)
    return [r.ljust(width, ".") for r in rows]


def _layer(name, w, h, gids):
    raw = b"".join(struct.pack("<I", g) for g in gids)
    data = base64.b64encode(zlib.compress(raw, 9)).decode()
    return (f' <layer id="{name[1]}" name="{name[0]}" width="{w}" height="{h}">\n'
            f'  <data encoding="base64" compression="zlib">{data}</data>\n </layer>\n')


def _tmx(w, h, tw, th, tileset, layers):
    out = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           f'<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{w}" height="{h}" '
           f'tilewidth="{tw}" tileheight="{th}" infinite="0" nextlayerid="{len(layers) + 1}" nextobjectid="1">\n'
           f' <tileset firstgid="1" name="{tileset[0]}" tilewidth="{tw}" tileheight="{th}" tilecount="{tileset[1]}" columns="{tileset[1]}"/>\n')
    for i, (name, gids) in enumerate(layers):
        out += _layer((name, i + 1), w, h, gids)
    return out + "</map>\n"


def maze_gid(ch):
    if ch == "#":
        return 10
    if ch == "=":
        return 11
    return 0


def fruit_number(ch):
    if "A" <= ch <= "Z":
        return ord(ch) - ord("A") + 1
    extra = "[\\]^_`"
    if ch in extra:
        return 27 + extra.index(ch)
    return 0


def platform_gid(ch):
    if ch in "abcd":
        return 25 + "abcd".index(ch)
    if ch == "x":
        return 29
    if ch == "@":
        return 37
    n = fruit_number(ch)
    if n:
        return n if n <= 24 else n + 6
    return 0


# Places of the maze screen's arrow buttons and level tab on the 800 x 480 design window
# (x0, y0, x1, y1, bottom-left origin): a coin or the hero's start under one of them could
# be neither seen nor reached by a child's finger, so the maps keep out of them.
MAZE_COVERED = [
    (37.25, 14.85, 122.75, 100.35, "left arrow"),
    (157.25, 14.85, 242.75, 100.35, "right arrow"),
    (677.25, 130.05, 762.75, 215.55, "up arrow"),
    (677.25, 14.85, 762.75, 100.35, "down arrow"),
    (8.4, 378.0, 44.4, 438.0, "level tab"),
]


def _maze_clear_of_buttons(rows):
    h = len(rows)
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            x, y = 15 * i, 15 * (h - 1 - j)
            if ch == "@":
                box, what = (x, y, x + 34, y + 34), "the hero's start"
            elif ch.isdigit() and ch != "0":
                r = 63 * 0.4 / 2  # the coin picture at its scale
                box, what = (x + 12.6 - r, y + 12.6 - r, x + 12.6 + r, y + 12.6 + r), f"coin {ch}"
            else:
                continue
            for x0, y0, x1, y1, name in MAZE_COVERED:
                if box[0] < x1 and box[2] > x0 and box[1] < y1 and box[3] > y0:
                    raise common.RecipeError(f"{what} (column {i}, row {j}) lies under the {name}")


def build(entry, target, ctx):
    rows = _read(source_of(entry, ctx))
    h, w = len(rows), len(rows[0])
    cells = [ch for r in rows for ch in r]
    if entry["recipe"] == "maze":
        roads = [maze_gid(c) for c in cells]
        heros = [1 if c == "@" else 0 for c in cells]
        eats = [int(c) if c.isdigit() and c != "0" else 0 for c in cells]
        if sum(heros) != 1:
            raise common.RecipeError("a maze needs exactly one hero tile '@'")
        if not any(eats):
            raise common.RecipeError("a maze needs at least one coin")
        _maze_clear_of_buttons(rows)
        text = _tmx(w, h, 15, 15, ("maze", 12), [("roads", roads), ("heros", heros), ("eats", eats)])
    else:
        blocks = [platform_gid(c) for c in cells]
        if blocks.count(37) != 1:
            raise common.RecipeError("a platformer map needs exactly one hero tile '@'")
        text = _tmx(w, h, 40, 40, ("platform", 37), [("blocks", blocks)])
    common.write_atomic(target, text)


def inputs(entry, ctx):
    return [source_of(entry, ctx)]
