"""One-off pictures: song sheets, sprite sheets, game pieces and dialog parts."""

import math
import os

import art
import audio
import common
from art import INK, RAINBOW, blob, col, disc, emoji, shade

R = art.RECIPES


def recipe(name):
    def deco(fn):
        R[name] = fn
        return fn
    return deco


@recipe("sunshine")
def _sunshine(svg, w, h, a, ctx):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    for i in range(16):
        ang = i * math.pi / 8
        x1, y1 = cx + r * 0.98 * math.cos(ang - 0.1), cy + r * 0.98 * math.sin(ang - 0.1)
        x2, y2 = cx + r * 0.98 * math.cos(ang + 0.1), cy + r * 0.98 * math.sin(ang + 0.1)
        c = "#ffd23f" if i % 2 == 0 else "#ffb13b"
        svg.add(f'<path d="M{cx} {cy} L{x1:.1f} {y1:.1f} L{x2:.1f} {y2:.1f} Z" fill="{c}" opacity="0.85"/>')
    svg.add(f'<circle cx="{cx}" cy="{cy}" r="{r * 0.45}" fill="{svg.rgrad("#fff6b0", "#ffc93c")}" opacity="0.9"/>')


@recipe("badge")
def _badge(svg, w, h, a, ctx):
    blob(svg, 0, 0, w, h, h / 2, a.get("color", "orange"), dark=a.get("dark", False))
    s = h * 0.7
    x = h * 0.5
    if a.get("emoji"):
        # A picture in place of the flag, for counters that are not the level.
        emoji(svg, ctx, a["emoji"], x + h * 0.05, h / 2, h * 0.78)
        return
    svg.add(f'<g transform="translate({x - s / 2:.1f} {(h - s) / 2:.1f}) scale({s / 100:.3f})">'
            f'<rect x="22" y="12" width="9" height="80" rx="4" fill="#fff" stroke="{INK}" stroke-width="5"/>'
            f'<path d="M30 14 L82 28 L30 46 Z" fill="#ff5a5f" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/></g>')


@recipe("dot")
def _dot(svg, w, h, a, ctx):
    svg.add(f'<circle cx="{w / 2}" cy="{h / 2}" r="{min(w, h) / 2 - 1}" fill="#111"/>')


@recipe("title_letter")
def _title_letter(svg, w, h, a, ctx):
    c = a["color"]
    svg.add(f'<path d="M{w * 0.5} {h * 0.04} Q{w * 0.96} {h * 0.04} {w * 0.96} {h * 0.5} Q{w * 0.96} {h * 0.96} '
            f'{w * 0.5} {h * 0.96} Q{w * 0.04} {h * 0.96} {w * 0.04} {h * 0.5} Q{w * 0.04} {h * 0.04} {w * 0.5} {h * 0.04} Z" '
            f'fill="{svg.soft(c)}" stroke="{INK}" stroke-width="{w * 0.05}"/>')
    svg.add(f'<ellipse cx="{w * 0.36}" cy="{h * 0.22}" rx="{w * 0.2}" ry="{h * 0.08}" fill="#fff" opacity="0.4"/>')
    svg.text(w / 2, h * 0.52, a["text"], h * 0.62, sw=h * 0.07)


@recipe("guide")
def _guide(svg, w, h, a, ctx):
    """A model digit for tracing: a pale, thick-outlined glyph with a dashed centre line."""
    t = str(a["text"])
    size = h * 0.92
    y = h * 0.5 + size * art.BASELINE_SHIFT
    svg.add(f'<text x="{w / 2}" y="{y:.1f}" font-family="{art.FONT}" font-weight="bold" font-size="{size}" '
            f'text-anchor="middle" fill="#fff3c4" stroke="{INK}" stroke-width="10" '
            f'stroke-linejoin="round" paint-order="stroke">{t}</text>')
    svg.add(f'<text x="{w / 2}" y="{y:.1f}" font-family="{art.FONT}" font-weight="bold" font-size="{size}" '
            f'text-anchor="middle" fill="none" stroke="#ff9f1c" stroke-width="4" '
            f'stroke-dasharray="14 12">{t}</text>')


@recipe("dim")
def _dim(svg, w, h, a, ctx):
    svg.add(f'<rect width="{w}" height="{h}" fill="#1a1033" opacity="{a.get("alpha", 0.55)}"/>')


