/*
 * Shows the parent how long the current child played, how far each game got and what was traced,
 * and can save all of it as one picture. init builds the parts once from ActivityLog, the level
 * counters and the tracing database; nothing is refreshed in place, so a change of language or
 * child loads the page again. Touches go to the children's panel first and then to the page's
 * buttons, and leaving blocks further input once a way out has been taken. Saving measures what
 * the two lists cannot show, makes a canvas that much taller and draws the page and the remaining
 * items into it.
 */
#include "report/ParentReportSence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "app/Routes.h"
#include "catalogue/Catalogue.h"
#include "common/DateUtils.h"
#include "common/Language.h"
#include "common/LevelProgress.h"
#include "engine/core/RenderTexture.h"
#include "games/game10/SqliteManager.h"
#include "report/ActivityLog.h"
#include "report/ChildrenPanel.h"
#include "report/ReportPictures.h"
#include "report/ReportWords.h"
#include "report/TracingThumb.h"

using namespace eng;

namespace {

constexpr int kDays = 14;
// Counts digits, not records, so the last record shown may be cut short.
constexpr int kTracingShown = 20;  // font entries of the latest records
const Color3B kInk(74, 44, 110);
const Vec2 kLeftMiddle(0, 0.5f);

std::string withNumber(const std::string& pattern, int a) {
    char out[256];
    // The pattern is a translated text and must hold exactly one %d; a result over 255 bytes is
    // cut.
    std::snprintf(out, sizeof out, pattern.c_str(), a);
    return out;
}

int dayOfMonth(int64_t t) {
    std::time_t secs = std::time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    return local.tm_mday;
}

// Monday 00:00 local of the week holding `now`.
int64_t weekStart(int64_t now) {
    std::time_t secs = std::time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // tm_wday counts from Sunday as 0, so the shift makes Monday 0: Wednesday (3) gives 2 and
    // Sunday (0) gives 6, the end of its week rather than the start of the next.
    const int sinceMonday = (local.tm_wday + 6) % 7;
    return localDayStart(now, sinceMonday);
}

Label* smallLabel(const std::string& str, float size, const Color3B& color) {
    Label* l = Label::createWithSystemFont(str, "Arial", size);
    if (!l) return nullptr;
    l->setTextColor(Color4B(color));
    // Font sizes here are given at twice the drawn size: 30 comes out as 15 in the row's own
    // units.
    l->setScale(0.5f);
    return l;
}

}  // namespace

Scene* ParentReportSence::createScene() { return makeSceneWith<ParentReportSence>(); }

ParentReportSence* ParentReportSence::create() { return createAndInit<ParentReportSence>(); }

bool ParentReportSence::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    ActivityLog::get().flush();

    addBackground("parentgate_fcm_bg.png");
    addSprite("report_panel.png", 50, 50, 1, 0);
    addSprite("report_title.png", 50, 91.5f, 0.6f, 1);
    backBtn = addSprite("btn_fallback.png", 93, 90, 1, 2);
    saveBtn = addSprite("report_btn_save.png", 11, 91, 0.55f, 2);

    buildPlayTime();
    buildGames();
    buildTracing();
    buildLanguageSwitch();

    savedLabel = addLabel("", 28, 50, 3, kInk, 0.5f, 3);
    // Height 10 puts the panel over the page's own parts, which lie at 0 to 3. It keeps a pointer
    // to this page for positions and texts.
    if ((children = ChildrenPanel::create(*this))) addChild(children, 10);

    registerTouchAndKeys();
    return true;
}

