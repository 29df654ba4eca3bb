"""Drawn art: SVG recipes rasterised by librsvg, with emoji pictures embedded.

One style everywhere: rounded shapes, soft vertical gradients, a thick dark outline and
large bold digits, so that every screen looks like part of the same toy box."""

import base64
import html
import math
import os
import threading

import common
import raster

INK = "#3b2a55"          # the outline colour of every drawn shape
FONT = "Noto Sans CJK SC"
KAI = "LXGW WenKai"
BASELINE_SHIFT = 0.36   # from the middle of a digit or CJK glyph down to its baseline

COLORS = {
    "red": "#ff5a5f", "orange": "#ff9f1c", "yellow": "#ffd23f", "green": "#5cc95c",
    "teal": "#2ec4b6", "blue": "#3a86ff", "purple": "#9b5de5", "pink": "#ff70a6",
    "brown": "#b5835a", "grey": "#9aa5b1", "white": "#ffffff", "sky": "#8fd3ff",
    "cream": "#fff4d6", "navy": "#264273", "lime": "#b8e05a", "plum": "#8e3b8f",
}
RAINBOW = ["red", "orange", "yellow", "green", "teal", "blue", "purple", "pink", "lime", "plum"]


def col(c):
    return COLORS.get(c, c)


def shade(c, f):
    """f < 0 darkens, f > 0 lightens."""
    c = col(c).lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    if f < 0:
        r, g, b = (int(v * (1 + f)) for v in (r, g, b))
    else:
        r, g, b = (int(v + (255 - v) * f) for v in (r, g, b))
    return "#%02x%02x%02x" % (r, g, b)


def esc(s):
    return html.escape(str(s), quote=True)


class Svg:
    def __init__(self, w, h, scale=1):
        self.w, self.h = w, h
        self.defs, self.body = [], []
        self._ids = 0
        # Pixels per unit of the drawing: the 2x pack draws the same recipe at scale 2.
        self.scale = scale
        # Emoji drawn larger than their source's pixels (stretched, not redrawn).
        self.upscaled = set()

    def uid(self, p="g"):
        self._ids += 1
        return f"{p}{self._ids}"

    def grad(self, c1, c2, vertical=True):
        gid = self.uid("lg")
        x2, y2 = ("0", "1") if vertical else ("1", "0")
        self.defs.append(f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
                         f'<stop offset="0" stop-color="{col(c1)}"/><stop offset="1" stop-color="{col(c2)}"/>'
                         f'</linearGradient>')
        return f"url(#{gid})"

    def rgrad(self, c1, c2):
        gid = self.uid("rg")
        self.defs.append(f'<radialGradient id="{gid}" cx="0.4" cy="0.35" r="0.75">'
                         f'<stop offset="0" stop-color="{col(c1)}"/><stop offset="1" stop-color="{col(c2)}"/>'
                         f'</radialGradient>')
        return f"url(#{gid})"

    def soft(self, c):
        return self.grad(shade(c, 0.35), shade(c, -0.12))

    def add(self, s):
        self.body.append(s)

    def text(self, x, y, s, size, fill="#fff", stroke=INK, sw=None, family=FONT, weight="bold",
             anchor="middle", extra=""):
        sw = size * 0.12 if sw is None else sw
        st = f'stroke="{col(stroke)}" stroke-width="{sw:.1f}" stroke-linejoin="round" paint-order="stroke"' \
            if stroke else ""
        # rsvg ignores dominant-baseline for these fonts, so centre on the glyph box by hand.
        y += size * BASELINE_SHIFT
        self.add(f'<text x="{x:.1f}" y="{y:.1f}" font-family="{family}" font-weight="{weight}" '
                 f'font-size="{size:.1f}" text-anchor="{anchor}" '
                 f'fill="{col(fill)}" {st} {extra}>{esc(s)}</text>')

    def render(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{self.w}" height="{self.h}" viewBox="0 0 {self.w} {self.h}">'
                f'<defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>')


