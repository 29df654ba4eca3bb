"""The platformer's boy running: the archer's boy seen from the side in six frames of a
run, legs and arms swinging in opposite pairs, the body bobbing and leaning into the run.
The frames are drawn facing right; the left-running frames are their mirror images."""

import math

from art import INK, shade
from figures import HAIR, SHIRT, SKIN, TROUSERS, _limb, recipe

# One stride in six frames: the thigh's angle from straight down (positive forward) and
# the knee's bend (negative folds the shin back). The other leg is half a stride on.
STRIDE = [(34, -8), (14, -34), (-12, -62), (-34, -18), (-14, -84), (20, -70)]
BOB = [0, -3, -5, 0, -3, -5]
THIGH, SHIN = 21, 21
HIP, SHOULDER = (60, 108), (62, 74)


def _leg(svg, thigh, knee, color):
    a, b = math.radians(thigh), math.radians(thigh + knee)
    kx, ky = HIP[0] + THIGH * math.sin(a), HIP[1] + THIGH * math.cos(a)
    fx, fy = kx + SHIN * math.sin(b), ky + SHIN * math.cos(b)
    _limb(svg, [HIP, (kx, ky), (fx, fy)], 12, color, sw=3)
    # The shoe points forward along the ground, tipped with the shin.
    tilt = max(-30.0, min(30.0, (thigh + knee) * 0.5))
    shoe = "#ff5a5f" if color == TROUSERS else shade("#ff5a5f", -0.3)
    svg.add(f'<ellipse cx="{fx + 5:.1f}" cy="{fy + 3:.1f}" rx="12" ry="6" fill="{shoe}" stroke="{INK}" '
            f'stroke-width="3" transform="rotate({tilt:.1f} {fx:.1f} {fy:.1f})"/>')


def _arm(svg, swing, color):
    # The upper arm swings against the leg of its side; the elbow stays bent forward.
    a, b = math.radians(swing), math.radians(swing + 75)
    ex, ey = SHOULDER[0] + 16 * math.sin(a), SHOULDER[1] + 16 * math.cos(a)
    hx, hy = ex + 14 * math.sin(b), ey + 14 * math.cos(b)
    _limb(svg, [SHOULDER, (ex, ey)], 12, color, sw=3)
    _limb(svg, [(ex, ey), (hx, hy)], 10, SKIN, sw=3)
    svg.add(f'<circle cx="{hx:.1f}" cy="{hy:.1f}" r="6" fill="{SKIN}" stroke="{INK}" stroke-width="3"/>')


@recipe("runner")
def _runner(svg, w, h, a, ctx):
    f = int(a["frame"]) - 1
    front, back = STRIDE[f], STRIDE[(f + 3) % 6]
    k = w / 120
    flip = f' translate({w} 0) scale(-1 1)' if a.get("flip") else ""
    # Drawn in the archer's 120 x 160 box, a little smaller so that a kicking foot stays
    # inside it, leaning into the run about the hips.
    svg.add(f'<g transform="{flip} scale({k:.4f} {h / 160:.4f}) translate(7 {BOB[f] + 6}) scale(0.88) '
            f'rotate(8 {HIP[0]} {HIP[1]})">')
    _arm(svg, -back[0] * 1.1, shade(SHIRT, -0.25))
    _leg(svg, back[0], back[1], shade(TROUSERS, -0.25))
    # Shirt and belt.
    svg.add(f'<rect x="44" y="62" width="34" height="50" rx="13" fill="{svg.soft(SHIRT)}" stroke="{INK}" stroke-width="4"/>')
    svg.add(f'<rect x="46" y="100" width="30" height="7" fill="{shade(TROUSERS, 0.1)}"/>')
    _leg(svg, front[0], front[1], TROUSERS)
    # Neck and head, as the archer's, facing right.
    svg.add(f'<rect x="52" y="52" width="14" height="14" rx="5" fill="{SKIN}" stroke="{INK}" stroke-width="3"/>')
    svg.add(f'<circle cx="56" cy="34" r="24" fill="{svg.grad("#ffe2c2", SKIN)}" stroke="{INK}" stroke-width="4"/>')
    svg.add(f'<circle cx="34" cy="36" r="7" fill="{SKIN}" stroke="{INK}" stroke-width="3"/>')
    svg.add(f'<path d="M32 29 Q33 6 58 8 Q81 8 81 27 Q69 19 57 21 Q45 21 39 33 Z" fill="{HAIR}" '
            f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    svg.add(f'<ellipse cx="68" cy="34" rx="3.6" ry="5" fill="{INK}"/>')
    svg.add('<circle cx="69.2" cy="32" r="1.4" fill="#fff"/>')
    svg.add('<ellipse cx="63" cy="45" rx="6" ry="3.5" fill="#ff8fa3" opacity="0.6"/>')
    svg.add(f'<path d="M68 46 Q73 50 77 44" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')
    _arm(svg, -front[0] * 1.1, SHIRT)
    svg.add('</g>')
