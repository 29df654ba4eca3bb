// In the browser the sound mixer is linked into the program (a page cannot open shared
// libraries), so "opening" it looks its functions up in this table instead. The engine's
// code that binds them stays the same as on the desktop.
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "engine/core/AppNames.h"
#include "engine/platform/SharedLibrary.h"

namespace eng {

namespace {

struct Linked {
    const char* name;
    void* address;
};

#define ENG_LINKED(fn) {#fn, reinterpret_cast<void*>(&fn)}
const Linked kLinked[] = {
    ENG_LINKED(Mix_AllocateChannels), ENG_LINKED(Mix_CloseAudio),  ENG_LINKED(Mix_FreeChunk),
    ENG_LINKED(Mix_FreeMusic),        ENG_LINKED(Mix_GetChunk),    ENG_LINKED(Mix_HaltChannel),
    ENG_LINKED(Mix_HaltMusic),        ENG_LINKED(Mix_Init),        ENG_LINKED(Mix_LoadMUS_RW),
    ENG_LINKED(Mix_LoadWAV_RW),       ENG_LINKED(Mix_OpenAudio),   ENG_LINKED(Mix_Pause),
    ENG_LINKED(Mix_PauseMusic),       ENG_LINKED(Mix_PlayChannel), ENG_LINKED(Mix_PlayMusic),
    ENG_LINKED(Mix_Playing),          ENG_LINKED(Mix_PlayingMusic), ENG_LINKED(Mix_Quit),
    ENG_LINKED(Mix_Resume),           ENG_LINKED(Mix_ResumeMusic), ENG_LINKED(Mix_RewindMusic),
    ENG_LINKED(Mix_SetPanning),       ENG_LINKED(Mix_Volume),      ENG_LINKED(Mix_VolumeMusic),
};
#undef ENG_LINKED

int g_linked = 1;  // any address stands for the linked-in library

}  // namespace

bool SharedLibrary::open() {
    if (!handle_ && fileName_ == ENG_MIXER_LIBRARY) handle_ = &g_linked;
    if (!handle_) eng::say("%s is not part of the browser build", fileName_.c_str());
    return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    for (const Linked& l : kLinked)
        if (std::strcmp(l.name, name) == 0) return l.address;
    eng::say("%s has no %s", fileName_.c_str(), name);
    return nullptr;
}

}  // namespace eng