@recipe("result")
def _result(svg, w, h, a, ctx):
    kind = a["kind"]
    color = {"success": "yellow", "finish": "orange", "fail": "sky"}[kind]
    blob(svg, w * 0.04, h * 0.14, w * 0.92, h * 0.82, 50, color)
    rib = {"success": "pink", "finish": "red", "fail": "blue"}[kind]
    blob(svg, w * 0.12, h * 0.2, w * 0.76, h * 0.16, h * 0.08, rib)
    svg.text(w / 2, h * 0.28, a["text"], art.fit_text(a["text"], w * 0.66, h * 0.13, h * 0.12))
    # The result dialog lays its two round buttons over the lower half of the panel
    # (from about 0.5 of its height down), so the pictures stay between them and the ribbon.
    if kind == "fail":
        emoji(svg, ctx, "1f4aa", w / 2, h * 0.435, h * 0.14)
    else:
        for i, dx in enumerate((-0.2, 0, 0.2)):
            emoji(svg, ctx, "2b50", w * (0.5 + dx), h * (0.43 if i == 1 else 0.445), h * (0.14 if i == 1 else 0.11))
        if kind == "finish":
            emoji(svg, ctx, "1f3c6", w * 0.5, h * 0.08, h * 0.18)


@recipe("plaque")
def _plaque(svg, w, h, a, ctx):
    svg.add(f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="{h / 2 - 1}" fill="#2a1d47" opacity="0.55" '
            f'stroke="#ffffff" stroke-opacity="0.6" stroke-width="2"/>')


