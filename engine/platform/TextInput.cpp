/*
 * Switches SDL's text input on and off and keeps the last request in a flag, which changes even
 * while SDL video is not running.
 */
#include "engine/platform/TextInput.h"

#include <SDL.h>

namespace eng::textinput {

namespace {
bool g_active = false;
}  // namespace

void start(int x, int y, int w, int h) {
    g_active = true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Rect rect{x, y, w, h};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void stop() {
    g_active = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool isActive() { return g_active; }

}  // namespace eng::textinput
