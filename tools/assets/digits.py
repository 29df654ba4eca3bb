"""Rounded, unambiguous digits for the game's own font.

The rounded Chinese font the balloons, sums and the vocabulary are set in draws a 9 whose
open bowl and curled tail read as a "q", and numbers are what the game teaches. No
rounded font that Debian ships covers its Chinese, so the digits 0 to 9 of Quicksand
(9 with a closed bowl and a straight stroke, 1 with its flag, 7 plain) are drawn into it
in place of its own, under the same glyph names, so every glyph that uses a digit as a
component follows. Each digit keeps the font's tabular advance, centred in it, so a
counter does not jitter as it counts.

The result depends on the two source fonts only: the header keeps the source font's
dates instead of the time of the build.
"""

from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

QUICKSAND = "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf"
DIGITS = "0123456789"


def _outline(glyph_set, name):
    pen = DecomposingRecordingPen(glyph_set)
    glyph_set[name].draw(pen)
    return pen


def merge_digits(font, source=QUICKSAND):
    """Replaces the outlines of 0-9 in `font` (a TrueType TTFont) by those of `source`,
    scaled to the font's digit height and centred in its digit advance."""
    donor = TTFont(source)
    their_cmap, our_cmap = donor.getBestCmap(), font.getBestCmap()
    their_set = donor.getGlyphSet()
    glyf, hmtx = font["glyf"], font["hmtx"]

    def height(f, cmap):
        g = f["glyf"][cmap[ord("0")]]
        g.recalcBounds(f["glyf"])
        return g.yMax

    scale = height(font, our_cmap) / height(donor, their_cmap)
    advance = max(hmtx[our_cmap[ord(d)]][0] for d in DIGITS)
    for d in DIGITS:
        ours, theirs = our_cmap[ord(d)], their_cmap[ord(d)]
        recorded = _outline(their_set, theirs)
        bounds = donor["glyf"][theirs]
        bounds.recalcBounds(donor["glyf"])
        width = (bounds.xMax - bounds.xMin) * scale
        dx = round((advance - width) / 2 - bounds.xMin * scale)
        pen = TTGlyphPen(None)
        recorded.replay(TransformPen(pen, (scale, 0, 0, scale, dx, 0)))
        glyph = pen.glyph()
        glyph.recalcBounds(None)
        glyf[ours] = glyph
        hmtx[ours] = (advance, glyph.xMin if glyph.numberOfContours else 0)
    # No build time in the header: the same sources give the same bytes.
    font.recalcTimestamp = False
    return font
