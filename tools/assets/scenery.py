"""Backgrounds: whole 800 x 480 scenes drawn as SVG, with the features that screens rely
on (the basket of the vegetable stall, the equals sign of the equation board, ...)."""

import math
import random

import art
from art import INK, col, shade

THEMES = {
    # sky top, sky bottom, ground top, ground bottom
    "meadow": ("#7fd3ff", "#d8f3ff", "#8bd96b", "#4fae48"),
    "sunset": ("#ffb86b", "#ffe7b3", "#9fdc7c", "#5cb85c"),
    "sea": ("#6fd0ff", "#c9f1ff", "#3aa7e0", "#1f78c1"),
    "night": ("#2b2f77", "#5a5fb5", "#3f8f5a", "#2b6b43"),
    "candy": ("#ffc2e2", "#fff0f7", "#ffd6a5", "#ffb36b"),
    "room": ("#ffe9b8", "#fff6dc", "#d9a06b", "#b97a45"),
    "lilac": ("#c8b6ff", "#efe9ff", "#b8e0a0", "#7fc26b"),
    "mint": ("#a8f0d8", "#e9fff6", "#ffe08a", "#f2bd4a"),
    "space": ("#1d1b4f", "#3c3a8f", "#5a4fa8", "#3b3380"),
}


def _clouds(svg, rnd, w, h, n, top=0.05, bottom=0.35):
    for _ in range(n):
        x, y, s = rnd.uniform(0, w), rnd.uniform(h * top, h * bottom), rnd.uniform(0.6, 1.3)
        svg.add(f'<g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})" opacity="0.92">'
                f'<ellipse cx="0" cy="0" rx="46" ry="22" fill="#fff"/><ellipse cx="-28" cy="6" rx="30" ry="17" fill="#fff"/>'
                f'<ellipse cx="30" cy="8" rx="32" ry="16" fill="#fff"/></g>')


def _hills(svg, w, h, g1, g2, base):
    y = h * base
    svg.add(f'<path d="M0 {y + 20} Q{w * 0.2} {y - 50} {w * 0.45} {y + 10} T{w} {y - 10} L{w} {h} L0 {h} Z" '
            f'fill="{shade(g1, 0.15)}" stroke="{INK}" stroke-width="4"/>')
    svg.add(f'<path d="M0 {y + 50} Q{w * 0.3} {y + 10} {w * 0.6} {y + 45} T{w} {y + 35} L{w} {h} L0 {h} Z" '
            f'fill="{svg.grad(g1, g2)}" stroke="{INK}" stroke-width="4"/>')


def _flowers(svg, rnd, w, h, n, ymin):
    for _ in range(n):
        x, y = rnd.uniform(10, w - 10), rnd.uniform(h * ymin, h - 10)
        c = art.col(rnd.choice(["red", "yellow", "pink", "white", "purple"]))
        svg.add(f'<g transform="translate({x:.0f} {y:.0f})">' +
                "".join(f'<circle cx="{7 * math.cos(a):.1f}" cy="{7 * math.sin(a):.1f}" r="5" fill="{c}"/>'
                        for a in [k * math.pi / 2.5 for k in range(5)]) +
                '<circle r="4" fill="#ffb000"/></g>')


def _stars(svg, rnd, w, h, n):
    for _ in range(n):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h * 0.6), rnd.uniform(1.5, 3.5)
        svg.add(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.1f}" fill="#fff8c0" opacity="0.9"/>')


