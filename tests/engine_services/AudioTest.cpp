// The headless player: lengths read from real MP3/WAV files made here with sox and lame,
// sounds that end on the engine clock, and what both backends record.
#include <cmath>
#include <cstdlib>

#include "ServicesFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundLength.h"
#include "engine/core/EventLog.h"
#include "engine/storage/FileUtils.h"

using namespace eng;

namespace {

// The tests call the shared AudioEngine and check what it reports back: durations, playing flags,
// effect counts, decoded bytes and event log entries. Each test starts on the virtual player with
// nothing playing and an empty log, and the device tests switch to the real player and back
// through a local guard. Sample files are made by shell commands in the test's own directory, so a
// test first asks whether both tools exist and skips itself otherwise. In the virtual tests time
// passes only through advance(), so ten seconds of silence need no real wait.
bool haveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

class AudioTest : public ServicesTest {
protected:
    // The log is cleared last, because stopping what an earlier test left playing can itself write
    // entries, and the tests compare the log from its first entry.
    void SetUp() override {
        ServicesTest::SetUp();
        AudioEngine::useVirtualPlayer(true);
        audio()->stopAllEffects();
        audio()->stopBackgroundMusic();
        EventLog::instance().clear();
    }
    AudioEngine* audio() { return AudioEngine::getInstance(); }
    // A sine tone of `seconds` as WAV, optionally encoded to MP3 with extra lame options.
    bool makeSound(const std::string& name, double seconds, const std::string& lameOptions = "") {
        // The tone is written to the name plus ".wav" first, so "tone.wav" starts as
        // "tone.wav.wav" and is renamed below, while "song.mp3" is encoded from "song.mp3.wav",
        // which stays beside it. dir() is joined without a separator and so has to end in one.
        const std::string wav = dir() + name + ".wav";
        std::string cmd = "sox -n -r 44100 -c 1 -b 16 '" + wav + "' synth " + std::to_string(seconds) + " sine 440";
        if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) return false;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".wav") return std::rename(wav.c_str(), (dir() + name).c_str()) == 0;
        // The options stand outside the quotes so that the shell splits them into separate
        // arguments; the paths are quoted and must not contain a single quote themselves.
        cmd = "lame --quiet " + lameOptions + " '" + wav + "' '" + dir() + name + "'";
        return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
    }
    std::vector<std::string> log(const char* category) {
        std::vector<std::string> out;
        // Entries keep their logged order and other categories are skipped, so a test can compare
        // a whole sequence without unrelated entries in between.
        for (auto& e : EventLog::instance().take())
            if (e.category == category) out.push_back(e.what);
        return out;
    }
};

