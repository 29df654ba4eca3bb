// The parent's page as a parent reads it: days in words and counts with their plural in
// both languages, the child's tracing as large and as bold as its model, and a saved
// picture that holds the whole page.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "catalogue/Catalogue.h"
#include "common/DateUtils.h"
#include "common/Language.h"
#include "games/game10/GameSence10.h"
#include "games/game10/GameSence10Write.h"
#include "report/ActivityLog.h"
#include "report/ParentReportSence.h"
#include "report/ReportPictures.h"
#include "report/ReportWords.h"
#include "tests/games_frame/FrameTestSupport.h"
#include "tests/support/NodeTexts.h"
#include "tests/support/UtcZone.h"

namespace fs = std::filesystem;
using Kind = ActivityLog::Kind;

// The expected dates below are exact for UTC: a zone only an hour to the east would already turn
// the last second of 31 December into 1 January.
class ReportWordsTest : public UtcZone {};

// The words come from tables written in the test, so the result depends on how keys are picked and
// placeholders filled, not on the language files. The two tables put day and month in opposite
// order, which a fixed order in the code could not satisfy.
TEST_F(ReportWordsTest, DaysInWordsAndCountsWithTheirPluralInEachLanguagesOrder) {
    const std::map<std::string, std::string> en = {{"report_date", "{day} {month}"},
                                                   {"report_month_1", "January"},
                                                   {"report_month_12", "December"},
                                                   {"report_last_played", "Last played {date}"},
                                                   {"report_level_week", "%d levels this week"},
                                                   {"report_level_week_one", "%d level this week"}};
    const std::map<std::string, std::string> zh = {
        {"report_date", "{month}{day}日"},     {"report_month_1", "1月"},
        {"report_month_12", "12月"},           {"report_last_played", "最近玩过：{date}"},
        {"report_level_week", "本周过关%d次"}, {"report_level_week_one", "本周过关%d次"}};
    // Each lookup keeps a reference to its table, so the table has to outlive it. An absent key
    // gives an empty string.
    auto lookup = [](const std::map<std::string, std::string>& table) {
        return [&table](const std::string& key) {
            auto it = table.find(key);
            return it == table.end() ? std::string() : it->second;
        };
    };
    // Two days of 86400 seconds after 1767225600, the start of 2026. The later time is the last
    // second of that year, where a day counted one too far would show as 1 January.
    const int64_t jan3 = 1767398400;   // 2026-01-03 00:00 UTC
    const int64_t dec31 = 1798761599;  // 2026-12-31 23:59:59 UTC
    EXPECT_EQ(ReportWords::lastPlayed(lookup(en), jan3 + 3600), "Last played 3 January");
    EXPECT_EQ(ReportWords::date(lookup(en), dec31), "31 December");
    EXPECT_EQ(ReportWords::lastPlayed(lookup(zh), jan3), "最近玩过：1月3日");
    EXPECT_EQ(ReportWords::date(lookup(zh), dec31), "12月31日");
    // Only 1 takes the "_one" sentence; 0 takes the plural, and 11 shows that the choice does not
    // go by the last digit.
    const struct {
        int count;
        const char* en;
    } counts[] = {
        {0, "0 levels this week"}, {1, "1 level this week"}, {2, "2 levels this week"}, {11, "11 levels this week"}};
    for (const auto& c : counts) {
        EXPECT_EQ(ReportWords::levelsThisWeek(lookup(en), c.count), c.en);
        EXPECT_EQ(ReportWords::levelsThisWeek(lookup(zh), c.count), "本周过关" + std::to_string(c.count) + "次");
    }
}

