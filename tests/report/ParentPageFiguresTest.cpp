// The figures of the parent's page against the days they come from: the week that the
// total and the levels won this week count begins on Monday, local time, whatever day it
// is now, and the play-time limit shown is the stored setting + 10 minutes, drawn as a
// line at the height a day of exactly that much play reaches, with the tallest of the
// line and the bars at the top of the chart. Numbers are read out of the labels, not
// the sentences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "engine/Engine.h"
#include "report/ActivityLog.h"
#include "report/ParentReportSence.h"
#include "tests/support/AppFixture.h"

namespace {

constexpr int64_t kDay = 86400, kHour = 3600;
constexpr int64_t kLocalOffset = 8 * kHour;  // the zone below, east of Greenwich
const char* kZone = "XST-8";

// Local midnight of the day holding `t`, `daysBack` days before it, in UTC seconds.
int64_t localMidnight(int64_t t, int daysBack = 0) {
    return (t + kLocalOffset) / kDay * kDay - kLocalOffset - daysBack * kDay;
}

std::vector<int> numbersIn(const std::string& s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();)
        if (std::isdigit(static_cast<unsigned char>(s[i]))) {
            size_t end = i;
            out.push_back(std::stoi(s.substr(i), &end));
            i += end;
        } else {
            ++i;
        }
    return out;
}

bool shows(const eng::Label* label, int number) {
    if (!label) return false;
    for (int n : numbersIn(label->getString()))
        if (n == number) return true;
    return false;
}

// A visit to the first game on the local day `daysBack` before today, from `startMinute`
// after that day's midnight, `minutes` long.
struct Visit {
    int daysBack, startMinute, minutes;
};

