// The four paged level scenes as one table: icons, labels and arrows where each member
// puts them, swipes against taps, wrapping, locking against the finished-level
// counter, the stored page and the way back to the game list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/GateSence.h"
#include "common/GameUtil.h"
#include "engine/Engine.h"
#include "games/game302/Game302GateSence.h"
#include "games/game552/Game552GateSence.h"
#include "games/game580/Game580GateSence.h"
#include "games/game663/Game663GateSence.h"
#include "tests/support/AppFixture.h"

namespace {
// Each test in this table-driven suite reads its expectations from one row. positions needs at
// least perPage entries, because the icon test indexes it by page position, and at least three,
// because the swipe test uses the second and third.
struct Member {
    const char* name;
    // The lambdas give four unrelated createScene functions one signature, so a test can open any
    // member without knowing its class.
    std::function<eng::Scene*(int page, bool music)> create;
    // entries counts the levels over all pages and perPage those on one: 20 by 10 gives
    // Game552GateSence two pages, while the other rows hold equal numbers and so have a single
    // page.
    int entries, perPage;
    std::vector<eng::Vec2> positions;  // (x %, y %) by page position
    const char* counterKey;            // "" : nothing locks
    const char* pageKey;               // "" : the page is not stored
    const char* music;
    // Where swiping is false, a long drag is expected to act as a tap where it ends. wraps also
    // stands for having two pages, since the tests derive the arrows and the two dots from it.
    bool labelled, swiping, wraps;
    const char* lockedSound;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Member. Failure messages then show the scene's name instead of a dump of the row's bytes.
void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

// The table is a function-local static, built on first use, so it is ready when the suites below
// are registered whatever the order of static initialisation. The row order matters: LockedLevels
// picks rows 0 and 1 by index.
const std::vector<Member>& members() {
    static const std::vector<Member> table = {
        {"Game302GateSence", [](int p, bool m) { return Game302GateSence::createScene(p, m); }, 5, 5,
         {{10, 45}, {30, 45}, {50, 45}, {70, 45}, {90, 45}}, "finishGateId_game302", "", "bgmusic_game302_gate.mp3",
         true, true, false, "ef_wrong.mp3"},
        {"Game663GateSence", [](int p, bool m) { return Game663GateSence::createScene(p, m); }, 9, 9,
         {{20, 55}, {40, 55}, {60, 55}, {80, 55}, {10, 25}, {30, 25}, {50, 25}, {70, 25}, {90, 25}},
         "finishGateId_game663", "", "game663_bgmusic_gate.mp3", true, true, false, "ef_error.mp3"},
        {"Game552GateSence", [](int p, bool m) { return Game552GateSence::createScene(p, m); }, 20, 10,
         {{10, 55}, {30, 55}, {50, 55}, {70, 55}, {90, 55}, {10, 30}, {30, 30}, {50, 30}, {70, 30}, {90, 30}}, "",
         "pageNo_game552", "bgmusic_game552_gate.mp3", false, true, true, ""},
        {"Game580GateSence", [](int p, bool m) { return Game580GateSence::createScene(p, m); }, 6, 6,
         {{20, 60}, {50, 60}, {80, 60}, {20, 23}, {50, 23}, {80, 23}}, "", "pageNo_game580",
         "bgmusic_game580_gate.mp3", false, false, false, ""},
    };
    return table;
}

// Keeps the entries of one category whose text begins with "play " and cuts off those five
// characters: "play ef_btn.mp3" becomes "ef_btn.mp3". Whatever follows the file name stays, which
// is why the music check expects " loop" at the end.
std::vector<std::string> played(const std::vector<eng::LoggedEvent>& log, const std::string& category) {
    std::vector<std::string> out;
    for (const auto& e : log)
        if (e.category == category && e.what.rfind("play ", 0) == 0) out.push_back(e.what.substr(5));
    return out;
}
}  // namespace

class PagedLevels : public AppFixture, public ::testing::WithParamInterface<Member> {
protected:
    void SetUp() override { startToMenu(); }
    // The log is emptied before the scene is created, so what a test reads next starts with the
    // sounds of this opening. The result is null when the scene could not be shown or another kind
    // of layer is running, hence the ASSERT_NE after the calls.
    PagedLevelScene* open(int page = 1, bool music = true) {
        driver().takeLog();
        if (!show(GetParam().create(page, music))) return nullptr;
        return scene();
    }
    // Null as soon as the running layer is no paged level scene; the swipe test uses that as proof
    // that the level scene was left.
    PagedLevelScene* scene() { return dynamic_cast<PagedLevelScene*>(driver().runningLayer()); }
    // Reading takes the whole log, music entries included. Tests call it without using the result
    // to drop the opening sounds before they touch anything.
    std::vector<std::string> effects() { return played(driver().takeLog(), "effect"); }
    bool locks() const { return *GetParam().counterKey != 0; }
    // Does nothing for a member without a counter, so tests shared by all four rows can call it
    // unconditionally.
    void setCounter(int value) {
        if (locks()) setInt(GetParam().counterKey, value);
    }
    // Runs out the slide or the scene change that a touch started.
    void settle() { driver().advance(1.2); }
    // Tags are entry numbers counted across pages, not positions on the page: the second page of
    // ten starts at 11.
    std::vector<int> iconIds(PagedLevelScene* s) {
        std::vector<int> ids;
        for (eng::Sprite* icon : s->getIcons()) ids.push_back(icon->getTag());
        return ids;
    }
};

// Adds nothing to the fixture. The separate type gives the locking tests their own suite, which
// can be instantiated with fewer rows.
class LockedLevels : public PagedLevels {};

TEST_P(PagedLevels, IconsAndNumbersStandWhereTheMemberPutsThem) {
    const Member& m = GetParam();
    setCounter(m.entries);  // all open, so every icon that can carry a number does
    PagedLevelScene* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(driver().screenName(), m.name);
    ASSERT_EQ(s->getIcons().size(), size_t(m.perPage));
    for (int p = 0; p < m.perPage; ++p) {
        SCOPED_TRACE(p + 1);
        // The table holds percentages of the screen, so they are converted to points before being
        // compared with the icon's world centre, with one point of tolerance for rounding.
        const eng::Vec2 want = driver().percentToPoint(m.positions[size_t(p)].x, m.positions[size_t(p)].y);
        const eng::Vec2 got = driver().worldCenterOf(s->getIcons()[size_t(p)]);
        EXPECT_NEAR(got.x, want.x, 1.0);
        EXPECT_NEAR(got.y, want.y, 1.0);
        EXPECT_EQ(s->getIcons()[size_t(p)]->getTag(), p + 1);
    }
    std::vector<std::string> numbers;
    for (const eng::ShownText& t : driver().texts()) numbers.push_back(t.text);
    if (m.labelled) {
        ASSERT_EQ(numbers.size(), size_t(m.perPage));
        for (int p = 0; p < m.perPage; ++p) EXPECT_EQ(numbers[size_t(p)], std::to_string(p + 1));
        // Numbers sit on their icons (the whack-a-mole ones 3 design points to the left).
        const eng::ShownText first = driver().texts().front();
        // The width counts 800 design points, 8 to a percent, so a shift of 3 points comes to
        // 0.375 % and still fits the tolerance of 0.5.
        EXPECT_NEAR(first.xPercent, m.positions[0].x, 0.5);
        EXPECT_NEAR(first.yPercent, m.positions[0].y, 1.5);
    } else {
        EXPECT_TRUE(numbers.empty());
    }
    EXPECT_EQ(s->getPrevArrow() != nullptr, m.wraps) << "single-page members show no arrows";
    EXPECT_EQ(s->getNextArrow() != nullptr, m.wraps);
    EXPECT_EQ(s->getDots().size(), m.wraps ? 2u : 0u);
    // Nothing has read the log since open() emptied it, so this also shows that the music was
    // started exactly once.
    EXPECT_EQ(played(driver().takeLog(), "music"), std::vector<std::string>{m.music + std::string(" loop")});
}

TEST_P(PagedLevels, ASwipeThatEndsOnAnIconNeverTapsIt) {
    const Member& m = GetParam();
    // With every level open, a tap on the second icon would sound ef_btn.mp3. A locked one would
    // sound ef_wrong.mp3 on the Game302GateSence row, the same as a refused swipe, and the two
    // could not be told apart.
    setCounter(m.entries);
    PagedLevelScene* s = open();
    ASSERT_NE(s, nullptr);
    effects();
    // From the third icon's right to the second icon: a leftward swipe of 20 % of the width.
    const eng::Vec2 from{m.positions[2].x, m.positions[2].y};
    // Both icons stand in the same row, so the drag is purely horizontal.
    const eng::Vec2 to{m.positions[1].x, m.positions[1].y};
    driver().drag(from, to, 0.3);
    // Taken before settle(), so that sounds made while the next scene comes in do not mix with the
    // answer to the drag.
    const auto sounds = effects();
    settle();
    if (!m.swiping) {
        // Without swiping the drag is a tap where it ends: the second icon opens its game
        // (which may speak its task as it is built).
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.front(), "ef_btn.mp3");
        EXPECT_EQ(scene(), nullptr) << "the level scene was left for the game";
        return;
    }
    if (m.wraps) {
        EXPECT_EQ(sounds, std::vector<std::string>{"ef_btn.mp3"});
        ASSERT_NE(scene(), nullptr);
        EXPECT_EQ(scene()->getPageNo(), 2) << "the swipe turned the page";
        EXPECT_EQ(iconIds(scene()).front(), 11);
    } else {
        EXPECT_EQ(sounds, std::vector<std::string>{"ef_wrong.mp3"}) << "no page after the only one";
        // The same pointer means that no new scene was built, which a comparison of page numbers
        // alone would not show.
        EXPECT_EQ(scene(), s) << "nothing opened, the page stays";
        driver().drag(to, from, 0.3);
        EXPECT_EQ(effects(), std::vector<std::string>{"ef_wrong.mp3"}) << "no page before the first";
        settle();
        EXPECT_EQ(scene(), s);
    }
}