class ParentPage : public FrameFixture {
protected:
    // The zone is set before the base fixture starts, so whatever that start-up does with local
    // time already sees UTC.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        FrameFixture::SetUp();
    }
    // Builds a new page on each call, so entries logged, tracings saved or a language chosen
    // beforehand can show on it. Null means the scene did not come up; callers check before using
    // it.
    ParentReportSence* openPage() {
        if (!show(ParentReportSence::createScene())) return nullptr;
        driver().advance(0.1);
        return layer<ParentReportSence>();
    }
    // A digit traced on the pad: a stroke from `from` to `to`, in fractions of the pad.
    void trace(eng::Vec2 from, eng::Vec2 to) {
        ASSERT_TRUE(show(GameSence10::createScene()));
        ASSERT_TRUE(show(GameSence10Write::createScene()));
        GameSence10Write* w = layer<GameSence10Write>();
        const eng::Rect pad = w->getWritingPad()->getBoundingBox();
        // Fractions count from the pad's lowest x and y, and y grows upwards: going from 0.8 to
        // 0.2 draws downwards.
        auto at = [&](eng::Vec2 f) {
            return eng::Vec2(pad.getMinX() + pad.size.width * f.x, pad.getMinY() + pad.size.height * f.y);
        };
        driver().touchDown(at(from));
        // One move per frame, a tenth of the way each: from 0.8 to 0.2 the heights are 0.74, 0.68
        // and so on. The tenth is `to` itself, so the finger lifts where the line already ends.
        for (int i = 1; i <= 10; ++i) {
            driver().touchMove(at(from + (to - from) * (float(i) / 10)));
            driver().frame();
        }
        driver().touchUp(at(to));
        tapNode(w->getSaveButton());
        driver().advance(2.0);
    }
};

