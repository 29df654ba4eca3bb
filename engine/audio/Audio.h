// One music channel and any number of effects. In the window it plays through
// SDL_mixer; headless a virtual player that knows each file's length on the engine
// clock. Both record what starts and stops in the EventLog ("music", "effect").
#pragma once
#include <memory>
#include <string>

namespace eng {

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Backend choice, made once by the platform before the app starts.
    static void useVirtualPlayer(bool virtualPlayer);

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // True while music plays, also while it is paused (as SDL_mixer counts it).
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);
    const std::string& currentMusicFile() const;

    // Returns an id for stopEffect; 0 when the file cannot be played.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);
    // Length in seconds of a sound file of the pack (0 when unknown).
    double getDuration(const std::string& file) const;
    size_t playingEffectCount() const;
    // Decoded effect data the device player holds (the virtual player decodes nothing).
    size_t decodedEffectBytes() const;

    void end();  // releases everything (process end)

    struct Backend;

private:
    AudioEngine();
    std::unique_ptr<Backend> backend_;
};

}  // namespace eng