TEST_P(PagedLevels, AShortDragIsATapWhereItEnds) {
    const Member& m = GetParam();
    PagedLevelScene* s = open();
    ASSERT_NE(s, nullptr);
    effects();
    // 15 design points to the right: under the 20-point threshold, ends on the back button.
    driver().drag({91, 90}, {91 + 15.0f / 8.0f, 90}, 0.2);
    EXPECT_EQ(effects(), std::vector<std::string>{"ef_btn.mp3"});
    // On the Game552GateSence row a page turn sounds ef_btn.mp3 as well, so only the arrival at
    // the list proves that the drag was taken as a tap.
    EXPECT_TRUE(runUntilScreen("GateSence", 3.0)) << m.name;
}

// The counter holds finished levels, and one more than that is open: 0 finished leaves level 1
// open and level 2 locked.
TEST_P(LockedLevels, NothingWonOpensOnlyTheFirstLevel) {
    const Member& m = GetParam();
    setCounter(0);
    PagedLevelScene* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getLabels().size(), 1u) << "only the open level carries its number";
    // m.name is a const char*, so one side is made a std::string; comparing two pointers would not
    // compare the text.
    const bool pulses = m.name == std::string("Game663GateSence");
    EXPECT_EQ(s->getIcons()[0]->getNumberOfRunningActions(), pulses ? 1u : 0u);
    EXPECT_EQ(s->getLabels()[0]->getNumberOfRunningActions(), pulses ? 1u : 0u);
    EXPECT_EQ(s->getIcons()[1]->getNumberOfRunningActions(), 0u);
    effects();

    driver().tapAt(driver().worldCenterOf(s->getIcons()[1]));
    EXPECT_EQ(effects(), std::vector<std::string>{m.lockedSound});
    settle();
    EXPECT_EQ(scene(), s) << "a locked level opens nothing";
}