def rasterise(svg_text, w, h, target, ctx):
    raster.render(svg_text, target, size=(w, h))


# ---- emoji pictures ----------------------------------------------------------------------

_emoji_locks = {}
_emoji_guard = threading.Lock()


def emoji_source(cp, ctx):
    for name in (cp + ".webp", cp + "-fe0f.webp"):
        path = os.path.join(ctx.emoji_dir, name)
        if os.path.exists(path):
            if ctx.pictures_used is not None:
                ctx.pictures_used.add(name)
            return path
    raise common.MissingPicture(cp, ctx.emoji_dir)


def emoji_png(cp, ctx):
    """Decodes an emoji once into the build cache and returns its PNG bytes."""
    src = emoji_source(cp, ctx)
    with _emoji_guard:
        lock = _emoji_locks.setdefault(cp, threading.Lock())
    # Keyed by content too, so a refreshed picture is decoded again instead of reused.
    dst = os.path.join(ctx.cache, "emoji", f"{cp}-{common.file_digest(src)[:16]}.png")
    with lock:
        if not os.path.exists(dst):
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            # Worker processes share the cache: each writes its own temporary file.
            tmp = f"{dst}.{os.getpid()}.part.png"
            common.run(["dwebp", "-quiet", src, "-o", tmp])
            os.replace(tmp, dst)
    with open(dst, "rb") as f:
        return f.read()


def png_width(data):
    return int.from_bytes(data[16:20], "big") if data[:8] == b"\x89PNG\r\n\x1a\n" else 0


def emoji(svg, ctx, cp, cx, cy, size, rot=0, flip=False, filt=None, opacity=1.0):
    png = emoji_png(cp, ctx)
    if size * svg.scale > png_width(png) + 0.5:
        svg.upscaled.add(cp)
    data = base64.b64encode(png).decode()
    tf = f"translate({cx:.1f} {cy:.1f}) rotate({rot})"
    if flip:
        tf += " scale(-1 1)"
    f = f'filter="url(#{filt})"' if filt else ""
    svg.add(f'<g transform="{tf}" opacity="{opacity}"><image {f} x="{-size / 2:.1f}" y="{-size / 2:.1f}" '
            f'width="{size:.1f}" height="{size:.1f}" href="data:image/png;base64,{data}"/></g>')


def silhouette_filter(svg, color="#3b2a55"):
    fid = svg.uid("sil")
    c = col(color).lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) / 255 for i in (0, 2, 4))
    svg.defs.append(f'<filter id="{fid}"><feColorMatrix type="matrix" values="0 0 0 0 {r:.3f} '
                    f'0 0 0 0 {g:.3f} 0 0 0 0 {b:.3f} 0 0 0 1 0"/></filter>')
    return fid


def hue_filter(svg, degrees, sat=1.0):
    fid = svg.uid("hue")
    svg.defs.append(f'<filter id="{fid}"><feColorMatrix type="saturate" values="{sat}"/>'
                    f'<feColorMatrix type="hueRotate" values="{degrees}"/></filter>')
    return fid


def emoji_inputs(args, ctx):
    paths = []
    for key in ("emoji", "emoji2", "emojis"):
        v = args.get(key)
        if not v:
            continue
        for cp in (v if isinstance(v, list) else [v]):
            if isinstance(cp, list):
                cp = cp[0]
            try:
                paths.append(emoji_source(cp, ctx))
            except common.RecipeError:
                paths.append(os.path.join(ctx.emoji_dir, cp + ".webp"))
    return paths


# ---- icons (drawn in a 100 x 100 box centred on 50, 50) -------------------------------------

