// SDL's key codes as the engine's keys, shared by every SDL host (desktop and browser).
#pragma once
#include <SDL_keycode.h>

#include "engine/events/Events.h"

namespace eng {

KeyCode mapKey(SDL_Keycode k);

}  // namespace eng
