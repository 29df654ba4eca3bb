"""Pieces of the 580 number games: drawn balloons whose numbers the screens write on them,
and the right and wrong marks of the sum judging."""

import art
from art import INK, blob, col, emoji, shade

R = art.RECIPES

# Seven balloon colours a child names at once; light enough that a dark number on the
# body stays readable, different enough that no two are taken for one another.
BALLOON = {"red": "#ff6b6b", "orange": "#ffa94d", "yellow": "#ffd93d", "green": "#69db7c",
           "sky": "#66d9ff", "purple": "#b197fc", "pink": "#ff8fc7"}


def _balloon(svg, w, h, a, ctx):
    """A round balloon whose body centre lies a little above the picture's centre, where the
    screens place the number, with a knot and a curled string below."""
    c = BALLOON.get(a["color"], col(a["color"]))
    cx, cy = w / 2, h * 0.42
    rx, ry = w * 0.44, h * 0.37
    sw = max(3, w * 0.035)
    # the string, drawn first so that the knot covers its top
    y0 = cy + ry
    svg.add(f'<path d="M{cx:.1f} {y0 + h * 0.04:.1f} q{w * 0.09:.1f} {h * 0.05:.1f} 0 {h * 0.1:.1f} '
            f't0 {h * 0.1:.1f}" fill="none" stroke="{INK}" stroke-width="{sw * 0.7:.1f}" stroke-linecap="round"/>')
    svg.add(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx - sw / 2:.1f}" ry="{ry - sw / 2:.1f}" '
            f'fill="{svg.rgrad(shade(c, 0.45), shade(c, -0.08))}" stroke="{INK}" stroke-width="{sw:.1f}"/>')
    svg.add(f'<path d="M{cx - w * 0.06:.1f} {y0 + h * 0.045:.1f} L{cx:.1f} {y0 - sw:.1f} L{cx + w * 0.06:.1f} '
            f'{y0 + h * 0.045:.1f} Z" fill="{shade(c, -0.1)}" stroke="{INK}" stroke-width="{sw * 0.8:.1f}" '
            f'stroke-linejoin="round"/>')
    # the shine sits at the upper left, clear of the number in the middle
    svg.add(f'<ellipse cx="{cx - rx * 0.5:.1f}" cy="{cy - ry * 0.55:.1f}" rx="{rx * 0.2:.1f}" ry="{ry * 0.12:.1f}" '
            f'fill="#fff" opacity="0.75" transform="rotate(-35 {cx - rx * 0.5:.1f} {cy - ry * 0.55:.1f})"/>')


def _mark(svg, w, h, a, ctx):
    """A white disc with a green tick or a red cross, laid on the judging balloons."""
    r = min(w, h) / 2
    sw = r * 0.12
    svg.add(f'<circle cx="{w / 2}" cy="{h / 2}" r="{r - sw / 2:.1f}" fill="#ffffff" stroke="{INK}" '
            f'stroke-width="{sw:.1f}"/>')
    k = r / 50
    if a["kind"] == "right":
        svg.add(f'<path d="M{w / 2 - 24 * k:.1f} {h / 2 + 2 * k:.1f} L{w / 2 - 6 * k:.1f} {h / 2 + 20 * k:.1f} '
                f'L{w / 2 + 26 * k:.1f} {h / 2 - 18 * k:.1f}" fill="none" stroke="#2f9e44" '
                f'stroke-width="{13 * k:.1f}" stroke-linecap="round" stroke-linejoin="round"/>')
    else:
        d = 19 * k
        svg.add(f'<path d="M{w / 2 - d:.1f} {h / 2 - d:.1f} L{w / 2 + d:.1f} {h / 2 + d:.1f} M{w / 2 + d:.1f} '
                f'{h / 2 - d:.1f} L{w / 2 - d:.1f} {h / 2 + d:.1f}" stroke="#e03131" stroke-width="{13 * k:.1f}" '
                f'stroke-linecap="round"/>')


def _panel(svg, w, h, a, ctx):
    """The finish panel of the timed games: a ribbon with its words over large pictures,
    which stand on their own above the play-again button."""
    won = a["kind"] == "win"
    blob(svg, w * 0.03, h * 0.04, w * 0.94, h * 0.92, 46, "yellow" if won else "sky")
    blob(svg, w * 0.1, h * 0.1, w * 0.8, h * 0.24, h * 0.12, "pink" if won else "blue")
    svg.text(w / 2, h * 0.22, a["text"], art.fit_text(a["text"], w * 0.7, h * 0.19, h * 0.17))
    if won:
        for dx, dy, s in ((-0.27, 0.66, 0.3), (0, 0.6, 0.4), (0.27, 0.66, 0.3)):
            emoji(svg, ctx, "2b50", w * (0.5 + dx), h * dy, h * s)
    else:
        emoji(svg, ctx, "1f4aa", w * 0.5, h * 0.63, h * 0.44)


def _dot(svg, w, h, a, ctx):
    """A touch dot of the tapping game: an empty white hole until the balloon is touched,
    then a full golden one; both with a dark ring, so they read on every balloon colour."""
    r = min(w, h) / 2
    sw = max(2.5, r * 0.22)
    if a.get("full"):
        svg.add(f'<circle cx="{w / 2}" cy="{h / 2}" r="{r - sw / 2:.1f}" fill="#ffd23f" stroke="{INK}" '
                f'stroke-width="{sw:.1f}"/>')
        svg.add(f'<circle cx="{w / 2 - r * 0.25:.1f}" cy="{h / 2 - r * 0.25:.1f}" r="{r * 0.2:.1f}" fill="#fff" '
                f'opacity="0.8"/>')
    else:
        svg.add(f'<circle cx="{w / 2}" cy="{h / 2}" r="{r - sw / 2:.1f}" fill="#ffffff" fill-opacity="0.7" '
                f'stroke="{INK}" stroke-width="{sw:.1f}"/>')


R["dot580"] = _dot
R["balloon580"] = _balloon
R["panel580"] = _panel
R["mark580"] = _mark
