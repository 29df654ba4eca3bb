// The picture vocabulary: the ring of 29 objects with the strip following the arrows,
// voices on the music channel, auto-play waiting for silence, and what is stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/GateSence.h"
#include "common/GameUtil.h"
#include "engine/Engine.h"
#include "games/game525/Game525GateSence.h"
#include "tests/support/AppFixture.h"

namespace {
// Builds the full file name the screen is expected to play, so voice("en", 7) is
// "game525_objen_7.mp3". The tests compare whole log lines, and a change in the naming on either
// side shows up as a failed match.
std::string voice(const char* lang, int n) {
    return "game525_obj" + std::string(lang) + "_" + std::to_string(n) + ".mp3";
}
}  // namespace

// Drives the real screen through taps and simulated time, then reads back what it shows and which
// music lines were logged. Numbers of objects run 1..29, while the list's items are indexed from
// 0, so object n is item n - 1.
class Vocabulary : public AppFixture {
protected:
    void SetUp() override { startToMenu(); }

    Game525GateSence* openOn(int item, bool autoPlay = false) {
        // A screen that fails to open gives nullptr, which is why the callers assert on the result
        // before using it.
        if (!show(Game525GateSence::createScene(item, autoPlay))) return nullptr;
        // Drops what the opening itself logged, including the first voice, so the next look at the
        // log holds only what the test's own taps caused.
        driver().takeLog();
        return layer<Game525GateSence>();
    }
    // "play FILE" lines of the music channel since the last look, and whether it stopped.
    std::vector<std::string> music() {
        std::vector<std::string> out;
        // Taking the log empties it for all categories, so lines other than music are gone after
        // this call, and a second call reports only what came later.
        for (const eng::LoggedEvent& e : driver().takeLog())
            if (e.category == "music") out.push_back(e.what);
        return out;
    }
    // The index is the list's own, counted from 0: object 7 is asked for as itemX(screen, 6).
    float itemX(Game525GateSence* screen, int index) {
        return driver().worldCenterOf(screen->getListView()->getItem(index)).x;
    }
    void tap(const eng::Node* node) { driver().tapAt(driver().worldCenterOf(node)); }
    static bool playing() { return eng::AudioEngine::getInstance()->isBackgroundMusicPlaying(); }
    static double length(const std::string& file) { return eng::AudioEngine::getInstance()->getDuration(file); }
};

TEST_F(Vocabulary, EntryStopsTheListMusicAndSpeaksTheStoredObject) {
    ASSERT_TRUE(show(GateSence::createScene(13)));
    driver().takeLog();
    GameUtil::isSoundOpen = false;  // the voices do not ask the music switch
    Game525GateSence* screen = openOn(7);
    // Switched back on before the first assertion, because a failing ASSERT leaves the test at
    // once and the static flag would stay off for the tests that follow.
    GameUtil::isSoundOpen = true;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getCurrent(), 7);
    EXPECT_EQ(screen->getChineseLabel()->getString(), screen->text("game525_objcn_7"));
    EXPECT_EQ(screen->getPinyinLabel()->getString(), "[" + screen->text("game525_objyb_7") + "]");
    EXPECT_FALSE(screen->getEnglishLabel()->getString().empty());
    EXPECT_NEAR(itemX(screen, 6), 400, 1.0) << "the stored object's thumbnail in the middle";
}

TEST_F(Vocabulary, AStoredObjectOutsideTheRingOpensTheFirst) {
    // 0 and 30 are the nearest values outside 1..29 on either side, and -4 stands for a negative
    // number further out.
    for (int stored : {0, 30, -4}) {
        SCOPED_TRACE(stored);
        Game525GateSence* screen = openOn(stored);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getCurrent(), 1);
        EXPECT_EQ(screen->getChineseLabel()->getString(), screen->text("game525_objcn_1"));
        EXPECT_TRUE(playing());
    }
}