@recipe("bar")
def _bar(svg, w, h, a, ctx):
    c = a.get("color", "orange")
    r = min(h / 2, 24)
    svg.add(f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="{r}" fill="{svg.soft(c)}" stroke="{INK}" stroke-width="3"/>')


@recipe("radio")
def _radio(svg, w, h, a, ctx):
    disc(svg, w / 2, h / 2, min(w, h) / 2, "white", sw=4)
    if a.get("on"):
        svg.add(f'<circle cx="{w / 2}" cy="{h / 2}" r="{w * 0.24}" fill="#5cc95c" stroke="{INK}" stroke-width="3"/>')


@recipe("gateicon")
def _gateicon(svg, w, h, a, ctx):
    """A game-list card: a coloured frame, a picture of the game and its name. `dark`: the
    screen writes a white name on the frame's band, so the frame is deep enough for it."""
    c = a.get("color", "orange")
    blob(svg, 0, 0, w, h, w * 0.14, c, dark=a.get("dark", False))
    inset = w * 0.07
    svg.add(f'<rect x="{inset}" y="{inset}" width="{w - 2 * inset}" height="{h * 0.68}" rx="{w * 0.09}" '
            f'fill="{svg.grad("#ffffff", shade(c, 0.7))}" stroke="{INK}" stroke-width="{w * 0.015:.1f}"/>')
    ph = h * 0.68
    for it in a.get("items", []):
        cp, x, y, s = it[:4]
        emoji(svg, ctx, cp, inset + (w - 2 * inset) * x, inset + ph * y, min(w, ph) * s * 1.25,
              rot=it[4] if len(it) > 4 else 0)
    t = a.get("title", "")
    svg.text(w / 2, h * 0.86, t, art.fit_text(t, w * 0.84, h * 0.16, h * 0.15))


@recipe("tab")
def _tab(svg, w, h, a, ctx):
    c = a.get("color", "pink")
    left = a.get("side") == "left"
    x = -w * 0.5 if left else w * 0.02
    # A tab that stands just under another button leaves the top of its picture clear.
    top = h * a.get("top", 0)
    # ... and one that stands just above a maze wall leaves the bottom clear.
    th = h * (1 - a.get("bottom", 0)) - top
    blob(svg, x, top, w * 1.48, th, w * 0.4, c, shine=False)
    art.draw_icon(svg, "list", w * (0.42 if left else 0.58), top + th * 0.4, min(w * 0.62, th * 0.36))
    label = a.get("label", "关卡")
    svg.text(w * (0.42 if left else 0.58), top + th * 0.8, label, art.fit_text(label, w * 0.7, th * 0.2, w * 0.26))


@recipe("bubble")
def _bubble(svg, w, h, a, ctx):
    svg.add(f'<path d="M{w * 0.12} {h * 0.08} L{w * 0.92} {h * 0.08} Q{w * 0.98} {h * 0.08} {w * 0.98} {h * 0.2} '
            f'L{w * 0.98} {h * 0.66} Q{w * 0.98} {h * 0.78} {w * 0.88} {h * 0.78} L{w * 0.36} {h * 0.78} L{w * 0.16} {h * 0.97} '
            f'L{w * 0.2} {h * 0.78} L{w * 0.12} {h * 0.78} Q{w * 0.02} {h * 0.78} {w * 0.02} {h * 0.66} L{w * 0.02} {h * 0.2} '
            f'Q{w * 0.02} {h * 0.08} {w * 0.12} {h * 0.08} Z" fill="#fff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')


@recipe("cardback")
def _cardback(svg, w, h, a, ctx):
    blob(svg, 0, 0, w, h, w * 0.14, "purple")
    svg.add(f'<rect x="{w * 0.14}" y="{h * 0.12}" width="{w * 0.72}" height="{h * 0.76}" rx="{w * 0.1}" fill="none" '
            f'stroke="#fff" stroke-width="4" stroke-dasharray="8 6"/>')
    svg.text(w / 2, h / 2, "?", h * 0.5, fill="#ffd23f")


@recipe("cardface")
def _cardface(svg, w, h, a, ctx):
    """The number and as many dots, so the child can count when unsure of the digit."""
    n = int(a["text"])
    # Yellow and lime digits vanish on the white face, so faces take only the deep colours.
    deep = [c for c in RAINBOW if c not in ("yellow", "lime")]
    c = deep[n % len(deep)]
    blob(svg, 0, 0, w, h, w * 0.14, "white")
    svg.text(w / 2, h * 0.4, str(n), h * 0.46, fill=c, sw=h * 0.04)
    per = min(n, 5)
    for i in range(n):
        row, k = divmod(i, 5)
        cnt = per if row == 0 else n - 5
        x = w / 2 + (k - (cnt - 1) / 2) * w * 0.16
        y = h * (0.74 + 0.12 * row)
        svg.add(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{w * 0.055:.1f}" fill="{col(c)}" stroke="{INK}" stroke-width="2"/>')


@recipe("tower")
def _tower(svg, w, h, a, ctx):
    svg.add(f'<rect x="{w * 0.36}" y="{h * 0.04}" width="{w * 0.28}" height="{h * 0.9}" rx="{w * 0.14}" '
            f'fill="{svg.grad("#e0a458", "#a86a2c", vertical=False)}" stroke="{INK}" stroke-width="4"/>')
    svg.add(f'<rect x="{w * 0.02}" y="{h * 0.92}" width="{w * 0.96}" height="{h * 0.07}" rx="8" fill="#8d5a2b" stroke="{INK}" stroke-width="4"/>')


@recipe("ring")
def _ring(svg, w, h, a, ctx):
    """Ring k of seven: wider for larger numbers, in rainbow order, its number on the front."""
    k = int(a["k"])
    rw = w * (0.3 + 0.092 * k)
    c = ["red", "orange", "yellow", "green", "teal", "blue", "purple"][k - 1]
    x = (w - rw) / 2
    blob(svg, x, 1, rw, h - 2, (h - 2) / 2, c)
    svg.text(w / 2, h / 2, str(k), h * 0.62, sw=3)


@recipe("hint")
def _hint(svg, w, h, a, ctx):
    blob(svg, 0, 0, w, h, 30, "cream")
    emoji(svg, ctx, a["emoji"], h * 0.45, h / 2, h * 0.5)
    # A hint of several lines reads at a size a child can follow; each line fits the box.
    lines = a["text"].split("\n")
    lh = h * 0.8 / len(lines)
    size = min(art.fit_text(t, w - h * 1.0, lh * 0.8, h * 0.3) for t in lines)
    for i, t in enumerate(lines):
        svg.text(h * 0.8 + (w - h * 0.9) / 2, h * 0.1 + lh * (i + 0.5), t, size, fill=INK, stroke=None)


@recipe("wall")
def _wall(svg, w, h, a, ctx):
    c = a.get("color", "brown")
    svg.add(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="5" fill="{svg.soft(c)}" stroke="{shade(c, -0.45)}" stroke-width="2"/>')


@recipe("herosheet")
def _herosheet(svg, w, h, a, ctx):
    """Three walking frames per row, 34 x 34 each: rows down (y 0), left (35), right (69), up (103)."""
    rows = {0: ("down", 0), 35: ("left", -1), 69: ("right", 1), 103: ("up", 0)}
    for y, (d, flip) in rows.items():
        for i, x in enumerate((0, 34, 68)):
            bob = (-2, 0, -2)[i]
            rot = (-8, 0, 8)[i]
            cp = a["emoji"]
            emoji(svg, ctx, cp, x + 17, y + 17 + bob, 30 if d != "up" else 28, rot=rot, flip=(flip == 1))


@recipe("hole")
def _hole(svg, w, h, a, ctx):
    svg.add(f'<ellipse cx="{w / 2}" cy="{h * 0.55}" rx="{w * 0.48}" ry="{h * 0.42}" fill="#8d5a2b" stroke="{INK}" stroke-width="4"/>')
    svg.add(f'<ellipse cx="{w / 2}" cy="{h * 0.5}" rx="{w * 0.38}" ry="{h * 0.28}" fill="#2b1a10"/>')


@recipe("mole")
def _mole(svg, w, h, a, ctx):
    """A hamster rising from a hole over three frames, optionally holding a number sign."""
    f = int(a["frame"])
    clip = a.get("clip", 0.82)
    rise = {1: 0.62, 2: 0.42, 3: 0.28}[f] - (0.82 - clip)
    # Below the clip line the hamster is still inside its hole.
    svg.add(f'<clipPath id="cl"><rect x="0" y="0" width="{w}" height="{h * a.get("clip", 0.82)}"/></clipPath>')
    svg.add('<g clip-path="url(#cl)">')
    emoji(svg, ctx, a["emoji"], w / 2, h * (rise + 0.22), w * 0.7)
    svg.add('</g>')
    if a.get("sign"):
        # The number sign rises with the hamster and stays inside the picture on every frame.
        top = h * (0.02 + (rise - 0.28) * 0.9)
        svg.add(f'<rect x="{w * 0.5 - 2}" y="{top + h * 0.2:.1f}" width="4" height="{h * 0.14}" fill="#8d5a2b"/>')
        blob(svg, w * 0.3, top, w * 0.4, h * 0.24, 10, "white")
        svg.text(w / 2, top + h * 0.12, str(a["sign"]), h * 0.2, fill="#ff5a5f", sw=3)


@recipe("key")
def _key(svg, w, h, a, ctx):
    c = a["color"]
    blob(svg, 2, 2, w - 4, h - 4, 18, c)
    svg.add(f'<rect x="{w * 0.16}" y="{h * 0.5}" width="{w * 0.68}" height="{h * 0.4}" rx="12" fill="#fff" opacity="0.85"/>')
    label = a["label"]
    svg.text(w / 2, h * 0.7, label.rstrip("'"), h * 0.28, fill=col(c), sw=3)
    if label.endswith("'"):
        svg.add(f'<circle cx="{w / 2}" cy="{h * 0.54}" r="4" fill="{INK}"/>')
    emoji(svg, ctx, "1f3b5", w / 2, h * 0.24, w * 0.5)


@recipe("songsheet")
def _songsheet(svg, w, h, a, ctx):
    """A song in numbered notation: digits are the keys 1 to 7, a dot above is high do (key 8);
    a dash holds the note a beat, an underline halves it, a dot after it makes it half again.

    Every note of a sheet has one size, so a bar of quick notes reads as well as a bar of
    long ones, and the lines share the sheet's height instead of crowding its top."""
    path = os.path.join(ctx.assets, "music", a["tune"] + ".notes")
    with open(path, encoding="utf-8") as f:
        meta, notes, bars = audio.parse_notes(f.read())
    for pitch, _beats, tok in notes:
        if pitch is not None and not (meta["key"] <= pitch <= meta["key"] + 12):
            raise common.RecipeError(f"note {tok!r} of {a['tune']} is not on the eight keys (do to high do)")
    blob(svg, 0, 0, w, h, 26, "cream")
    title = a.get("title") or meta.get("title_cn") or meta.get("title")
    svg.text(w / 2, 27, title, 30, fill="#ff5a5f", sw=3.5)

    def glyphs(bar):
        """(kind, token, width in slots): a note, the dash of a held beat or a dot."""
        out = []
        for _pitch, beats, tok in bar:
            base = 0.5 ** tok.count("_")
            dotted = "." in tok
            out.append(("note", tok, 0.8 if "_" in tok else 1.0))  # quick notes sit closer
            if dotted:
                out.append(("dot", tok, 0.5))
            held = beats - base * (1.5 if dotted else 1.0)
            out += [("dash", tok, 1.0)] * max(0, int(round(held)))
        return out

    per_line = 4
    lines = [bars[i:i + per_line] for i in range(0, len(bars), per_line)]
    if len(lines) > 4:
        raise common.RecipeError(f"{a['tune']} needs more than four lines on its sheet")
    pad, margin = 0.4, 24          # slots of room beside each bar line; points at the sides
    laid = []
    for line in lines:
        parts = [glyphs(bar) for bar in line]
        units = sum(sum(g[2] for g in p) + 2 * pad for p in parts)
        laid.append((parts, (w - 2 * margin) / units))
    top, bottom = 52, h - 10
    lh = min(64, (bottom - top) / len(laid))
    first = top + ((bottom - top) - lh * len(laid)) / 2
    size = min(34, lh * 0.6, min(slot for _p, slot in laid) * 0.95)
    for li, (parts, slot) in enumerate(laid):
        y = first + lh * li + lh / 2
        x = margin
        for part in parts:
            x += pad * slot
            for kind, tok, units in part:
                cx = x + slot * units / 2
                if kind == "note":
                    d = tok[0]
                    # Each note wears its key's colour; high do is the eighth (pink) key.
                    key = 8 if "'" in tok else int(d)
                    colour = INK if d == "0" else shade(RAINBOW[(key - 1) % 8], -0.25)
                    svg.text(cx, y, d, size, fill=colour, stroke=None)
                    if "'" in tok:
                        svg.add(f'<circle cx="{cx:.1f}" cy="{y - size * 0.62:.1f}" r="{size * 0.1:.1f}" fill="{INK}"/>')
                    if "_" in tok:
                        svg.add(f'<line x1="{cx - slot * units * 0.45:.1f}" y1="{y + size * 0.5:.1f}" x2="{cx + slot * units * 0.45:.1f}" '
                                f'y2="{y + size * 0.5:.1f}" stroke="{INK}" stroke-width="{max(1.5, size * 0.07):.1f}"/>')
                    if "," in tok:
                        low = y + size * (0.72 if "_" in tok else 0.62)
                        svg.add(f'<circle cx="{cx:.1f}" cy="{low:.1f}" r="{size * 0.1:.1f}" fill="{INK}"/>')
                elif kind == "dot":
                    svg.add(f'<circle cx="{cx - slot * 0.1:.1f}" cy="{y + size * 0.05:.1f}" r="{size * 0.1:.1f}" fill="{INK}"/>')
                else:
                    svg.add(f'<line x1="{cx - slot * 0.28:.1f}" y1="{y:.1f}" x2="{cx + slot * 0.28:.1f}" y2="{y:.1f}" '
                            f'stroke="{INK}" stroke-width="{max(2, size * 0.09):.1f}" stroke-linecap="round"/>')
                x += slot * units
            x += pad * slot
            svg.add(f'<line x1="{x:.1f}" y1="{y - size * 0.55:.1f}" x2="{x:.1f}" y2="{y + size * 0.55:.1f}" '
                    f'stroke="{INK}" stroke-width="2"/>')


@recipe("coin")
def _coin(svg, w, h, a, ctx):
    """A gold coin shown small in the maze: a dark, large digit so its number reads at a glance."""
    r = min(w, h) / 2
    svg.add(f'<circle cx="{w / 2}" cy="{h / 2}" r="{r - 2}" fill="{svg.rgrad("#fff3a0", "#f0a400")}" '
            f'stroke="#8a5a00" stroke-width="{r * 0.1:.1f}"/>')
    svg.text(w / 2, h * 0.52, str(a["text"]), r * 1.45, fill="#6b3a00", stroke="#fff6c0", sw=r * 0.1)


@recipe("lock")
def _lock(svg, w, h, a, ctx):
    disc(svg, w / 2, h / 2, min(w, h) / 2, "grey")
    emoji(svg, ctx, "1f512", w / 2, h / 2, w * 0.56)


@recipe("limb")
def _limb(svg, w, h, a, ctx):
    svg.add(f'<rect x="2" y="{h * 0.2}" width="{w - 4}" height="{h * 0.6}" rx="{h * 0.3}" fill="#ffcf9e" stroke="{INK}" stroke-width="3"/>')


@recipe("bow")
def _bow(svg, w, h, a, ctx):
    svg.add(f'<path d="M{w * 0.2} {h * 0.04} Q{w * 1.1} {h * 0.5} {w * 0.2} {h * 0.96}" fill="none" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>')
    svg.add(f'<path d="M{w * 0.2} {h * 0.04} Q{w * 1.1} {h * 0.5} {w * 0.2} {h * 0.96}" fill="none" stroke="#c98a45" stroke-width="7" stroke-linecap="round"/>')
    svg.add(f'<line x1="{w * 0.2}" y1="{h * 0.04}" x2="{w * 0.2}" y2="{h * 0.96}" stroke="#666" stroke-width="2"/>')


@recipe("arrow")
def _arrow(svg, w, h, a, ctx):
    m = h / 2
    svg.add(f'<rect x="{w * 0.08}" y="{m - 3}" width="{w * 0.8}" height="6" rx="3" fill="#a86a2c" stroke="{INK}" stroke-width="2"/>')
    svg.add(f'<path d="M{w * 0.86} {m - h * 0.4} L{w - 2} {m} L{w * 0.86} {m + h * 0.4} Z" fill="#9aa5b1" stroke="{INK}" stroke-width="2"/>')
    svg.add(f'<path d="M{w * 0.02} {m - h * 0.4} L{w * 0.14} {m} L{w * 0.02} {m + h * 0.4} Z" fill="#ff5a5f" stroke="{INK}" stroke-width="2"/>')


@recipe("balloon")
def _balloon(svg, w, h, a, ctx):
    """A balloon from the emoji, recoloured, with its number on it (a bomb for the penalty)."""
    if a.get("bomb"):
        emoji(svg, ctx, "1f4a3", w / 2, h * 0.45, w * 0.85)
    else:
        fid = art.hue_filter(svg, a.get("hue", 0))
        emoji(svg, ctx, "1f388", w / 2, h / 2, min(w, h) * 0.98, filt=fid)
    t = str(a.get("text", ""))
    if t:
        svg.text(w * (0.5 if a.get("bomb") else 0.47), h * (0.52 if a.get("bomb") else 0.36), t,
                 h * (0.22 if len(t) > 1 else 0.3), sw=h * 0.025)


@recipe("slot")
def _slot(svg, w, h, a, ctx):
    svg.add(f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="14" fill="#ffffff" fill-opacity="0.6" '
            f'stroke="{INK}" stroke-width="4" stroke-dasharray="9 6"/>')


@recipe("tile")
def _tile(svg, w, h, a, ctx):
    style = str(a["style"])
    if style == "box":
        svg.add(f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="4" fill="{svg.grad("#ffcf6b", "#e09a2b")}" stroke="{INK}" stroke-width="2.5"/>')
        svg.add(f'<path d="M6 6 L{w - 6} {h - 6} M{w - 6} 6 L6 {h - 6}" stroke="#a86a2c" stroke-width="3"/>')
        return
    grass = {"1": "#5cc95c", "2": "#7fd36b", "3": "#b8e05a", "4": "#4fae48"}[style]
    svg.add(f'<rect x="0" y="0" width="{w}" height="{h}" fill="{svg.grad("#c98a45", "#8d5a2b")}"/>')
    svg.add(f'<path d="M0 0 L{w} 0 L{w} {h * 0.32} Q{w * 0.75} {h * 0.42} {w * 0.5} {h * 0.32} Q{w * 0.25} {h * 0.42} 0 {h * 0.32} Z" fill="{grass}"/>')
    svg.add(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="{INK}" stroke-width="1.5" opacity="0.6"/>')


@recipe("pad")
def _pad(svg, w, h, a, ctx):
    blob(svg, 0, 0, w, h, 28, a.get("color", "white"), shine=False)
    svg.add(f'<rect x="{w * 0.07}" y="{h * 0.07}" width="{w * 0.86}" height="{h * 0.86}" rx="18" fill="#fffdf6" stroke="{INK}" stroke-width="3"/>')
    if a.get("lines"):
        for k in (0.36, 0.64):
            svg.add(f'<line x1="{w * 0.1}" y1="{h * k}" x2="{w * 0.9}" y2="{h * k}" stroke="#f3b5c4" stroke-width="2" stroke-dasharray="8 6"/>')
        svg.add(f'<line x1="{w * 0.5}" y1="{h * 0.1}" x2="{w * 0.5}" y2="{h * 0.9}" stroke="#f3b5c4" stroke-width="2" stroke-dasharray="8 6"/>')


@recipe("field")
def _field(svg, w, h, a, ctx):
    svg.add(f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{min(16, h / 3)}" fill="#ffffff" stroke="{INK}" stroke-width="4"/>')
    svg.add(f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="{min(12, h / 4)}" fill="none" stroke="#8fd3ff" stroke-width="2"/>')
