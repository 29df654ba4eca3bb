"""Reads assets/manifest.json (and the pieces in assets/manifest.d/ and src/games/*/assets/)
and expands its numbered families into single entries.

A family carries "range": [first, last] (inclusive); its name and arguments are formatted
with n (the number), m (n - 1), p (n + 1) and, when it names a table, t (the table's row
for n, looked up as a string key)."""

import json
import os
import re
import string

from common import RecipeError

KINDS = {"image", "audio", "map", "text", "font"}

# The file a map's "source" names, as the loader found it beside the entry's piece or in
# the sources folder; what the build reads, not part of the pack's list of files.
SOURCE_FILE = "source_file"


_RAW = re.compile(r"^\{[a-z]+(\[[^\]]+\])*\}$")


def _fmt(value, env):
    if isinstance(value, str):
        if _RAW.match(value):
            # A whole-string reference keeps the referenced value's type (numbers, lists).
            try:
                return string.Formatter().get_field(value[1:-1], (), env)[0]
            except (KeyError, IndexError) as exc:
                raise RecipeError(f"cannot resolve {value!r}: {exc}")
        try:
            return value.format(**env)
        except (KeyError, IndexError, ValueError) as exc:
            raise RecipeError(f"cannot format {value!r}: {exc}")
    if isinstance(value, list):
        return [_fmt(v, env) for v in value]
    if isinstance(value, dict):
        return {k: _fmt(v, env) for k, v in value.items()}
    return value


def games_dir(assets_dir):
    """The games' folders, src/games/ beside the sources folder: each game keeps its art
    pieces, tables, maps, words and recipes in its own folder there."""
    return os.path.join(os.path.dirname(assets_dir), "src", "games")


def game_folders(assets_dir, sub):
    """The folder `sub` of every game that has one (src/games/<game>/<sub>), by game."""
    games = games_dir(assets_dir)
    if not os.path.isdir(games):
        return []
    found = [os.path.join(games, g, sub) for g in sorted(os.listdir(games))]
    return [d for d in found if os.path.isdir(d)]


def fragments(assets_dir):
    """The manifest pieces of assets_dir/manifest.d/ and of the games' folders
    (src/games/*/assets/ beside assets_dir), by file name, then by path."""
    dirs = [os.path.join(assets_dir, "manifest.d")] + game_folders(assets_dir, "assets")
    found = []
    for d in dirs:
        if os.path.isdir(d):
            found += [(fname, os.path.join(d, fname)) for fname in os.listdir(d) if fname.endswith(".json")]
    return [path for _, path in sorted(found)]


def shown(path, assets_dir):
    """A source path as a developer reads it: from the folder above the sources folder."""
    return os.path.relpath(path, os.path.dirname(assets_dir))


def resolve(rel, home, assets_dir):
    """The file a piece names: beside the piece (relative to its folder, `home`) if it is
    there, else in the sources folder, as in manifest.json. A path that names a file in
    both places is refused, so that a file put beside a piece never shadows a shared one
    unnoticed."""
    shared = os.path.join(assets_dir, rel)
    if home is None or os.path.samefile(home, assets_dir):
        return shared
    own = os.path.join(home, rel)
    if os.path.exists(own):
        if os.path.exists(shared):
            raise RecipeError(f"{rel} names both {shown(own, assets_dir)} and {shown(shared, assets_dir)}")
        return own
    return shared


def _merge_words(words, origin, more, where):
    """Adds a piece's English words to the english_art table; a word already given other
    English elsewhere stops the build, naming both places."""
    if not isinstance(more, dict):
        raise RecipeError(f"{where}: english_art is not an object of words")
    for zh, en in more.items():
        if zh in words and words[zh] != en:
            raise RecipeError(f"the English of {zh!r} is {words[zh]!r} in {origin[zh]} but {en!r} in {where}")
        if zh not in words:
            words[zh], origin[zh] = en, where


