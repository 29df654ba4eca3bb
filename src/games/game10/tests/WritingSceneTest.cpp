// The tracing scene through the driver: what a stroke draws, what saving stores, and the
// pictures it writes.
#include <filesystem>
#include <string>

#include "WritingSupport.h"
#include "common/DateUtils.h"

namespace fs = std::filesystem;
using eng::Vec2;

// Adds nothing to WritingFixture except the suite's name. Tests that need strokes call openWriting
// first and REQUIRE_ART next: without the asset pack the pad has no size and padPoint would give
// useless positions. REQUIRE_ART must stand in the test body, because skipping works by returning
// from it.
class WritingSceneTest : public WritingFixture {};

TEST_F(WritingSceneTest, WhatAMoveDrawsAndWhenTheButtonsWake) {
    ASSERT_NE(openWriting(), nullptr);
    REQUIRE_ART();
    eng::Rect pad = writer()->getWritingPad()->getBoundingBox();
    const Vec2 inside = padPoint(0.5f, 0.5f);
    const Vec2 outside(pad.origin.x - 40, inside.y);
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        unsigned long dots;  // floor(distance) of each drawn segment
    };
    // Whether a segment is drawn depends on its current point alone, and each drawn segment is
    // rounded down by itself. A move by (0.6, 0.5) is about 0.78 long and gives 0 dots; segments
    // of 30 and 40.5 give 30 + 40 = 70.
    const Case cases[] = {
        {"a tap without movement", {inside}, 0},
        {"a move shorter than 1 point", {inside, inside + Vec2(0.6f, 0.5f)}, 0},
        {"current point outside the pad", {inside, outside}, 0},
        {"coming in from outside is drawn in full", {outside, inside}, (unsigned long)(inside.distance(outside))},
        {"a stroke inside", {inside, inside + Vec2(30, 0), inside + Vec2(30, 40.5f)}, 30 + 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an empty canvas and both buttons disabled, so a button found
        // enabled was woken by this stroke.
        writer()->clearImage();
        // The dots are compared as a difference, so the check does not depend on whether clearing
        // resets the counter.
        unsigned long before = writer()->getDotsDrawn();
        stroke(c.points);
        EXPECT_EQ(writer()->getDotsDrawn() - before, c.dots);
        EXPECT_EQ(writer()->getClearButton()->isEnabled(), c.dots > 0);
        EXPECT_EQ(writer()->getSaveButton()->isEnabled(), c.dots > 0);
    }

    // With two fingers down only the first one writes.
    writer()->clearImage();
    unsigned long before = writer()->getDotsDrawn();
    driver().touchDown(inside, 0);
    driver().touchDown(inside + Vec2(0, 30), 1);
    driver().touchMove(inside + Vec2(0, 60), 1);
    EXPECT_EQ(writer()->getDotsDrawn(), before) << "the second finger draws nothing";
    // The first finger has moved 20 points from its own last position. Had the second finger's
    // position been taken as the start, the distance would be about 63.
    driver().touchMove(inside + Vec2(20, 0), 0);
    EXPECT_EQ(writer()->getDotsDrawn() - before, 20u);
    driver().touchUp(inside + Vec2(0, 60), 1);
    driver().touchUp(inside + Vec2(20, 0), 0);

    // Clear empties the canvas and puts both buttons to sleep again.
    tapNode(writer()->getClearButton());
    EXPECT_FALSE(writer()->getClearButton()->isEnabled());
    EXPECT_FALSE(writer()->getSaveButton()->isEnabled());
    // The button is disabled, so this tap must start no save; the wait is as long as the one
    // traceAndSave gives a whole flight.
    tapNode(writer()->getSaveButton());
    driver().advance(2.0);
    EXPECT_EQ(writer()->getCurrentCharacter(), 1) << "nothing to save after clear";
}

