// Shadow matching: the silhouette row, judging a drop, the solving sequence with its
// voices and word cards, and the arrows through the twenty pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "common/GameUtil.h"
#include "common/Language.h"
#include "engine/Engine.h"
#include "games/game552/Game552GateSence.h"
#include "games/game552/GameSence552.h"
#include "tests/games/GamesTestSupport.h"

// Plays whole rounds by touch and simulated time. The row is random for each opened scene, so the
// tests ask where the right silhouette stands and do not assume a place.
class ShadowMatching : public GameTest {
protected:
    // The effects switch is static and outlives a test, and the solving test turns it off.
    // Restoring it here also covers a test that ends early on a failed ASSERT.
    void TearDown() override { GameUtil::isEffectOpen = true; }

    GameSence552* openOn(int id) { return open<GameSence552>(GameSence552::createScene(id)); }
    // Drags the picture from where it stands to `to`, finger moving in small steps.
    void dragPicture(GameSence552* game, const eng::Vec2& to) {
        const eng::Vec2 from = game->getPicture()->getPosition();
        driver().touchDown(from);
        // Eight equal steps with a frame after each let the screen follow the finger as in a real
        // drag; the last step lands exactly on `to`.
        for (int i = 1; i <= 8; ++i) {
            driver().touchMove(from + (to - from) * (float(i) / 8));
            driver().frame();
        }
        driver().touchUp(to);
    }
    // Gives a position from 1 to 4, matching getSilhouette, while the array is read from 0. A
    // result of 0 means the number was not in the row.
    static int ownPosition(GameSence552* game) {
        for (int p = 1; p <= 4; ++p)
            if (game->getNumbers()[p - 1] == GameSence552::id) return p;
        return 0;
    }
    // Midway between silhouettes p and p + 1: the picture overlaps both.
    static eng::Vec2 between(GameSence552* game, int p) {
        // p may be 1 to 3, since its right-hand neighbour has to exist.
        return (game->getSilhouette(p)->getPosition() + game->getSilhouette(p + 1)->getPosition()) * 0.5f;
    }
    void tap(const eng::Node* node) { driver().tapAt(driver().worldCenterOf(node)); }
    // Allows for rounding in moves that run over many frames, where exact equality could fail.
    static bool near(const eng::Vec2& a, const eng::Vec2& b) { return a.distance(b) < 0.01f; }
};

TEST_F(ShadowMatching, SilhouettesNeverRepeatAndHoldThePicturesOwnOnce) {
    GameSence552* game = openOn(1);
    ASSERT_NE(game, nullptr);
    // Both ends of each group of ten are here, 1 and 10, 11 and 20, with one number from inside
    // each.
    for (int id : {1, 7, 10, 11, 16, 20}) {
        SCOPED_TRACE(id);
        // Setting id and drawing again is enough, because only nums is looked at; the sprites of
        // the scene opened on 1 stay as they were.
        GameSence552::id = id;
        const int low = id <= 10 ? 1 : 11;
        std::set<int> ownPlaces;
        for (unsigned seed = 1; seed <= 300; ++seed) {
            std::srand(seed);
            game->initNumArray();
            const int* n = game->getNumbers();
            // A set drops duplicates, so four members left from four numbers means none was
            // repeated.
            EXPECT_EQ(std::set<int>(n, n + 4).size(), 4u);
            EXPECT_EQ(std::count(n, n + 4, id), 1);
            for (int p = 0; p < 4; ++p) EXPECT_TRUE(n[p] >= low && n[p] <= low + 9) << n[p];
            ownPlaces.insert(int(std::find(n, n + 4, id) - n));
        }
        // With 300 draws for each picture, a place that never holds the right number points to a
        // skewed choice and hardly to chance.
        EXPECT_EQ(ownPlaces.size(), 4u) << "the picture's own stands anywhere in the row";
    }
}

TEST_F(ShadowMatching, ASceneShowsItsRowAndPicture) {
    GameSence552* game = openOn(14);
    ASSERT_NE(game, nullptr);
    for (int p = 1; p <= 4; ++p) {
        ASSERT_NE(game->getSilhouette(p), nullptr);
        EXPECT_EQ(game->getSilhouette(p)->getTag(), game->getNumbers()[p - 1]);
        EXPECT_GT(game->getSilhouette(p)->getContentSize().width, 0) << "silhouette art present";
    }
    EXPECT_EQ(game->getPicture()->getTag(), 14);
    EXPECT_GT(game->getPicture()->getContentSize().width, 0);
}

