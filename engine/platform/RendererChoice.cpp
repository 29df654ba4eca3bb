/*
 * Picks a window's renderer in two steps: a recognised setting wins outright, otherwise the GL
 * renderer string decides. Both are compared in lower case.
 */
#include "engine/platform/RendererChoice.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {
std::string lower(std::string s) {
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which
    // is undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
}  // namespace

WindowRenderer forcedWindowRenderer(const char* setting, bool& forced) {
    const std::string v = lower(setting ? setting : "");
    forced = v == "software" || v == "accelerated";
    // Accelerated is also returned when nothing was forced, so callers must read `forced` first.
    return v == "software" ? WindowRenderer::Software : WindowRenderer::Accelerated;
}

bool isSoftwareRasterizer(const std::string& glRenderer) {
    const std::string r = lower(glRenderer);
    // "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer" (swrast),
    // "GDI Generic" (Windows without a driver), "Apple Software Renderer".
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer", "gdi generic"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

WindowRenderer chooseWindowRenderer(const char* setting, const std::string& glRenderer) {
    bool forced = false;
    const WindowRenderer f = forcedWindowRenderer(setting, forced);
    if (forced) return f;
    // An empty GL string matches no name and gives Accelerated.
    return isSoftwareRasterizer(glRenderer) ? WindowRenderer::Software : WindowRenderer::Accelerated;
}

}  // namespace eng