TEST_F(ParentPage, AGamesRowSaysTheDayInWordsAndCountsItsLevelsInBothLanguages) {
    // Counted in seconds, whatever the name says: now - 600 is ten minutes ago. The latest entry
    // is 100 seconds old, so the driver's clock must have run for less than that for all of them
    // to fall before midnight.
    const int64_t now = int64_t(DateUtils::getMillSecond());
    ASSERT_TRUE(ActivityLog::get().insertForTest({{now - 600, Kind::GameEnter, 1},
                                                  {now - 500, Kind::LevelWon, 1, 1},
                                                  {now - 400, Kind::GameLeave, 1},
                                                  {now - 300, Kind::GameEnter, 2},
                                                  {now - 200, Kind::LevelWon, 2, 1},
                                                  {now - 150, Kind::LevelWon, 2, 2},
                                                  {now - 100, Kind::GameLeave, 2}}));
    // The driver's clock starts at midnight on 1 January 2026: the games were played on
    // the last day of 2025, in this week.
    const struct {
        const char* lang;
        std::string one, two;
    } cases[] = {
        {"en", "Last played 31 December · 1 level this week", "Last played 31 December · 2 levels this week"},
        {"zh", "最近玩过：12月31日 · 本周过关1次", "最近玩过：12月31日 · 本周过关2次"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // Chosen before the page is opened, since the sentences are read from the page built next.
        Language::choose(c.lang);
        ParentReportSence* page = openPage();
        ASSERT_NE(page, nullptr);
        const auto first = textsUnder(page->getGameList()->getItem(0));
        const auto second = textsUnder(page->getGameList()->getItem(1));
        // The sizes are asserted first because the sentence is taken by index, as the second text
        // of its row.
        ASSERT_EQ(first.size(), 2u);
        ASSERT_EQ(second.size(), 2u);
        EXPECT_EQ(first[1], c.one);
        EXPECT_EQ(second[1], c.two);
    }
}

TEST_F(ParentPage, TheChildsDigitStandsAsTallAndAsBoldAsItsModel) {
    trace({0.5f, 0.8f}, {0.5f, 0.2f});  // a "1": one stroke down the middle of the pad
    ParentReportSence* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getTracingList()->getItems().size(), 1u);
    eng::Node* card = page->getTracingList()->getItems()[0];
    eng::Sprite *model = nullptr, *drawing = nullptr;
    // The drawing is known by the prefix of its texture's key, wherever it stands; of the other
    // sprites, only one in the left half of the card is taken as the model.
    for (eng::Node* child : card->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->getTexture()) {
            if (s->getTexture()->getKey().rfind("tracing:", 0) == 0)
                drawing = s;
            else if (s->getPositionX() < card->getContentSize().width / 2)
                model = s;
        }
    ASSERT_NE(model, nullptr);
    ASSERT_NE(drawing, nullptr);
    // The model digit's glyph fills 0.7 of its picture's height.
    const float glyph = model->getBoundingBox().size.height * 0.7f;
    // With a model picture 100 high the glyph is 70, and the drawing may be 59.5 to 80.5 high.
    EXPECT_NEAR(drawing->getBoundingBox().size.height, glyph, glyph * 0.15f);
    // Its stroke: the widest run of ink across the middle row, against the model's stem.
    SDL_Surface* ink = drawing->getTexture()->getSurface();
    // The surface still belongs to the texture, so it is not freed here.
    ASSERT_NE(ink, nullptr);
    int run = 0, widest = 0;
    for (int x = 0; x < ink->w; ++x) {
        // The pitch is in bytes, and alpha is the fourth byte of each four-byte pixel. Alphas of
        // 0, 200, 200, 0, 200 give runs of 0, 1, 2, 0, 1 and a widest of 2; fainter edge pixels
        // end a run.
        const uint8_t a = static_cast<uint8_t*>(ink->pixels)[(ink->h / 2) * ink->pitch + x * 4 + 3];
        run = a > 128 ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    // The run is in texture pixels; the sprite's scale brings it to the units of the glyph. For a
    // glyph of 70 the stroke must be 10.5 to 21 wide.
    EXPECT_GE(float(widest) * drawing->getScaleX(), glyph * 0.15f) << "as thick as the model's stems";
    EXPECT_LE(float(widest) * drawing->getScaleX(), glyph * 0.3f);
}

TEST_F(ParentPage, TheSavedPictureHoldsEveryGameAndEveryTracing) {
    // Five strokes starting at 0.3, 0.4 and so on to 0.7 of the pad's width, all ending at the
    // same point.
    for (int i = 0; i < 5; ++i) trace({0.3f + 0.1f * float(i), 0.8f}, {0.5f, 0.2f});
    ParentReportSence* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getGameList()->getItems().size(), Catalogue::entries().size());
    tapNode(page->getSaveButton());
    driver().advance(0.2);
    const std::string path = driver().dataDir() + "/" + ReportPictures::name(1);
    ASSERT_TRUE(fs::exists(path));
    SDL_Surface* picture = IMG_Load(path.c_str());
    ASSERT_NE(picture, nullptr);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Below the page as the screen shows it, the rest of the sixteen rows one under another.
    const eng::Rect view = page->getGameList()->getBoundingBox();
    // The distance from one row to the next, gap included.
    const float row =
        page->getGameList()->getItems()[0]->getContentSize().height + page->getGameList()->getItemsMargin();
    // Whole rows only: room for 5.6 rows counts as 5, which leaves 11 to be added below the
    // window's height. The 8 taken off is slack for rounding and margins.
    const int shown = int(view.size.height / row);
    EXPECT_GE(float(picture->h), win.height + float(16 - shown) * row - 8);
    // The last row is drawn: the bottom of the games column is not plain page.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion fixes four bytes a pixel whatever format the file loaded as, so the rows can
    // be read as 32-bit values.
    ASSERT_NE(rgba, nullptr);
    std::set<uint32_t> colours;
    const int x0 = int(view.getMinX()), x1 = int(view.getMaxX());
    // Row 0 of a surface is at the top, so this is a strip 46 pixels high near the bottom edge,
    // without the lowest 14.
    for (int y = rgba->h - 60; y < rgba->h - 14; ++y)
        for (int x = x0; x < x1; ++x) colours.insert(static_cast<uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x]);
    // A plain background gives few distinct colours, while smoothed text and pictures give many.
    EXPECT_GT(colours.size(), 20u) << "the sixteenth game's row";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
}
