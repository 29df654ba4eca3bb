"""The program's icon for desktops and app stores: a plum on a toy-box card, drawn only
from shapes, so the scalable file needs no font or picture and every size looks the same."""

import art
import common
import textpack
from art import INK, blob, shade


def icon_svg(size):
    svg = art.Svg(size, size)
    k = size / 256
    blob(svg, 8 * k, 8 * k, 240 * k, 240 * k, 52 * k, "sky", sw=10 * k)
    # The plum: two overlapping lobes read as one fruit with its groove.
    plum = svg.rgrad(shade("plum", 0.45), shade("plum", -0.2))
    svg.add(f'<path d="M{128 * k:.1f} {78 * k:.1f} C{70 * k:.1f} {58 * k:.1f} {38 * k:.1f} {112 * k:.1f} '
            f'{52 * k:.1f} {160 * k:.1f} C{66 * k:.1f} {208 * k:.1f} {112 * k:.1f} {224 * k:.1f} {128 * k:.1f} {214 * k:.1f} '
            f'C{144 * k:.1f} {224 * k:.1f} {190 * k:.1f} {208 * k:.1f} {204 * k:.1f} {160 * k:.1f} '
            f'C{218 * k:.1f} {112 * k:.1f} {186 * k:.1f} {58 * k:.1f} {128 * k:.1f} {78 * k:.1f} Z" '
            f'fill="{plum}" stroke="{INK}" stroke-width="{9 * k:.1f}" stroke-linejoin="round"/>')
    svg.add(f'<path d="M{128 * k:.1f} {86 * k:.1f} C{116 * k:.1f} {130 * k:.1f} {118 * k:.1f} {176 * k:.1f} {128 * k:.1f} {208 * k:.1f}" '
            f'fill="none" stroke="{shade("plum", -0.35)}" stroke-width="{5 * k:.1f}" stroke-linecap="round" opacity="0.7"/>')
    svg.add(f'<ellipse cx="{88 * k:.1f}" cy="{122 * k:.1f}" rx="{18 * k:.1f}" ry="{30 * k:.1f}" '
            f'transform="rotate(20 {88 * k:.1f} {122 * k:.1f})" fill="#fff" opacity="0.45"/>')
    # Stem and leaf.
    svg.add(f'<path d="M{128 * k:.1f} {82 * k:.1f} C{126 * k:.1f} {64 * k:.1f} {132 * k:.1f} {50 * k:.1f} {144 * k:.1f} {40 * k:.1f}" '
            f'fill="none" stroke="{INK}" stroke-width="{10 * k:.1f}" stroke-linecap="round"/>')
    leaf = svg.grad(shade("green", 0.3), shade("green", -0.15))
    svg.add(f'<path d="M{140 * k:.1f} {56 * k:.1f} C{160 * k:.1f} {28 * k:.1f} {200 * k:.1f} {26 * k:.1f} {214 * k:.1f} {38 * k:.1f} '
            f'C{202 * k:.1f} {66 * k:.1f} {168 * k:.1f} {76 * k:.1f} {140 * k:.1f} {56 * k:.1f} Z" '
            f'fill="{leaf}" stroke="{INK}" stroke-width="{7 * k:.1f}" stroke-linejoin="round"/>')
    return svg.render()


@art.register("app_icon")
def r_app_icon(svg, w, h, a, ctx):
    # Drawn at the asked size rather than scaled from one size, so that lines stay crisp.
    inner = icon_svg(w)
    svg.add(inner[inner.index("<defs>"):inner.rindex("</svg>")])


def build_icon_svg(entry, target, ctx):
    common.write_atomic(target, icon_svg(256))


textpack.BUILDERS["icon_svg"] = build_icon_svg