TEST_F(WritingSceneTest, TenSavedDigitsMakeOneRecordInOrderAndOpenItsDetail) {
    ASSERT_NE(openWriting(), nullptr);
    REQUIRE_ART();
    // Drops what was logged on entry, the announcement of digit 0 included, which is why the
    // spoken digits checked at the end start with 1.
    driver().takeLog();
    for (int digit = 0; digit < 10; ++digit) {
        // getCurrentCharacter counts from 1, so digit 0 is character 1 and digit 9 is character
        // 10.
        ASSERT_EQ(writer()->getCurrentCharacter(), digit + 1);
        if (digit == 9) {
            // A second save while the last picture flies must not add an eleventh entry.
            stroke({padPoint(0.3f, 0.5f), padPoint(0.6f, 0.6f)});
            tapNode(writer()->getSaveButton());
            driver().advance(1.0);
            stroke({padPoint(0.3f, 0.3f), padPoint(0.6f, 0.3f)});
            tapNode(writer()->getSaveButton());
            driver().advance(2.0);
            break;
        }
        traceAndSave();
        if (digit < 9) {
            ASSERT_EQ(driver().screenName(), "GameSence10Write");
        }
    }
    ASSERT_TRUE(runUntilScreen("GameSence10RecordDetail"));

    EXPECT_EQ(sqliteShell("select count(*) from t_record"), "1");
    const std::string recordId = sqliteShell("select id from t_record");
    EXPECT_EQ(GameSence10RecordDetail::recordId, std::stoi(recordId));
    // The inner query sorts by id before the values are joined, so the string shows that the
    // entries were inserted in digit order.
    EXPECT_EQ(sqliteShell("select group_concat(font_index) from (select font_index from t_font where record_id=" +
                          recordId + " order by id)"),
              "1,2,3,4,5,6,7,8,9,10");
    const std::string paths = sqliteShell("select file_path from t_font order by id");
    size_t files = 0, start = 0;
    // The shell prints one path per line and sqliteShell strips the final newline, so the last
    // path has no '\n' after it: find returns npos, substr takes the rest, and start is set to the
    // end to stop the loop.
    while (start < paths.size()) {
        size_t end = paths.find('\n', start);
        std::string path = paths.substr(start, end == std::string::npos ? std::string::npos : end - start);
        EXPECT_TRUE(GameSence10RecordDetail::isOwnImageFile(path)) << path;
        ++files;
        start = end == std::string::npos ? paths.size() : end + 1;
    }
    EXPECT_EQ(files, 10u);
    auto* detail = layer<GameSence10RecordDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getListView()->getItems().size(), 10u);

    // Each digit was announced as it came up, n0 at entry and n1 to n9 after each flight.
    std::string spoken;
    // Takes the single character after " n", so an entry that ends in " n3.mp3" adds "3". One
    // character is enough, as the digits end at 9.
    for (const auto& e : driver().takeLog())
        if (e.category == "effect" && e.what.find(" n") != std::string::npos && e.what.find(".mp3") != std::string::npos)
            spoken += e.what.substr(e.what.find(" n") + 2, 1);
    EXPECT_EQ(spoken, "123456789");
}

TEST_F(WritingSceneTest, TheSavedPictureHoldsTheStrokeWhereThePadIs) {
    ASSERT_NE(openWriting(), nullptr);
    REQUIRE_ART();
    const Vec2 a = padPoint(0.2f, 0.5f), b = padPoint(0.8f, 0.5f);
    stroke({a, b});
    tapNode(writer()->getSaveButton());
    // A short wait is enough here: the file is checked while the flight may still be going on.
    driver().advance(0.1);
    const std::string path = writer()->getLastSavedPath();
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(fs::exists(path));
    // getWritablePath ends with a slash, so its parent_path only strips that slash and both sides
    // name the same folder.
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(eng::FileUtils::getInstance()->getWritablePath()).parent_path());
    // The picture is read at window positions, so pad points can be used directly as pixel
    // coordinates counted from the bottom left.
    const Vec2 mid = (a + b) * 0.5f;
    EXPECT_GT(pngAlphaAt(path, int(mid.x), int(mid.y)), 0) << "a dot at the middle of the stroke";
    EXPECT_GT(pngAlphaAt(path, int(b.x) - 3, int(b.y)), 0) << "a dot near the current point";
    EXPECT_EQ(pngAlphaAt(path, int(mid.x), int(mid.y) + 40), 0) << "transparent off the stroke";
    EXPECT_EQ(pngAlphaAt(path, 160, 192), 0) << "nothing on the demo pad";
}

TEST_F(WritingSceneTest, LeavingAfterThreeSavesKeepsThreeEntries) {
    ASSERT_NE(openWriting(), nullptr);
    REQUIRE_ART();
    for (int i = 0; i < 3; ++i) traceAndSave();
    driver().back();
    ASSERT_TRUE(runUntilScreen("GameSence10"));
    driver().advance(1.5);  // the transition ends
    // The record is made once and reused by later saves of the same visit: three entries, one
    // record.
    EXPECT_EQ(sqliteShell("select group_concat(font_index) from t_font"), "1,2,3");
    EXPECT_EQ(sqliteShell("select count(*) from t_record"), "1");
    // glob gives 1 on a match. Each [0-9]* asks for a digit and then anything, so a name ending in
    // "-> 2026-1-1 0:5" fits without padded zeros.
    EXPECT_EQ(sqliteShell("select record_name glob '*-> [0-9]*-[0-9]*-[0-9]* [0-9]*:[0-9]*' from t_record"), "1");

    // A new visit starts a new record.
    ASSERT_TRUE(show(GameSence10Write::createScene()));
    traceAndSave();
    EXPECT_EQ(sqliteShell("select count(*) from t_record"), "2");
}