TEST_P(LockedLevels, ADamagedCounterIsHeldToTheLevelsThereAre) {
    const Member& m = GetParam();
    // One value below the range, one just above it and one far above. With five entries, -4 is
    // held to 0 and shows one number, while 6 is held to 5 and shows five, not six, because min(5
    // + 1, 5) is 5.
    for (int stored : {-4, m.entries + 1, 1 << 30}) {
        SCOPED_TRACE(stored);
        setCounter(stored);
        PagedLevelScene* s = open();
        ASSERT_NE(s, nullptr);
        const int expected = stored < 0 ? 0 : m.entries;
        EXPECT_EQ(s->getFinishedCount(), expected);
        EXPECT_EQ(s->getLabels().size(), size_t(std::min(expected + 1, m.entries)));
        // The game list opens the first page, the only one there is.
        eng::Scene* fromList = GateSence::createEntryScene(m.name == std::string("Game302GateSence") ? 10 : 15);
        // The damaged counter is still stored here, so the way in from the game list has to cope
        // with it too. Entry 10 leads to Game302GateSence and 15 to Game663GateSence.
        ASSERT_TRUE(show(fromList));
        ASSERT_NE(scene(), nullptr);
        EXPECT_EQ(scene()->getPageNo(), 1);
    }
}

TEST_P(LockedLevels, EveryLevelWonOpensEveryIconAndNonePulses) {
    const Member& m = GetParam();
    setCounter(m.entries);
    PagedLevelScene* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getLabels().size(), size_t(m.entries));
    // Once the last level is won there is no next one to point at, so even the member that pulses
    // its first icon at zero stands still.
    for (eng::Sprite* icon : s->getIcons()) EXPECT_EQ(icon->getNumberOfRunningActions(), 0u);
}

