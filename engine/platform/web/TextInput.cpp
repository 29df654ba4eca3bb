// Text input in the browser: SDL's backend there brings up no on-screen keyboard and no
// input method, so an edit box with the focus focuses a hidden input box of the page
// instead; the page hands what is typed (a tablet's keyboard, a Chinese input method)
// and the editing keys to the functions below.
#include "engine/platform/TextInput.h"

#include <emscripten.h>

#include "engine/core/Director.h"
#include "engine/events/Events.h"
#include "engine/platform/web/Page.h"

namespace eng::textinput {

namespace {
bool g_active = false;

bool inputOpen() {
    Director* d = Director::getInstance();
    return g_active && d->isAnimating() && !d->isInTransition();
}
}  // namespace

void start(int x, int y, int w, int h) {
    g_active = true;
    web::startTyping(x, y, w, h);
}

void stop() {
    g_active = false;
    web::stopTyping();
}

bool isActive() { return g_active; }

}  // namespace eng::textinput

extern "C" {

EMSCRIPTEN_KEEPALIVE void engine_typed(const char* text) {
    eng::EventDispatcher* disp = eng::Director::getInstance()->getEventDispatcher();
    if (text && eng::textinput::inputOpen() && disp->onTextInput) disp->onTextInput(text);
}

EMSCRIPTEN_KEEPALIVE void engine_composing(const char* text) {
    eng::EventDispatcher* disp = eng::Director::getInstance()->getEventDispatcher();
    if (text && eng::textinput::inputOpen() && disp->onTextEditing) disp->onTextEditing(text);
}

// 1: Backspace, 2: Return, as pressed in the page's input box.
EMSCRIPTEN_KEEPALIVE void engine_edit_key(int which) {
    if (!eng::textinput::inputOpen()) return;
    eng::EventDispatcher* disp = eng::Director::getInstance()->getEventDispatcher();
    const eng::KeyCode key = which == 1 ? eng::KeyCode::KEY_BACKSPACE : eng::KeyCode::KEY_RETURN;
    disp->dispatchKeyPressed(key);
    disp->dispatchKeyReleased(key);
}
}
