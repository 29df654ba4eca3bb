// In the browser the sound mixer is linked into the program (a page cannot open shared
// libraries), so "opening" it looks its functions up in this table instead. The engine's
// code that binds them stays the same as on the desktop.
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "engine/platform/SharedLibrary.h"

namespace eng {

namespace {

struct Linked {
    const char* name;
    void* address;
};

#define PLUMTALLY_LINKED(fn) {#fn, reinterpret_cast<void*>(&fn)}
const Linked kLinked[] = {
    PLUMTALLY_LINKED(Mix_AllocateChannels), PLUMTALLY_LINKED(Mix_CloseAudio),  PLUMTALLY_LINKED(Mix_FreeChunk),
    PLUMTALLY_LINKED(Mix_FreeMusic),        PLUMTALLY_LINKED(Mix_GetChunk),    PLUMTALLY_LINKED(Mix_HaltChannel),
    PLUMTALLY_LINKED(Mix_HaltMusic),        PLUMTALLY_LINKED(Mix_Init),        PLUMTALLY_LINKED(Mix_LoadMUS_RW),
    PLUMTALLY_LINKED(Mix_LoadWAV_RW),       PLUMTALLY_LINKED(Mix_OpenAudio),   PLUMTALLY_LINKED(Mix_Pause),
    PLUMTALLY_LINKED(Mix_PauseMusic),       PLUMTALLY_LINKED(Mix_PlayChannel), PLUMTALLY_LINKED(Mix_PlayMusic),
    PLUMTALLY_LINKED(Mix_Playing),          PLUMTALLY_LINKED(Mix_PlayingMusic), PLUMTALLY_LINKED(Mix_Quit),
    PLUMTALLY_LINKED(Mix_Resume),           PLUMTALLY_LINKED(Mix_ResumeMusic), PLUMTALLY_LINKED(Mix_RewindMusic),
    PLUMTALLY_LINKED(Mix_SetPanning),       PLUMTALLY_LINKED(Mix_Volume),      PLUMTALLY_LINKED(Mix_VolumeMusic),
};
#undef PLUMTALLY_LINKED

int g_linked = 1;  // any address stands for the linked-in library

}  // namespace

bool SharedLibrary::open() {
    if (!handle_ && fileName_ == PLUMTALLY_MIXER_LIBRARY) handle_ = &g_linked;
    if (!handle_) std::fprintf(stderr, "plumtally: %s is not part of the browser build\n", fileName_.c_str());
    return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    for (const Linked& l : kLinked)
        if (std::strcmp(l.name, name) == 0) return l.address;
    std::fprintf(stderr, "plumtally: %s has no %s\n", fileName_.c_str(), name);
    return nullptr;
}

}  // namespace eng
