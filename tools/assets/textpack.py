"""The text table and the fonts.

"strings.plist" merges every assets/strings/*.plist fragment and those of the games'
folders, src/games/<game>/strings/*.plist (one top-level dict each); a key defined in two
fragments stops the build and names both files. Each further language has its own
folder of fragments (assets/strings/en/, src/games/<game>/strings/en/) merged into its own
table ("en/strings.plist", found before the Chinese one when that language is chosen);
every language must carry exactly the keys of the Chinese table, so a key added in one
language alone stops the build and says where it is missing. The fonts are
subset to the characters that the text table and the digit and Latin labels need."""

import contextlib
import glob
import os
import plistlib

import common
import manifest

WENKAI = "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf"
NOTO = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
NOTO_SC_INDEX = 2


LANGUAGES = ["en"]  # besides Chinese, the default


def fragments(ctx, lang=None):
    """A language's fragments: the shared ones, then those of each game's folder."""
    sub = [lang] if lang else []
    folders = [os.path.join(ctx.assets, "strings", *sub)]
    folders += [os.path.join(d, *sub) for d in manifest.game_folders(ctx.assets, "strings")]
    return [p for d in folders for p in sorted(glob.glob(os.path.join(d, "*.plist")))]


def all_fragments(ctx):
    out = fragments(ctx)
    for lang in LANGUAGES:
        out += fragments(ctx, lang)
    return out


def _merged_with_origin(ctx, lang=None):
    """The language's table and, for each key, the fragment that defines it."""
    table, origin = {}, {}
    for path in fragments(ctx, lang):
        where = manifest.shown(path, ctx.assets)
        try:
            with open(path, "rb") as f:
                doc = plistlib.load(f)
        except Exception as exc:
            raise common.RecipeError(f"{where}: not a readable plist ({exc})")
        if not isinstance(doc, dict):
            raise common.RecipeError(f"{where}: the top level is not a dict")
        for k, v in doc.items():
            if k in table:
                raise common.RecipeError(f"text key {k!r} is defined in both {origin[k]} and {where}")
            table[k] = v
            origin[k] = where
    return table, origin


def merged(ctx, lang=None):
    return _merged_with_origin(ctx, lang)[0]


def _twin_folders(keys, origin, lang):
    """Where keys defined in one language belong in the other: the folder beside their
    fragments' (its `lang` subfolder, or for a language's fragment the folder above)."""
    out = []
    for k in keys:
        folder = os.path.dirname(origin[k])
        folder = os.path.join(folder, lang) if lang else os.path.dirname(folder)
        if folder + "/" not in out:
            out.append(folder + "/")
    return ", ".join(out)


def check_languages(ctx):
    """Every language carries exactly the Chinese table's keys."""
    base, base_origin = _merged_with_origin(ctx)
    for lang in LANGUAGES:
        table, origin = _merged_with_origin(ctx, lang)
        missing, extra = sorted(set(base) - set(table)), sorted(set(table) - set(base))
        if missing:
            raise common.RecipeError(
                f"text keys missing from the {lang} table (add them to {_twin_folders(missing, base_origin, lang)}): "
                f"{', '.join(missing)}")
        if extra:
            raise common.RecipeError(
                f"text keys only in the {lang} table (add them to {_twin_folders(extra, origin, None)} too, "
                f"or drop them): {', '.join(extra)}")


def build_strings(entry, target, ctx):
    check_languages(ctx)
    table = merged(ctx, entry["args"].get("lang"))
    with open(target, "wb") as f:
        plistlib.dump(table, f, fmt=plistlib.FMT_XML, sort_keys=True)


def _text_of(value):
    if isinstance(value, str):
        return value
    if isinstance(value, dict):
        return "".join(_text_of(v) for v in value.values())
    if isinstance(value, list):
        return "".join(_text_of(v) for v in value)
    return str(value)


def charset(ctx):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set("零一二三四五六七八九十百千万加减乘除等于，。！？、：；“”‘’（）《》【】…—·％＋－×÷＝")
    chars |= set("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü")
    for lang in [None] + LANGUAGES:
        for v in merged(ctx, lang).values():
            chars |= set(_text_of(v))
    chars.discard("\n")
    return "".join(sorted(chars))


def common_hanzi():
    """The 3755 most common characters (GB 2312 level 1), so that text a parent types into
    a form still shows when the system has no Chinese font of its own."""
    out = []
    for b1 in range(0xB0, 0xD8):
        for b2 in range(0xA1, 0xFF):
            try:
                out.append(bytes([b1, b2]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return "".join(out)


@contextlib.contextmanager
def _outline_bounds_once():
    """Writing a subset of an outline font measures every glyph's outline three times,
    for the horizontal and the vertical header and for the font's box, by running its
    drawing program each time; that was most of a font's build time. The outlines no
    longer change once the subset is made, so each glyph is measured once here."""
    from fontTools.misc import psCharStrings
    cls = psCharStrings.T2CharString
    measure = cls.calcBounds
    seen = {}

    def once(self, glyph_set):
        # Keyed by the object, which is kept alive with its bounds so its id stays its own.
        hit = seen.get(id(self))
        if hit is None:
            hit = seen[id(self)] = (self, measure(self, glyph_set))
        return hit[1]

    cls.calcBounds = once
    try:
        yield
    finally:
        cls.calcBounds = measure


def build_font(entry, target, ctx):
    from fontTools import subset
    from fontTools.ttLib import TTFont
    src = entry["args"]["source"]
    path, index = (WENKAI, 0) if src == "wenkai" else (NOTO, NOTO_SC_INDEX)
    # The source font's own timestamp, not the time of the build: the same sources give
    # the same file.
    font = TTFont(path, fontNumber=index, recalcTimestamp=False)
    opts = subset.Options()
    opts.layout_features = ["*"]
    opts.name_IDs = ["*"]
    opts.notdef_outline = True
    opts.drop_tables += ["DSIG"]
    sub = subset.Subsetter(opts)
    text = charset(ctx)
    if entry["args"].get("common_hanzi"):
        text += common_hanzi()
    sub.populate(text=text)
    sub.subset(font)
    if entry["args"].get("digits"):
        import digits
        digits.merge_digits(font)
    with _outline_bounds_once():
        font.save(target)


def inputs(entry, ctx):
    paths = all_fragments(ctx)
    if entry["recipe"] == "font":
        paths.append(WENKAI if entry["args"]["source"] == "wenkai" else NOTO)
        if entry["args"].get("digits"):
            import digits
            paths += [digits.QUICKSAND, digits.__file__]
    return paths


BUILDERS = {"strings": build_strings, "font": build_font}
