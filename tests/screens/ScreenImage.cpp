/*
 * Turns image files into tightly packed RGB bytes, three per pixel with no row padding, and
 * compares two such pictures. Both loaders go through one helper that fixes the pixel layout, so
 * the index arithmetic is the same whatever the file held. A failed read leaves the default 0 x 0
 * picture, which callers detect with empty().
 */
#include "ScreenImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Returns null when loading or conversion fails; otherwise the caller must free the surface.
// RGBA32 means bytes in R, G, B, A order on any endianness, so channel c sits at offset c.
SDL_Surface* loadRgba(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

}  // namespace

ScreenImage ScreenImage::reduced(const std::string& path) {
    ScreenImage img;
    SDL_Surface* s = loadRgba(path);
    if (!s) return img;
    // Integer division drops leftover columns and rows: 803 pixels wide gives 200, and the last 3
    // are never read.
    img.w_ = s->w / kBlock;
    img.h_ = s->h / kBlock;
    img.rgb_.assign(size_t(img.w_) * img.h_ * 3, 0);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < img.h_; ++y)
        for (int x = 0; x < img.w_; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kBlock; ++dy)
                    for (int dx = 0; dx < kBlock; ++dx)
                        sum += px[(y * kBlock + dy) * s->pitch + (x * kBlock + dx) * 4 + c];
                // Adding half the divisor rounds to nearest: a sum of 40 over 16 pixels gives 48 /
                // 16 = 3, not 2.
                img.rgb_[(size_t(y) * img.w_ + x) * 3 + c] = uint8_t((sum + kBlock * kBlock / 2) / (kBlock * kBlock));
            }
    SDL_FreeSurface(s);
    return img;
}

ScreenImage ScreenImage::load(const std::string& path) {
    ScreenImage img;
    SDL_Surface* s = loadRgba(path);
    if (!s) return img;
    img.w_ = s->w;
    img.h_ = s->h;
    img.rgb_.resize(size_t(img.w_) * img.h_ * 3);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < img.h_; ++y)
        for (int x = 0; x < img.w_; ++x)
            for (int c = 0; c < 3; ++c) img.rgb_[(size_t(y) * img.w_ + x) * 3 + c] = px[y * s->pitch + x * 4 + c];
    SDL_FreeSurface(s);
    return img;
}

bool ScreenImage::isBlank() const {
    // i % 3 picks the same channel of the first pixel. An empty picture also counts as blank.
    for (size_t i = 3; i < rgb_.size(); ++i)
        if (rgb_[i] != rgb_[i % 3]) return false;
    return true;
}

bool ScreenImage::save(const std::string& path) const {
    if (empty()) return false;
    // RGB, not RGBA: a quarter fewer bytes in every stored reference.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    // Copied row by row because the surface's pitch may be wider than w_ * 3.
    for (int y = 0; y < h_; ++y)
        std::copy_n(&rgb_[size_t(y) * w_ * 3], size_t(w_) * 3, static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

ScreenImage::Difference ScreenImage::compare(const ScreenImage& reference, int channelTolerance) const {
    Difference d;
    // Must return before the loop, which indexes both pictures with the same positions.
    if (reference.w_ != w_ || reference.h_ != h_) {
        d.changedPixels = pixelCount();
        d.largest = 255;
        d.image = *this;
        return d;
    }
    d.image = *this;
    for (size_t p = 0; p < size_t(pixelCount()); ++p) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(rgb_[p * 3 + c]) - int(reference.rgb_[p * 3 + c])));
        d.largest = std::max(d.largest, worst);
        uint8_t* out = &d.image.rgb_[p * 3];
        if (worst > channelTolerance) {
            ++d.changedPixels;
            out[0] = 255, out[1] = 0, out[2] = 0;
        } else {
            // Maps 0..255 to 160..223, so unchanged areas stay pale grey behind the red.
            for (int c = 0; c < 3; ++c) out[c] = uint8_t(160 + out[c] / 4);
        }
    }
    return d;
}