def icon_path(name):
    arrows = {
        "right": "M30 22 L78 50 L30 78 Z",
        "left": "M70 22 L22 50 L70 78 Z",
        "up": "M22 70 L50 22 L78 70 Z",
        "down": "M22 30 L50 78 L78 30 Z",
        "play": "M34 22 L80 50 L34 78 Z",
    }
    if name in arrows:
        return f'<path d="{arrows[name]}" fill="#fff" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
    if name == "pause":
        return (f'<rect x="28" y="22" width="16" height="56" rx="5" fill="#fff" stroke="{INK}" stroke-width="5"/>'
                f'<rect x="56" y="22" width="16" height="56" rx="5" fill="#fff" stroke="{INK}" stroke-width="5"/>')
    if name == "home":
        return (f'<path d="M18 50 L50 20 L82 50 L72 50 L72 80 L28 80 L28 50 Z" fill="#fff" stroke="{INK}" '
                f'stroke-width="6" stroke-linejoin="round"/><rect x="43" y="58" width="14" height="22" rx="3" fill="{INK}"/>')
    if name in ("retry", "back"):
        d = "M72 38 A26 26 0 1 0 76 58" if name == "retry" else "M30 40 L62 40 A20 20 0 0 1 62 80 L40 80"
        head = "M62 22 L80 40 L58 48 Z" if name == "retry" else "M36 22 L14 40 L36 58 Z"
        return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="20" stroke-linecap="round"/>'
                f'<path d="{d}" fill="none" stroke="#fff" stroke-width="9" stroke-linecap="round"/>'
                f'<path d="{head}" fill="#fff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    if name == "close":
        return (f'<path d="M28 28 L72 72 M72 28 L28 72" stroke="{INK}" stroke-width="22" stroke-linecap="round"/>'
                f'<path d="M28 28 L72 72 M72 28 L28 72" stroke="#fff" stroke-width="10" stroke-linecap="round"/>')
    if name == "check":
        return (f'<path d="M22 52 L42 72 L80 30" fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"/>'
                f'<path d="M22 52 L42 72 L80 30" fill="none" stroke="#fff" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>')
    if name == "exit":
        return (f'<path d="M34 32 A26 26 0 1 0 66 32" fill="none" stroke="{INK}" stroke-width="20" stroke-linecap="round"/>'
                f'<path d="M34 32 A26 26 0 1 0 66 32" fill="none" stroke="#fff" stroke-width="9" stroke-linecap="round"/>'
                f'<path d="M50 18 L50 50" stroke="{INK}" stroke-width="20" stroke-linecap="round"/>'
                f'<path d="M50 18 L50 50" stroke="#fff" stroke-width="9" stroke-linecap="round"/>')
    if name in ("sound_on", "sound_off"):
        s = (f'<path d="M18 40 L34 40 L54 22 L54 78 L34 60 L18 60 Z" fill="#fff" stroke="{INK}" '
             f'stroke-width="6" stroke-linejoin="round"/>')
        if name == "sound_on":
            s += (f'<path d="M64 36 Q74 50 64 64 M72 26 Q88 50 72 74" fill="none" stroke="{INK}" stroke-width="13" stroke-linecap="round"/>'
                  f'<path d="M64 36 Q74 50 64 64 M72 26 Q88 50 72 74" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round"/>')
        else:
            s += (f'<path d="M64 38 L84 62 M84 38 L64 62" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
                  f'<path d="M64 38 L84 62 M84 38 L64 62" stroke="#ff5a5f" stroke-width="6" stroke-linecap="round"/>')
        return s
    if name == "gear":
        teeth = "".join(f'<rect x="44" y="12" width="12" height="18" rx="3" fill="#fff" stroke="{INK}" stroke-width="4" '
                        f'transform="rotate({a} 50 50)"/>' for a in range(0, 360, 45))
        return teeth + f'<circle cx="50" cy="50" r="24" fill="#fff" stroke="{INK}" stroke-width="6"/>' \
            f'<circle cx="50" cy="50" r="9" fill="{INK}"/>'
    if name == "list":
        return "".join(f'<rect x="22" y="{y}" width="56" height="12" rx="6" fill="#fff" stroke="{INK}" stroke-width="4"/>'
                       for y in (24, 44, 64))
    if name == "person":
        return (f'<circle cx="50" cy="34" r="16" fill="#fff" stroke="{INK}" stroke-width="6"/>'
                f'<path d="M20 84 Q20 56 50 56 Q80 56 80 84 Z" fill="#fff" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    if name == "shield":
        return (f'<path d="M50 14 L82 26 Q82 66 50 86 Q18 66 18 26 Z" fill="#fff" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<path d="M34 50 L46 62 L68 38" fill="none" stroke="#5cc95c" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>')
    if name == "megaphone":
        return (f'<path d="M20 42 L56 24 L56 76 L20 58 Z" fill="#fff" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<rect x="26" y="58" width="12" height="20" rx="4" fill="#fff" stroke="{INK}" stroke-width="5"/>'
                f'<path d="M66 40 L80 34 M66 50 L84 50 M66 60 L80 66" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>')
    if name == "jump":
        return (f'<path d="M50 16 L80 50 L62 50 L62 82 L38 82 L38 50 L20 50 Z" fill="#fff" stroke="{INK}" '
                f'stroke-width="6" stroke-linejoin="round"/>')
    raise common.RecipeError(f"unknown icon {name}")


def draw_icon(svg, name, cx, cy, size):
    k = size / 100
    svg.add(f'<g transform="translate({cx - size / 2:.1f} {cy - size / 2:.1f}) scale({k:.3f})">{icon_path(name)}</g>')


# ---- building blocks -------------------------------------------------------------------------

def _lum(c):
    c = col(c).lstrip("#")

    def lin(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(int(c[i:i + 2], 16)) for i in (0, 2, 4))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def deep(c, ratio=4.8):
    """The colour darkened, keeping its hue, until white text on it reaches `ratio`:1
    (the screens write white words and numbers on such faces)."""
    f = 0.0
    while f < 0.95 and 1.05 / (_lum(shade(c, -f)) + 0.05) < ratio:
        f += 0.02
    return shade(c, -f)


def blob(svg, x, y, w, h, r, color, sw=None, shine=True, dark=False):
    """A rounded plaque. `dark`: a face for white text, deep all over and without the shine
    band, which would lie under the text."""
    sw = min(8, max(3, min(w, h) * 0.06)) if sw is None else sw
    fill = svg.grad(deep(color, 5.2), deep(color, 6.5)) if dark else svg.soft(color)
    svg.add(f'<rect x="{x + sw / 2:.1f}" y="{y + sw / 2:.1f}" width="{w - sw:.1f}" height="{h - sw:.1f}" '
            f'rx="{r:.1f}" fill="{fill}" stroke="{INK}" stroke-width="{sw:.1f}"/>')
    if shine and not dark and h > 24:
        svg.add(f'<rect x="{x + sw + w * 0.06:.1f}" y="{y + sw * 1.2:.1f}" width="{w - 2 * sw - w * 0.12:.1f}" '
                f'height="{(h - 2 * sw) * 0.28:.1f}" rx="{max(1, r - sw):.1f}" fill="#fff" opacity="0.28"/>')


def disc(svg, cx, cy, r, color, sw=None, dark=False):
    """A round face with a shine; `dark`: deep enough for white text, without the shine
    (a number fills the disc, so the shine would lie under it)."""
    sw = min(9, max(3, r * 0.12)) if sw is None else sw
    fill = svg.rgrad(deep(color, 5.2), deep(color, 6.5)) if dark else svg.rgrad(shade(color, 0.4), shade(color, -0.15))
    svg.add(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r - sw / 2:.1f}" fill="{fill}" '
            f'stroke="{INK}" stroke-width="{sw:.1f}"/>')
    if dark:
        return
    svg.add(f'<ellipse cx="{cx - r * 0.25:.1f}" cy="{cy - r * 0.42:.1f}" rx="{r * 0.42:.1f}" ry="{r * 0.2:.1f}" '
            f'fill="#fff" opacity="0.35"/>')