TEST_P(PagedLevels, AStoredPageOutsideTheMembersPagesShowsTheFirst) {
    const Member& m = GetParam();
    // 3 lies beyond the last page of both the one-page and the two-page members; 2 is left out
    // because it is a valid page for Game552GateSence.
    for (int page : {0, 3, -1}) {
        SCOPED_TRACE(page);
        PagedLevelScene* s = open(page);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getPageNo(), 1);
        EXPECT_EQ(iconIds(s).front(), 1);
        if (*m.pageKey) {
            // The page actually shown is stored, not the one asked for, so a bad value does not
            // survive the visit.
            EXPECT_EQ(driver().store()[m.pageKey], "1");
        }
    }
}

TEST_P(PagedLevels, AnOpenIconOpensItsEntryOnce) {
    const Member& m = GetParam();
    // No counter is set because the first level is open even when nothing has been won.
    PagedLevelScene* s = open();
    ASSERT_NE(s, nullptr);
    effects();
    const eng::Vec2 first = driver().worldCenterOf(s->getIcons()[0]);
    driver().tapAt(first);
    driver().tapAt(first);  // in the same frame, before the scene change has begun
    // Counts one file instead of comparing the whole list, since the opened game may add sounds of
    // its own.
    EXPECT_EQ(std::ranges::count(effects(), "ef_btn.mp3"), 1) << "one scene change, not two";
    settle();
    EXPECT_NE(driver().screenName(), m.name) << "the entry opened";
}

TEST_P(PagedLevels, BackAndTheBackKeyReturnToTheListOnce) {
    setInt("savedItemNo", 12);
    PagedLevelScene* s = open();
    ASSERT_NE(s, nullptr);
    effects();
    driver().tapAt(driver().worldCenterOf(s->getBackButton()));
    driver().tapAt(driver().worldCenterOf(s->getBackButton()));  // in the same frame: nothing more
    // A third request to leave, this time by key while the button's scene change is pending: the
    // three together must sound once.
    driver().back();
    EXPECT_EQ(effects(), std::vector<std::string>{"ef_btn.mp3"});
    ASSERT_TRUE(runUntilScreen("GateSence", 3.0));
    // The list comes back at the item stored at the start of the test.
    EXPECT_EQ(GateSence::itemNo, 12);

    // Opened afresh to show that the key alone also leads back, without a tap before it.
    ASSERT_NE(open(), nullptr);
    driver().back();
    EXPECT_TRUE(runUntilScreen("GateSence", 3.0));
}

