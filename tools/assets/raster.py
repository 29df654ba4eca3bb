"""SVG to PNG inside the build's own process, through the same librsvg and cairo that
rsvg-convert uses, so the pixels and the PNG bytes are the same as the command's.

A picture through the command costs a process start, a fresh font set-up and a fresh
load of every font it names; most of the pack's pictures are small, so that set-up was
most of their cost. Here each worker process sets the libraries up once, at its first
picture (never in a process that forks workers afterwards)."""

import os

import common

_libs = None


def _load():
    global _libs
    if _libs is None:
        try:
            import gi
            gi.require_version("Rsvg", "2.0")
            from gi.repository import Gio, GLib, Rsvg
            import cairo
        except (ImportError, ValueError) as exc:
            raise common.RecipeError(f"the librsvg and cairo bindings for Python are missing ({exc}): "
                                     "run tools/setup.sh")
        _libs = (Gio, GLib, Rsvg, cairo)
    return _libs


def render(svg, target, size=None, base=None):
    """Writes the PNG of an SVG document (text or bytes) to target, at its own size or
    stretched to size (w, h) as rsvg-convert -w -h does. Relative references inside it are
    looked up from the folder base (unset: the document may not read files)."""
    Gio, GLib, Rsvg, cairo = _load()
    data = svg.encode() if isinstance(svg, str) else svg
    stream = Gio.MemoryInputStream.new_from_bytes(GLib.Bytes.new(data))
    # References resolve against a file in the base folder, as for a document saved there.
    where = Gio.File.new_for_path(os.path.join(os.path.abspath(base), "document.svg")) if base else None
    try:
        handle = Rsvg.Handle.new_from_stream_sync(stream, where, Rsvg.HandleFlags.FLAGS_NONE, None)
    except GLib.Error as exc:
        raise common.RecipeError(f"SVG not readable: {exc.message}")
    ok, nw, nh = handle.get_intrinsic_size_in_pixels()
    if not ok:
        raise common.RecipeError("the SVG has no size of its own")
    w, h = (round(nw), round(nh)) if size is None else size
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(surface)
    cr.scale(w / nw, h / nh)
    viewport = Rsvg.Rectangle()
    viewport.x, viewport.y, viewport.width, viewport.height = 0, 0, nw, nh
    try:
        handle.render_document(cr, viewport)
    except GLib.Error as exc:
        raise common.RecipeError(f"SVG not drawable: {exc.message}")
    surface.flush()
    surface.write_to_png(target)
