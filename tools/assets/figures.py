"""The archer and his bow, the numbered balloons, the number hamsters and the small
pieces around them (time and target plaques, squashed aim buttons, level icons).

The archer is four pictures that the screen turns separately: the body, the front arm
with the bow hand, the bow and the arrow. Each is drawn so that its turning point lands
on the shoulder, which is where the screen puts their anchors, and the drawing hand sits
on the bow string's middle, the one point of the string that stays put while the bow
turns."""

import art
from art import INK, blob, col, disc, emoji, shade

R = art.RECIPES

SKIN = "#ffcf9e"
SHIRT = "#3a86ff"
TROUSERS = "#264273"
HAIR = "#6b3e1f"
WOOD = "#c98a45"


def recipe(name):
    def deco(fn):
        R[name] = fn
        return fn
    return deco


def _limb(svg, points, width, color, sw=4):
    """A rounded limb along a polyline: an outline stroke under a coloured one."""
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in points)
    svg.add(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{width + 2 * sw}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')
    svg.add(f'<path d="{d}" fill="none" stroke="{col(color)}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


@recipe("archer_body")
def _archer_body(svg, w, h, a, ctx):
    """The boy seen from the side, facing right; the shoulder is at (68, 70) of 120 x 160."""
    k = w / 120
    svg.add(f'<g transform="scale({k:.3f})">')
    # Legs and shoes (the back leg first, a shade darker).
    _limb(svg, [(54, 112), (50, 146)], 15, shade(TROUSERS, -0.25))
    _limb(svg, [(66, 112), (70, 146)], 15, TROUSERS)
    svg.add(f'<ellipse cx="56" cy="152" rx="13" ry="6" fill="{shade("#ff5a5f", -0.3)}" stroke="{INK}" stroke-width="3"/>')
    svg.add(f'<ellipse cx="77" cy="152" rx="13" ry="6" fill="#ff5a5f" stroke="{INK}" stroke-width="3"/>')
    # Shirt: a rounded torso with a belt.
    svg.add(f'<rect x="42" y="64" width="38" height="54" rx="14" fill="{svg.soft(SHIRT)}" stroke="{INK}" stroke-width="4"/>')
    svg.add(f'<rect x="44" y="106" width="34" height="7" fill="{shade(TROUSERS, 0.1)}"/>')
    svg.add('<circle cx="66" cy="88" r="7" fill="#ffd23f" stroke="#3b2a55" stroke-width="2"/>')
    # Neck and head, the face turned to the right. The head sits a little back so that
    # the bow string, which stands just in front of the shoulder, passes before the face.
    svg.add(f'<rect x="50" y="54" width="14" height="14" rx="5" fill="{SKIN}" stroke="{INK}" stroke-width="3"/>')
    svg.add(f'<circle cx="50" cy="36" r="25" fill="{svg.grad("#ffe2c2", SKIN)}" stroke="{INK}" stroke-width="4"/>')
    svg.add(f'<circle cx="27" cy="38" r="7" fill="{SKIN}" stroke="{INK}" stroke-width="3"/>')  # ear
    svg.add(f'<path d="M25 31 Q26 7 52 9 Q76 9 76 29 Q64 21 51 23 Q39 23 33 35 Z" fill="{HAIR}" '
            f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    svg.add(f'<ellipse cx="63" cy="36" rx="3.6" ry="5" fill="{INK}"/>')
    svg.add('<circle cx="64.2" cy="34" r="1.4" fill="#fff"/>')
    svg.add('<ellipse cx="57" cy="47" rx="6" ry="3.5" fill="#ff8fa3" opacity="0.6"/>')
    svg.add(f'<path d="M64 48 Q69 52 73 46" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')
    svg.add('</g>')


@recipe("archer_arm")
def _archer_arm(svg, w, h, a, ctx):
    """The front arm (turning with the bow, from the shoulder at its left edge to the fist
    on the grip) or the drawing arm (elbow back, hand on the string's middle)."""
    if a.get("side") == "draw":
        # 50 x 30, centred on the shoulder: the hand holds the string at x 34 (the nock).
        _limb(svg, [(w * 0.62, h * 0.42), (w * 0.16, h * 0.58), (w * 0.66, h * 0.5)], h * 0.3, SHIRT, sw=3)
        svg.add(f'<circle cx="{w * 0.74:.1f}" cy="{h * 0.5:.1f}" r="{h * 0.2:.1f}" fill="{SKIN}" stroke="{INK}" stroke-width="3"/>')
        return
    # 60 x 20: a sleeve, then the bare forearm, then the fist round the grip at x 52.
    _limb(svg, [(h * 0.3, h / 2), (w * 0.4, h / 2)], h * 0.5, SHIRT, sw=3)
    _limb(svg, [(w * 0.42, h / 2), (w * 0.8, h / 2)], h * 0.36, SKIN, sw=3)
    svg.add(f'<circle cx="{w * 0.86:.1f}" cy="{h / 2:.1f}" r="{h * 0.34:.1f}" fill="{SKIN}" stroke="{INK}" stroke-width="3"/>')


@recipe("archer_bow")
def _archer_bow(svg, w, h, a, ctx):
    """The string runs down the left edge (the turning point is its middle); the wooden
    limb bows out to the right, with a leather grip at the middle where the fist holds it."""
    s = 3
    top, bottom = h * 0.04, h * 0.96
    arc = f"M{s} {top:.1f} Q{w * 1.7:.1f} {h / 2:.1f} {s} {bottom:.1f}"
    svg.add(f'<line x1="{s}" y1="{top:.1f}" x2="{s}" y2="{bottom:.1f}" stroke="#fff8e6" stroke-width="2.2"/>')
    svg.add(f'<path d="{arc}" fill="none" stroke="{INK}" stroke-width="11" stroke-linecap="round"/>')
    svg.add(f'<path d="{arc}" fill="none" stroke="{WOOD}" stroke-width="6" stroke-linecap="round"/>')
    gx = w * 0.86
    svg.add(f'<rect x="{gx - 6:.1f}" y="{h / 2 - 12:.1f}" width="12" height="24" rx="4" fill="#8d4a2b" '
            f'stroke="{INK}" stroke-width="2.5"/>')


@recipe("archer_arrow")
def _archer_arrow(svg, w, h, a, ctx):
    """The nock at the left edge (the turning point), the steel head at the right."""
    m = h / 2
    svg.add(f'<rect x="{w * 0.04:.1f}" y="{m - h * 0.13:.1f}" width="{w * 0.84:.1f}" height="{h * 0.26:.1f}" '
            f'rx="{h * 0.13:.1f}" fill="#b0713a" stroke="{INK}" stroke-width="3"/>')
    svg.add(f'<path d="M{w * 0.84:.1f} {m - h * 0.46:.1f} L{w - 2} {m} L{w * 0.84:.1f} {m + h * 0.46:.1f} Z" '
            f'fill="{svg.grad("#e3e9ef", "#8a96a3")}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    for dx in (0.02, 0.09):
        svg.add(f'<path d="M{w * dx:.1f} {m - h * 0.45:.1f} L{w * (dx + 0.08):.1f} {m} L{w * dx:.1f} {m + h * 0.45:.1f} '
                f'L{w * (dx + 0.03):.1f} {m} Z" fill="#ff5a5f" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>')


BALLOON_COLORS = ["red", "orange", "yellow", "green", "teal", "blue", "purple", "pink", "brown"]


@recipe("number_balloon")
def _number_balloon(svg, w, h, a, ctx):
    """A balloon of its own colour with its number large across the middle."""
    n = int(a["number"])
    c = col(BALLOON_COLORS[(n - 1) % len(BALLOON_COLORS)])
    cx, cy, rx, ry = w / 2, h * 0.41, w * 0.45, h * 0.39
    svg.add(f'<path d="M{cx:.1f} {cy + ry:.1f} q{-w * 0.04:.1f} {h * 0.06:.1f} {w * 0.02:.1f} {h * 0.12:.1f} '
            f't{-w * 0.02:.1f} {h * 0.12:.1f}" fill="none" stroke="#7a6a86" stroke-width="3"/>')
    svg.add(f'<path d="M{cx - w * 0.05:.1f} {cy + ry + h * 0.035:.1f} L{cx:.1f} {cy + ry - h * 0.015:.1f} '
            f'L{cx + w * 0.05:.1f} {cy + ry + h * 0.035:.1f} Z" fill="{shade(c, -0.2)}" stroke="{INK}" stroke-width="3" '
            f'stroke-linejoin="round"/>')
    svg.add(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" '
            f'fill="{svg.rgrad(shade(c, 0.45), shade(c, -0.18))}" stroke="{INK}" stroke-width="5"/>')
    svg.add(f'<ellipse cx="{cx - rx * 0.45:.1f}" cy="{cy - ry * 0.55:.1f}" rx="{rx * 0.22:.1f}" ry="{ry * 0.14:.1f}" '
            f'fill="#fff" opacity="0.55" transform="rotate(-30 {cx - rx * 0.45:.1f} {cy - ry * 0.55:.1f})"/>')
    svg.text(cx, cy + h * 0.01, str(n), h * 0.46, sw=h * 0.04)


@recipe("stat_plaque")
def _stat_plaque(svg, w, h, a, ctx):
    """A dark plaque for a white counter that the screen writes on its right part, with
    the counter's picture at the left end."""
    blob(svg, h * 0.35, h * 0.14, w - h * 0.35, h * 0.72, h * 0.36, col(a.get("color", "navy")), sw=3, shine=False)
    emoji(svg, ctx, a["emoji"], h * 0.5, h / 2, h * 0.96)


@recipe("aim_button")
def _aim_button(svg, w, h, a, ctx):
    """The screen squashes this button to 0.8 x 0.5 of its picture; it is drawn stretched
    by the inverse, so that it shows as a round-ended pill with an upright arrow."""
    fx, fy = 0.8, 0.5
    svg.add(f'<g transform="scale({1 / fx:.4f} {1 / fy:.4f})">')
    bw, bh = w * fx, h * fy
    blob(svg, 0, 0, bw, bh, bh / 2, a.get("color", "blue"), sw=4)
    art.draw_icon(svg, a["icon"], bw / 2, bh / 2, bh * 0.78)
    svg.add('</g>')


@recipe("mole_level")
def _mole_level(svg, w, h, a, ctx):
    """An open level of the whack-a-mole list: a yellow disc whose pale middle is left
    clear for the level number the screen writes there, and a hamster peeking over it."""
    r = min(w, h) / 2
    disc(svg, w / 2, h * 0.54, r * 0.9, "yellow")
    svg.add(f'<circle cx="{w / 2:.1f}" cy="{h * 0.56:.1f}" r="{r * 0.48:.1f}" fill="#fffaf0" stroke="{INK}" stroke-width="3"/>')
    emoji(svg, ctx, a.get("emoji", "1f439"), w / 2, h * 0.17, r * 0.8)


@recipe("number_mole")
def _number_mole(svg, w, h, a, ctx):
    """A hamster rising from its hole over three frames with a large number sign held
    above its head; sign and hamster stay inside the picture on every frame."""
    f = int(a["frame"])
    rise = {1: 0.66, 2: 0.5, 3: 0.38}[f]
    clip = h * 0.95  # below this line the hamster is still in the hole
    svg.add(f'<clipPath id="cl"><rect x="0" y="0" width="{w}" height="{clip:.1f}"/></clipPath>')
    svg.add('<g clip-path="url(#cl)">')
    emoji(svg, ctx, a.get("emoji", "1f439"), w / 2, h * (rise + 0.24), w * 0.66)
    top = h * (rise - 0.36)
    sw, sh = w * 0.5, h * 0.34
    svg.add(f'<rect x="{w / 2 - 3:.1f}" y="{top + sh - 2:.1f}" width="6" height="{h * 0.1:.1f}" fill="#8d5a2b" '
            f'stroke="{INK}" stroke-width="1.5"/>')
    blob(svg, (w - sw) / 2, top, sw, sh, 12, "white", sw=4, shine=False)
    svg.text(w / 2, top + sh / 2, str(a["number"]), sh * 0.86, fill="#e63946", sw=sh * 0.06)
    svg.add('</g>')