TEST_F(Vocabulary, ArrowsWrapAtBothEndsWithTheStripFollowing) {
    // Where the strip stands when it opens centred on the first and on the last object.
    Game525GateSence* screen = openOn(1);
    ASSERT_NE(screen, nullptr);
    // Reference positions are taken from freshly opened screens, so the arrows can be checked
    // against the opening's own centring without working out offsets here.
    const eng::Vec2 atFirst = screen->getListView()->getInnerContainerPosition();
    screen = openOn(29);
    ASSERT_NE(screen, nullptr);
    const eng::Vec2 atLast = screen->getListView()->getInnerContainerPosition();
    // If both ends gave the same position, the later comparisons would pass even with a strip that
    // never moved.
    ASSERT_NE(atFirst, atLast);

    // The screen still stands on 29 from the second opening, so one step forward has to wrap to 1.
    tap(screen->getNextArrow());
    EXPECT_EQ(screen->getCurrent(), 1);
    EXPECT_EQ(screen->getListView()->getInnerContainerPosition(), atFirst);
    EXPECT_EQ(screen->getChineseLabel()->getString(), screen->text("game525_objcn_1"));
    EXPECT_EQ(music(), (std::vector<std::string>{"stop", "play " + voice("en", 1)}));

    tap(screen->getPrevArrow());
    EXPECT_EQ(screen->getCurrent(), 29);
    EXPECT_EQ(screen->getListView()->getInnerContainerPosition(), atLast);
    tap(screen->getPrevArrow());
    EXPECT_EQ(screen->getCurrent(), 28);
    EXPECT_EQ(screen->getChineseLabel()->getString(), screen->text("game525_objcn_28"));

    // From 28, sixteen steps lead to 44, which is 15 after taking off one round of 29. The run
    // crosses the end of the ring on its way and stops where thumbnails lie on both sides.
    for (int i = 0; i < 16; ++i) tap(screen->getNextArrow());
    EXPECT_EQ(screen->getCurrent(), 15);
    EXPECT_NEAR(itemX(screen, 14), 400, 1.0) << "a middle object stands in the middle";
}

// Whichever way the child moves, the panel shows one object whole: its picture and all
// three of its names, and its English name is what is heard.
TEST_F(Vocabulary, EveryWayOfMovingShowsTheNewObjectsPictureAndAllItsNames) {
    enum Move { Next, Prev, Thumbnail };
    // Each row opens on `from`, makes one move and expects `to`. The arrow rows take both
    // directions at both ends of the ring, wrapping and not; the thumbnail rows pick near
    // neighbours, so the target is close to where the strip opens.
    const struct {
        const char* what;
        int from;
        Move move;
        int to;
    } cases[] = {
        {"next from the first", 1, Next, 2},          {"previous from the first", 1, Prev, 29},
        {"next from the last", 29, Next, 1},          {"previous from the last", 29, Prev, 28},
        {"a thumbnail near the start", 1, Thumbnail, 3}, {"a thumbnail near the end", 29, Thumbnail, 27},
        {"the thumbnail beside the middle", 15, Thumbnail, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Where the strip stands when it opens on the object moved to, and on the one left.
        Game525GateSence* screen = openOn(c.to);
        ASSERT_NE(screen, nullptr);
        const eng::Vec2 centredOnTarget = screen->getListView()->getInnerContainerPosition();
        // Opening again replaces the screen used for the reference, so the pointer has to be
        // renewed before anything is tapped.
        screen = openOn(c.from);
        ASSERT_NE(screen, nullptr);
        const eng::Vec2 before = screen->getListView()->getInnerContainerPosition();
        if (c.move == Thumbnail)
            driver().tapAt(driver().worldCenterOf(screen->getListView()->getItem(c.to - 1)));
        else
            tap(c.move == Next ? screen->getNextArrow() : screen->getPrevArrow());

        const std::string n = std::to_string(c.to);
        EXPECT_EQ(screen->getCurrent(), c.to);
        // Textures are compared by pointer, which relies on the cache returning the same object
        // for the same file name.
        EXPECT_EQ(screen->getPicture()->getTexture(),
                  eng::TextureCache::getInstance()->addImage("game525_obj_" + n + ".png"));
        EXPECT_EQ(screen->getChineseLabel()->getString(), screen->text("game525_objcn_" + n));
        EXPECT_EQ(screen->getPinyinLabel()->getString(), "[" + screen->text("game525_objyb_" + n) + "]");
        EXPECT_EQ(screen->getEnglishLabel()->getString(), screen->text("game525_objen_" + n));
        // Guards against a text lookup that gives the same string for both objects, which the
        // comparison above could not notice.
        EXPECT_NE(screen->getEnglishLabel()->getString(), screen->text("game525_objen_" + std::to_string(c.from)));
        const std::vector<std::string> heard = music();
        // Calling back() on an empty vector is undefined, so this has to stop the test first.
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), "play " + voice("en", c.to));
        // The arrows bring the strip to the object; a thumbnail leaves it where it was.
        EXPECT_EQ(screen->getListView()->getInnerContainerPosition(), c.move == Thumbnail ? before : centredOnTarget);
    }
}

