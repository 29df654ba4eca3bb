/*
 * Lays out one page of entry icons from a row of data and turns touches into scene changes.
 * initPaged() settles the finished count and the shown page first, because the icons, arrows and
 * dots of initCurrentPageObj() are built from them. A finished touch is then sorted into a swipe,
 * a button or an icon by onTouchEnded(). Turning a page builds a new scene through createPage
 * instead of rearranging this one, and the leaving flag stops further touches once a change has
 * begun.
 */
#include "catalogue/PagedLevelScene.h"

#include <cstdio>

#include "app/Routes.h"
#include "catalogue/Page.h"
#include "common/GameUtil.h"
#include "common/LevelProgress.h"

using namespace eng;

bool PagedLevelScene::initPaged(const PagedLevelConfig& row) {
    if (!SceneBase::init()) return false;
    // Only the address is kept, so the row must live as long as the scene.
    config = &row;
    if (GameUtil::isSoundOpen && row.musicFlag && *row.musicFlag) playMusic(row.music);

    // Read before any icon is built, since isOpen() depends on it. Without a locking game it stays
    // 0 and isOpen() never looks at it.
    if (*row.lockingGame) finished = LevelProgress::finished(row.lockingGame, row.entries);
    // A page outside the member's pages (a damaged page key) shows the first page.
    pageCount = Page(1, row.entries, row.perPage, 10).getPageCount();
    if (*row.curentPageNo < 1 || *row.curentPageNo > pageCount) *row.curentPageNo = 1;
    // Stored after the correction above, so an out-of-range page number is not written back.
    if (*row.pageKey) LevelProgress::store(row.pageKey, *row.curentPageNo);

    addBackground(row.background);
    backBtn = addSprite(row.backButton, 93, 90, 1.0f, 0);
    initCurrentPageObj();
    registerTouchAndKeys();
    return true;
}

// Entries are open up to one past the finished count: with finished at 3, ids 1 to 4 are open and
// 5 is locked.
bool PagedLevelScene::isOpen(int id) const {
    return !config || !*config->lockingGame || id <= finished + 1;
}

void PagedLevelScene::initCurrentPageObj() {
    const Page page(*config->curentPageNo, config->entries, config->perPage, 10);
    pageCount = page.getPageCount();
    for (int p = 1; p <= config->perPage; ++p) {
        const int id = page.getPageRecordNo() + p;
        // The ids rise with p, so the first one past the last entry ends a partly filled page.
        if (id > config->entries) break;
        char image[255];
        if (!isOpen(id))
            std::snprintf(image, sizeof image, "%s", config->lockedIcon);
        else if (config->iconNamedById)
            std::snprintf(image, sizeof image, "%s%d%s", config->openIcon, id, ".png");
        else
            std::snprintf(image, sizeof image, "%s", config->openIcon);
        addSpriteIcon(image, p, id, config->iconScale);
    }

    // This return also skips the dots, so a row without a previous arrow shows neither.
    if (!*config->prevArrow) return;
    auto addArrow = [this](const char* image, const Vec2& at, int tag) {
        Sprite* arrow = addSprite(image, at.x, at.y, 1.0f, 0);
        // Without wrapping the tag holds the page the arrow leads to. The touch code does not read
        // it; it works from getPageNo().
        if (arrow) arrow->setTag(tag);
        return arrow;
    };
    const int current = *config->curentPageNo;
    if (config->wraps) {
        prevBtn = addArrow(config->prevArrow, config->prevAt, 0);
        nextBtn = addArrow(config->nextArrow, config->nextAt, 0);
    } else {
        if (current > page.getFirst()) prevBtn = addArrow(config->prevArrow, config->prevAt, current - 1);
        if (current < page.getLast()) nextBtn = addArrow(config->nextArrow, config->nextAt, current + 1);
    }
    if (config->dots) addPageIcon(current, pageCount);
}