TEST_F(AudioTest, LengthsOfGeneratedFiles) {
    if (!haveTool("sox") || !haveTool("lame")) GTEST_SKIP() << "sox and lame are needed to make the sample files";
    struct Case {
        const char* name;
        double seconds;
        const char* lame;
        double tolerance;
    } cases[] = {
        // The encoder's tag says how much delay and padding to drop: exact to the sample.
        {"cbr.mp3", 1.0, "-b 128", 0.001},
        {"vbr.mp3", 2.5, "-V 2", 0.001},
        {"tagged.mp3", 1.0, "--add-id3v2 --tt title --ta artist", 0.001},
        // Frames too small for that tag (MPEG-2, 576 samples): whole frames, a little long.
        {"low.mp3", 0.3, "-b 32 --resample 16", 0.12},
        {"tone.wav", 0.75, "", 0.0001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(makeSound(c.name, c.seconds, c.lame));
        const double d = audio()->getDuration(c.name);
        // The lower bound is 1 ms for all cases, only the upper one varies. For "low.mp3" the
        // result may lie between 0.299 and 0.42: a frame of 576 samples at 16 kHz lasts 36 ms, so
        // the 0.12 s leaves room for about three extra frames.
        EXPECT_GE(d, c.seconds - 0.001);
        EXPECT_LE(d, c.seconds + c.tolerance);
    }
    EXPECT_EQ(audio()->getDuration("absent.mp3"), 0.0);
    // A frame header starts with eleven set bits, so nearly every offset in this file looks like
    // the start of a frame. The reader has to check the rest of the header before it counts any
    // length.
    writeFile("noise.mp3", std::string(4096, '\xFF'));
    EXPECT_EQ(audio()->getDuration("noise.mp3"), 0.0) << "bytes that do not chain into frames are no audio";
}

TEST_F(AudioTest, MusicEndsOnTheEngineClockAndCountsWhilePaused) {
    if (!haveTool("sox") || !haveTool("lame")) GTEST_SKIP() << "sox and lame are needed to make the sample files";
    ASSERT_TRUE(makeSound("song.mp3", 1.0));
    const double len = audio()->getDuration("song.mp3");

    audio()->setBackgroundMusicVolume(0.5f);
    audio()->playBackgroundMusic("song.mp3", false);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->currentMusicFile(), "song.mp3");
    advance(len / 2);
    audio()->pauseBackgroundMusic();
    advance(10);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying()) << "paused music still counts as playing";
    audio()->resumeBackgroundMusic();
    // With a length of 1 s, 0.5 s have played before the pause and 0.45 s after it, which makes
    // 0.95 s and is still playing. The next step reaches 1.05 s. The ten paused seconds must not
    // count, or the music would have ended long before.
    advance(len / 2 - 0.05);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    advance(0.1);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << "music played once has ended";

    audio()->playBackgroundMusic("song.mp3", true);
    advance(30);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    audio()->playBackgroundMusic("absent.mp3", true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << "a missing file plays nothing";
    // A natural end writes no entry: "resume" is followed directly by the second play. The missing
    // file is logged all the same, since the log records what was asked for.
    EXPECT_EQ(log("music"), (std::vector<std::string>{"volume 0.5", "play song.mp3", "pause", "resume", "play song.mp3 loop",
                                                      "stop", "play absent.mp3 loop"}));
}

TEST_F(AudioTest, EffectsEndOnTheClockAndABurstKeepsTheNewest) {
    if (!haveTool("sox") || !haveTool("lame")) GTEST_SKIP() << "sox and lame are needed to make the sample files";
    ASSERT_TRUE(makeSound("ef_btn.mp3", 0.5));
    const unsigned once = audio()->playEffect("ef_btn.mp3");
    EXPECT_NE(once, 0u);
    EXPECT_EQ(audio()->playingEffectCount(), 1u);
    advance(audio()->getDuration("ef_btn.mp3") + 0.01);
    EXPECT_EQ(audio()->playingEffectCount(), 0u);
    EXPECT_EQ(audio()->playEffect("absent.mp3"), 0u);

    std::vector<unsigned> ids;
    // The effects loop, so none can end by itself, and a count below 40 can only come from the
    // limit on channels.
    for (int i = 0; i < 40; ++i) ids.push_back(audio()->playEffect("ef_btn.mp3", true));
    const size_t busy = audio()->playingEffectCount();
    EXPECT_GE(busy, 16u);
    EXPECT_LT(busy, 40u) << "a bounded number of channels";
    // Pausing serves as a probe: a paused effect is not counted, so the count drops by one only if
    // the id still owns a channel. The oldest id must leave the count unchanged.
    audio()->pauseEffect(ids.back());
    EXPECT_EQ(audio()->playingEffectCount(), busy - 1) << "the newest effect is playing";
    audio()->pauseEffect(ids.front());
    EXPECT_EQ(audio()->playingEffectCount(), busy - 1) << "the oldest gave way";
    audio()->stopAllEffects();
    EXPECT_EQ(audio()->playingEffectCount(), 0u);
    auto effects = log("effect");
    EXPECT_EQ(effects.front(), "play ef_btn.mp3");
    EXPECT_EQ(effects.back(), "stop all");
}

}  // namespace