TEST_F(Vocabulary, EachWordSpeaksItsVoiceAndOnlyTheCharactersSpeakChinese) {
    Game525GateSence* screen = openOn(12);
    ASSERT_NE(screen, nullptr);
    // The pinyin belongs to the Chinese name, yet its row expects the English voice; only the
    // characters lead to the "cn" recording.
    const struct {
        const char* what;
        eng::Node* node;
        std::string voice;
    } cases[] = {
        {"picture", screen->getPicture(), voice("en", 12)},
        {"characters", screen->getChineseLabel(), voice("cn", 12)},
        {"English", screen->getEnglishLabel(), voice("en", 12)},
        {"pinyin", screen->getPinyinLabel(), voice("en", 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tap(c.node);
        // Each pass empties the log, so the exact pair must come from this tap alone: the running
        // voice is stopped, then one new one starts.
        EXPECT_EQ(music(), (std::vector<std::string>{"stop", "play " + c.voice}));
        EXPECT_EQ(screen->getCurrent(), 12);
    }
}

TEST_F(Vocabulary, ASecondTapOnThePictureRestartsItsVoice) {
    Game525GateSence* screen = openOn(3);
    ASSERT_NE(screen, nullptr);
    const double len = length(voice("en", 3));
    // The second tap comes 0.3 s after the first and has to fall while the first voice is still
    // sounding, otherwise nothing is restarted.
    ASSERT_GT(len, 0.3);
    tap(screen->getPicture());
    driver().advance(0.3);
    tap(screen->getPicture());
    EXPECT_EQ(music(), (std::vector<std::string>{"stop", "play " + voice("en", 3), "stop", "play " + voice("en", 3)}));
    // Counting the advances, this is 0.3 + len - 0.15, or len + 0.15 after the first tap, but only
    // len - 0.15 after the second. Sound at this point can only come from the restarted voice, and
    // the next 0.3 s carry it 0.15 s past its end.
    driver().advance(len - 0.15);  // the first would have ended by now
    EXPECT_TRUE(playing());
    driver().advance(0.3);
    EXPECT_FALSE(playing());
}

TEST_F(Vocabulary, AutoPlayAdvancesOnlyAfterTheVoiceEnds) {
    Game525GateSence* screen = openOn(28);
    ASSERT_NE(screen, nullptr);
    tap(screen->getPlayButton());
    EXPECT_TRUE(Game525GateSence::isAutoPlay);
    const double len = length(voice("en", 28));
    // The taps below come 0.3 s apart, so the voice must last longer than that for each one to
    // catch it before it falls silent.
    ASSERT_GT(len, 0.4);
    // A voice restarted by taps is waited for too: while it sounds, nothing advances.
    for (double t = 0; t < 3; t += 0.3) {
        tap(screen->getPicture());
        driver().advance(0.3);
    }
    EXPECT_EQ(screen->getCurrent(), 28) << "still speaking";
    // Together with the last 0.3 s of the loop, 1.5 s have gone by since the final restart, which
    // must be enough for the voice to end and the next object to come up.
    driver().advance(1.2);
    EXPECT_EQ(screen->getCurrent(), 29);
    // The next object follows within the second after the voice has ended.
    const double started = driver().now();
    driver().runUntil([&] { return screen->getCurrent() != 29; }, 10);
    EXPECT_EQ(screen->getCurrent(), 1) << "the ring goes on past the last object";
    // Object 29 began speaking somewhat before the clock was read, so the wait may be shorter than
    // its voice by up to a second. The upper bound allows the whole voice, the second after it and
    // a small margin.
    EXPECT_GE(driver().now() - started, length(voice("en", 29)) - 1.0);
    EXPECT_LE(driver().now() - started, length(voice("en", 29)) + 1.05);
    EXPECT_LT(itemX(screen, 0), 400);

    tap(screen->getPlayButton());
    EXPECT_FALSE(Game525GateSence::isAutoPlay);
    EXPECT_FALSE(playing()) << "switching off silences the voice";
    // The channel is silent now, which is the condition auto-play waits for, so standing still
    // shows that silence alone does not advance the ring.
    driver().advance(5);
    EXPECT_EQ(screen->getCurrent(), 1);
}

TEST_F(Vocabulary, AThumbnailShowsAndSpeaksWithoutMovingTheStrip) {
    Game525GateSence* screen = openOn(10);
    ASSERT_NE(screen, nullptr);
    const eng::Vec2 before = screen->getListView()->getInnerContainerPosition();
    // Item 11 is object 12, two places from the one the strip was centred on.
    driver().tapAt(driver().worldCenterOf(screen->getListView()->getItem(11)));
    EXPECT_EQ(screen->getCurrent(), 12);
    EXPECT_EQ(screen->getChineseLabel()->getString(), screen->text("game525_objcn_12"));
    const std::vector<std::string> heard = music();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "play " + voice("en", 12)), heard.end());
    EXPECT_EQ(screen->getListView()->getInnerContainerPosition(), before);
}