def fit_text(text, w, h, base):
    """A font size at which the text fits a box (CJK glyphs count as one em, Latin as 0.6)."""
    units = sum(1.0 if ord(ch) > 0x2e80 else 0.62 for ch in str(text)) or 1
    return min(base, w / units, h)


# ---- recipes ---------------------------------------------------------------------------------

def r_button(svg, w, h, a, ctx):
    color = a.get("color", "orange")
    shape = a.get("shape", "circle" if abs(w - h) < 4 else "pill")
    # "fill" shrinks the drawn button inside its canvas, so buttons packed close together
    # keep a visible gap (and room to pulse) while their touch box stays the canvas.
    fill = float(a.get("fill", 1.0))
    # "at" moves a round button off the canvas centre (a mark that must leave the middle of
    # what it marks readable sits towards a corner).
    cx, cy = (w * float(a["at"][0]), h * float(a["at"][1])) if "at" in a else (w / 2, h / 2)
    dark = a.get("dark", False)  # a screen writes a white title on it
    if shape == "circle":
        disc(svg, cx, cy, min(w, h) / 2 * fill, color, dark=dark)
    else:
        # Pills shrink about the centre too, so a row of them does not touch.
        bw, bh = w * fill, h * fill
        blob(svg, (w - bw) / 2, (h - bh) / 2, bw, bh, min(bw, bh) / 2 if shape == "pill" else min(bw, bh) * 0.22,
             color, dark=dark)
    label, icon, pic = a.get("label"), a.get("icon"), a.get("emoji")
    if icon and label:
        draw_icon(svg, icon, h * 0.55, h / 2, h * 0.6)
        size = fit_text(label, w - h * 1.1, h * 0.5, h * 0.5)
        svg.text(h * 0.95 + (w - h * 1.1) / 2, h / 2, label, size)
    elif icon:
        draw_icon(svg, icon, cx, cy, min(w, h) * 0.62 * fill)
    elif pic:
        emoji(svg, ctx, pic, w / 2, h / 2, min(w, h) * 0.72)
    if label and not icon:
        size = fit_text(label, w * 0.8 * fill, h * 0.55 * fill, a.get("font", h * 0.5 * fill))
        svg.text(w / 2, h / 2, label, size)
    if a.get("disabled"):
        svg.add(f'<rect width="{w}" height="{h}" rx="{min(w, h) / 2}" fill="#888" opacity="0.45"/>')


