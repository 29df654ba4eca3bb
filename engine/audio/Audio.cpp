/*
 * Plays music and sound effects for the game through one of two interchangeable players.
 * AudioEngine records requests in the event log, keeps the volumes and the current music name,
 * resolves file names to paths and passes the work to its Backend. VirtualBackend makes no sound
 * and only tracks, on the engine clock, how long each file would last; MixerBackend drives
 * SDL_mixer, loaded at run time, and caches the decoded files. Effects are known by ids that start
 * at 1, with 0 meaning that nothing was played. Without a backend, after end, playback calls do
 * nothing.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>
#include <unordered_map>

#include "engine/audio/SoundLength.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/platform/SharedLibrary.h"
#include "engine/storage/FileUtils.h"

namespace eng {

namespace {

// Enough channels that the menu's number parade, voices and button sounds overlap freely;
// when all are busy the oldest effect gives way so the newest is always heard.
constexpr int kEffectChannels = 32;

// Which player the constructor of AudioEngine builds. useVirtualPlayer sets it before it first
// touches the instance.
bool gVirtualPlayer = true;

// Time in seconds for the virtual player. The director's clock is preferred, so that virtual
// sounds keep step with the engine; the system's steady clock is used when there is none.
double engineNow() {
    if (Clock* clock = Director::getInstance()->getClock()) return clock->monotonic();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string formatVolume(const char* prefix, float v) {
    char buf[48];
    // The %g format drops trailing zeros, so the log shows "volume 0.5" and "volume 1".
    std::snprintf(buf, sizeof buf, "%s%g", prefix, double(v));
    return buf;
}

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Warns once per file that cannot be found or decoded; the game goes on silently.
void reportMissing(const std::string& file, const char* why) {
    static std::mutex m;
    static std::set<std::string> seen;
    std::lock_guard<std::mutex> lock(m);
    // insert reports success only for a name not seen before. The reason is not part of the key,
    // so a second, different failure of the same file stays quiet.
    if (seen.insert(file).second) std::fprintf(stderr, "sound %s: %s\n", file.c_str(), why);
}

}  // namespace

// What differs between the device player and the headless one; the engine front-end
// does the recording and the bookkeeping common to both.
struct AudioEngine::Backend {
    // Backends are destroyed through a pointer to this base, and the mixer's destructor has to run
    // to close the device.
    virtual ~Backend() = default;
    virtual void preloadMusic(const std::string& path) = 0;
    // Returns false if the music could not be started.
    virtual bool playMusic(const std::string& path, bool loop, float volume) = 0;
    virtual void stopMusic(bool release) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void rewindMusic() = 0;
    virtual bool musicPlaying() const = 0;
    virtual void setMusicVolume(float v) = 0;

    // Returns the id for later calls, or 0 if the effect could not be played.
    virtual unsigned playEffect(const std::string& path, bool loop, float pan, float volume) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual size_t playingCount() const = 0;
    // The virtual player decodes no effects into memory, so it keeps this default.
    virtual size_t decodedEffectBytes() const { return 0; }
    virtual bool isVirtual() const = 0;
};

namespace {

// Guards gDurations below.
std::mutex gDurationMutex;
std::unordered_map<std::string, double> gDurations;

// Length of a sound in seconds, measured on first request and then remembered by path. An empty
// path gives 0, which callers treat as nothing to play.
double cachedDuration(const std::string& path) {
    if (path.empty()) return 0;
    {
        std::lock_guard<std::mutex> lock(gDurationMutex);
        auto it = gDurations.find(path);
        if (it != gDurations.end()) return it->second;
    }
    // Reading and measuring happen outside the lock, so other threads are not held up. Two threads
    // may both measure the same file, and the later one just stores its result over the first. A
    // length of 0 is remembered too, so such a file is not read again.
    const double d = soundDuration(FileUtils::getInstance()->getDataFromFile(path));
    std::lock_guard<std::mutex> lock(gDurationMutex);
    gDurations[path] = d;
    return d;
}

// ---- headless: sounds run on the engine clock for as long as their files last ----------

class VirtualBackend : public AudioEngine::Backend {
public:
    struct Sound {
        std::string path;
        double start = 0;      // engine time at which the sound (virtually) began
        double length = 0;
        bool loop = false;
        bool paused = false;
        double pausedAt = 0;
        uint64_t order = 0;    // start order, oldest first
        // Whether the sound has run its length. A paused sound is judged by the moment it was
        // paused: started at 10 with a length of 3 and paused at 12, it has played 2 seconds and
        // does not end however long the pause lasts. A loop has no end.
        bool ended(double now) const {
            if (loop) return false;
            const double t = paused ? pausedAt : now;
            return t - start >= length;
        }
    };

    // Only the length is fetched, so that a later play need not read the file.
    void preloadMusic(const std::string& path) override { cachedDuration(path); }

    bool playMusic(const std::string& path, bool loop, float) override {
        // The old music goes first, so a file that cannot be played leaves silence and not the
        // previous tune.
        music_.reset();
        const double length = cachedDuration(path);
        if (length <= 0) return false;
        Sound s;
        s.path = path;
        s.start = engineNow();
        s.length = length;
        s.loop = loop;
        music_ = s;
        return true;
    }
    void stopMusic(bool) override { music_.reset(); }
    void pauseMusic() override {
        // Music that has already run out is not paused; otherwise pausedAt would be a time after
        // its end.
        if (music_ && !music_->paused && !music_->ended(engineNow())) {
            music_->paused = true;
            music_->pausedAt = engineNow();
        }
    }
    void resumeMusic() override {
        if (music_ && music_->paused) {
            // The start is moved forward by the length of the pause. Started at 10, paused at 12
            // and resumed at 20, it gets a start of 18 and has still played 2 seconds.
            music_->start += engineNow() - music_->pausedAt;
            music_->paused = false;
        }
    }
    void rewindMusic() override {
        if (music_) {
            // Paused music stays paused. Its start is set to the moment of the pause, so that it
            // counts as having played 0 seconds and begins anew on resume.
            music_->start = music_->paused ? music_->pausedAt : engineNow();
        }
    }
    // Paused music counts as playing, as it does in the mixer player.
    bool musicPlaying() const override { return music_ && !music_->ended(engineNow()); }
    void setMusicVolume(float) override {}

    unsigned playEffect(const std::string& path, bool loop, float, float) override {
        const double length = cachedDuration(path);
        if (length <= 0) return 0;
        // Ended effects are cleared out here, before the count, so that they do not take up places
        // and push out one that is still running.
        sweep();
        if (effects_.size() >= size_t(kEffectChannels)) {
            // The list is full, hence not empty, and the effect with the lowest start order gives
            // way. Its id then matches nothing, and later calls with it do nothing.
            auto oldest = std::min_element(effects_.begin(), effects_.end(),
                                           [](auto& a, auto& b) { return a.second.order < b.second.order; });
            effects_.erase(oldest);
        }
        Sound s;
        s.path = path;
        s.start = engineNow();
        s.length = length;
        s.loop = loop;
        s.order = ++counter_;
        const unsigned id = nextId_++;
        effects_[id] = s;
        return id;
    }
    void stopEffect(unsigned id) override { effects_.erase(id); }
    void pauseEffect(unsigned id) override {
        auto it = effects_.find(id);
        // A second pause must not move pausedAt, or the time between the two pauses would count as
        // played.
        if (it != effects_.end() && !it->second.paused) {
            it->second.paused = true;
            it->second.pausedAt = engineNow();
        }
    }
    void resumeEffect(unsigned id) override {
        auto it = effects_.find(id);
        if (it != effects_.end() && it->second.paused) {
            // Same shift of the start as in resumeMusic.
            it->second.start += engineNow() - it->second.pausedAt;
            it->second.paused = false;
        }
    }
    void stopAll() override { effects_.clear(); }
    void pauseAll() override {
        // pauseEffect looks the entry up again and changes its fields but leaves the map's
        // structure alone, so the loop stays valid.
        for (auto& [id, s] : effects_) pauseEffect(id);
    }
    void resumeAll() override {
        for (auto& [id, s] : effects_) resumeEffect(id);
    }
    void preloadEffect(const std::string& path) override { cachedDuration(path); }
    // Unloading a file also ends the effects that are playing it, as in the mixer player.
    void unloadEffect(const std::string& path) override {
        for (auto it = effects_.begin(); it != effects_.end();)
            it = it->second.path == path ? effects_.erase(it) : std::next(it);
    }
    size_t playingCount() const override {
        const double now = engineNow();
        // Ended effects stay in the map until the next playEffect sweeps them out, so they are
        // left out of the count here.
        return size_t(std::count_if(effects_.begin(), effects_.end(),
                                    [&](auto& e) { return !e.second.ended(now) && !e.second.paused; }));
    }
    bool isVirtual() const override { return true; }

private:
    void sweep() {
        const double now = engineNow();
        for (auto it = effects_.begin(); it != effects_.end();) it = it->second.ended(now) ? effects_.erase(it) : std::next(it);
    }
    std::optional<Sound> music_;
    std::map<unsigned, Sound> effects_;
    unsigned nextId_ = 1;
    uint64_t counter_ = 0;
};

// ---- window: SDL_mixer on the sound device ------------------------------------------------
// SDL_mixer has no per-effect pitch; the pitch argument is accepted and ignored.

// SDL_mixer's functions, from the library opened when the window's sound starts (see
// SharedLibrary): headless runs play through the virtual player and never open it.
struct MixerApi {
    // The decltype takes each signature from the SDL_mixer header without calling the function, so
    // the program does not need the library in order to link.
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_GetChunk) GetChunk = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&Mix_RewindMusic) RewindMusic = nullptr;
    decltype(&Mix_SetPanning) SetPanning = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;

    // Succeeds only if the library opens and all the functions are found; the first failure ends
    // the chain. A new function pointer above needs its own line here, or it stays null.
    bool load(SharedLibrary& lib) {
        return lib.open() &&
               lib.bind(AllocateChannels, "Mix_AllocateChannels") &&
               lib.bind(CloseAudio, "Mix_CloseAudio") &&
               lib.bind(FreeChunk, "Mix_FreeChunk") &&
               lib.bind(FreeMusic, "Mix_FreeMusic") &&
               lib.bind(GetChunk, "Mix_GetChunk") &&
               lib.bind(HaltChannel, "Mix_HaltChannel") &&
               lib.bind(HaltMusic, "Mix_HaltMusic") &&
               lib.bind(Init, "Mix_Init") &&
               lib.bind(LoadMUS_RW, "Mix_LoadMUS_RW") &&
               lib.bind(LoadWAV_RW, "Mix_LoadWAV_RW") &&
               lib.bind(OpenAudio, "Mix_OpenAudio") &&
               lib.bind(Pause, "Mix_Pause") &&
               lib.bind(PauseMusic, "Mix_PauseMusic") &&
               lib.bind(PlayChannel, "Mix_PlayChannel") &&
               lib.bind(PlayMusic, "Mix_PlayMusic") &&
               lib.bind(Playing, "Mix_Playing") &&
               lib.bind(PlayingMusic, "Mix_PlayingMusic") &&
               lib.bind(Quit, "Mix_Quit") &&
               lib.bind(Resume, "Mix_Resume") &&
               lib.bind(ResumeMusic, "Mix_ResumeMusic") &&
               lib.bind(RewindMusic, "Mix_RewindMusic") &&
               lib.bind(SetPanning, "Mix_SetPanning") &&
               lib.bind(Volume, "Mix_Volume") &&
               lib.bind(VolumeMusic, "Mix_VolumeMusic");
    }
};

class MixerBackend : public AudioEngine::Backend {
public:
    // Each failure returns early with a message and leaves open_ false. The player then exists but
    // stays silent, and the game can carry on.
    MixerBackend() {
        mix_ = loadOnce<MixerApi>(ENG_MIXER_LIBRARY);
        if (!mix_) {
            std::fprintf(stderr, "no sound: the sound mixer library is missing\n");
            return;
        }
        // The audio part of SDL is started only if nobody has done so yet.
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
            return;
        }
        mix_->Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (mix_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            // Mix_GetError is a macro for SDL's own SDL_GetError, so it needs no entry in
            // MixerApi.
            std::fprintf(stderr, "no sound device: %s\n", Mix_GetError());
            return;
        }
        // Set only once the device is open. The methods below check it directly or through the
        // load functions and channelOf, which refuse to work without it.
        open_ = true;
        mix_->AllocateChannels(kEffectChannels);
        // One entry for each mixer channel, with the channel number as the index.
        channels_.assign(kEffectChannels, Channel{});
    }
    ~MixerBackend() override {
        if (!open_) return;
        // Playback is halted before the data is freed, and the data is freed before the device
        // closes.
        mix_->HaltChannel(-1);
        mix_->HaltMusic();
        for (auto& [path, chunk] : chunks_) mix_->FreeChunk(chunk);
        for (auto& [path, music] : musics_) mix_->FreeMusic(music);
        mix_->CloseAudio();
        mix_->Quit();
    }

    void preloadMusic(const std::string& path) override { loadMusic(path); }
    bool playMusic(const std::string& path, bool loop, float volume) override {
        Mix_Music* m = loadMusic(path);
        // Covers a closed device too, since loadMusic then returns null.
        if (!m) return false;
        // Maps 0..1 onto the mixer's scale, which ends at 128: a volume of 0.5 becomes 64.
        mix_->VolumeMusic(int(clamp01(volume) * MIX_MAX_VOLUME));
        // One pass is 1 in SDL_mixer's count (0 is taken as 1 too); -1 loops forever.
        return mix_->PlayMusic(m, loop ? -1 : 1) == 0;
    }
    void stopMusic(bool release) override {
        if (!open_) return;
        mix_->HaltMusic();
        // Frees all the music loaded so far and not just the current piece. The next play has to
        // load its file again.
        if (release) {
            for (auto& [path, music] : musics_) mix_->FreeMusic(music);
            musics_.clear();
        }
    }
    void pauseMusic() override {
        if (open_) mix_->PauseMusic();
    }
    void resumeMusic() override {
        if (open_) mix_->ResumeMusic();
    }
    void rewindMusic() override {
        if (open_) mix_->RewindMusic();
    }
    // Mix_PlayingMusic counts paused music as playing, which is what callers expect.
    bool musicPlaying() const override { return open_ && mix_->PlayingMusic() != 0; }
    void setMusicVolume(float v) override {
        if (open_) mix_->VolumeMusic(int(clamp01(v) * MIX_MAX_VOLUME));
    }

    unsigned playEffect(const std::string& path, bool loop, float pan, float volume) override {
        Mix_Chunk* chunk = loadChunk(path);
        if (!chunk) return 0;
        // Noted before playing, as a new chunk has no entry yet and keepWithinBudget sorts by this
        // number.
        lastPlayed_[path] = ++counter_;
        // Channel -1 asks for any free one. For effects the last argument counts the extra
        // repeats, so 0 plays once, unlike the count for music above.
        int channel = mix_->PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            // Every channel busy: the oldest effect gives way.
            int oldest = 0;
            for (int c = 1; c < kEffectChannels; ++c)
                if (channels_[c].order < channels_[oldest].order) oldest = c;
            // The channel is emptied and then asked for by number, so that the new effect gets the
            // one just freed.
            mix_->HaltChannel(oldest);
            channel = mix_->PlayChannel(oldest, chunk, loop ? -1 : 0);
            if (channel < 0) return 0;
        }
        // Panning turns down the far side and leaves the near one at full level. A pan of 0.5
        // gives left 127 and right 255, -1 gives 255 and 0, and the middle gives 255 on both.
        const float p = pan < -1 ? -1 : pan > 1 ? 1 : pan;
        const Uint8 left = Uint8(p > 0 ? 255 * (1 - p) : 255);
        const Uint8 right = Uint8(p < 0 ? 255 * (1 + p) : 255);
        // Panning and volume belong to the channel and outlast an effect, so both are set for each
        // play, even to their defaults.
        mix_->SetPanning(channel, left, right);
        mix_->Volume(channel, int(clamp01(volume) * MIX_MAX_VOLUME));
        const unsigned id = nextId_++;
        // Replaces the id of the channel's earlier effect, so a late stop or pause for that one
        // cannot hit the new sound.
        channels_[channel] = Channel{id, ++counter_};
        return id;
    }
    void stopEffect(unsigned id) override {
        if (int c = channelOf(id); c >= 0) mix_->HaltChannel(c);
    }
    void pauseEffect(unsigned id) override {
        if (int c = channelOf(id); c >= 0) mix_->Pause(c);
    }
    void resumeEffect(unsigned id) override {
        if (int c = channelOf(id); c >= 0) mix_->Resume(c);
    }
    void stopAll() override {
        if (open_) mix_->HaltChannel(-1);
    }
    void pauseAll() override {
        if (open_) mix_->Pause(-1);
    }
    void resumeAll() override {
        if (open_) mix_->Resume(-1);
    }
    void preloadEffect(const std::string& path) override {
        // Marked only if loading worked. The mark exempts the file from the memory budget until it
        // is unloaded.
        if (loadChunk(path)) preloaded_.insert(path);
    }
    void unloadEffect(const std::string& path) override {
        auto it = chunks_.find(path);
        if (it == chunks_.end()) return;
        // The channels still using this data are halted before forget frees it.
        for (int c = 0; c < kEffectChannels; ++c)
            if (mix_->GetChunk(c) == it->second) mix_->HaltChannel(c);
        forget(it);
    }
    size_t decodedEffectBytes() const override {
        size_t bytes = 0;
        // alen is the size of the decoded samples in bytes, preloaded effects included.
        for (const auto& [path, chunk] : chunks_) bytes += chunk->alen;
        return bytes;
    }
    size_t playingCount() const override { return open_ ? size_t(mix_->Playing(-1)) : 0; }
    bool isVirtual() const override { return false; }

private:
    struct Channel {
        unsigned id = 0;
        uint64_t order = 0;
    };
    // Finds the channel on which an effect is still running, or -1. Id 0 is refused because it is
    // also the value in channels that have not been used yet.
    int channelOf(unsigned id) const {
        if (!open_ || id == 0) return -1;
        // An id stays in its entry after the effect has ended, so the mixer is asked as well
        // whether the channel is still active.
        for (int c = 0; c < kEffectChannels; ++c)
            if (channels_[c].id == id && mix_->Playing(c)) return c;
        return -1;
    }
    // Returns the decoded effect from the cache or loads it, and null on failure. An empty path
    // has already been reported by resolve, so it passes without a message.
    Mix_Chunk* loadChunk(const std::string& path) {
        if (!open_ || path.empty()) return nullptr;
        auto it = chunks_.find(path);
        if (it != chunks_.end()) return it->second;
        // The 1 tells SDL_mixer to close the opened file itself once it has read it.
        Mix_Chunk* chunk = mix_->LoadWAV_RW(FileUtils::getInstance()->openFile(path), 1);
        if (!chunk) {
            reportMissing(path, Mix_GetError());
            return nullptr;
        }
        // Room is made before the new chunk enters the map, so it cannot be picked for removal
        // itself.
        keepWithinBudget(chunk->alen);
        chunks_[path] = chunk;
        return chunk;
    }

    // Effects are decoded whole (about 176 kB a second of sound). The preloaded ones stay;
    // of the others (the voices, one file per line spoken) the least recently played that
    // are not playing give way once together they pass the budget, so an afternoon of play
    // does not keep every line it ever spoke.
    static constexpr size_t kEffectBudget = 8u << 20;
    // The budget is 8 MB, about 47 seconds of sound at the rate above. If 7 MB are kept and 2 MB
    // come in, the sum is 9; dropping the oldest idle effect of 1.5 MB brings it to 7.5 and the
    // loop ends. Playing effects count but are not dropped, so the sum can stay above the budget
    // for a while.
    void keepWithinBudget(size_t incoming) {
        size_t kept = incoming;
        std::vector<std::pair<uint64_t, std::string>> candidates;
        for (const auto& [path, chunk] : chunks_) {
            if (preloaded_.count(path)) continue;
            kept += chunk->alen;
            if (!playing(chunk)) candidates.push_back({lastPlayed_[path], path});
        }
        // Pairs sort by their first part, the play order, so the least recently played comes
        // first.
        std::sort(candidates.begin(), candidates.end());
        for (const auto& [order, path] : candidates) {
            if (kept <= kEffectBudget) break;
            auto it = chunks_.find(path);
            kept -= it->second->alen;
            // Erases from chunks_, which is why the choice was first gathered in a separate list
            // and is not made while walking the map.
            forget(it);
        }
    }
    bool playing(Mix_Chunk* chunk) const {
        // Both tests are needed: a channel still names its last chunk after that has finished.
        for (int c = 0; c < kEffectChannels; ++c)
            if (mix_->Playing(c) && mix_->GetChunk(c) == chunk) return true;
        return false;
    }
    // Frees one effect and drops all records of it. No channel may be playing it: unloadEffect
    // halts those first, and keepWithinBudget picks idle ones. The map entry goes last, because
    // the other two erases use its key.
    void forget(std::map<std::string, Mix_Chunk*>::iterator it) {
        mix_->FreeChunk(it->second);
        preloaded_.erase(it->first);
        lastPlayed_.erase(it->first);
        chunks_.erase(it);
    }
    // Works like loadChunk but without a budget: music stays loaded until stopMusic is told to
    // release it or the player is destroyed.
    Mix_Music* loadMusic(const std::string& path) {
        if (!open_ || path.empty()) return nullptr;
        auto it = musics_.find(path);
        if (it != musics_.end()) return it->second;
        Mix_Music* m = mix_->LoadMUS_RW(FileUtils::getInstance()->openFile(path), 1);
        if (!m) {
            reportMissing(path, Mix_GetError());
            return nullptr;
        }
        musics_[path] = m;
        return m;
    }

    // Stays null if the library could not be loaded; open_ is false then, and nothing calls
    // through it.
    const MixerApi* mix_ = nullptr;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> preloaded_;                  // asked for by preloadEffect
    std::map<std::string, uint64_t> lastPlayed_;       // play order, for the budget
    std::map<std::string, Mix_Music*> musics_;
    std::vector<Channel> channels_;
    unsigned nextId_ = 1;
    // One counter serves both lastPlayed_ and the channels' start order; only the comparison
    // within each matters.
    uint64_t counter_ = 0;
};

// Kept outside the backend, so the volumes survive a change of player and a call to end.
struct State {
    std::string musicFile;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
};
State gState;

std::unique_ptr<AudioEngine::Backend> makeBackend(bool virtualPlayer) {
    if (virtualPlayer) return std::make_unique<VirtualBackend>();
    return std::make_unique<MixerBackend>();
}

// Turns a file name into a full path. If the file is not found this is reported under the name the
// caller used, and the empty result makes the backends play nothing.
std::string resolve(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) reportMissing(file, "not found");
    return path;
}

}  // namespace

AudioEngine::AudioEngine() : backend_(makeBackend(gVirtualPlayer)) {}

AudioEngine* AudioEngine::getInstance() {
    // The object is not deleted, so its backend is closed by end or by a change of player.
    static AudioEngine* instance = new AudioEngine();  // lives to process end, like the device
    return instance;
}

void AudioEngine::useVirtualPlayer(bool virtualPlayer) {
    // Set before getInstance, so that a first use builds the right player at once and the check
    // below finds nothing to change.
    gVirtualPlayer = virtualPlayer;
    AudioEngine* engine = getInstance();
    if (!engine->backend_ || engine->backend_->isVirtual() != virtualPlayer) {
        // The old player is torn down before the new one is made, so a device it holds is closed
        // first. The new player has no music, hence the cleared name.
        engine->backend_.reset();
        engine->backend_ = makeBackend(virtualPlayer);
        gState.musicFile.clear();
    }
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    if (backend_) backend_->preloadMusic(resolve(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    EventLog::instance().add("music", "play " + file + (loop ? " loop" : ""));
    // Holds the name as requested and not the resolved path. It is set whether or not the backend
    // manages to play the file.
    gState.musicFile = file;
    if (backend_) backend_->playMusic(resolve(file), loop, gState.musicVolume);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    EventLog::instance().add("music", "stop");
    gState.musicFile.clear();
    if (backend_) backend_->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    EventLog::instance().add("music", "pause");
    if (backend_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    EventLog::instance().add("music", "resume");
    if (backend_) backend_->resumeMusic();
}

void AudioEngine::rewindBackgroundMusic() {
    EventLog::instance().add("music", "rewind");
    if (backend_) backend_->rewindMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const { return backend_ && backend_->musicPlaying(); }

float AudioEngine::getBackgroundMusicVolume() const { return gState.musicVolume; }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is what gets stored, logged and applied: a request for 1.5 appears in the
    // log as "volume 1".
    gState.musicVolume = clamp01(volume);
    EventLog::instance().add("music", formatVolume("volume ", gState.musicVolume));
    if (backend_) backend_->setMusicVolume(gState.musicVolume);
}

const std::string& AudioEngine::currentMusicFile() const { return gState.musicFile; }

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    EventLog::instance().add("effect", "play " + file + (loop ? " loop" : ""));
    if (!backend_) return 0;
    // The two volumes multiply: 0.8 for effects with a gain of 0.5 plays at 0.4. The product is
    // fixed when the effect starts.
    return backend_->playEffect(resolve(file), loop, pan, gState.effectsVolume * clamp01(gain));
}

void AudioEngine::stopEffect(unsigned id) {
    // Id 0 comes from an effect that was not played, so callers can pass on the result of
    // playEffect unchecked.
    if (backend_ && id) backend_->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id) {
    if (backend_ && id) backend_->pauseEffect(id);
}

void AudioEngine::resumeEffect(unsigned id) {
    if (backend_ && id) backend_->resumeEffect(id);
}

void AudioEngine::stopAllEffects() {
    EventLog::instance().add("effect", "stop all");
    if (backend_) backend_->stopAll();
}

void AudioEngine::pauseAllEffects() {
    if (backend_) backend_->pauseAll();
}

void AudioEngine::resumeAllEffects() {
    if (backend_) backend_->resumeAll();
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (backend_) backend_->preloadEffect(resolve(file));
}

void AudioEngine::unloadEffect(const std::string& file) {
    // Looks the path up directly and not through resolve, so unloading a file that does not exist
    // prints no warning.
    if (backend_) backend_->unloadEffect(FileUtils::getInstance()->fullPathForFilename(file));
}

float AudioEngine::getEffectsVolume() const { return gState.effectsVolume; }

void AudioEngine::setEffectsVolume(float volume) {
    // Only effects started from now on use the new value; those already playing keep theirs,
    // unlike music, whose volume is passed on at once.
    gState.effectsVolume = clamp01(volume);
    EventLog::instance().add("effect", formatVolume("volume ", gState.effectsVolume));
}

// Goes to the length cache and not to a backend, so it gives the same answer with either player
// and also after end. An unknown file gives 0 without a warning.
double AudioEngine::getDuration(const std::string& file) const {
    return cachedDuration(FileUtils::getInstance()->fullPathForFilename(file));
}

size_t AudioEngine::playingEffectCount() const { return backend_ ? backend_->playingCount() : 0; }

size_t AudioEngine::decodedEffectBytes() const { return backend_ ? backend_->decodedEffectBytes() : 0; }

// Closes the player but keeps the instance and the volumes. useVirtualPlayer builds a new backend
// when it finds none.
void AudioEngine::end() {
    backend_.reset();
    gState.musicFile.clear();
    // A later start (another app instance in the same process) gets a fresh backend.
    backend_ = nullptr;
}

}  // namespace eng