class PageOnADay : public AppFixture {
protected:
    explicit PageOnADay(double epoch) : AppFixture(options(epoch)) {}
    static eng::DriverOptions options(double epoch) {
        eng::DriverOptions o;
        o.epochStart = epoch;
        return o;
    }
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        oldZone_ = tz ? tz : "";
        hadZone_ = tz != nullptr;
        setenv("TZ", kZone, 1);
        tzset();
        startToMenu();
    }
    void TearDown() override {
        if (hadZone_) setenv("TZ", oldZone_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    int64_t now() { return int64_t(driver().options().epochStart + driver().now()); }

    // With `wins`, each visit wins levels 8 and 9 of its game as soon as it begins.
    ParentReportSence* pageAfter(const std::vector<Visit>& visits, bool wins = false) {
        ActivityLog::get().clearAll(false);
        std::vector<ActivityLog::Event> events;
        for (const Visit& v : visits) {
            const int64_t from = localMidnight(now(), v.daysBack) + v.startMinute * 60;
            events.push_back({from, ActivityLog::Kind::GameEnter, 1});
            if (wins)
                for (int level : {8, 9}) events.push_back({from, ActivityLog::Kind::LevelWon, 1, level});
            events.push_back({from + v.minutes * 60, ActivityLog::Kind::GameLeave, 1});
        }
        EXPECT_TRUE(ActivityLog::get().insertForTest(events));
        if (!show(ParentReportSence::createScene())) return nullptr;
        return layer<ParentReportSence>();
    }

    // The bars of the last 14 days by how many days back they stand (0: today), with
    // their top edge in window points.
    struct Bar {
        float top, height;
        bool today;
    };
    std::map<int, Bar> bars() {
        eng::TextureCache* cache = eng::TextureCache::getInstance();
        eng::Texture2D* plain = cache->addImage("report_bar.png");
        eng::Texture2D* today = cache->addImage("report_bar_today.png");
        std::map<int, Bar> out;
        for (eng::Node* n : driver().findNodes([&](eng::Node* n) {
                 auto* s = dynamic_cast<eng::Sprite*>(n);
                 return s && s->isVisible() && (s->getTexture() == plain || s->getTexture() == today);
             })) {
            const eng::Rect box = n->getBoundingBox();
            const float xPercent = box.getMidX() * 100 / driver().options().width;
            const int slot = int(std::lround((xPercent - 7) / 2.85f));  // 14 slots from 7 %
            out[13 - slot] = {box.getMaxY(), box.size.height, static_cast<eng::Sprite*>(n)->getTexture() == today};
        }
        return out;
    }

    float limitLineY() {
        eng::Texture2D* line = eng::TextureCache::getInstance()->addImage("report_limit_line.png");
        const std::vector<eng::Node*> found = driver().findNodes([&](eng::Node* n) {
            auto* s = dynamic_cast<eng::Sprite*>(n);
            return s && s->getTexture() == line;
        });
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? 0 : found[0]->getBoundingBox().getMidY();
    }

private:
    std::string oldZone_;
    bool hadZone_ = false;
};

struct WeekCase {
    const char* name;
    double epoch;  // the virtual clock's start: "now" on the page
    std::vector<Visit> visits;
    int weekMinutes;
    std::map<int, int> minutesByDaysBack;  // the days that show a bar
    int winsThisWeek;                       // two a visit, on the first game's row
};

void PrintTo(const WeekCase& c, std::ostream* os) { *os << c.name; }

class ParentPageWeek : public PageOnADay, public ::testing::WithParamInterface<WeekCase> {
protected:
    ParentPageWeek() : PageOnADay(GetParam().epoch) {}
};

TEST_P(ParentPageWeek, TheTotalAndTheWinsCountFromMondayAndEachDayWithPlayHasItsBar) {
    const WeekCase& c = GetParam();
    ParentReportSence* page = pageAfter(c.visits, true);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shows(page->getWeekTotalLabel(), c.weekMinutes))
        << "shown: " << (page->getWeekTotalLabel() ? page->getWeekTotalLabel()->getString() : "no label");
    std::vector<int> rowNumbers;
    std::string row;
    for (eng::Node* n : page->getGameList()->getItem(0)->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(n)) {
            row += label->getString() + " | ";
            for (int k : numbersIn(label->getString())) rowNumbers.push_back(k);
        }
    EXPECT_NE(std::find(rowNumbers.begin(), rowNumbers.end(), c.winsThisWeek), rowNumbers.end())
        << "levels won this week, shown: " << row;

    const std::map<int, Bar> shown = bars();
    std::vector<int> days, wanted;
    for (const auto& [back, bar] : shown) days.push_back(back);
    for (const auto& [back, minutes] : c.minutesByDaysBack) wanted.push_back(back);
    ASSERT_EQ(days, wanted) << "days back that show a bar";
    // Heights in proportion to the minutes played; only today's bar is today's colour.
    const auto& [firstBack, firstMinutes] = *c.minutesByDaysBack.begin();
    for (const auto& [back, minutes] : c.minutesByDaysBack) {
        SCOPED_TRACE(testing::Message() << back << " days back");
        EXPECT_NEAR(shown.at(back).height / shown.at(firstBack).height, double(minutes) / firstMinutes, 0.03);
        EXPECT_EQ(shown.at(back).today, back == 0);
    }
}

// 2026-01-01 00:00 UTC, a Thursday, is 08:00 in the zone of these cases.
constexpr double kThursday8 = 1767225600.0;
const WeekCase kWeeks[] = {
    {"MondayMorning",
     kThursday8 + 4 * kDay + 1 * kHour,  // Monday 09:00
     {{7, 600, 20}, {1, 23 * 60 + 50, 20}, {0, 8 * 60, 30}},
     // The visit across Sunday midnight counts its Monday part only; Sunday is last week.
     10 + 30,
     {{7, 20}, {1, 10}, {0, 40}},
     2},
    {"SundayEvening",
     kThursday8 + 10 * kDay + 13 * kHour,  // Sunday 21:00
     {{7, 20 * 60, 25}, {6, 0, 7}, {1, 600, 45}, {0, 20 * 60, 11}},
     7 + 45 + 11,
     {{7, 25}, {6, 7}, {1, 45}, {0, 11}},
     6},
    {"ThursdayMorning",
     kThursday8,
     // Monday's first minutes are Sunday's last in UTC; they count, Sunday's do not.
     {{4, 23 * 60, 30}, {3, 5, 15}, {1, 12 * 60, 9}},
     15 + 9,
     {{4, 30}, {3, 15}, {1, 9}},
     4},
};