def r_panel(svg, w, h, a, ctx):
    color = a.get("color", "cream")
    sw = max(4, min(w, h) * 0.025)
    # "dark": the screen writes a white title on the frame's header band.
    blob(svg, 0, 0, w, h, min(w, h) * 0.12, a.get("border", "orange"), sw=sw, shine=False,
         dark=a.get("dark", False))
    inset = min(w, h) * float(a.get("inset", 0.05))
    # A header widens the top of the frame into a band that a white title drawn by the
    # screen can sit on.
    top = max(inset, h * float(a.get("header", 0)))
    svg.add(f'<rect x="{inset:.1f}" y="{top:.1f}" width="{w - 2 * inset:.1f}" height="{h - top - inset:.1f}" '
            f'rx="{min(w, h) * 0.08:.1f}" fill="{svg.grad("#ffffff", col(color))}" stroke="{INK}" '
            f'stroke-width="{sw * 0.6:.1f}"/>')
    if a.get("title"):
        tw, th = w * 0.6, h * 0.16
        blob(svg, (w - tw) / 2, inset * 0.2, tw, th, th / 2, a.get("title_color", "pink"))
        svg.text(w / 2, inset * 0.2 + th / 2, a["title"], fit_text(a["title"], tw * 0.85, th * 0.7, th * 0.6))
    # A line may carry its own breaks (a longer language sets one sentence on two lines).
    lines = [part for line in a.get("lines", []) for part in line.split("\n")]
    if lines:
        # lines_box keeps the text clear of a button that a screen lays over the panel.
        box = a.get("lines_box", [0.3 if a.get("title") else 0.2, 0.88])
        top = h * box[0]
        step = (h * box[1] - top) / len(lines)
        size = min(step * 0.62, min(fit_text(s, w * 0.8, step, step) for s in lines))
        for i, s in enumerate(lines):
            svg.text(w / 2, top + step * (i + 0.5), s, size, fill=INK, stroke=None, family=KAI)
    if a.get("emoji"):
        emoji(svg, ctx, a["emoji"], w * 0.5, h * 0.55, min(w, h) * 0.4)


