"""Dispatch from a manifest entry to the module that makes it."""

import importlib.util
import math
import os
import shutil
import sys

import art
import audio
import figures  # noqa: F401  (registers the archer, balloon and hamster recipes)
import runner  # noqa: F401  (registers the platformer boy's running frames)
import desktop  # noqa: F401  (registers the program's icon)
import common
import manifest
import maps
import raster
import scenery  # noqa: F401  (registers the background recipe)
import sheets   # noqa: F401  (registers the song-sheet and special recipes)
import textpack

# Bump when a change of the generator's code should rebuild everything it touches.
RECIPE_VERSION = "3"

# The text table first, so that a key in two fragments stops the build before the long jobs
# start; the fonts, which read the same fragments, run with everything else.
STAGES = ["text", "main"]

HERE = os.path.dirname(os.path.abspath(__file__))
MODULE_OF = {"image": ["raster.py", "art.py", "scenery.py", "sheets.py", "desktop.py", "figures.py", "runner.py"], "audio": ["audio.py"],
             "map": ["maps.py"], "text": ["textpack.py", "desktop.py"], "font": ["textpack.py"]}

# A game may bring picture recipes of its own: src/games/<game>/assets/recipes.py, which
# registers them in art.RECIPES as the modules of this folder do. The file of each recipe
# so registered, so that a change to a game's module rebuilds the pictures it draws.
GAME_MODULE = "recipes.py"
RECIPE_FILE = {}
_loaded = set()


def load_game_recipes(assets_dir):
    """Imports the recipe module of every game's folder (beside the sources folder). A
    game's recipe may not take the name of one that exists already: it would silently
    redraw every picture of that name."""
    for folder in manifest.game_folders(assets_dir, "assets"):
        path = os.path.join(folder, GAME_MODULE)
        if not os.path.isfile(path) or path in _loaded:
            continue
        _loaded.add(path)
        game = os.path.basename(os.path.dirname(folder))
        before = dict(art.RECIPES)
        found = importlib.util.spec_from_file_location(f"{game}_recipes", path)
        module = importlib.util.module_from_spec(found)
        # No compiled copy is left in the game's folder, among its sources.
        writes, sys.dont_write_bytecode = sys.dont_write_bytecode, True
        try:
            found.loader.exec_module(module)
        finally:
            sys.dont_write_bytecode = writes
        for name, fn in art.RECIPES.items():
            if name in before and before[name] is not fn:
                art.RECIPES[name] = before[name]
                raise common.RecipeError(f"{manifest.shown(path, assets_dir)}: the image recipe {name} exists already")
            if name not in before:
                RECIPE_FILE[name] = path


def stage_of(entry):
    if entry["recipe"] == "strings":
        return "text"
    return "main"


def inputs_of(entry, ctx):
    paths = [os.path.join(HERE, m) for m in MODULE_OF.get(entry["kind"], [])]
    kind, a = entry["kind"], entry["args"]
    if entry["recipe"] in RECIPE_FILE and kind == "image":
        paths.append(RECIPE_FILE[entry["recipe"]])
    if kind == "image":
        paths += art.emoji_inputs(a, ctx)
        garland = [[cp] for cp in a["garland"]["items"] + ["1f446"]] if "garland" in a else []
        for item in a.get("items", []) + a.get("emojis_at", []) + garland:
            paths += art.emoji_inputs({"emoji": item[0]}, ctx)
        if entry["recipe"] == "songsheet":
            paths.append(os.path.join(ctx.assets, "music", a["tune"] + ".notes"))
        if entry["recipe"] == "contact_sheet":
            paths += [os.path.join(ctx.out, n) for n in a["images"]]
    elif kind == "audio":
        paths += audio.inputs(entry, ctx)
    elif kind == "map":
        paths += maps.inputs(entry, ctx)
    elif kind in ("text", "font"):
        if entry["recipe"] == "copy":
            paths.append(os.path.join(ctx.root, a["source"]))
        else:
            paths += textpack.inputs(entry, ctx)
    return paths


def build(entry, target, ctx):
    kind, recipe = entry["kind"], entry["recipe"]
    if kind == "image":
        if recipe == "contact_sheet":
            return contact_sheet(entry, target, ctx)
        # The emoji stretched beyond their source's pixels, for the build's closing lines.
        return {"upscaled": art.build_image(entry, target, ctx)}
    if kind == "audio":
        return audio.BUILDERS[recipe](entry, target, ctx)
    if kind == "map":
        return maps.build(entry, target, ctx)
    if recipe == "copy":
        shutil.copyfile(os.path.join(ctx.root, entry["args"]["source"]), target)
        return None
    return textpack.BUILDERS[recipe](entry, target, ctx)


def contact_sheet_entry(entries):
    # One picture of each: the 2x twins look the same.
    images = sorted(e["name"] for e in entries if e["kind"] == "image" and "scale" not in e)
    cols = 16
    rows = math.ceil(len(images) / cols)
    return {"name": "contact_sheet.png", "kind": "image", "recipe": "contact_sheet",
            "size": [cols * 150, rows * 150], "args": {"images": images, "cols": cols}}


def contact_sheet(entry, target, ctx):
    """Every image of the pack in a labelled grid, on a checker so that transparency shows."""
    names, cols = entry["args"]["images"], entry["args"]["cols"]
    w, h = entry["size"]
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">',
             '<defs><pattern id="ck" width="16" height="16" patternUnits="userSpaceOnUse">'
             '<rect width="16" height="16" fill="#ddd"/><rect width="8" height="8" fill="#f4f4f4"/>'
             '<rect x="8" y="8" width="8" height="8" fill="#f4f4f4"/></pattern></defs>',
             f'<rect width="{w}" height="{h}" fill="#fff"/>']
    sizes = {e["name"]: e["size"] for e in ctx.entries if e["kind"] == "image" and "scale" not in e}
    for i, name in enumerate(names):
        x, y = (i % cols) * 150, (i // cols) * 150
        iw, ih = sizes[name]
        k = min(140 / iw, 116 / ih)
        dw, dh = iw * k, ih * k
        parts.append(f'<rect x="{x + 3}" y="{y + 3}" width="144" height="120" fill="url(#ck)"/>')
        parts.append(f'<image x="{x + 75 - dw / 2:.1f}" y="{y + 63 - dh / 2:.1f}" width="{dw:.1f}" height="{dh:.1f}" '
                     f'preserveAspectRatio="none" href="{name}"/>')
        label = name[:-4] if len(name) <= 28 else name[:26] + "…"
        parts.append(f'<text x="{x + 75}" y="{y + 138}" font-family="DejaVu Sans" font-size="10.5" '
                     f'text-anchor="middle">{art.esc(label)} {iw}x{ih}</text>')
    parts.append("</svg>")
    raster.render("".join(parts), target, base=ctx.out)