INSTANTIATE_TEST_SUITE_P(ParentPage, ParentPageWeek, ::testing::ValuesIn(kWeeks),
                         [](const ::testing::TestParamInfo<WeekCase>& info) { return std::string(info.param.name); });

class ParentPageLimit : public PageOnADay {
protected:
    ParentPageLimit() : PageOnADay(kThursday8) {}
};

TEST_F(ParentPageLimit, TheLimitIsTheStoredSettingPlusTenMinutesAndItsLineScalesTheBars) {
    const struct {
        const char* what;
        bool stored;
        int setting, minutes;
    } cases[] = {
        {"nothing stored", false, 0, 90}, {"the slider at 0", true, 0, 10}, {"the slider at its end", true, 170, 180},
        {"a value between", true, 37, 47}, {"above the slider's range", true, 500, 180},
        {"below it", true, -20, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored) setInt("user_selectedd_percent", c.setting);
        else eng::UserDefault::getInstance()->deleteValueForKey("user_selectedd_percent");

        // Half the limit today: the line is the top of the chart, the bar half way up.
        ParentReportSence* page = pageAfter({{0, 10, c.minutes / 2}});
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(shows(page->getLimitLabel(), c.minutes))
            << "shown: " << (page->getLimitLabel() ? page->getLimitLabel()->getString() : "no label");
        std::map<int, Bar> shown = bars();
        ASSERT_EQ(shown.size(), 1u);
        const float base = shown.at(0).top - shown.at(0).height, chartTop = limitLineY();
        EXPECT_NEAR(shown.at(0).height, (chartTop - base) * float(c.minutes / 2) / float(c.minutes), 1.0);

        // Yesterday exactly the limit, today twice as much: today's bar is the top of the
        // chart now, and the line stands half way, where yesterday's bar ends.
        page = pageAfter({{1, 600, c.minutes}, {0, 10, 2 * c.minutes}});
        ASSERT_NE(page, nullptr);
        shown = bars();
        ASSERT_EQ(shown.size(), 2u);
        const float lineY = limitLineY();
        EXPECT_NEAR(shown.at(0).top, chartTop, 1.0) << "the tallest bar stays inside the chart";
        EXPECT_NEAR(shown.at(1).top, lineY, 1.0) << "a day of exactly the limit reaches the line";
        EXPECT_NEAR(lineY - base, (chartTop - base) / 2, 1.0);
    }
}

class ParentPageBest : public PageOnADay {
protected:
    ParentPageBest() : PageOnADay(kThursday8) {}
};

// The two games that keep a counter of finished levels show it as their best even when
// the log holds fewer of their wins (it may be younger than the counter).
TEST_F(ParentPageBest, AGamesStoredCounterIsItsBestLevelWhenTheLogKnowsLess) {
    setInt("finishGateId_game302", 4);
    setInt("finishGateId_game663", 7);
    ParentReportSence* page = pageAfter({});
    ASSERT_NE(page, nullptr);
    const auto entries = Catalogue::entries();
    for (const auto& [game, best] : {std::pair<std::string, int>{"game302", 4}, {"game663", 7}}) {
        SCOPED_TRACE(game);
        size_t row = 0;
        while (row < entries.size() && entries[row].game != game) ++row;
        ASSERT_LT(row, entries.size());
        bool shown = false;
        for (eng::Node* n : page->getGameList()->getItem(ssize_t(row))->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(n)) shown = shown || shows(label, best);
        EXPECT_TRUE(shown);
    }
}

}  // namespace
