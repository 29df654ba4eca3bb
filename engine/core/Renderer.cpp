#include "engine/core/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/SoftBlit.h"
#include "engine/core/Texture.h"

namespace eng {

namespace {
std::vector<Renderer*>& liveRenderers() {
    static std::vector<Renderer*> live;
    return live;
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, Size windowSize, SDL_Surface* softwareTarget)
    : sdl_(sdl), windowSize_(windowSize) {
    liveRenderers().push_back(this);
    if (sdl_) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    if (sdl_ && softwareTarget && softwareTarget->format->format == SDL_PIXELFORMAT_RGBA32 &&
        !SDL_MUSTLOCK(softwareTarget))
        softwareTarget_ = softwareTarget;
}

Renderer::~Renderer() {
    for (ScaledCopy& c : scaled_)
        if (c.copy) SDL_DestroyTexture(c.copy);
    if (sdl_) Texture2D::releaseCopiesOn(sdl_);
    auto& live = liveRenderers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Renderer::forgetTexture(const Texture2D* texture) {
    for (Renderer* r : liveRenderers()) {
        auto gone = [&](const ScaledCopy& c) {
            if (c.texture != texture) return false;
            if (c.copy) {
                SDL_DestroyTexture(c.copy);
                r->scaledBytes_ -= size_t(c.w) * c.h * 4;
            }
            return true;
        };
        r->scaled_.erase(std::remove_if(r->scaled_.begin(), r->scaled_.end(), gone), r->scaled_.end());
        r->spans_.erase(std::remove_if(r->spans_.begin(), r->spans_.end(),
                                       [&](const SpansOf& s) { return s.texture == texture; }),
                        r->spans_.end());
    }
}

SDL_Texture* Renderer::createTexture(SDL_Surface* pixels) {
    if (!sdl_ || !pixels) return nullptr;
    if (!softwareTarget_ || pixels->format->format != SDL_PIXELFORMAT_RGBA32)
        return SDL_CreateTextureFromSurface(sdl_, pixels);
    SDL_Texture* tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, pixels->w, pixels->h);
    if (tex && SDL_UpdateTexture(tex, nullptr, pixels->pixels, pixels->pitch) != 0) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
    }
    return tex ? tex : SDL_CreateTextureFromSurface(sdl_, pixels);
}

bool Renderer::lockSource(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src, void*& pixels, int& pitch) {
    if (!softwareTarget_ || targetDepth_ > 0 || !texture->isAntiAlias() || SDL_GetRenderTarget(sdl_)) return false;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(tex, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_RGBA32 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > tw || src.y + src.h > th) return false;
    return SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0;
}

bool Renderer::drawScaledCopy(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst,
                              bool flipH, bool flipV, const double map[6], const Color3B& color, uint8_t opacity) {
    if (!softwareTarget_ || dst.w <= 0 || dst.h <= 0) return false;
    const size_t bytes = size_t(dst.w) * dst.h * 4;
    if (bytes > kScaledCopyBudget / 2) return false;
    auto same = [&](const ScaledCopy& c) {
        return c.texture == texture && c.source == tex && c.srcX == src.x && c.srcY == src.y && c.srcW == src.w &&
               c.srcH == src.h && c.w == dst.w && c.h == dst.h && c.flipH == flipH && c.flipV == flipV;
    };
    auto it = std::find_if(scaled_.begin(), scaled_.end(), same);
    if (it == scaled_.end()) {
        // Seen once: a pulsing or moving scale would only churn copies, so wait for a repeat.
        scaled_.push_back({texture, tex, src.x, src.y, src.w, src.h, dst.w, dst.h, flipH, flipV, nullptr, frame_});
        return false;
    }
    if (!it->copy) {
        if (it->lastFrame == frame_ || it->lastFrame + 1 < frame_ || scaledBytes_ + bytes > kScaledCopyBudget) {
            it->lastFrame = frame_;
            return false;
        }
        void* pixels = nullptr;
        int pitch = 0;
        if (!lockSource(texture, tex, src, pixels, pitch)) return false;
        SDL_Texture* copy = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, dst.w, dst.h);
        void* out = nullptr;
        int outPitch = 0;
        if (!copy || SDL_LockTexture(copy, nullptr, &out, &outPitch) != 0) {
            if (copy) SDL_DestroyTexture(copy);
            SDL_UnlockTexture(tex);
            return false;
        }
        std::memset(out, 0, size_t(outPitch) * dst.h);
        const int sourcePitch = pitch / 4;
        const softblit::Pixels source{static_cast<uint32_t*>(pixels) + size_t(src.y) * sourcePitch + src.x,
                                      sourcePitch, src.w, src.h};
        softblit::drawQuad({static_cast<uint32_t*>(out), outPitch / 4, dst.w, dst.h}, {0, 0, dst.w, dst.h}, source,
                           {map[0], map[1], map[2], map[3], map[4] - dst.x, map[5] - dst.y}, {}, false);
        it->spans = softblit::findSpans({static_cast<uint32_t*>(out), outPitch / 4, dst.w, dst.h});
        SDL_UnlockTexture(copy);
        SDL_UnlockTexture(tex);
        it->copy = copy;
        scaledBytes_ += bytes;
    }
    it->lastFrame = frame_;
    if (copyDirect(texture, it->copy, SDL_Rect{0, 0, dst.w, dst.h}, dst.x, dst.y, color, opacity, &it->spans))
        return true;
    SDL_SetTextureBlendMode(it->copy, texture->isOpaque() && opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(it->copy, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(it->copy, opacity);
    SDL_RenderCopy(sdl_, it->copy, nullptr, &dst);
    return true;
}

void Renderer::clipOfTarget(int clip[4]) const {
    SDL_Surface* t = softwareTarget_;
    clip[0] = 0, clip[1] = 0, clip[2] = t->w, clip[3] = t->h;
    if (SDL_RenderIsClipEnabled(sdl_)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(sdl_, &c);
        clip[0] = std::max(0, c.x), clip[1] = std::max(0, c.y);
        clip[2] = std::min(t->w, c.x + c.w), clip[3] = std::min(t->h, c.y + c.h);
    }
}

bool Renderer::openDirect(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src, Direct& direct) {
    void* pixels = nullptr;
    int pitch = 0;
    if (!lockSource(texture, tex, src, pixels, pitch)) return false;
    SDL_RenderFlush(sdl_);  // what SDL holds back lands first, so the order of quads is kept
    SDL_Surface* t = softwareTarget_;
    int clip[4];
    clipOfTarget(clip);
    const int sourcePitch = pitch / 4;
    direct.target = {static_cast<uint32_t*>(t->pixels), t->pitch / 4, t->w, t->h};
    direct.clip = {clip[0], clip[1], clip[2], clip[3]};
    direct.source = {static_cast<uint32_t*>(pixels) + size_t(src.y) * sourcePitch + src.x, sourcePitch, src.w, src.h};
    return true;
}

bool Renderer::copyDirect(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src, int x, int y,
                          const Color3B& color, uint8_t opacity, const softblit::Spans* spans) {
    if (opacity != 255 || color.r != 255 || color.g != 255 || color.b != 255 || texture->isOpaque()) return false;
    Direct d;
    if (!openDirect(texture, tex, src, d)) return false;
    if (!spans) {
        // A texture's pixels never change while it has this copy, so its runs are found once.
        auto it = std::find_if(spans_.begin(), spans_.end(), [&](const SpansOf& s) {
            return s.texture == texture && s.x == src.x && s.y == src.y && s.w == src.w && s.h == src.h;
        });
        if (it == spans_.end()) it = spans_.insert(spans_.end(), {texture, nullptr, src.x, src.y, src.w, src.h, {}});
        if (it->source != tex) it->source = tex, it->spans = softblit::findSpans(d.source);
        spans = &it->spans;
    }
    softblit::blendSpans(d.target, d.clip, d.source, *spans, x, y);
    SDL_UnlockTexture(tex);
    return true;
}

bool Renderer::drawDirect(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src, const double map[6],
                          const Color3B& color, uint8_t opacity) {
    Direct d;
    if (!openDirect(texture, tex, src, d)) return false;
    softblit::drawQuad(d.target, d.clip, d.source, {map[0], map[1], map[2], map[3], map[4], map[5]},
                       {color.r, color.g, color.b, opacity}, !(texture->isOpaque() && opacity == 255));
    SDL_UnlockTexture(tex);
    return true;
}

void Renderer::record(Texture2D* texture, const SDL_Rect& src, const float dst[4], double angle, int flip,
                      const Color3B& color, uint8_t opacity, const void* verts) {
    if (!recorder_ || targetDepth_ > 0) return;
    DrawCall c;
    c.texture = texture;
    c.src[0] = src.x, c.src[1] = src.y, c.src[2] = src.w, c.src[3] = src.h;
    for (int i = 0; i < 4; ++i) c.dst[i] = dst[i];
    c.angle = angle, c.flip = flip;
    c.r = color.r, c.g = color.g, c.b = color.b, c.a = opacity;
    c.opaque = texture->isOpaque() && opacity == 255;
    if (verts) {
        c.geometry = true;
        const SDL_Vertex* v = static_cast<const SDL_Vertex*>(verts);
        for (int i = 0; i < 4; ++i)
            c.verts[i][0] = v[i].position.x, c.verts[i][1] = v[i].position.y, c.verts[i][2] = v[i].tex_coord.x,
            c.verts[i][3] = v[i].tex_coord.y;
    }
    recorder_(c);
}

void Renderer::clear(const Color4B& color) {
    if (!sdl_) return;
    if (recorder_ && targetDepth_ == 0) recorder_(DrawCall{});
    clearPending_ = false;
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(sdl_);
}

void Renderer::beginFrame(const Color4B& color) {
    // Copies of quads not drawn in the last two frames are let go.
    ++frame_;
    auto stale = [&](const ScaledCopy& c) {
        if (c.lastFrame + 2 >= frame_) return false;
        if (c.copy) {
            SDL_DestroyTexture(c.copy);
            scaledBytes_ -= size_t(c.w) * c.h * 4;
        }
        return true;
    };
    scaled_.erase(std::remove_if(scaled_.begin(), scaled_.end(), stale), scaled_.end());
    clearColor_ = color;
    clearPending_ = true;
    drawnPixels_ = 0;
    // With bars around a letterboxed picture, only a clear reaches them.
    if (sdl_) {
        SDL_Rect viewport;
        SDL_RenderGetViewport(sdl_, &viewport);
        float sx = 1, sy = 1;
        SDL_RenderGetScale(sdl_, &sx, &sy);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(sdl_, &ow, &oh);
        if (viewport.x != 0 || viewport.y != 0 || viewport.w * sx < ow - 0.5f || viewport.h * sy < oh - 0.5f) flushClear();
    }
}

void Renderer::flushClear() {
    if (clearPending_) clear(clearColor_);
}

float Renderer::targetHeight() const {
    return targetDepth_ > 0 ? targets_[targetDepth_ - 1].size.height : windowSize_.height;
}

static inline float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Area of a destination rectangle inside the target.
static double visibleArea(const SDL_FRect& r, float W, float H) {
    const float w = std::min(r.x + r.w, W) - std::max(r.x, 0.0f), h = std::min(r.y + r.h, H) - std::max(r.y, 0.0f);
    return w > 0 && h > 0 ? double(w) * h : 0;
}

namespace {

// Where SDL_RenderCopyExF puts a quad of `w` x `h` texels drawn at `dst`, turned `degrees`
// clockwise: the software renderer stretches the texture to the whole-pixel size of the
// rectangle at its truncated corner, then turns that about the rectangle's own centre.
// Following it keeps a quad exactly where SDL drew it. Its interpolating turn also mirrors
// one pixel off (onto w - x, not w - 1 - x), which only quarter turns avoid.
std::array<double, 6> turnedMap(const SDL_FRect& dst, double degrees, bool flipH, bool flipV, int w, int h) {
    const double x = int(dst.x), y = int(dst.y), fw = int(dst.w), fh = int(dst.h);
    const double pivotX = dst.w / 2.0, pivotY = dst.h / 2.0;
    const double rad = degrees * M_PI / 180.0, c = std::cos(rad), s = std::sin(rad);
    const double mirrorShift = std::fmod(degrees, 90.0) == 0 ? 0 : 1;
    // Texel (u, v) lands at q = (ax u + bx, ay v + by) in the stretched (and flipped) picture.
    const double ax = (flipH ? -fw : fw) / w, bx = flipH ? fw + mirrorShift : 0;
    const double ay = (flipV ? -fh : fh) / h, by = flipV ? fh + mirrorShift : 0;
    return {c * ax,
            -s * ay,
            s * ax,
            c * ay,
            x + pivotX + c * (bx - pivotX) - s * (by - pivotY),
            y + pivotY + s * (bx - pivotX) + c * (by - pivotY)};
}

}  // namespace

void Renderer::drawTexture(Texture2D* texture, const Rect& rect, const AffineTransform& m, const Color3B& color,
                           uint8_t opacity, bool flipX, bool flipY) {
    if (!sdl_ || !texture || opacity == 0) return;
    SDL_Texture* tex = texture->getSDLTextureFor(this, color, opacity);
    if (!tex) return;
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    const float w = rect.size.width, h = rect.size.height;
    const float H = targetHeight();
    const float W = targetDepth_ > 0 ? targets_[targetDepth_ - 1].size.width : windowSize_.width;
    // Rounded inline: four calls into libm per quad showed in the frame's profile.
    auto nearest = [](float v) { return int(v < 0 ? v - 0.5f : v + 0.5f); };
    // The rectangle is in points; a picture of the 2x set has k = 2 texels per point.
    const float k = texture->getContentScale();
    const SDL_Rect src{nearest(rect.getMinX() * k), nearest(rect.getMinY() * k), nearest(w * k), nearest(h * k)};
    if (m.b == 0 && m.c == 0 && m.a != 0 && m.d != 0) {
        // Unturned quads (scaled or mirrored) are copied as rectangles: the software
        // renderer copies those texel for texel, where its geometry path is off by one.
        const float x0 = m.tx, x1 = m.a * w + m.tx, y0 = m.ty, y1 = m.d * h + m.ty;
        const SDL_FRect dst{std::min(x0, x1), H - std::max(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
        if (clearPending_) {
            // An opaque picture over the whole window leaves nothing of the clear to see.
            const bool covers = targetDepth_ == 0 && texture->isOpaque() && opacity == 255 && dst.x <= 0 &&
                                dst.y <= 0 && dst.x + dst.w >= W && dst.y + dst.h >= H;
            if (covers)
                clearPending_ = false;
            else
                flushClear();
        }
        drawnPixels_ += visibleArea(dst, W, H);
        // A plain copy is a blit SDL does as fast as it can be done; all else is resampled.
        const bool flipH = (m.a < 0) != flipX, flipV = (m.d < 0) != flipY;
        const int dx = int(dst.x), dy = int(dst.y), dw = int(dst.w), dh = int(dst.h);
        if (recorder_) {
            const float d[4] = {dst.x, dst.y, dst.w, dst.h};
            record(texture, src, d, 0, (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0), color,
                   opacity);
        }
        if (flipH || flipV || dw != src.w || dh != src.h) {
            // SDL snaps the rectangle to whole pixels (truncating); so does this, so a
            // resampled quad sits exactly where SDL's stretch put it.
            const double sx = double(dw) / src.w, sy = double(dh) / src.h;
            const double map[6] = {flipH ? -sx : sx, 0, 0, flipV ? -sy : sy, double(flipH ? dx + dw : dx),
                                   double(flipV ? dy + dh : dy)};
            if (drawScaledCopy(texture, tex, src, SDL_Rect{dx, dy, dw, dh}, flipH, flipV, map, color, opacity) ||
                drawDirect(texture, tex, src, map, color, opacity))
                return;
        }
        int flip = SDL_FLIP_NONE;
        if (flipH) flip |= SDL_FLIP_HORIZONTAL;
        if (flipV) flip |= SDL_FLIP_VERTICAL;
        if (flip == SDL_FLIP_NONE && copyDirect(texture, tex, src, dx, dy, color, opacity)) return;
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(sdl_, tex, &src, &dst);
        else
            SDL_RenderCopyExF(sdl_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        return;
    }
    flushClear();
    // A turn with the same scale on both axes (possibly mirrored) is a rectangle of
    // (s w, s h) turned about its centre: m = R(phi) diag(s, +-s).
    const float s2x = m.a * m.a + m.b * m.b, s2y = m.c * m.c + m.d * m.d;
    const float tol = 1e-3f * std::max(s2x, s2y);
    if (s2x > 0 && std::fabs(s2x - s2y) <= tol && std::fabs(m.a * m.c + m.b * m.d) <= tol) {
        const float s = std::sqrt(s2x);
        const bool mirrored = m.a * m.d - m.b * m.c < 0;
        const Vec2 centre = m.apply(Vec2(w / 2, h / 2));
        const SDL_FRect dst{centre.x - s * w / 2, H - centre.y - s * h / 2, s * w, s * h};
        drawnPixels_ += double(dst.w) * dst.h;
        // Counter-clockwise radians in y-up space are clockwise degrees on the y-down target.
        const double angle = -std::atan2(double(m.b), double(m.a)) * 180.0 / M_PI;
        const bool flipH = flipX, flipV = flipY != mirrored;
        if (recorder_) {
            const float d[4] = {dst.x, dst.y, dst.w, dst.h};
            record(texture, src, d, angle, (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0), color,
                   opacity);
        }
        if (drawDirect(texture, tex, src, turnedMap(dst, angle, flipH, flipV, src.w, src.h).data(), color, opacity))
            return;
        int flip = SDL_FLIP_NONE;
        if (flipH) flip |= SDL_FLIP_HORIZONTAL;
        if (flipV) flip |= SDL_FLIP_VERTICAL;
        SDL_RenderCopyExF(sdl_, tex, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
        return;
    }
    // SDL_RenderGeometry wants texture coordinates inside [0, 1].
    float u0 = clamp01(rect.getMinX() * k / tw), u1 = clamp01(rect.getMaxX() * k / tw);
    float v0 = clamp01(rect.getMinY() * k / th), v1 = clamp01(rect.getMaxY() * k / th);
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const SDL_Color c{color.r, color.g, color.b, opacity};
    auto vert = [&](float x, float y, float u, float v) {
        Vec2 p = m.apply(Vec2(x, y));
        return SDL_Vertex{SDL_FPoint{p.x, H - p.y}, c, SDL_FPoint{u, v}};
    };
    // Node space is y up with the image's top row at y = h.
    SDL_Vertex verts[4] = {vert(0, h, u0, v0), vert(w, h, u1, v0), vert(0, 0, u0, v1), vert(w, 0, u1, v1)};
    // The software renderer copies axis-aligned quads as plain blits and then ignores
    // texture axes turned by a quarter turn; a sub-pixel nudge sends such quads through
    // its per-pixel path, which honours them.
    if (std::fabs(m.a) < 1e-4f && std::fabs(m.d) < 1e-4f) verts[3].position.x += 0.01f;
    if (recorder_) {
        const float none[4] = {0, 0, 0, 0};
        record(texture, src, none, 0, 0, color, opacity, verts);
    }
    {
        // Texel (u, v) of the rectangle (y down) is node point (u, h - v) before flips. SDL's
        // geometry lands half a pixel up and left of the exact map on average; so does this.
        const double px = (flipX ? -1 : 1) / double(k), qx = flipX ? src.w / double(k) : 0;
        const double py = (flipY ? 1 : -1) / double(k), qy = flipY ? 0 : src.h / double(k);
        const double map[6] = {m.a * px, m.c * py, -m.b * px, -m.d * py, m.a * qx + m.c * qy + m.tx - 0.5,
                               H - (m.b * qx + m.d * qy + m.ty) - 0.5};
        if (drawDirect(texture, tex, src, map, color, opacity)) {
            drawnPixels_ += std::fabs(double(m.a * m.d - m.b * m.c)) * w * h;
            return;
        }
    }
    drawnPixels_ += std::fabs(double(m.a * m.d - m.b * m.c)) * w * h;
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    // Geometry takes its colour from the vertices; the texture's own modulation stays as
    // getSDLTextureFor left it, so it must be neutral here.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(sdl_, tex, verts, 4, indices, 6);
    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, opacity);
}

void Renderer::drawSolidRect(const Rect& r, const AffineTransform& nodeToWorld, const Color4B& color,
                             uint8_t opacity) {
    if (!sdl_) return;
    flushClear();
    const uint8_t a = uint8_t(unsigned(color.a) * opacity / 255);
    if (a == 0) return;
    const float H = targetDepth_ > 0 ? targets_[targetDepth_ - 1].size.height : windowSize_.height;
    const SDL_Color c{color.r, color.g, color.b, a};
    auto vert = [&](float x, float y) {
        Vec2 p = nodeToWorld.apply(Vec2(x, y));
        return SDL_Vertex{SDL_FPoint{p.x, H - p.y}, c, SDL_FPoint{0, 0}};
    };
    const SDL_Vertex verts[4] = {vert(r.getMinX(), r.getMaxY()), vert(r.getMaxX(), r.getMaxY()),
                                 vert(r.getMinX(), r.getMinY()), vert(r.getMaxX(), r.getMinY())};
    if (recorder_ && targetDepth_ == 0) {
        DrawCall d;
        d.geometry = true;
        d.r = c.r, d.g = c.g, d.b = c.b, d.a = c.a;
        for (int i = 0; i < 4; ++i) d.verts[i][0] = verts[i].position.x, d.verts[i][1] = verts[i].position.y;
        recorder_(d);
    }
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(sdl_, nullptr, verts, 4, indices, 6);
}

void Renderer::pushTarget(SDL_Texture* target, Size targetSize) {
    if (!sdl_ || targetDepth_ >= int(sizeof(targets_) / sizeof(targets_[0]))) return;
    if (targetDepth_ == 0) flushClear();  // the window's clear must land before drawing moves away
    targets_[targetDepth_++] = {target, targetSize};
    SDL_SetRenderTarget(sdl_, target);
}

void Renderer::popTarget() {
    if (!sdl_ || targetDepth_ == 0) return;
    --targetDepth_;
    SDL_SetRenderTarget(sdl_, targetDepth_ > 0 ? targets_[targetDepth_ - 1].texture : nullptr);
}

void Renderer::present() {
    if (targetDepth_ == 0) flushClear();
    if (!sdl_) return;
    SDL_RenderPresent(sdl_);
    if (presenter_) presenter_();
}

bool Renderer::saveScreenshot(const std::string& path) {
    if (!sdl_) return false;
    if (targetDepth_ == 0) flushClear();
    // Reading with no rectangle returns the viewport (the letterboxed picture in a window)
    // in output pixels.
    SDL_Rect viewport;
    SDL_RenderGetViewport(sdl_, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    const int w = int(viewport.w * sx + 0.5f), h = int(viewport.h * sy + 0.5f);
    if (w <= 0 || h <= 0) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace eng
