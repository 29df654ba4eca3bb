// The platform's text input (the on-screen keyboard on a phone, the input method on a
// desktop), on only while an edit box has the focus: a keyboard that stays up covers
// half a phone's screen. SDL turns it on by itself when video starts, so the window
// backend switches it off once at start.
#pragma once

namespace eng::textinput {

// Turns text input on; the input method's candidate window opens at the given window
// rectangle (pixels, origin top-left).
void start(int x, int y, int w, int h);
void stop();
bool isActive();  // as last set through start/stop, in every backend

}  // namespace eng::textinput