def r_label(svg, w, h, a, ctx):
    """A word or title on a rounded plaque (word cards, title sprites, captions)."""
    color = a.get("color", "blue")
    if a.get("plaque", True):
        blob(svg, 0, 0, w, h, min(w, h) * 0.35, color)
    text = a["text"]
    size = fit_text(text, w * 0.86, h * 0.7, a.get("font", h * 0.56))
    fill = a.get("fill", "#fff")
    svg.text(w / 2, h / 2, text, size, fill=fill, family=a.get("family", FONT))


def r_number(svg, w, h, a, ctx):
    """Large readable digits: plain outlined, on a disc, on a card or as a gold coin."""
    text, style = str(a["text"]), a.get("style", "plain")
    color = a.get("color") or RAINBOW[sum(map(ord, text)) % len(RAINBOW)]
    if style == "disc":
        # On a taller canvas the disc sits at the top ("top"), so the number rides higher
        # than the point the screen places it at.
        r = min(w, h) / 2
        cy = r if a.get("top") else h / 2
        disc(svg, w / 2, cy, r, color, dark=a.get("dark", False))
        svg.text(w / 2, cy, text, fit_text(text, w * 0.7, r * 1.24, r * 1.24))
    elif style == "card":
        blob(svg, 0, 0, w, h, float(a.get("radius", min(w, h) * 0.16)), a.get("face", "white"),
             dark=a.get("dark", False))
        svg.text(w / 2, h * 0.5, text, fit_text(text, w * 0.8, h * 0.7, h * 0.66), fill=color)
    elif style == "coin":
        r = min(w, h) / 2
        svg.add(f'<circle cx="{w / 2}" cy="{h / 2}" r="{r - 3}" fill="{svg.rgrad("#fff3a0", "#f0a400")}" '
                f'stroke="#8a5a00" stroke-width="{r * 0.12:.1f}"/>')
        svg.add(f'<circle cx="{w / 2}" cy="{h / 2}" r="{r * 0.7:.1f}" fill="none" stroke="#c98200" stroke-width="{r * 0.06:.1f}"/>')
        svg.text(w / 2, h * 0.5, text, r * 1.05, fill="#fff", stroke="#8a5a00")
    elif style == "bubble":
        r = min(w, h) / 2
        svg.add(f'<circle cx="{w / 2}" cy="{h / 2}" r="{r - 3}" fill="{svg.rgrad("#ffffff", shade(color, 0.2))}" '
                f'fill-opacity="0.85" stroke="{shade(color, -0.3)}" stroke-width="{r * 0.08:.1f}"/>')
        svg.add(f'<ellipse cx="{w * 0.36}" cy="{h * 0.3}" rx="{r * 0.28:.1f}" ry="{r * 0.16:.1f}" fill="#fff" '
                f'transform="rotate(-30 {w * 0.36} {h * 0.3})"/>')
        svg.text(w / 2, h * 0.52, text, r * 1.0, fill=color)
    else:
        # Plain digits are laid on yellow answer buttons and pale scenes; yellow and lime
        # faces would melt into them, so those two turn deep.
        if not a.get("color"):
            color = {"yellow": "navy", "lime": "brown"}.get(color, color)
        svg.text(w / 2, h * 0.5, text, fit_text(text, w * 0.92, h * 0.95, h * 0.9), fill=color,
                 sw=h * 0.09)


