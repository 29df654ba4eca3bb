/*
 * Reduces SDL key codes to the engine's smaller set with a stateless switch, in which several SDL
 * keys may share one result.
 */
#include "engine/platform/KeyMap.h"

namespace eng {

KeyCode mapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::KEY_BACK;  // the desktop's and Android's Back
        case SDLK_BACKSPACE: return KeyCode::KEY_BACKSPACE;
        case SDLK_TAB: return KeyCode::KEY_TAB;
        case SDLK_RETURN:
        // Keypad Enter counts as Return, so listeners handle one code.
        case SDLK_KP_ENTER: return KeyCode::KEY_RETURN;
        case SDLK_SPACE: return KeyCode::KEY_SPACE;
        case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP: return KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
        case SDLK_F11: return KeyCode::KEY_F11;
        case SDLK_PAUSE: return KeyCode::KEY_PAUSE;
        // Letters, digits and other unlisted keys all become KEY_OTHER and cannot be told apart
        // afterwards.
        default: return KeyCode::KEY_OTHER;
    }
}

}  // namespace eng
