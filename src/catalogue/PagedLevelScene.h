// The paged level scenes of the second series: a page of entry icons on a background,
// a back button to the game list and, where a member has more than one page, arrows,
// dots and swiping between pages. Touching an open icon opens what it stands for. The
// four members differ only in data: each hands the base one row of the table below and
// keeps its own statics and createScene.
//
//   const PagedLevelConfig kRow = {
//       .entries = 5, .perPage = 5, .background = "game302_gatebg.png", ...,
//       .curentPageNo = &Game302GateSence::curentPageNo, .musicFlag = &Game302GateSence::changeBgMusic,
//       .createPage = [](int page, bool music) { return Game302GateSence::createScene(page, music); },
//       .openEntry = [](int id) { return PagedEntry{GameSence302::createScene(id)}; },
//   };
//   bool Game302GateSence::init() { return initPaged(kRow); }
#pragma once
#include <string>
#include <vector>

#include "common/SceneBase.h"

// What an icon opens and how the screen changes to it; no scene: the icon only sounds.
struct PagedEntry {
    eng::Scene* scene = nullptr;
    SceneTransition transition = SceneTransition::SplitCols;
};

struct PagedNumberLabel {
    float fontSize = 0;  // 0: open icons carry no number
    eng::Color3B color = eng::Color3B::WHITE;
    float factor = 1.0f;   // scale factor to the window
    float dxDesign = 0;    // offset from the icon's x in design points
    int z = 0;
};

struct PagedLevelConfig {
    // Entries lock one after another against "finishGateId_<game>" when set ("" : all open).
    const char* lockingGame = "";
    int entries = 1;
    int perPage = 1;

    const char* background = "";
    const char* music = "";
    const char* backButton = "btn_fallback.png";

    // The icon of an open entry: this image, or "<prefix><id>.png" when iconNamedById.
    const char* openIcon = "";
    bool iconNamedById = false;
    const char* lockedIcon = "";
    float iconScale = 1.0f;
    std::vector<eng::Vec2> iconPositions;  // (x %, y %) by page position 1, 2, ...
    int iconZ = 0;
    PagedNumberLabel label;
    bool pulseNext = false;  // the next level to play pulses for ever

    // Page arrows ("" : none). Wrapping members show both always and turn past the ends.
    const char* prevArrow = "";
    const char* nextArrow = "";
    eng::Vec2 prevAt, nextAt;
    bool wraps = false;
    bool dots = false;
    bool swiping = false;
    const char* pageEndSound = "ef_wrong.mp3";
    const char* lockedSound = "ef_wrong.mp3";

    const char* pageKey = "";  // the page shown is stored here at build ("" : not stored)
    SceneTransition backTransition = SceneTransition::FadeDown;

    // The member's statics and scene builders.
    int* curentPageNo = nullptr;
    bool* musicFlag = nullptr;
    eng::Scene* (*createPage)(int page, bool restartMusic) = nullptr;
    PagedEntry (*openEntry)(int id) = nullptr;
};

class PagedLevelScene : public SceneBase {
public:
    // Builds the whole screen of the row; false only when the base layer fails.
    bool initPaged(const PagedLevelConfig& config);
    void initCurrentPageObj();
    void addSpriteIcon(const char* image, int position, int id, float scale);
    void addPageIcon(int currentPage, int pageCount);
    int getNextPageNo() const;  // wrapping: after the last page comes the first
    int getPrevPageNo() const;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;

    // Entry `id` is open: members without locking open every entry.
    bool isOpen(int id) const;

    // ---- observation for tests and tools --------------------------------------------------
    const PagedLevelConfig* getConfig() const { return config; }
    int getFinishedCount() const { return finished; }
    int getPageCount() const { return pageCount; }
    int getPageNo() const { return config && config->curentPageNo ? *config->curentPageNo : 1; }
    eng::Sprite* getBackButton() const { return backBtn; }
    eng::Sprite* getPrevArrow() const { return prevBtn; }
    eng::Sprite* getNextArrow() const { return nextBtn; }
    const std::vector<eng::Sprite*>& getIcons() const { return icons; }
    const std::vector<eng::Label*>& getLabels() const { return labels; }
    const std::vector<eng::Sprite*>& getDots() const { return dots; }
    bool isLeaving() const { return leaving; }

private:
    void showPage(int page, bool fromLeft);
    void turnBack();     // swipe right or the previous arrow
    void turnForward();  // swipe left or the next arrow
    void openIcon(const eng::Sprite* icon);

    const PagedLevelConfig* config = nullptr;
    int finished = 0;
    int pageCount = 1;
    eng::Sprite* backBtn = nullptr;
    eng::Sprite* prevBtn = nullptr;
    eng::Sprite* nextBtn = nullptr;
    float touchStartX = 0;
    std::vector<eng::Sprite*> icons;
    std::vector<eng::Label*> labels;
    std::vector<eng::Sprite*> dots;
    // Set when a scene change has started: the old screen stays up for the transition's
    // second, and a second tap there must not start a second change.
    bool leaving = false;
};