def r_picture(svg, w, h, a, ctx):
    """One or more emoji pictures, optionally on a card or disc, tinted or as a silhouette."""
    back = a.get("back")
    if back == "card":
        blob(svg, 0, 0, w, h, min(w, h) * 0.16, a.get("color", "white"))
    elif back == "disc":
        disc(svg, w / 2, h / 2, min(w, h) / 2, a.get("color", "yellow"))
    elif back == "halo":   # a soft light ring that lifts a picture off a busy scene of its own colour
        r = min(w, h) / 2 - 2
        svg.add(f'<circle cx="{w / 2}" cy="{h / 2}" r="{r:.1f}" fill="#fffbe6" fill-opacity="0.7" '
                f'stroke="#ffffff" stroke-width="3"/>')
    filt = None
    if a.get("silhouette"):
        filt = silhouette_filter(svg, a.get("shadow", "#3b2a55"))
    elif "hue" in a:
        filt = hue_filter(svg, a["hue"], a.get("sat", 1.0))
    items = a.get("emojis") or [a["emoji"]]
    size = min(w, h) * a.get("scale", 0.96 if not back else 0.86 if back == "halo" else 0.74)
    if len(items) == 1:
        emoji(svg, ctx, items[0], w / 2 + a.get("dx", 0) * w, h / 2 + a.get("dy", 0) * h, size,
              rot=a.get("rot", 0), flip=a.get("flip", False), filt=filt)
    else:
        cols = math.ceil(math.sqrt(len(items)))
        rows = math.ceil(len(items) / cols)
        cell = min(w / cols, h / rows)
        for i, cp in enumerate(items):
            cx = (w - cols * cell) / 2 + cell * (i % cols + 0.5)
            cy = (h - rows * cell) / 2 + cell * (i // cols + 0.5)
            emoji(svg, ctx, cp, cx, cy, cell * 0.92, filt=filt)
    if a.get("text"):
        svg.text(w * a.get("tx", 0.5), h * a.get("ty", 0.84), a["text"], a.get("font", h * 0.22))


def r_spark(svg, w, h, a, ctx):
    """Burst and sparkle frames: a ring of rays that grows and fades over the frames."""
    f, frames = int(a["frame"]), int(a.get("frames", 3))
    t = f / frames
    cx, cy, R = w / 2, h / 2, min(w, h) / 2
    kind = a.get("kind", "burst")
    colors = ["#ffd23f", "#ff9f1c", "#ff5a5f", "#ff70a6", "#3a86ff", "#5cc95c"]
    if kind == "burst":
        # Bold, bright rays with a dark edge that reach the frame's rim from the first
        # frame on: the burst plays under a picture raised above it, so only its outer
        # part shows, and it must read on light and dark backgrounds alike.
        bright = ["#ffe14d", "#ff9a1f", "#ff3d6e", "#ff5fd2", "#2f86ff", "#2fd05a"]
        n = 12
        for i in range(n):
            ang = 2 * math.pi * i / n + t * 0.5
            r1, r2 = R * (0.3 + 0.22 * t), R * (0.74 + 0.14 * t)
            x1, y1 = cx + r1 * math.cos(ang), cy + r1 * math.sin(ang)
            x2, y2 = cx + r2 * math.cos(ang), cy + r2 * math.sin(ang)
            width = R * 0.17 * (1.25 - 0.4 * t)
            for stroke, sw in ((INK, width + R * 0.06), (bright[i % 6], width)):
                svg.add(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{stroke}" '
                        f'stroke-width="{sw:.1f}" stroke-linecap="round"/>')
        svg.add(f'<circle cx="{cx}" cy="{cy}" r="{R * 0.38 * (1.2 - 0.4 * t):.1f}" fill="#fff27a" '
                f'stroke="#ff9a1f" stroke-width="{R * 0.05:.1f}"/>')
        if f == 1:
            emoji(svg, ctx, "1f4a5", cx, cy, R * 1.1)
    elif kind == "sparkle":
        for i in range(5):
            ang = 2 * math.pi * i / 5 + f
            d = R * (0.2 + 0.5 * t)
            emoji(svg, ctx, "2728", cx + d * math.cos(ang), cy + d * math.sin(ang), R * (0.7 - 0.35 * t),
                  opacity=1.1 - 0.25 * f)
    elif kind == "pop":   # balloon burst, six frames
        n = 10
        for i in range(n):
            ang = 2 * math.pi * i / n
            d = R * (0.1 + 0.8 * t)
            svg.add(f'<circle cx="{cx + d * math.cos(ang):.1f}" cy="{cy + d * math.sin(ang):.1f}" '
                    f'r="{R * 0.13 * (1.1 - t):.1f}" fill="{colors[i % 6]}" stroke="{INK}" stroke-width="2" '
                    f'opacity="{1.1 - t:.2f}"/>')
        if f <= 2:
            emoji(svg, ctx, "1f4a5", cx, cy, R * (0.9 + 0.3 * f))


def r_hand(svg, w, h, a, ctx):
    """The pointing hand of hints: a tap (two frames) or a swipe (four frames)."""
    f, kind = int(a["frame"]), a.get("kind", "tap")
    size = min(w, h) * 0.72
    if kind == "tap":
        dy = 0 if f == 1 else 0.08 * h
        if f == 2:
            svg.add(f'<circle cx="{w * 0.5}" cy="{h * 0.2}" r="{w * 0.16}" fill="none" stroke="#ffd23f" stroke-width="{w * 0.04}"/>')
        emoji(svg, ctx, "1f446", w / 2, h * 0.58 + dy, size)
    else:
        x = w * (0.72 - 0.14 * (f - 1))
        for k in range(1, f):
            svg.add(f'<circle cx="{w * (0.72 - 0.14 * (k - 1)):.1f}" cy="{h * 0.3}" r="{w * 0.03}" fill="#fff" opacity="0.8"/>')
        emoji(svg, ctx, "1f446", x, h * 0.6, size)


def r_stack(svg, w, h, a, ctx):
    """Several emoji placed freely: [code, x, y, size, rotation] in fractions of the image."""
    if a.get("back") == "card":
        blob(svg, 0, 0, w, h, min(w, h) * 0.14, a.get("color", "white"))
    for item in a["items"]:
        cp, x, y, s = item[:4]
        rot = item[4] if len(item) > 4 else 0
        emoji(svg, ctx, cp, w * x, h * y, min(w, h) * s, rot=rot)


RECIPES = {
    "button": r_button,
    "panel": r_panel,
    "label": r_label,
    "number": r_number,
    "picture": r_picture,
    "spark": r_spark,
    "hand": r_hand,
    "stack": r_stack,
}


def register(name):
    def deco(fn):
        RECIPES[name] = fn
        return fn
    return deco


def build_image(entry, target, ctx):
    """Draws the recipe in its designed size (points) and rasterises it at the entry's
    scale, so a 2x picture is the same drawing with twice the pixels. Returns the emoji
    that had to be stretched beyond their source's pixels."""
    w, h = entry["size"]
    scale = entry.get("scale", 1)
    fn = RECIPES.get(entry["recipe"])
    if fn is None:
        raise common.RecipeError(f"unknown image recipe {entry['recipe']}")
    svg = Svg(w, h, scale)
    fn(svg, w, h, entry["args"], ctx)
    rasterise(svg.render(), w * scale, h * scale, target, ctx)
    return sorted(svg.upscaled)
