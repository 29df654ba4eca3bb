// The parent's page and the activity log behind it, through the real app: what playing
// and tracing leave on the page, the gate in front of it, healing, clearing, saving.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "catalogue/GateSence.h"
#include "common/DateUtils.h"
#include "games/game10/GameSence10.h"
#include "games/game10/GameSence10Write.h"
#include "games/game10/SqliteManager.h"
#include "games/game302/GameSence302.h"
#include "games/game663/Game663GameSence.h"
#include "menu/FangChenMiSetSence.h"
#include "personal/CheHuiYszcSence.h"
#include "personal/DelAccountSence.h"
#include "personal/FormSence.h"
#include "report/ActivityLog.h"
#include "report/ParentReportSence.h"
#include "report/ReportPictures.h"
#include "tests/games_frame/FrameTestSupport.h"
#include "tests/menu/MenuTestSupport.h"
#include "tests/support/NodeTexts.h"

namespace fs = std::filesystem;
using Kind = ActivityLog::Kind;

namespace {

// Rows of the activity file as the sqlite3 library reads it, outside the app.
int countRows(const std::string& dataDir, const char* where = "1") {
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened or the query fails, which keeps a failure apart from
    // an empty log.
    int n = -1;
    // Without the create flag, a missing file is an error and is not quietly made by the test.
    if (sqlite3_open_v2((dataDir + "/activity.db3").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // The condition is pasted in as SQL text; the default "1" holds for each row.
        const std::string sql = std::string("select count(*) from activity where ") + where;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        // Also reached when prepare failed: finalizing a null statement does nothing.
        sqlite3_finalize(st);
    }
    // Needed after a failed open as well, since sqlite3 may hand out a handle even then.
    sqlite3_close_v2(db);
    return n;
}

// The pattern comes from the app's texts and must hold exactly one conversion for an int. Results
// over 255 characters are cut.
std::string fmt(const std::string& pattern, int a) {
    char out[256];
    std::snprintf(out, sizeof out, pattern.c_str(), a);
    return out;
}

}  // namespace

class ParentReport : public FrameFixture {
protected:
    // Expected texts are looked up by key, so a change of wording does not break the tests.
    std::string key(const char* k) { return eng::Configuration::getInstance()->getString(k); }

