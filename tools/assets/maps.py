"""Tile maps, written as TMX with base64 + zlib tile layers.

The maze and platformer layouts are drawn by hand in assets/maps/*.txt, one character
per tile; this module turns them into the layers and global ids the games read."""

import base64
import os
import struct
import zlib

import common

# Maze: '#' wall (gid 10, first wall image), '=' wall (gid 11, second image), '@' hero,
# '1'-'9' coins whose gid is the number they show, anything else empty.
# Platformer: 'a'-'d' road blocks (gids 25-28), 'x' box (29), '@' hero (37),
# 'A'-'Z' then '[' .. fruits 1..30 in order (gid = number, or number + 6 above 24).


def _read(ctx, rel):
    path = os.path.join(ctx.assets, rel)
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


def build(entry, target, ctx):
    rows = _read(ctx, entry["args"]["source"])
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
        text = _tmx(w, h, 15, 15, ("maze", 12), [("roads", roads), ("heros", heros), ("eats", eats)])
    else:
        blocks = [platform_gid(c) for c in cells]
        if blocks.count(37) != 1:
            raise common.RecipeError("a platformer map needs exactly one hero tile '@'")
        text = _tmx(w, h, 40, 40, ("platform", 37), [("blocks", blocks)])
    common.write_atomic(target, text)


def inputs(entry, ctx):
    return [os.path.join(ctx.assets, entry["args"]["source"])]