TEST_F(WritingSceneTest, ASecondSaveDuringTheFlightKeepsEachEntryOnItsOwnPicture) {
    ASSERT_NE(openWriting(), nullptr);
    REQUIRE_ART();
    stroke({padPoint(0.3f, 0.5f), padPoint(0.7f, 0.5f)});
    tapNode(writer()->getSaveButton());
    // Less than the 2 seconds a save is given elsewhere, so the second stroke and save fall into
    // the first flight.
    driver().advance(1.1);  // the first picture is still in the air
    stroke({padPoint(0.5f, 0.2f), padPoint(0.5f, 0.8f)});
    tapNode(writer()->getSaveButton());
    driver().advance(2.5);
    // Both saves count, so the exercise moves from character 1 to 3.
    EXPECT_EQ(writer()->getCurrentCharacter(), 3);
    const std::string first = sqliteShell("select file_path from t_font where font_index=1");
    const std::string second = sqliteShell("select file_path from t_font where font_index=2");
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    // The first entry holds the horizontal stroke, the second the vertical one.
    const Vec2 left = padPoint(0.35f, 0.5f), low = padPoint(0.5f, 0.25f);
    // `left` lies only on the horizontal stroke and `low` only on the vertical one, so swapped
    // paths or a first picture that also took in the second stroke would show up.
    EXPECT_GT(pngAlphaAt(first, int(left.x), int(left.y)), 0);
    EXPECT_EQ(pngAlphaAt(first, int(low.x), int(low.y)), 0);
    EXPECT_GT(pngAlphaAt(second, int(low.x), int(low.y)), 0);
}

TEST_F(WritingSceneTest, APictureThatCannotBeWrittenStoresNothingAndTheDigitStays) {
    ASSERT_NE(openWriting(), nullptr);
    REQUIRE_ART();
    // Folders under every name the next save can choose make the PNG write fail.
    const std::string dir = eng::FileUtils::getInstance()->getWritablePath();
    const int now = int(DateUtils::getMillSecond());
    std::vector<fs::path> blockers;
    // Two successive clock values with 100 endings each make 200 folders, so the clock may step on
    // once between the reading above and the save.
    for (int t = now; t <= now + 1; ++t)
        for (int r = 1; r <= 100; ++r) blockers.push_back(dir + "image_" + std::to_string(t) + "_" + std::to_string(r) + ".png");
    for (const auto& b : blockers) fs::create_directory(b);

    traceAndSave();
    // No record row may exist either: the record id stays -1, so nothing is stored ahead of a
    // picture that could not be written.
    EXPECT_EQ(writer()->getCurrentCharacter(), 1);
    EXPECT_EQ(writer()->getRecordId(), -1);
    EXPECT_EQ(sqliteShell("select count(*) from t_record") + "/" + sqliteShell("select count(*) from t_font"), "0/0");

    // The folders are empty, so plain remove is enough. The same scene must then save normally,
    // and its first entry still gets font_index 1.
    for (const auto& b : blockers) fs::remove(b);
    traceAndSave();
    EXPECT_EQ(writer()->getCurrentCharacter(), 2);
    EXPECT_EQ(sqliteShell("select group_concat(font_index) from t_font"), "1");
}

// A file that is not a database is set aside and replaced (RecordHealingTest); a folder in
// its place cannot be, and the writing screens go on without storing or listing anything.
TEST_F(WritingSceneTest, AFolderInPlaceOfTheDatabaseStoresNothingAndListsNothing) {
    startToMenu();
    const std::string db = SqliteManager::databasePath();
    fs::remove_all(db);
    fs::create_directory(db);
    ASSERT_TRUE(show(GameSence10::createScene()));
    ASSERT_TRUE(show(GameSence10Write::createScene()));
    // Asks haveArt instead of using REQUIRE_ART, so the list and detail checks below still run
    // without the asset pack.
    if (haveArt()) {
        traceAndSave();
        EXPECT_EQ(writer()->getRecordId(), -1);
        // Here the picture can be written and only the row is lost, so the digit advances, unlike
        // when the picture itself fails.
        EXPECT_EQ(writer()->getCurrentCharacter(), 2) << "the exercise goes on";
    }
    ASSERT_TRUE(show(GameSence10Record::createScene()));
    EXPECT_TRUE(layer<GameSence10Record>()->getListView()->getItems().empty());
    ASSERT_TRUE(show(GameSence10RecordDetail::createScene(1)));
    EXPECT_TRUE(layer<GameSence10RecordDetail>()->getListView()->getItems().empty());
    // Deleting with no database open must still lead back to the list and leave the folder alone.
    tapNode(layer<GameSence10RecordDetail>()->getDeleteButton());
    ASSERT_TRUE(runUntilScreen("GameSence10Record"));
    EXPECT_TRUE(fs::is_directory(db));
}