// Supplies the suffix of each test's name. GoogleTest accepts only letters, digits and underscores
// there, so a row's name must not contain blanks or punctuation.
auto memberName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Members, PagedLevels, ::testing::ValuesIn(members()), memberName);
// The two members whose levels open one after another.
INSTANTIATE_TEST_SUITE_P(Members, LockedLevels, ::testing::Values(members()[0], members()[1]), memberName);

// ---- the shadow pictures' two pages ----------------------------------------------------------

class ShadowPages : public AppFixture {
protected:
    void SetUp() override { startToMenu(); }
    Game552GateSence* page() { return dynamic_cast<Game552GateSence*>(driver().runningLayer()); }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void waitForSlide() { ASSERT_TRUE(runUntilScreen("Game552GateSence", 3.0)); }
};

TEST_F(ShadowPages, ArrowsAndSwipesWrapBothWaysWhileTheMusicGoesOn) {
    ASSERT_TRUE(show(Game552GateSence::createScene(1, true)));
    // Drops the music start of the first opening; from here on any music entry would come from
    // turning a page.
    driver().takeLog();
    struct Step {
        const char* how;
        int expectPage;
    };
    // From page 1: the previous arrow wraps to 2, a swipe right wraps back to 1, next to
    // 2, a swipe left from 2 wraps to 1.
    const Step steps[] = {{"prev", 2}, {"swipe right", 1}, {"next", 2}, {"swipe left", 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        Game552GateSence* s = page();
        ASSERT_NE(s, nullptr);
        const std::string how = step.how;
        if (how == "prev") driver().tapAt(driver().worldCenterOf(s->getPrevArrow()));
        if (how == "next") driver().tapAt(driver().worldCenterOf(s->getNextArrow()));
        if (how == "swipe right") driver().drag({30, 40}, {60, 40}, 0.3);
        if (how == "swipe left") driver().drag({60, 40}, {30, 40}, 0.3);
        waitForSlide();
        // A page turn replaces the scene object, so s serves only for the touch and page() is
        // asked again for every check after it.
        ASSERT_NE(page(), s);
        EXPECT_EQ(page()->getPageNo(), step.expectPage);
        EXPECT_EQ(page()->getIcons().front()->getTag(), step.expectPage == 1 ? 1 : 11);
        EXPECT_EQ(driver().store()["pageNo_game552"], std::to_string(step.expectPage));
        // The current page's dot is the selected one.
        ASSERT_EQ(page()->getDots().size(), 2u);
        // With two dots, 2 - expectPage is the index of the other one: page 2 compares dots 1 and
        // 0, page 1 compares dots 0 and 1.
        EXPECT_NE(page()->getDots()[size_t(step.expectPage - 1)]->getTexture(),
                  page()->getDots()[size_t(2 - step.expectPage)]->getTexture());
    }
    // The log was not read inside the loop, so it covers all four steps: four button sounds and no
    // music.
    const auto log = driver().takeLog();
    EXPECT_TRUE(played(log, "music").empty()) << "turning pages keeps the music";
    EXPECT_EQ(played(log, "effect"), std::vector<std::string>(4, "ef_btn.mp3"));
}

TEST_F(ShadowPages, TheGameListOpensThePageSeenLastAfterARestart) {
    ASSERT_TRUE(show(Game552GateSence::createScene(2, true)));
    EXPECT_EQ(driver().store()["pageNo_game552"], "2");
    restartApp();
    // The entry number carries no page, so page 2 can only come from what was stored before the
    // restart.
    ASSERT_TRUE(show(GateSence::createEntryScene(13)));
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->getPageNo(), 2);
    EXPECT_EQ(page()->getIcons().front()->getTag(), 11);
}
