// Which renderer a window draws with. SDL prefers its OpenGL renderer, but on a machine
// without a GPU (school laptops, virtual machines, old family PCs) that GL is itself a
// software rasterizer: it costs several times the CPU of SDL's software renderer on the
// window surface and maps tens of megabytes more, and the engine's own resampler and
// blenders only run on a software target. So a window keeps the accelerated renderer on
// a real GPU and draws in software where the GL renderer names a software rasterizer.
// <PREFIX>_RENDERER=software or =accelerated forces either.
#pragma once
#include <string>

namespace eng {

enum class WindowRenderer { Accelerated, Software };

// The forced choice in `setting` ("software", "accelerated"; case does not matter), or
// none (`forced` false) when it is empty or names neither.
WindowRenderer forcedWindowRenderer(const char* setting, bool& forced);

// Whether a GL renderer string (GL_RENDERER) names a rasterizer that runs on the CPU:
// Mesa's llvmpipe, softpipe and swrast, and the generic software renderers of other
// systems.
bool isSoftwareRasterizer(const std::string& glRenderer);

// The renderer to draw with, given the setting and the GL renderer string of the
// accelerated renderer (empty when it is not GL or none could be made).
WindowRenderer chooseWindowRenderer(const char* setting, const std::string& glRenderer);

}  // namespace eng
