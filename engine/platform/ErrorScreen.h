// The one screen a program shows when it cannot start its game (no usable asset pack):
// the message in the window, in a system font since the pack's fonts are what is missing.
#pragma once
#include <string>

#include "engine/platform/SdlWindow.h"

namespace eng {

// Runs a window that shows `message` until it is closed; falls back to a system message
// box when no font can draw it. Returns false when neither could be shown.
bool showErrorScreen(const WindowOptions& options, const std::string& message);

}  // namespace eng
