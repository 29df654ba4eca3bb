#include "engine/platform/SharedLibrary.h"
#include "engine/core/AppNames.h"

#include <SDL.h>

#include <cstdio>

namespace eng {

bool SharedLibrary::open() {
    if (handle_) return true;
    // Kept for the rest of the process: what it registered (exit handlers, threads) must
    // not outlive its code.
    handle_ = SDL_LoadObject(fileName_.c_str());
    if (!handle_) eng::say("cannot open %s: %s", fileName_.c_str(), SDL_GetError());
    return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    void* address = SDL_LoadFunction(handle_, name);
    if (!address) eng::say("%s has no %s", fileName_.c_str(), name);
    return address;
}

}  // namespace eng