TEST_F(Vocabulary, LeavingStoresTheObjectOnShowAndAutoPlayIsOffOnReturn) {
    // Item 13 of the game list is kept here so that the way back can be checked: the list has to
    // return with that item, index 12, in the middle.
    setInt("savedItemNo", 13);
    Game525GateSence* screen = openOn(5, true);
    ASSERT_NE(screen, nullptr);
    tap(screen->getNextArrow());
    // Read before leaving, so the difference of one further down proves that two taps and the back
    // key together built a single game list.
    const int gateBuilds = GameUtil::gateShowTime;
    tap(screen->getBackButton());
    tap(screen->getBackButton());  // during the transition: no second change
    driver().back();
    // The step from 5 made 6 the object on show, and that is what has to be in the store, not the
    // number the screen was opened with.
    EXPECT_EQ(driver().store()["itemId_game525"], "6");
    ASSERT_TRUE(runUntilScreen("GateSence", 3.0));
    EXPECT_EQ(GameUtil::gateShowTime, gateBuilds + 1);
    EXPECT_NEAR(driver().worldCenterOf(layer<GateSence>()->getListView()->getItem(12)).x, 400, 1.0);

    ASSERT_TRUE(show(GateSence::createEntryScene(12)));
    screen = layer<Game525GateSence>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getCurrent(), 6);
    // The screen was left with auto-play on, so the static flag must have been cleared on the way
    // out or on the way back in.
    EXPECT_FALSE(Game525GateSence::isAutoPlay);
}
