// SDL's mouse and fingers as the dispatcher's touches. The mouse is one pointer, touch 0;
// each finger of a touch screen (desktop, browser, Android) is a touch of its own, with an
// id from 1 that lives while it is down. SDL's copies of one as the other (the mouse
// events it makes from a finger, the finger events it can make from the mouse) are
// dropped, so nothing arrives twice.
#pragma once
#include <SDL.h>

#include <functional>
#include <map>

#include "engine/core/Types.h"

namespace eng {

class EventDispatcher;

class SdlPointer {
public:
    // Maps a finger's place, as SDL gives it (0 to 1 across the window), to the view's
    // logical points.
    using FingerToView = std::function<Vec2(float x, float y)>;
    // Maps a mouse event's place, as SDL gives it, to the view's points (without one, the
    // place is taken as it comes: SDL maps it into a renderer's logical size itself).
    using MouseToView = std::function<Vec2(int x, int y)>;
    explicit SdlPointer(FingerToView fingerToView, MouseToView mouseToView = nullptr)
        : fingerToView_(std::move(fingerToView)), mouseToView_(std::move(mouseToView)) {}

    // Forwards a pointer event; false for any other kind of event.
    bool handle(const SDL_Event& e, EventDispatcher* dispatcher);
    // The pointer went away (the window lost the focus): every touch down is cancelled.
    void cancelAll(EventDispatcher* dispatcher);

private:
    int fingerId(SDL_FingerID finger);
    Vec2 mouse(int x, int y) const { return mouseToView_ ? mouseToView_(x, y) : Vec2(float(x), float(y)); }
    FingerToView fingerToView_;
    MouseToView mouseToView_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;  // SDL's finger -> touch id while down
};

}  // namespace eng