void PagedLevelScene::addSpriteIcon(const char* image, int position, int id, float scale) {
    // Positions count from 1. One beyond the row's list puts the icon in the middle of the window.
    const Vec2 at = size_t(position - 1) < config->iconPositions.size() ? config->iconPositions[size_t(position - 1)]
                                                                        : Vec2(50, 50);
    Sprite* icon = Sprite::create(image);
    // An image that cannot be loaded is replaced by an empty sprite, so the entry still has an
    // icon carrying its id.
    if (!icon) icon = Sprite::create();
    if (!icon) return;
    icon->setPosition(pct(at.x, at.y));
    icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    scaleToWindow(icon, scale);
    if (Texture2D* texture = icon->getTexture()) texture->setAntiAliasTexParameters();
    // openIcon() reads the entry's id back from this tag.
    icon->setTag(id);
    addChild(icon, config->iconZ);
    icons.push_back(icon);

    Label* label = nullptr;
    const PagedNumberLabel& style = config->label;
    if (style.fontSize > 0 && isOpen(id)) {
        std::snprintf(buf, sizeof buf, "%d", id);
        label = Label::createWithSystemFont(buf, "Arial", style.fontSize);
        if (label) {
            label->setTextColor(Color4B(style.color));
            // The label is a child of the scene, not of the icon, so its place is worked out from
            // the icon's, which must be set by now.
            label->setPosition(Vec2(icon->getPositionX() + style.dxDesign * sx(), icon->getPositionY()));
            scaleToWindow(label, style.factor);
            addChild(label, style.z);
            labels.push_back(label);
        }
    }
    if (config->pulseNext && *config->lockingGame && id == finished + 1) {
        scaleBigToSmallRepeat(icon);
        scaleBigToSmallRepeat(label);
    }
}

void PagedLevelScene::addPageIcon(int currentPage, int count) {
    // Three dots land at x = 44, 50 and 56, two at 47 and 53.
    for (int page = 1; page <= count; ++page) {
        // The dots sit side by side about the centre, 6 % apart.
        const float x = 50.0f + 6.0f * (float(page) - float(count + 1) / 2.0f);
        Sprite* dot = addSprite(page == currentPage ? "ball_selected2.png" : "ball.png", x, 10, 0.5f, 0);
        if (dot) dots.push_back(dot);
    }
}

int PagedLevelScene::getNextPageNo() const {
    const int current = getPageNo();
    return current < pageCount ? current + 1 : 1;
}

int PagedLevelScene::getPrevPageNo() const {
    const int current = getPageNo();
    return current >= 2 ? current - 1 : pageCount;
}

// ---- touches ----------------------------------------------------------------------------

bool PagedLevelScene::onTouchBegan(Touch* touch, Event*) {
    touchStartX = touch->getLocation().x;
    return true;
}

void PagedLevelScene::onTouchEnded(Touch* touch, Event*) {
    // config is null until initPaged() has run.
    if (leaving || !config) return;
    const Vec2 end = touch->getLocation();
    if (config->swiping) {
        // A touch that travelled further than this is a swipe, never a tap.
        const float dx = end.x - touchStartX;
        // Only sideways travel counts, so a purely vertical drag is handled as a tap at the point
        // where it ends.
        const float threshold = 20.0f * sx();
        if (dx > threshold) return turnBack();
        if (-dx > threshold) return turnForward();
    }
    if (hit(backBtn, end)) return keyback();
    if (prevBtn && hit(prevBtn, end)) return turnBack();
    if (nextBtn && hit(nextBtn, end)) return turnForward();
    for (Sprite* icon : icons) {
        if (hit(icon, end)) return openIcon(icon);
    }
}

void PagedLevelScene::turnBack() {
    if (config->wraps) {
        playButtonSound();
        return showPage(getPrevPageNo(), true);
    }
    const int current = getPageNo();
    // A swipe can arrive here on the first page, where no previous arrow is shown, so the end is
    // checked again.
    if (current < 2) {
        playEffect(config->pageEndSound);
        return;
    }
    playButtonSound();
    showPage(current - 1, true);
}

void PagedLevelScene::turnForward() {
    if (config->wraps) {
        playButtonSound();
        return showPage(getNextPageNo(), false);
    }
    const int current = getPageNo();
    if (current >= pageCount) {
        playEffect(config->pageEndSound);
        return;
    }
    playButtonSound();
    showPage(current + 1, false);
}

void PagedLevelScene::showPage(int page, bool fromLeft) {
    // Returning before the flag is set keeps the scene usable when the row has no page builder.
    if (!config->createPage) return;
    leaving = true;
    // The music goes on across pages: the new page is built with the flag cleared.
    goTo(config->createPage(page, false), fromLeft ? SceneTransition::SlideInL : SceneTransition::SlideInR);
}

void PagedLevelScene::openIcon(const Sprite* icon) {
    const int id = icon->getTag();
    if (!isOpen(id)) {
        playEffect(config->lockedSound);
        return;
    }
    playButtonSound();
    if (!config->openEntry) return;
    const PagedEntry entry = config->openEntry(id);
    // leaving is set only once there is a scene to go to; an entry without one leaves the icons
    // working.
    if (!entry.scene) return;
    leaving = true;
    goTo(entry.scene, entry.transition);
}

void PagedLevelScene::keyback() {
    // This can be called without passing through onTouchEnded(), so it checks the flag itself.
    if (leaving) return;
    leaving = true;
    playButtonSound();
    goTo(Routes::gameList(), config ? config->backTransition : SceneTransition::FadeDown);
}
