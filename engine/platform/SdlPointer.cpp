/*
 * Turns SDL mouse and finger events into began, moved and ended touches on the dispatcher. A press
 * records its pointer as down, and later moves and releases pass only while that record exists.
 * Events dropped as duplicates or strays still return true, because they are pointer events.
 */
#include "engine/platform/SdlPointer.h"

#include <algorithm>

#include "engine/events/Events.h"

namespace eng {

// With ids 1 and 2 down, lifting the first lets the next finger take 1. A finger already in the
// map keeps its id.
int SdlPointer::fingerId(SDL_FingerID finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // The lowest id no finger down holds: ids stay small, and 0 stays the mouse's.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

bool SdlPointer::handle(const SDL_Event& e, EventDispatcher* d) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            const Vec2 p = mouse(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                mouseDown_ = true;
                d->dispatchTouchBegan(0, p);
            } else if (mouseDown_) {
                // A release without a recorded press, as after cancelAll, sends nothing.
                mouseDown_ = false;
                d->dispatchTouchEnded(0, p);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
                d->dispatchTouchMoved(0, mouse(e.motion.x, e.motion.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            const Vec2 p = fingerToView_(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN) {
                d->dispatchTouchBegan(fingerId(e.tfinger.fingerId), p);
                return true;
            }
            auto it = fingers_.find(e.tfinger.fingerId);
            // A finger unknown here was cancelled or never seen going down, so its motion or lift
            // is dropped.
            if (it == fingers_.end()) return true;
            if (e.type == SDL_FINGERMOTION) {
                d->dispatchTouchMoved(it->second, p);
            } else {
                // The id is copied because erasing invalidates the iterator; by the time the
                // dispatcher runs, the id is free again.
                const int id = it->second;
                fingers_.erase(it);
                d->dispatchTouchEnded(id, p);
            }
            return true;
        }
        default: return false;
    }
}

// Forgetting the pointers first means their later moves and releases are ignored until a new
// press.
void SdlPointer::cancelAll(EventDispatcher* d) {
    mouseDown_ = false;
    fingers_.clear();
    d->cancelAllTouches();
}

}  // namespace eng