void ParentReportSence::buildPlayTime() {
    ActivityLog& log = ActivityLog::get();
    // The value is used as UTC seconds, the unit of the log and of localDayStart.
    const int64_t now = int64_t(DateUtils::getMillSecond());
    // One day more than shown, so a visit that began before the first shown day still
    // counts its part inside it.
    std::vector<ActivityLog::Event> events = log.eventsSince(localDayStart(now, kDays));
    daySeconds_ = playSecondsPerDay(events, now, kDays);
    const int64_t monday = weekStart(now);
    weekSeconds_ = 0;
    // Index i is the day kDays - 1 - i days back, so 13 is today and 0 the oldest. On a Wednesday
    // the days at 11, 12 and 13 are added up.
    for (int i = 0; i < kDays; ++i)
        if (localDayStart(now, kDays - 1 - i) >= monday) weekSeconds_ += daySeconds_[size_t(i)];

    // Rounded up to whole minutes: 61 seconds show as 2 and a single second as 1, while no play
    // stays 0.
    weekTotalLabel = addLabel(withNumber(text("report_week_total"), int((weekSeconds_ + 59) / 60)), 40, 5, 80, kInk);
    if (weekTotalLabel) weekTotalLabel->setAnchorPoint(kLeftMiddle);
    if (Label* caption = addLabel(text("report_days_caption"), 28, 5, 74, kInk)) caption->setAnchorPoint(kLeftMiddle);

    int percent = UserDefault::getInstance()->getIntegerForKey("user_selectedd_percent", 80);
    // The stored number stands for minutes less ten: 80 gives a limit of 90, and the clamp keeps
    // the limit between 10 and 180.
    percent = std::clamp(percent, 0, 170);
    const int limitMinutes = percent + 10;
    // Starts at the limit, which is at least 600 seconds, so the divisions by top below never meet
    // zero, even when nothing was played.
    int64_t top = int64_t(limitMinutes) * 60;
    for (int64_t s : daySeconds_) top = std::max(top, s);

    // Bars stand on a base line at 47 %; the tallest (or the limit) reaches 70 %.
    const float baseY = 47, fullY = 70, firstX = 7, stepX = 2.85f;
    for (int i = 0; i < kDays; ++i) {
        const float x = firstX + stepX * float(i);
        const int64_t secs = daySeconds_[size_t(i)];
        // A day without play gets no bar, but its date is still written below.
        if (secs > 0) {
            Sprite* bar = addSprite(i == kDays - 1 ? "report_bar_today.png" : "report_bar.png", x, baseY, 1, 1);
            if (bar) {
                bar->setAnchorPoint(Vec2(0.5f, 0));
                const float h = bar->getContentSize().height;
                // The bar's share of the 23 % of window height between base line and top. With top
                // at 90 minutes, a day of 45 gets half of it, 11.5 %.
                const float want = (fullY - baseY) / 100.0f * winSize.height * float(secs) / float(top);
                bar->setScaleX(sx());
                // Very short play still gets a bar 4 units high before window scaling, so it does
                // not look like a day without any.
                if (h > 0) bar->setScaleY(std::max(want, 4.0f * sy()) / h);
            }
        }
        if (Label* day = addLabel(std::to_string(dayOfMonth(localDayStart(now, kDays - 1 - i))), 22, x, baseY - 3,
                                  kInk))
            day->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    if (Sprite* axis = addSprite("report_axis.png", firstX - 2, baseY, 1, 1)) {
        axis->setAnchorPoint(Vec2(0, 1));
        // Stretched to 2.85 * 14 + 1 = 40.9 % of the window width. It starts at 5 %, so it ends at
        // 45.9 %, just past the last bar at about 44 %.
        const float w = axis->getContentSize().width;
        if (w > 0) axis->setScaleX((stepX * float(kDays) + 1) / 100.0f * winSize.width / w);
    }
    // The limit uses the scale of the bars. It lies at 70 % while no day exceeds it; with a limit
    // of 90 minutes and a longest day of 180 it drops to 47 + 23 / 2 = 58.5 %.
    const float limitY = baseY + (fullY - baseY) * float(limitMinutes * 60) / float(top);
    if (Sprite* line = addSprite("report_limit_line.png", firstX - 2, limitY, 1, 2)) {
        line->setAnchorPoint(kLeftMiddle);
        const float w = line->getContentSize().width;
        if (w > 0) line->setScaleX((stepX * float(kDays) + 1) / 100.0f * winSize.width / w);
    }
    limitLabel = addLabel(withNumber(text("report_limit"), limitMinutes), 24, firstX + stepX * kDays - 1, limitY + 3,
                          Color3B(184, 40, 96));
    if (limitLabel) limitLabel->setAnchorPoint(Vec2(1, 0.5f));
}

void ParentReportSence::buildGames() {
    if (Label* title = addLabel(text("report_games_title"), 36, 52, 80, kInk)) title->setAnchorPoint(kLeftMiddle);
    // 360 x 264 from (51 %, 18 %): its centre at (73.5 %, 45.5 %).
    gameList = addListView({ui::ScrollView::Direction::VERTICAL, Size(360, 264), 4, Vec2(73.5f, 45.5f)}, nullptr,
                           nullptr);
    if (!gameList) return;

    const int64_t now = int64_t(DateUtils::getMillSecond());
    // Wins are counted from Monday, while the highest level and the last visit are not bound to
    // the week.
    std::map<int, ActivityLog::GameFacts> facts = ActivityLog::get().gameFacts(weekStart(now));
    // Every line of the catalogue, in the list's order; the log credits each by its line.
    const auto entries = Catalogue::entries();
    for (int entry = 1; entry <= int(entries.size()); ++entry) {
        const CatalogueEntry& row = entries[size_t(entry - 1)];
        // A game the log knows nothing of gets zeros, which lead to the "not played" text unless a
        // stored counter raises its level.
        ActivityLog::GameFacts f = facts.count(entry) ? facts[entry] : ActivityLog::GameFacts{};
        // The stored counter of the highest level won where a game keeps one (the log may
        // be younger than the counter).
        if (row.finishedLevels > 0)
            f.highestLevel = std::max(f.highestLevel, LevelProgress::finished(row.game, row.finishedLevels));
        ui::Layout* item = ui::Layout::create();
        if (!item) continue;
        const Size size(360, 52);
        item->setContentSize(size);
        if (Sprite* bg = Sprite::create("report_row.png")) {
            bg->setPosition(Vec2(size.width / 2, size.height / 2));
            item->addChild(bg);
        }
        if (Sprite* icon = Sprite::create(row.icon)) {
            const float h = icon->getContentSize().height;
            if (h > 0) icon->setScale(46.0f / h);
            icon->setPosition(Vec2(30, size.height / 2));
            item->addChild(icon);
        }
        std::string first, second;
        // A level from the stored counter is enough to count as played, even when the log has no
        // visit; the row then shows no last visit.
        if (f.lastPlayed == 0 && f.highestLevel == 0) {
            first = text("report_not_played");
        } else {
            if (row.hasLevels) {
                first = f.highestLevel > 0 ? withNumber(text("report_level_best"), f.highestLevel) : "";
                second = ReportWords::levelsThisWeek(words(), f.levelsWonSince);
            }
            if (f.lastPlayed > 0) {
                const std::string last = ReportWords::lastPlayed(words(), f.lastPlayed);
                // With no best level to show, the last visit moves up to the first line. Otherwise
                // it goes in front of this week's wins on the second, which is set in that case
                // because only a game with levels fills the first line.
                if (first.empty()) first = last;
                else
                    second = last + " · " + second;
            }
        }
        if (Label* l = smallLabel(first, 30, kInk)) {
            l->setAnchorPoint(kLeftMiddle);
            // A single line stands in the middle of the row; with two, this one moves up to make
            // room for the other at 0.3 of the height.
            l->setPosition(Vec2(62, second.empty() ? size.height / 2 : size.height * 0.68f));
            item->addChild(l);
        }
        if (!second.empty())
            if (Label* l = smallLabel(second, 26, Color3B(90, 90, 90))) {
                l->setAnchorPoint(kLeftMiddle);
                l->setPosition(Vec2(62, size.height * 0.3f));
                item->addChild(l);
            }
        gameList->pushBackCustomItem(item);
    }
}

void ParentReportSence::buildTracing() {
    if (Label* title = addLabel(text("report_tracing_title"), 36, 5, 37, kInk)) title->setAnchorPoint(kLeftMiddle);
    // 356 x 96 from (5 %, 12 %): its centre at (27.25 %, 22 %).
    auto selected = [this](Ref*, ui::ListView::EventType type) {
        if (type != ui::ListView::EventType::ON_SELECTED_ITEM_END || leaving) return;
        const size_t i = size_t(tracingList->getCurSelectedIndex());
        // The index also picks from tracingRecordIds, which gets one id for each card pushed. A
        // negative index becomes a huge size_t and fails this test.
        if (i < tracingRecordIds.size()) openRecord(tracingRecordIds[i]);
    };
    tracingList = addListView({ui::ScrollView::Direction::HORIZONTAL, Size(356, 96), 6, Vec2(27.25f, 22)},
                              selected, nullptr);
    if (!tracingList) return;

    // The latest records first, each record's digits in the order they were traced.
    std::vector<std::pair<int, SqliteManager::Row>> fonts;
    SqliteManager store;
    // The file is looked for first, so that merely viewing the page does not open or create a
    // database for a child who has traced nothing.
    if (FileUtils::getInstance()->isFileExist(SqliteManager::databasePath()) && store.openOrCreateSqliteDatebase()) {
        for (const SqliteManager::Row& record : store.records()) {
            auto id = record.find("id");
            if (id == record.end()) continue;
            const int recordId = std::atoi(id->second.c_str());
            // With records of eight digits each, the first two are taken whole and the third gives
            // its first four, which makes 20.
            for (const SqliteManager::Row& entry : store.entriesOfRecord(recordId))
                if (fonts.size() < size_t(kTracingShown)) fonts.emplace_back(recordId, entry);
            if (fonts.size() >= size_t(kTracingShown)) break;
        }
        // The rows were copied into fonts, so the cards can be built after the database is closed.
        store.closeDataBase();
    }
    for (const auto& [recordId, row] : fonts) {
        // The capture gives row a name of its own because a structured binding cannot be captured
        // directly in C++17. A missing column reads as an empty string, which atoi turns into 0.
        auto field = [&row = row](const char* name) {
            auto it = row.find(name);
            return it == row.end() ? std::string() : it->second;
        };
        const int fontIndex = std::atoi(field("font_index").c_str());
        ui::Button* card = ui::Button::create("report_card.png");
        if (!card) continue;
        const Size size = card->getContentSize();
        // The pictures are numbered from one below font_index: index 3 shows bh_2.png.
        std::snprintf(buf, sizeof buf, "bh_%d.png", fontIndex - 1);
        if (Sprite* model = Sprite::create(buf)) {
            const float h = model->getContentSize().height;
            if (h > 0) model->setScale(size.height * 0.8f / h);
            model->setPosition(Vec2(size.width * 0.28f, size.height / 2));
            card->addChild(model);
        }
        const std::string path = field("file_path");
        // The path comes from a database row, so it is loaded only when the store accepts it as
        // one of its own pictures; otherwise the card shows the model alone.
        if (SqliteManager::isOwnImageFile(path))
            if (Sprite* drawing = childsDigit(path, size.height * 0.8f, size.width * 0.44f)) {
                drawing->setPosition(Vec2(size.width * 0.72f, size.height / 2));
                card->addChild(drawing);
            }
        // Pushed together with its card, and only for a card that was made, so both lists keep the
        // same order and length. The digits of one record repeat its id.
        tracingRecordIds.push_back(recordId);
        tracingList->pushBackCustomItem(card);
    }
    if (tracingRecordIds.empty())
        if (Label* none = addLabel(text("report_tracing_none"), 30, 7, 22, Color3B(90, 90, 90)))
            none->setAnchorPoint(kLeftMiddle);
}

ReportWords::Lookup ParentReportSence::words() const {
    // The returned function holds this page's pointer, so it must not be kept longer than the
    // page.
    return [this](const std::string& key) { return text(key); };
}

// The child's digit beside a model drawn `modelHeight` high: as tall as the model's glyph
// (which fills 0.7 of its picture) and as thick as its stems (a fifth of the glyph).
Sprite* ParentReportSence::childsDigit(const std::string& path, float modelHeight, float room) {
    // For a model drawn 100 high, the digit is 70 high with strokes 14 thick, within the given
    // width.
    const float glyph = modelHeight * 0.7f;
    return TracingThumb::create(path, {glyph, room, glyph * 0.2f}, Color4B(40, 40, 40, 255));
}

void ParentReportSence::buildLanguageSwitch() {
    langZh = addSprite("report_lang_zh.png", 66, 10.5f, 0.5f, 2);
    langEn = addSprite("report_lang_en.png", 84, 10.5f, 0.5f, 2);
    // The language in force stands out; the other waits, paler.
    (Language::current() == Language::kEnglish ? langZh : langEn)->setOpacity(140);
}

void ParentReportSence::chooseLanguage(const std::string& lang) {
    if (lang == Language::current()) return;
    leaving = true;
    playButtonSound();
    // Chosen before the page is loaded again, since its texts are looked up while it is built. The
    // child shown stays chosen, as pageLeft is not called here.
    Language::choose(lang);
    goTo(Routes::parentReport(), SceneTransition::Fade, 0.5f);
}

void ParentReportSence::openRecord(int recordId) {
    // Also without pageLeft: the child whose page this is must stay chosen while one of its
    // records is open.
    leaving = true;
    playButtonSound();
    goTo(Routes::recordDetail(recordId), SceneTransition::Fade);
}

void ParentReportSence::saveAsPicture() {
    const int w = int(winSize.width);
    const float extra = wholePageExtra();
    RenderTexture* canvas = RenderTexture::create(w, int(std::ceil(winSize.height + extra)));
    if (!canvas) return;
    // Takes the first free number, so an earlier picture is not overwritten.
    int n = 1;
    const std::string dir = FileUtils::getInstance()->getWritablePath();
    while (FileUtils::getInstance()->isFileExist(dir + ReportPictures::name(n))) ++n;
    const std::string name = ReportPictures::name(n);
    drawWholePage(canvas, extra);
    // The picture is written now; only the report comes a frame later, and the page may
    // be leaving by then, so it stays alive until the report has been shown.
    retain();
    canvas->saveToFile(name, [this](const std::string& fullPath, bool ok) {
        // Empty after a failure, so an older path is not taken for the result of this save.
        savedPath_ = ok ? fullPath : "";
        if (savedLabel) {
            char out[1024];
            std::snprintf(out, sizeof out, text("report_saved_to").c_str(), fullPath.c_str());
            savedLabel->setString(ok ? out : text("report_save_failed"));
        }
        release();
    });
}

// ---- the whole page as a picture -----------------------------------------------------------
//
// The screen shows five of the sixteen games and a few tracing cards at a time; the saved
// picture holds all of them. It is the page as the screen shows it, each list scrolled to
// its start, and below it the rest of each list under its own column: the games one under
// another, the tracing cards in rows as wide as their list.

namespace {

Size itemSize(ui::ListView* list, ui::Widget* item) {
    // The list's scaleX serves both directions, so the sizes are right only for a list scaled
    // evenly.
    const float k = list->getScaleX();
    return Size(item->getContentSize().width * item->getScaleX() * k,
                item->getContentSize().height * item->getScaleY() * k);
}

// How many items the view shows whole from its start.
size_t shownWhole(ui::ListView* list) {
    const bool down = list->getDirection() == ui::ScrollView::Direction::VERTICAL;
    const Rect view = list->getBoundingBox();
    const float room = down ? view.size.height : view.size.width, gap = list->getItemsMargin() * list->getScaleX();
    float used = 0;
    size_t n = 0;
    for (ui::Widget* item : list->getItems()) {
        const Size size = itemSize(list, item);
        // The gap counts from the second item on. Unscaled, the games list is 264 high with rows
        // of 52 and gaps of 4: four rows take 220 and a fifth would need 276, so four are whole. A
        // row cut by the edge is drawn again below, in full.
        used += (down ? size.height : size.width) + (n ? gap : 0);
        if (used > room + 0.5f) break;
        ++n;
    }
    return n;
}

// The items after those the view shows, in rows as wide as the view from (view's left,
// `top`); drawn when `canvas` is set. Returns the height they take.
float flowRest(ui::ListView* list, float top, RenderTexture* canvas) {
    if (!list) return 0;
    const Rect view = list->getBoundingBox();
    const float gap = list->getItemsMargin() * list->getScaleX(), k = list->getScaleX();
    const auto& items = list->getItems();
    // y is the upper edge of the current row and falls with each new one. The same walk runs once
    // without a canvas to measure and once to draw, so both give the same height.
    float x = view.getMinX(), y = top, rowHeight = 0, used = 0;
    for (size_t i = shownWhole(list); i < items.size(); ++i) {
        ui::Widget* item = items[i];
        const Size size = itemSize(list, item);
        // The first item of a row is placed even if it is wider than the view. Game rows fill the
        // width, so each following one starts a new row; narrower cards stand side by side.
        if (x > view.getMinX() && x + size.width > view.getMaxX() + 0.5f) {
            x = view.getMinX();
            y -= rowHeight + gap;
            rowHeight = 0;
        }
        // Two game rows from top 0, unscaled: the first ends at -52, the second starts at -56 and
        // ends at -108, so the height is 108.
        used = std::max(used, top - (y - size.height));
        if (canvas) {
            const Vec2 at = item->getPosition(), anchor = item->getAnchorPoint();
            const float sx = item->getScaleX(), sy = item->getScaleY();
            // Drawn outside its list, the item misses the list's scale, so k is put into its own
            // for the moment. Scale and position are put back after drawing, as the item is still
            // in use on the screen.
            item->setScale(sx * k, sy * k);
            item->setPosition(Vec2(x + anchor.x * size.width, y - size.height + anchor.y * size.height));
            canvas->drawNode(item);
            item->setScale(sx, sy);
            item->setPosition(at);
        }
        x += size.width + gap;
        rowHeight = std::max(rowHeight, size.height);
    }
    return used;
}

}  // namespace

float ParentReportSence::wholePageExtra() const {
    const float margin = 16 * sy();
    float extra = 0;
    // The rests stand side by side under their own columns, so the longer one decides. With 668
    // and 200 at unit scale and margins of 16 above and below, the page grows by 700; with no rest
    // it grows by nothing.
    for (ui::ListView* list : {gameList, tracingList})
        if (list) extra = std::max(extra, flowRest(list, 0, nullptr));
    return extra > 0 ? extra + 2 * margin : 0;
}

void ParentReportSence::drawWholePage(RenderTexture* canvas, float extra) {
    // The panel's cream under everything, so the part below the screen is page too.
    canvas->clear(1.0f, 0.973f, 0.894f, 1);
    std::vector<std::pair<ui::ListView*, Vec2>> scrolled;
    for (ui::ListView* list : {gameList, tracingList})
        if (list) {
            // The scroll positions are kept to be restored at the end. The lists must stand at
            // their start while drawn, because flowRest leaves out exactly the items that are
            // whole there.
            scrolled.push_back({list, list->getInnerContainerPosition()});
            list->getDirection() == ui::ScrollView::Direction::VERTICAL ? list->jumpToTop() : list->jumpToLeft();
        }
    canvas->begin();
    for (Node* child : getChildren()) {
        // The message of an earlier save does not belong in the new picture.
        if (!child->isVisible() || child == savedLabel) continue;
        const Vec2 at = child->getPosition();
        // The origin is at the bottom, so the page moves up by the added height and leaves the
        // space below it free for the rests.
        child->setPosition(at + Vec2(0, extra));
        canvas->drawNode(child);
        child->setPosition(at);
    }
    const float top = extra - 16 * sy();
    for (ui::ListView* list : {gameList, tracingList}) flowRest(list, top, canvas);
    canvas->end();
    for (auto& [list, at] : scrolled) list->setInnerContainerPosition(at);
}

bool ParentReportSence::onTouchBegan(Touch* touch, Event*) {
    if (leaving) return true;
    const Vec2 p = touch->getLocation();
    // Asked first, because its list and its question cover the page's buttons while open.
    if (children && children->touchBegan(p)) return true;
    if (hit(backBtn, p)) {
        keyback();
    } else if (hit(langZh, p)) {
        chooseLanguage(Language::kChinese);
    } else if (hit(langEn, p)) {
        chooseLanguage(Language::kEnglish);
    } else if (hit(saveBtn, p)) {
        playButtonSound();
        saveAsPicture();
    }
    return true;
}

void ParentReportSence::keyback() {
    if (leaving) return;
    leaving = true;
    // Called before the next page is asked for, so the child who was playing is back by then. Of
    // the ways out here, this is the one that ends the visit to the parent's page.
    ChildrenPanel::pageLeft();
    playButtonSound();
    goTo(Routes::playTimeSettings(), SceneTransition::Fade);
}