def _basket(svg, cx, cy, s):
    """A woven basket whose opening is centred on (cx, cy)."""
    w, hh = 150 * s, 90 * s
    x0 = cx - w / 2
    svg.add(f'<path d="M{x0} {cy} L{x0 + w} {cy} L{x0 + w * 0.86} {cy + hh} L{x0 + w * 0.14} {cy + hh} Z" '
            f'fill="{svg.grad("#e0a458", "#a86a2c")}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    for k in range(1, 4):
        y = cy + hh * k / 4
        svg.add(f'<line x1="{x0 + w * 0.05 * k}" y1="{y}" x2="{x0 + w - w * 0.05 * k}" y2="{y}" stroke="#7a4a1c" stroke-width="3"/>')
    svg.add(f'<rect x="{x0 - 6}" y="{cy - 10}" width="{w + 12}" height="18" rx="9" fill="#c98a45" stroke="{INK}" stroke-width="5"/>')


def _stall(svg, w, h):
    """The vegetable stall: two shelves under the rows of vegetables at 64 % and 36 % height."""
    x0, x1 = w * 0.29, w * 0.97
    for px in (x0, x1 - 18):
        svg.add(f'<rect x="{px}" y="{h * 0.14}" width="18" height="{h * 0.66}" rx="6" fill="#a86a2c" stroke="{INK}" stroke-width="4"/>')
    svg.add(f'<rect x="{x0 + 10}" y="{h * 0.16}" width="{x1 - x0 - 20}" height="{h * 0.62}" fill="#fff3d6" opacity="0.55"/>')
    for shelf in (0.36 + 0.095, 0.64 + 0.095):   # just under each row of vegetables
        y = h * shelf
        svg.add(f'<rect x="{x0 - 6}" y="{y}" width="{x1 - x0 + 12}" height="22" rx="8" '
                f'fill="{svg.grad("#d9a06b", "#8d5a2b")}" stroke="{INK}" stroke-width="4"/>')
    n = 9
    step = (x1 - x0) / n
    for i in range(n):
        c = "#ff5a5f" if i % 2 == 0 else "#ffffff"
        x = x0 + i * step
        svg.add(f'<path d="M{x} {h * 0.03} L{x + step} {h * 0.03} L{x + step} {h * 0.12} '
                f'Q{x + step / 2} {h * 0.17} {x} {h * 0.12} Z" fill="{c}" stroke="{INK}" stroke-width="3"/>')


def _tree(svg, cx, cy, rw, rh):
    """A big fruit tree drawn in vector so it stays sharp at full size."""
    svg.add(f'<path d="M{cx - 22} {cy + rh * 0.6} L{cx - 30} {cy + rh * 1.5} L{cx + 30} {cy + rh * 1.5} L{cx + 22} {cy + rh * 0.6} Z" '
            f'fill="{svg.grad("#b5835a", "#7a4a1c", vertical=False)}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    blobs = [(-0.55, 0.15, 0.5), (0.55, 0.15, 0.5), (0, -0.35, 0.6), (-0.3, 0.35, 0.5), (0.3, 0.35, 0.5), (0, 0.05, 0.62)]
    fill = svg.rgrad("#9be37a", "#3f9a3f")
    for dx, dy, r in blobs:
        svg.add(f'<ellipse cx="{cx + dx * rw}" cy="{cy + dy * rh}" rx="{r * rw}" ry="{r * rh}" fill="{fill}" stroke="{INK}" stroke-width="5"/>')
    for dx, dy, r in blobs:
        svg.add(f'<ellipse cx="{cx + dx * rw}" cy="{cy + dy * rh}" rx="{r * rw - 4}" ry="{r * rh - 4}" fill="{fill}"/>')


def _board(svg, w, h, x, y, bw, bh, color="#fffaf0"):
    svg.add(f'<rect x="{x}" y="{y}" width="{bw}" height="{bh}" rx="24" fill="#b97a45" stroke="{INK}" stroke-width="6"/>')
    svg.add(f'<rect x="{x + 16}" y="{y + 16}" width="{bw - 32}" height="{bh - 32}" rx="16" fill="{svg.grad(shade(color, 0.15), color)}" '
            f'stroke="{INK}" stroke-width="3"/>')


def _equals(svg, cx, cy):
    for dy in (-12, 12):
        svg.add(f'<rect x="{cx - 26}" y="{cy + dy - 7}" width="52" height="14" rx="7" fill="#ff9f1c" stroke="{INK}" stroke-width="3"/>')


def _garland(svg, ctx, w, h, g):
    """Little picture flags of the games on a string across the sky. The list's own hint
    (a hand that plays on the first visit only) says "swipe"; a hand painted here would
    point on every visit and stand beside that one on the first."""
    items, y0, sag = g["items"], h * g.get("y", 0.08), h * g.get("sag", 0.1)
    span = w * g.get("span", 1.0)   # the string ends short of a button in the corner
    svg.add(f'<path d="M-10 {y0:.1f} Q{span / 2} {y0 + 2 * sag:.1f} {span + 10} {y0:.1f}" fill="none" '
            f'stroke="{INK}" stroke-width="4"/>')
    n = len(items)
    for i, cp in enumerate(items):
        t = (i + 0.5) / n
        x = span * t
        y = y0 + 2 * sag * 2 * t * (1 - t)   # on the string's curve
        fw, fh = 64, 72
        color = art.RAINBOW[i % len(art.RAINBOW)]
        svg.add(f'<path d="M{x - fw / 2:.1f} {y:.1f} L{x + fw / 2:.1f} {y:.1f} L{x + fw / 2:.1f} {y + fh * 0.78:.1f} '
                f'L{x:.1f} {y + fh:.1f} L{x - fw / 2:.1f} {y + fh * 0.78:.1f} Z" fill="{svg.soft(color)}" '
                f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
        art.emoji(svg, ctx, cp, x, y + fh * 0.42, fw * 0.78)


def r_bg(svg, w, h, a, ctx):
    theme = a.get("theme", "meadow")
    s1, s2, g1, g2 = THEMES[theme]
    rnd = random.Random(a.get("seed", theme))
    svg.add(f'<rect width="{w}" height="{h}" fill="{svg.grad(s1, s2)}"/>')
    feats = a.get("features", [])
    if theme in ("night", "space"):
        _stars(svg, rnd, w, h, 70)
    elif "noclouds" not in feats:
        _clouds(svg, rnd, w, h, 4)
    if "sun" in feats:
        svg.add(f'<circle cx="{w * 0.12}" cy="{h * 0.14}" r="44" fill="#ffd23f" stroke="{INK}" stroke-width="5"/>')
    if "rainbow" in feats:
        for i, c in enumerate(["#ff5a5f", "#ff9f1c", "#ffd23f", "#5cc95c", "#3a86ff", "#9b5de5"]):
            r = 330 - i * 16
            svg.add(f'<path d="M{w / 2 - r} {h * 0.75} A{r} {r} 0 0 1 {w / 2 + r} {h * 0.75}" fill="none" '
                    f'stroke="{c}" stroke-width="16" opacity="0.55"/>')
    if "water" in feats:
        for k in range(6):
            y = h * (0.2 + 0.13 * k)
            svg.add(f'<path d="M0 {y} Q{w / 8} {y - 10} {w / 4} {y} T{w / 2} {y} T{w * 0.75} {y} T{w} {y}" '
                    f'fill="none" stroke="#ffffff" stroke-width="3" opacity="0.35"/>')
        for _ in range(18):
            x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(4, 12)
            svg.add(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.0f}" fill="none" stroke="#fff" stroke-width="2" opacity="0.5"/>')
    ground = a.get("ground", 0.72)
    if "flat" in feats:
        svg.add(f'<rect x="0" y="{h * ground}" width="{w}" height="{h * (1 - ground)}" fill="{svg.grad(g1, g2)}" '
                f'stroke="{INK}" stroke-width="4"/>')
        if ground < 0.9 and theme not in ("night", "space", "sea", "room"):
            _flowers(svg, rnd, w, h, int(24 * (1 - ground)), ground + 0.04)
    elif "noground" not in feats:
        _hills(svg, w, h, g1, g2, ground)
        if theme not in ("night", "space", "sea"):
            _flowers(svg, rnd, w, h, 14, ground + 0.12)
    if "tree" in feats:
        tx, ty, tw, th = a["tree"]
        _tree(svg, w * tx, h * ty, tw, th)
    if "stall" in feats:
        _stall(svg, w, h)
    if "basket" in feats:   # the basket opening sits at (17 %, 10 %) from the bottom-left
        _basket(svg, w * 0.17, h * (1 - 0.10) - 40, 1.0)
    if "board" in feats:
        bx, by, bw, bh = a.get("board", [80, 90, 640, 250])
        _board(svg, w, h, bx, by, bw, bh)
    if "equals" in feats:   # between b at (50 %, 52 %) and the answer at (70 %, 52 %)
        _equals(svg, w * 0.60, h * (1 - 0.52))
        svg.add(f'<rect x="{w * 0.70 - 40}" y="{h * 0.48 - 40}" width="80" height="80" rx="16" fill="#fff3c4" '
                f'stroke="#ff9f1c" stroke-width="4" stroke-dasharray="10 8"/>')
    if "table" in feats:
        svg.add(f'<rect x="{w * 0.08}" y="{h * 0.2}" width="{w * 0.84}" height="{h * 0.77}" rx="30" '
                f'fill="{svg.grad("#7fcf8a", "#4a9d5a")}" stroke="{INK}" stroke-width="6"/>')
    if "floor" in feats:
        svg.add(f'<rect x="0" y="{h * 0.8}" width="{w}" height="{h * 0.2}" fill="{svg.grad("#d9a06b", "#a86a3a")}" '
                f'stroke="{INK}" stroke-width="4"/>')
    if "maze" in feats:
        svg.add(f'<rect x="0" y="0" width="{w}" height="{h}" fill="#fff5d6" opacity="0.35"/>')
    if "pad" in feats:
        x, y, pw, ph = a["pad"]
        art.blob(svg, x, y, pw, ph, 30, "cream", shine=False)
    # Plaques give white captions that the screen draws on top a dark ground to stand on.
    # The screens write white titles and sums on these plaques.
    for x, y, pw, ph, color in a.get("plaques", []):
        art.blob(svg, x, y, pw, ph, ph / 2, color, dark=True)
    if "garland" in a:
        _garland(svg, ctx, w, h, a["garland"])
    for item in a.get("emojis", []):
        cp, x, y, s = item[:4]
        art.emoji(svg, ctx, cp, w * x, h * y, s, rot=item[4] if len(item) > 4 else 0)
    if a.get("title"):
        tw = min(w * 0.6, 60 * len(a["title"]) + 80)
        art.blob(svg, (w - tw) / 2, h * 0.03, tw, 56, 28, a.get("title_color", "pink"))
        svg.add("")
        svg.text(w / 2, h * 0.03 + 28, a["title"], 34)


art.RECIPES["bg"] = r_bg