def load(assets_dir):
    path = os.path.join(assets_dir, "manifest.json")
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    # Screens may keep their own entries and tables in manifest.d/*.json, so that work on
    # one game's art never edits the same lines as work on another's; a game keeps its
    # pieces in its own folder, src/games/<game>/assets/*.json, beside the sources folder.
    # All pieces are read in the order of their file names, wherever they lie. The files
    # a piece names (tables, map sources) are looked up beside it, then in the sources
    # folder (see resolve), so each entry is kept with the folder of its piece.
    entries = [(fam, assets_dir) for fam in doc["entries"]]
    table_files = [os.path.join(assets_dir, t) for t in doc.get("tables", [])]
    pieces_words, shared_prefixes = [], []
    for path in fragments(assets_dir):
        with open(path, encoding="utf-8") as f:
            frag = json.load(f)
        home = os.path.dirname(path)
        table_files += [resolve(t, home, assets_dir) for t in frag.get("tables", [])]
        entries += [(fam, home) for fam in frag.get("entries", [])]
        # A game brings the English of the words its pictures carry, and the prefixes of
        # its pictures that teach Chinese words and keep them in English too.
        if "english_art" in frag:
            pieces_words.append((frag["english_art"], shown(path, assets_dir)))
        shared_prefixes += frag.get("english_art_shared", [])
    tables, table_origin = {}, {}
    for tfile in table_files:
        with open(tfile, encoding="utf-8") as f:
            for tname, rows in json.load(f).items():
                if tname in tables:
                    raise RecipeError(f"table {tname} is defined in both {table_origin[tname]} "
                                      f"and {shown(tfile, assets_dir)}")
                tables[tname] = rows
                table_origin[tname] = shown(tfile, assets_dir)
    if pieces_words:
        words = dict(tables.get("english_art", {}))
        word_origin = {w: table_origin.get("english_art") for w in words}
        for more, where in pieces_words:
            _merge_words(words, word_origin, more, where)
        tables["english_art"] = words
    if shared_prefixes:
        tables["english_art_shared"] = tables.get("english_art_shared", []) + shared_prefixes
    out, seen = [], {}
    for fam, home in entries:
        lo, hi = fam.get("range", [None, None])
        numbers = [None] if lo is None else range(lo, hi + 1)
        for n in numbers:
            env = {}
            if n is not None:
                env = {"n": n, "m": n - 1, "p": n + 1}
            if "table" in fam:
                rows = tables[fam["table"]]
                key = str(n)
                if key not in rows:
                    raise RecipeError(f"{fam['name']}: table {fam['table']} has no row {key}")
                env["t"] = rows[key]
            e = {
                "name": _fmt(fam["name"], env),
                "kind": fam["kind"],
                "recipe": fam["recipe"],
                "args": _fmt(fam.get("args", {}), env),
            }
            if fam["kind"] not in KINDS:
                raise RecipeError(f"{e['name']}: unknown kind {fam['kind']}")
            if fam["kind"] == "image":
                e["size"] = [int(v) for v in _fmt(fam["size"], env)]
            if fam["kind"] == "map":
                e[SOURCE_FILE] = resolve(e["args"]["source"], home, assets_dir)
            if e["name"] in seen:
                raise RecipeError(f"{e['name']} is listed twice in the manifest")
            seen[e["name"]] = True
            out.append(e)
    out += english_pictures(out, tables, seen)
    return out


# The folder of the high-density pictures inside each picture folder: "2x/NAME" beside the
# shared "NAME", "en/2x/NAME" beside "en/NAME". The engine looks a name up in a language
# folder's 2x, that folder, then the shared 2x and the shared folder.
DENSE_FOLDER = "2x/"
DENSE_SCALE = 2
# Pictures with sizes of their own on every screen (the program's icons) have no 2x twin.
NOT_DENSE = {"app_icon"}


def dense_name(name):
    lang = "en/" if name.startswith("en/") else ""
    return lang + DENSE_FOLDER + name[len(lang):]


def dense_pictures(entries):
    """A twin of every picture drawn by the same recipe at twice its pixels: the same
    design size in points, scale 2. Sounds, texts and maps are shared by both sets."""
    return [dict(e, name=dense_name(e["name"]), scale=DENSE_SCALE) for e in entries
            if e["kind"] == "image" and e["recipe"] not in NOT_DENSE]


def pixel_size(entry):
    w, h = entry.get("size", [0, 0])
    k = entry.get("scale", 1)
    return w * k, h * k


_HAN = re.compile(r"[\u4e00-\u9fff]")
WORDED_ARGS = ("text", "label", "title", "lines")


def worded(entry):
    """The Chinese texts an image carries in its recipe's words."""
    found = []
    for key in WORDED_ARGS:
        value = entry["args"].get(key)
        for v in value if isinstance(value, list) else [value]:
            if isinstance(v, str) and _HAN.search(v):
                found.append(v)
    return found


UNTRANSLATED = []  # worded pictures without English words, for the build's closing lines


def english_pictures(entries, tables, seen):
    """An "en/" twin of every picture with Chinese words on it, drawn by the same recipe
    with the words of the table "english_art"; the English game finds it first. Pictures
    that teach Chinese words (listed by prefix in "english_art_shared") keep them."""
    words = tables.get("english_art")
    if words is None:
        return []
    shared = tables.get("english_art_shared", [])
    out = []
    for e in entries:
        if e["kind"] != "image" or e["name"].startswith("en/") or any(e["name"].startswith(p) for p in shared):
            continue
        texts = worded(e)
        if not texts:
            continue
        missing = [t for t in texts if t not in words]
        if missing:
            # The English game then shows the Chinese picture; the language tests name it.
            UNTRANSLATED.append(f"{e['name']}: {', '.join(repr(t) for t in missing)}")
            continue
        args = dict(e["args"])
        for key in WORDED_ARGS:
            if isinstance(args.get(key), str):
                args[key] = words.get(args[key], args[key])
            elif isinstance(args.get(key), list):
                args[key] = [words.get(v, v) if isinstance(v, str) else v for v in args[key]]
        twin = dict(e, name="en/" + e["name"], args=args)
        if twin["name"] in seen:
            continue  # drawn by hand in a fragment
        out.append(twin)
    return out


def write_expanded(entries, out_dir):
    path = os.path.join(out_dir, "manifest.json")
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump({"files": [{k: v for k, v in e.items() if k != SOURCE_FILE} for e in entries]}, f,
                  ensure_ascii=False, indent=1)
    os.replace(tmp, path)
    # The same list as plain lines (name, kind, width, height) for readers without JSON.
    path = os.path.join(out_dir, "manifest.tsv")
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        for e in entries:
            w, h = pixel_size(e)
            f.write(f"{e['name']}\t{e['kind']}\t{w}\t{h}\n")
    os.replace(path + ".tmp", path)