TEST_F(ShadowMatching, ADropOverTwoSilhouettesIsJudgedByTheLeftmost) {
    // Which case a scene can serve depends on where its right silhouette landed, so pictures are
    // opened in turn until both cases have been seen.
    bool sawWrong = false, sawRight = false;
    for (int id = 1; id <= 20 && !(sawWrong && sawRight); ++id) {
        GameSence552* game = openOn(id);
        ASSERT_NE(game, nullptr);
        const int own = ownPosition(game);
        ASSERT_GE(own, 1);
        // The right silhouette needs a neighbour on its left. If it stands at 3, the drop between
        // 2 and 3 touches both, and 2 decides.
        if (!sawWrong && own >= 2) {
            // Own silhouette on the right of the pair: the left one decides, wrongly.
            dragPicture(game, between(game, own - 1));
            const auto heard = effects();
            EXPECT_FALSE(game->isSolved());
            EXPECT_TRUE(contains(heard, "game552_wrong1.mp3") || contains(heard, "game552_wrong2.mp3") ||
                        contains(heard, "game552_wrong3.mp3"));
            EXPECT_FALSE(contains(heard, "ef_win.mp3"));
            sawWrong = true;
        } else if (!sawRight && own <= 3) {
            // Here the right silhouette is the left one of the pair: standing at 1, it is touched
            // together with 2 and wins.
            dragPicture(game, between(game, own));
            EXPECT_TRUE(game->isSolved());
            EXPECT_TRUE(contains(effects(), "ef_win.mp3"));
            sawRight = true;
        }
    }
    // Keeps the test from passing when the twenty scenes never offered one of the two cases.
    EXPECT_TRUE(sawWrong && sawRight);
}

TEST_F(ShadowMatching, ADropOnNoSilhouetteStaysWhereLetGoAndCanBeDraggedAgain) {
    GameSence552* game = openOn(5);
    ASSERT_NE(game, nullptr);
    // The row stands at half height, so a point at 80 % leaves the picture clear of it.
    const eng::Vec2 empty = driver().percentToPoint(30, 80);
    dragPicture(game, empty);
    // The pick-up sound alone shows that the drop was not judged, since either verdict would have
    // added a sound.
    EXPECT_EQ(effects(), std::vector<std::string>{"game552_clickobj.mp3"});
    EXPECT_EQ(game->getPicture()->getPosition(), empty);
    EXPECT_FALSE(game->isSolved());
    driver().advance(1.0);
    EXPECT_EQ(game->getPicture()->getPosition(), empty) << "nothing pulls it back";

    dragPicture(game, game->getSilhouette(ownPosition(game))->getPosition());
    EXPECT_TRUE(game->isSolved());
}

TEST_F(ShadowMatching, APictureDraggedOffTheScreenStaysWithItsCentreInsideAndCanBeGrabbedAgain) {
    GameSence552* game = openOn(5);
    ASSERT_NE(game, nullptr);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The points leave by the left edge, by the bottom right corner and by the top. The first,
    // (-300, 200), has to end as (0, 200): only the coordinate that is out of range is held back.
    const eng::Vec2 outside[] = {{-300, 200}, {win.width + 300, -200}, {400, win.height + 500}};
    for (const eng::Vec2& off : outside) {
        dragPicture(game, off);
        const eng::Vec2 at = game->getPicture()->getPosition();
        EXPECT_TRUE(at.x >= 0 && at.x <= win.width && at.y >= 0 && at.y <= win.height) << at.x << ", " << at.y;
        // The picture is touched at its centre, which is possible only because that point is still
        // on the screen. The move to 30 %, 80 % also gives the next pass a clear start.
        driver().touchDown(at);
        driver().touchMove(driver().percentToPoint(30, 80));
        driver().touchUp(driver().percentToPoint(30, 80));
        EXPECT_EQ(game->getPicture()->getPosition(), driver().percentToPoint(30, 80)) << "grabbed again";
    }
}