namespace {

// The SDL_mixer backend on SDL's dummy audio device: the real decoder and channels.
TEST_F(AudioTest, DevicePlayerKeepsTheNewestOfABurstAndCountsPausedMusic) {
    if (!haveTool("sox") || !haveTool("lame")) GTEST_SKIP() << "sox and lame are needed to make the sample files";
    ASSERT_TRUE(makeSound("ef_btn.mp3", 0.5));
    ASSERT_TRUE(makeSound("bgmusic_menu.mp3", 2.0));
    // SDL reads this variable when audio is started, so it has to be set before the first call
    // that opens the device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine::useVirtualPlayer(false);
    // The destructor puts the virtual player back on every way out, including the early returns
    // made by a skip or a failed ASSERT.
    struct Back {
        ~Back() { AudioEngine::useVirtualPlayer(true); }
    } back;

    std::vector<unsigned> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(audio()->playEffect("ef_btn.mp3", true, 1.0f, -0.5f, 0.8f));
    // An id of 0 means that the effect was not started; the file itself was made successfully
    // above, so the test skips instead of failing.
    if (ids.back() == 0) GTEST_SKIP() << "no audio device could be opened";
    const size_t busy = audio()->playingEffectCount();
    EXPECT_GE(busy, 16u);
    EXPECT_LT(busy, 40u);
    // Here stopping is the probe: the count falls by one for an id that is still playing and stays
    // the same for one whose channel was given to a newer effect.
    audio()->stopEffect(ids.back());
    EXPECT_EQ(audio()->playingEffectCount(), busy - 1) << "the newest effect was playing";
    audio()->stopEffect(ids.front());
    EXPECT_EQ(audio()->playingEffectCount(), busy - 1) << "the oldest had given way";
    audio()->stopAllEffects();
    EXPECT_EQ(audio()->playingEffectCount(), 0u);

    audio()->playBackgroundMusic("bgmusic_menu.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying()) << "paused music counts as playing";
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

// Voices are one file per spoken line: a long time of play must not keep every one decoded.
TEST_F(AudioTest, DevicePlayerKeepsPreloadedEffectsAndOnlyTheRecentOthersDecoded) {
    if (!haveTool("sox") || !haveTool("lame")) GTEST_SKIP() << "sox and lame are needed to make the sample files";
    ASSERT_TRUE(makeSound("ef_btn.mp3", 0.5));
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(makeSound("voice" + std::to_string(i) + ".mp3", 6.0));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine::useVirtualPlayer(false);
    struct Back {
        ~Back() { AudioEngine::useVirtualPlayer(true); }
    } back;

    audio()->preloadEffect("ef_btn.mp3");
    // Only the preloaded button is decoded at this point, so this is its exact share, which is
    // subtracted from or added to the later totals.
    const size_t button = audio()->decodedEffectBytes();
    if (button == 0) GTEST_SKIP() << "no audio device could be opened";
    size_t voice = 0;
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(audio()->playEffect("voice" + std::to_string(i) + ".mp3"), 0u);
        // The first voice is measured as the growth over the button's share. Stopping after each
        // play matters too, as no earlier voice is then still sounding when the next one is
        // decoded.
        if (i == 0) voice = audio()->decodedEffectBytes() - button;
        audio()->stopAllEffects();
    }
    ASSERT_GT(voice, 6 * 44100 * 2u) << "a voice decodes to at least 6 s of 16-bit samples";
    const size_t held = audio()->decodedEffectBytes();
    EXPECT_LT(held, button + 8 * voice) << "every voice ever played is still decoded";
    // The bound is the button, 8 MiB (8,388,608 bytes) for the other effects, and one voice of
    // slack.
    EXPECT_LE(held, button + (8u << 20) + voice);
    // The preloaded effect was not the one to give way, and a voice given way plays again.
    audio()->unloadEffect("ef_btn.mp3");
    // The total falls by exactly the button's share only if the button was still decoded; had it
    // been dropped earlier, unloading it would change nothing.
    EXPECT_EQ(audio()->decodedEffectBytes(), held - button);
    EXPECT_NE(audio()->playEffect("voice0.mp3"), 0u);
}

}  // namespace
