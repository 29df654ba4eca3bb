/*
 * Plays a note for each key touched and pages through a ring of song sheets. init stops the menu's
 * music and builds the sheet, the arrows and the keys; from then on everything happens in
 * onTouchBegan, which offers a touch to the frame first, then to the arrows, then to the keys. A
 * key's tag is its number and names its sound, while curSheetNo is the state the arrows move.
 */
#include "games/game9/GameSence9.h"

#include <cstdio>

using namespace eng;

namespace {
// Key centres in percent of the window width: eight equal columns.
constexpr float kKeyX[8] = {6.25f, 18.75f, 31.25f, 43.75f, 56.25f, 68.75f, 81.25f, 93.75f};

// No stored level, no level dialog, no badge; leaving keeps the notes ringing.
const GameFrameConfig kFrame = {
    .gameNo = 0,
    .levels = 1,
    .openButtonImage = "",
    .badgeImage = "",
    .stopEffectsOnLeave = false,
    .music = "",
    .createLevel = [](int, bool restartMusic) { return GameSence9::createScene(1, restartMusic); },
};
}  // namespace

bool GameSence9::init() {
    if (!MiniGameFrame::init()) return false;
    // The keys are the music here: silence whatever the previous screen played.
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();

    curSheetNo = 1;
    sheetCount = 11;
    setFrameConfig(kFrame, 1);

    addBackground("gamebg9.png");
    addBackButton();
    sheetSprite = addSprite("game9_pu1.png", 50, 62);
    prevBtn = addSprite("game9_btn_prev.png", 8, 50, 0.35f);
    nextBtn = addSprite("game9_btn_next.png", 92, 50, 0.35f);
    for (int n = 1; n <= 8; ++n) {
        std::snprintf(buf, sizeof buf, "%s%d%s", "game9_", n, ".png");
        addObjSprite(buf, n, n);
    }

    setTouchReady(true);
    registerTouchAndKeys();
    return true;
}

void GameSence9::update(float) {}

void GameSence9::addObjSprite(const char* file, int keyNumber, int tag) {
    // keyNumber must be 1..8, as it indexes the column table unchecked.
    Sprite* key = addSprite(file, kKeyX[keyNumber - 1], 0);
    if (!key) return;
    // The anchor at the bottom middle makes the key stand on the window's lower edge at y 0.
    key->setAnchorPoint(Vec2(0.5f, 0.0f));
    key->setTag(tag);
    // A key that could not be made is left out, so a place in this list need not match the key
    // number; the tag does.
    keys.push_back(key);
}

// Sheet 5 gives 4, and sheet 1 wraps to 11.
int GameSence9::getPrevPuId(int sheet) const { return sheet <= 1 ? sheetCount : sheet - 1; }

int GameSence9::getNextPuId(int sheet) const { return sheet < sheetCount ? sheet + 1 : 1; }

void GameSence9::showSheet(int sheet) {
    // The number moves even if the picture is missing, so the arrows can page past that sheet.
    curSheetNo = sheet;
    std::snprintf(buf, sizeof buf, "%s%d%s", "game9_pu", sheet, ".png");
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(buf);
    // A missing sheet picture leaves the previous one rather than a blank page.
    if (texture && sheetSprite) sheetSprite->setTexture(texture);
}

bool GameSence9::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (frameTouchBegan(p)) return true;

    if (hit(prevBtn, p)) {
        playButtonSound();
        scaleOnce(prevBtn, 0.35f);
        showSheet(getPrevPuId(curSheetNo));
        return true;
    }
    if (hit(nextBtn, p)) {
        playButtonSound();
        scaleOnce(nextBtn, 0.35f);
        showSheet(getNextPuId(curSheetNo));
        return true;
    }
    for (Sprite* key : keys) {
        if (!hit(key, p)) continue;
        FadeOut* flash = FadeOut::create(0.05f);
        // Out and back in take 0.05 s each, so the key is fully visible again after 0.1 s.
        key->runAction(Sequence::create(flash, flash->reverse()));
        std::snprintf(buf, sizeof buf, "%s%d%s", "game9_", key->getTag(), ".mp3");
        playEffect(buf);
        // One touch sounds one key at most.
        break;
    }
    return true;
}