// The name spoken by itself (after the burst, from the picture) is the language the game
// speaks; each card speaks its own language.
TEST_F(ShadowMatching, TheSolvingSequenceEndsWithSpeakingWordCards) {
    for (const auto& [lang, own] : {std::pair<const char*, const char*>{"zh", "game552_objcn_3.mp3"},
                                    std::pair<const char*, const char*>{"en", "game552_objen_3.mp3"}}) {
        SCOPED_TRACE(lang);
        Language::choose(lang);
        // The previous pass ended with effects off, and this one needs them on before the picture
        // is picked up.
        GameUtil::isEffectOpen = true;
        GameSence552* game = openOn(3);
        ASSERT_NE(game, nullptr);
        const eng::Vec2 target = game->getSilhouette(ownPosition(game))->getPosition();
        // Dropped off centre on purpose, so that the glide has some distance to cover and its end
        // position means something.
        dragPicture(game, target + eng::Vec2(30, -20));
        EXPECT_EQ(effects(), (std::vector<std::string>{"game552_clickobj.mp3", "ef_win.mp3"}));
        // The glide takes 1 s, so just after it the burst is still running and neither the name
        // nor the cards can have come.
        driver().advance(1.05);
        EXPECT_TRUE(near(game->getPicture()->getPosition(), target)) << "glided onto its silhouette";
        for (int p = 1; p <= 4; ++p) EXPECT_FALSE(game->getSilhouette(p)->isVisible());
        EXPECT_EQ(game->getChineseCard(), nullptr);

        driver().advance(0.5);  // the burst's three frames
        const auto afterBurst = effects();
        EXPECT_TRUE(contains(afterBurst, own));
        EXPECT_EQ(afterBurst.size(), 1u);
        // 3.75 s after the drop by the advances, which is past the 3.55 s that glide, burst and
        // return take together.
        driver().advance(2.2);
        EXPECT_TRUE(near(game->getPicture()->getPosition(), driver().percentToPoint(50, 13)));
        ASSERT_NE(game->getChineseCard(), nullptr);
        ASSERT_NE(game->getEnglishCard(), nullptr);
        EXPECT_GT(game->getEnglishCard()->getContentSize().width, 0);

        const struct {
            eng::Node* node;
            const char* voice;
        } words[] = {{game->getPicture(), own},
                     {game->getChineseCard(), "game552_objcn_3.mp3"},
                     {game->getEnglishCard(), "game552_objen_3.mp3"}};
        for (const auto& w : words) {
            tap(w.node);
            // Reading the effects empties them, so each pass sees the voice of its own tap and no
            // other.
            EXPECT_EQ(effects(), std::vector<std::string>{w.voice});
        }
        // Solved, the picture no longer drags.
        const eng::Vec2 rest = game->getPicture()->getPosition();
        dragPicture(game, driver().percentToPoint(30, 80));
        EXPECT_EQ(game->getPicture()->getPosition(), rest);

        GameUtil::isEffectOpen = false;
        // The attempted drag began with a touch on the solved picture, which speaks its name. That
        // voice is cleared away here so that the check below sees only the two card taps.
        effects();
        tap(game->getEnglishCard());
        tap(game->getChineseCard());
        EXPECT_TRUE(effects().empty()) << "voices only with effects on";
    }
}

TEST_F(ShadowMatching, ArrowsWrapAndASecondTapStartsNoSecondChange) {
    const struct {
        int from;
        bool next;
        // The ends wrap, and the steps between 10 and 11 cross from one page's pictures to the
        // other's.
        int to;
    } cases[] = {{1, false, 20}, {20, true, 1}, {11, false, 10}, {10, true, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        GameSence552* game = openOn(c.from);
        ASSERT_NE(game, nullptr);
        eng::Sprite* arrow = c.next ? game->getNextArrow() : game->getPrevArrow();
        tap(arrow);
        // Both further taps fall in the transition that the first one began, so one button sound
        // in all is expected.
        tap(arrow);
        tap(game->getBackButton());
        EXPECT_EQ(effects(), std::vector<std::string>{"ef_btn.mp3"});
        ASSERT_TRUE(runUntilScreen("GameSence552", 3.0));
        EXPECT_EQ(GameSence552::id, c.to);
        EXPECT_EQ(layer<GameSence552>()->getPicture()->getTag(), c.to);
    }
}

TEST_F(ShadowMatching, OpensFromItsPageIconAndGoesBackToThatPage) {
    ASSERT_TRUE(show(Game552GateSence::createScene(2, true)));
    // Page 2, first icon at (10 %, 55 %): picture 11.
    driver().tap(10, 55);
    ASSERT_TRUE(runUntilScreen("GameSence552", 3.0));
    EXPECT_EQ(GameSence552::id, 11);

    // 11 and 20 are the first and last pictures of page 2, and 3 belongs to page 1, so a fixed
    // page number could not pass.
    for (int id : {11, 3, 20}) {
        SCOPED_TRACE(id);
        GameSence552* game = openOn(id);
        ASSERT_NE(game, nullptr);
        driver().back();
        // The second press arrives after the change has begun and must not start another one.
        driver().back();
        ASSERT_TRUE(runUntilScreen("Game552GateSence", 3.0));
        EXPECT_EQ(Game552GateSence::curentPageNo, (id - 1) / 10 + 1);
    }
}