    ParentReportSence* openPage() {
        if (!show(FangChenMiSetSence::createScene())) return nullptr;
        FangChenMiSetSence* settings = layer<FangChenMiSetSence>();
        if (!settings || !settings->getReportButton()) return nullptr;
        tapNode(settings->getReportButton());
        if (!runUntilScreen("ParentReportSence", 3.0)) return nullptr;
        return layer<ParentReportSence>();
    }
    std::vector<std::string> gameRow(ParentReportSence* page, int entry) {
        return textsUnder(page->getGameList()->getItem(entry - 1));
    }
    // Opens an entry from the game list as a child does: the list centres it, a tap opens it.
    void openEntry(int entry) {
        ASSERT_TRUE(show(GateSence::createScene(entry)));
        driver().advance(0.1);  // widgets take touches from their first frame on
        driver().tapAt(driver().worldCenterOf(layer<GateSence>()->getListView()->getItem(entry - 1)));
        settle();
    }
    // The cheer, then the next level's page turn, until that scene takes input.
    void afterTheWin() {
        driver().advance(3.5);
        settle();
    }
};

TEST(ActivityDays, VisitsAreSplitIntoLocalDaysAndAKilledRunEndsAtItsLastEvent) {
    // The split uses local days. With UTC set, a multiple of 86400 such as d0 is a local midnight,
    // whatever zone the machine is in.
    setenv("TZ", "UTC", 1);
    tzset();
    const int64_t day = 86400, d0 = 20000 * day;  // a midnight
    const int64_t now = d0 + 2 * day + 3600;      // the third day, 01:00
    using E = ActivityLog::Event;
    struct Case {
        const char* name;
        std::vector<E> events;
        std::vector<int64_t> expected;  // the three days, oldest first
    };
    // Traced: "across midnight" runs from 60 s before to 120 s after the change of day, giving 60
    // and 120. In "a new game closes the open one", entry 1 counts 40 - 10 = 30 and entry 4 counts
    // 100 - 40 = 60 up to the end of the app, together 90. After a kill, the start 5000 s in does
    // not stretch the visit; the won level at 50 is its last sign of life.
    const Case cases[] = {
        {"one visit", {{d0 + 100, Kind::GameEnter, 1}, {d0 + 700, Kind::GameLeave, 1}}, {600, 0, 0}},
        {"across midnight",
         {{d0 + day - 60, Kind::GameEnter, 2}, {d0 + day + 120, Kind::GameLeave, 2}},
         {60, 120, 0}},
        {"a new game closes the open one",
         {{d0 + 10, Kind::GameEnter, 1}, {d0 + 40, Kind::GameEnter, 4}, {d0 + 100, Kind::AppEnd}},
         {90, 0, 0}},
        {"killed inside a game, then started again",
         {{d0 + day, Kind::GameEnter, 3}, {d0 + day + 50, Kind::LevelWon, 3, 1}, {d0 + day + 5000, Kind::AppStart}},
         {0, 50, 0}},
        {"a leave without an entry counts nothing", {{d0 + 5, Kind::GameLeave, 1}}, {0, 0, 0}},
        {"a game open now runs until now", {{now - 600, Kind::GameEnter, 5}}, {0, 0, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 3 asks for three days, the last being the day of now. At 01:00 the 600 s of the open
        // game all fall into that day.
        EXPECT_EQ(playSecondsPerDay(c.events, now, 3), c.expected);
    }
}

TEST_F(ParentReport, PlayedLevelsTracingAndPlayTimeShowOnThePageAndSurviveARestart) {
    REQUIRE_ART();
    // Empties the log, so the check for "http" entries below is about this test's play only.
    driver().takeLog();
    for (int entry : {1, 4}) {
        openEntry(entry);
        ASSERT_NE(frame(), nullptr) << "entry " << entry;
        driver().advance(3.0);  // the child looks for a while
        // One win on level 1 per entry, which is why the page must name level 1 as the best for
        // both.
        winLevel();
        afterTheWin();
    }
    traceOneDigit();

    // Used before and after the restart with the same expectations. A failed ASSERT leaves only
    // the lambda.
    auto check = [&](ParentReportSence* page) {
        ASSERT_NE(page, nullptr);
        for (int entry : {1, 4}) {
            const auto row = gameRow(page, entry);
            ASSERT_FALSE(row.empty());
            EXPECT_EQ(row[0], fmt(key("report_level_best"), 1)) << "entry " << entry;
        }
        // Entry 2 was never opened, so its row has this one label and nothing else.
        EXPECT_EQ(gameRow(page, 2), std::vector<std::string>{key("report_not_played")});
        EXPECT_GT(page->daySeconds().back(), 0) << "today's bar";
        // The week contains today, so its sum can never be smaller.
        EXPECT_GE(page->weekSeconds(), page->daySeconds().back());
        EXPECT_EQ(page->getTracingList()->getItems().size(), 1u) << "the one traced digit";
    };
    check(openPage());
    for (const auto& e : driver().takeLog()) EXPECT_NE(e.category, "http") << "nothing of it goes to the network";

    restartApp();
    check(openPage());
}

TEST_F(ParentReport, OnlyTheRightGateAnswerLeadsThereAndBackReturnsToTheSettings) {
    auto* menu = layer<MenuSence>();
    ASSERT_NE(menu, nullptr);
    driver().tap(5, 30);  // settings
    ASSERT_TRUE(menu->isParentGateShown());
    int q[3];
    for (int i = 0; i < 3; ++i) q[i] = menu->questionDigit(i);
    tapGateAnswer(driver(), q[1], q[0], q[2]);  // adjacent digits differ, so this is wrong
    // Time enough for a scene change, so a wrong answer that did open the settings would show.
    driver().advance(2.0);
    EXPECT_EQ(driver().screenName(), "MenuSence");
    // Uses the digits read before the wrong try, so the gate has to keep its question after a
    // mistake.
    tapGateAnswer(driver(), q[0], q[1], q[2]);
    ASSERT_TRUE(runUntilScreen("FangChenMiSetSence", 4.0));
    tapNode(layer<FangChenMiSetSence>()->getReportButton());
    ASSERT_TRUE(runUntilScreen("ParentReportSence", 3.0));
    tapNode(layer<ParentReportSence>()->getBackButton());
    EXPECT_TRUE(runUntilScreen("FangChenMiSetSence", 3.0));
    // Opened a second time to leave by the system's back key instead of the button on the page.
    ASSERT_NE(openPage(), nullptr);
    driver().back();
    EXPECT_TRUE(runUntilScreen("FangChenMiSetSence", 3.0));
}

TEST_F(ParentReport, ADamagedLogIsKeptAsideAndANewOneBegins) {
    const std::string path = driver().dataDir() + "/activity.db3";
    { std::ofstream(path) << "not a database, only some text that is long enough to have a header"; }
    // The text was written over the file while the app ran; the restart makes the app open it
    // afresh and notice the damage.
    restartApp();
    EXPECT_TRUE(fs::exists(path + ".damaged")) << "the damaged file is kept";
    ParentReportSence* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(ActivityLog::get().isOpen());
    EXPECT_GE(countRows(driver().dataDir(), "kind = 1"), 1) << "the start is logged in the new file";
}

TEST_F(ParentReport, RowsOlderThanAYearArePrunedAtTheStart) {
    // The value is taken as seconds here: 400 days are subtracted as 400 * 86400.
    const int64_t now = int64_t(DateUtils::getMillSecond());
    // One row on each side of a year, with different levels so they can be told apart.
    ASSERT_TRUE(ActivityLog::get().insertForTest({{now - 400 * 86400LL, Kind::LevelWon, 2, 3},
                                                  {now - 300 * 86400LL, Kind::LevelWon, 2, 5}}));
    restartApp();
    // This count is what shows the pruning. The page alone could not: with levels 3 and 5 the best
    // is 5 whether or not the older row is gone.
    EXPECT_EQ(countRows(driver().dataDir(), "kind = 5"), 1);
    ParentReportSence* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(gameRow(page, 2)[0], fmt(key("report_level_best"), 5));
}

TEST_F(ParentReport, ALogWrittenBeforeReadsOnTheSameRows) {
    // Rows as earlier versions wrote them: a first-series win under its level key's number
    // (equal to its place), the second series' wins under the places their own table gave.
    const int64_t now = int64_t(DateUtils::getMillSecond());
    ASSERT_TRUE(ActivityLog::get().insertForTest({{now - 60, Kind::LevelWon, 8, 3},
                                                  {now - 50, Kind::LevelWon, 15, 4},
                                                  {now - 40, Kind::LevelWon, 16, 6}}));
    ParentReportSence* page = openPage();
    ASSERT_NE(page, nullptr);
    for (auto [entry, level] : {std::pair{8, 3}, {15, 4}, {16, 6}})
        EXPECT_EQ(gameRow(page, entry)[0], fmt(key("report_level_best"), level)) << "entry " << entry;
}

TEST_F(ParentReport, WithdrawalAndAccountDeletionEmptyTheLog) {
    REQUIRE_ART();
    openEntry(1);
    winLevel();
    afterTheWin();
    ASSERT_TRUE(show(DelAccountSence::createScene()));
    driver().advance(0.1);
    ASSERT_GT(countRows(driver().dataDir()), 0);
    // Copies of the record: one set aside as damaged, and a saved picture of the page.
    const std::vector<std::string> copies = {"activity.db3.damaged", "activity.db3.damaged-2", "parent_report_1.png"};
    for (const std::string& name : copies) std::ofstream(driver().dataDir() + "/" + name) << "copy";
    tapNode(layer<FormSence>()->getCommitButton());
    driver().advance(0.5);
    EXPECT_EQ(countRows(driver().dataDir()), 0) << "the deletion request clears the record";
    for (const std::string& name : copies)
        EXPECT_FALSE(fs::exists(driver().dataDir() + "/" + name)) << name << " outlives the account";
    EXPECT_TRUE(fs::exists(driver().dataDir() + "/activity.db3")) << "the log itself stays open for what comes next";

    openEntry(2);
    ASSERT_TRUE(show(CheHuiYszcSence::createScene()));
    driver().advance(0.1);
    ASSERT_GT(countRows(driver().dataDir()), 0) << "logging goes on after a deletion request";
    CheHuiYszcSence* withdraw = layer<CheHuiYszcSence>();
    ASSERT_NE(withdraw, nullptr);
    tapNode(withdraw->getConfirmButton());
    driver().advance(0.5);
    EXPECT_FALSE(fs::exists(driver().dataDir() + "/activity.db3")) << "a withdrawal deletes the log itself";
    restartApp(false);
    driver().advance(0.5);
    EXPECT_LE(countRows(driver().dataDir()), 1) << "nothing of the withdrawn run is written at its end";
}

TEST_F(ParentReport, SaveWritesAPictureUnderItsOwnNameAndSaysWhere) {
    ParentReportSence* page = openPage();
    ASSERT_NE(page, nullptr);
    tapNode(page->getSaveButton());
    driver().advance(0.2);
    const std::string first = driver().dataDir() + "/" + ReportPictures::name(1);
    ASSERT_TRUE(fs::exists(first));
    EXPECT_GT(fs::file_size(first), 1000u);
    EXPECT_FALSE(SqliteManager::isOwnImageFile(first)) << "the tracing clean-up must never take it";
    EXPECT_NE(page->getSavedLabel()->getString().find(first), std::string::npos);
    tapNode(page->getSaveButton());
    driver().advance(0.2);
    EXPECT_TRUE(fs::exists(driver().dataDir() + "/" + ReportPictures::name(2))) << "no overwrite";
}

// Two games whose names are not their places in the list, as a child plays them: the
// archery (shipped as entry 11) won once, the whack-a-mole (entry 16) won twice. Each win shows on
// its own entry's row and nowhere else, so crediting one entry's wins to another (the
// level key taken for the place) shows as the wrong count on both rows.
TEST_F(ParentReport, WinsAreCreditedToTheEntryOfTheGameThatWonThem) {
    REQUIRE_ART();
    ASSERT_TRUE(show(GameSence302::createScene(1)));
    auto* archery = layer<GameSence302>();
    ASSERT_NE(archery, nullptr);
    while (!archery->isGameOver()) {
        // The next balloon of a number, held on the arrow's line and shot.
        eng::Sprite* balloon = nullptr;
        driver().runUntil(
            [&] {
                for (eng::Sprite* b : archery->getBalloons())
                    if (b->isVisible() && b->getTag() <= 9 && b->getNumberOfRunningActions() > 0) balloon = b;
                return balloon != nullptr || archery->isGameOver();
            },
            60);
        if (!balloon) break;
        balloon->stopAllActions();
        driver().runUntil([&] { return archery->isArrowReady(); }, 2.0);
        balloon->setPosition(driver().percentToPoint(55, 37));
        driver().tap(60, 85);
        driver().runUntil([&] { return !balloon->isVisible() || archery->isGameOver(); }, 2.5);
    }
    ASSERT_TRUE(archery->isWon());

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(show(Game663GameSence::createScene(1)));
        auto* whack = layer<Game663GameSence>();
        ASSERT_NE(whack, nullptr);
        // Hamsters already out when looked for; removed ones leave the list, and a new one
        // may reuse an address.
        std::set<eng::Sprite*> seen;
        while (!whack->isGameOver()) {
            eng::Sprite* right = nullptr;
            driver().runUntil(
                [&] {
                    const auto& out = whack->getHamsters();
                    std::erase_if(seen, [&](eng::Sprite* h) { return std::find(out.begin(), out.end(), h) == out.end(); });
                    for (eng::Sprite* h : out)
                        if (seen.insert(h).second && h->isVisible() && h->getTag() == Game663GameSence::id) right = h;
                    return right != nullptr;
                },
                30);
            ASSERT_NE(right, nullptr);
            driver().advance(0.05);
            driver().tapAt(driver().worldCenterOf(right));
        }
        ASSERT_TRUE(whack->isWon());
    }

    ParentReportSence* page = openPage();
    ASSERT_NE(page, nullptr);
    const auto archeryRow = gameRow(page, 11), whackRow = gameRow(page, 16);
    ASSERT_EQ(archeryRow.size(), 2u);
    ASSERT_EQ(whackRow.size(), 2u);
    EXPECT_NE(archeryRow[1].find(fmt(key("report_level_week"), 1)), std::string::npos) << archeryRow[1];
    EXPECT_NE(whackRow[1].find(fmt(key("report_level_week"), 2)), std::string::npos) << whackRow[1];
    for (int entry : {12, 13, 14, 15})
        EXPECT_EQ(gameRow(page, entry), std::vector<std::string>{key("report_not_played")}) << "entry " << entry;
}
