/*
 * Runs a hit-the-hamster level on a 0.1 s clock. init picks the level's row of the table and lays
 * out the screen; update then counts ticks, sends up a hamster on each 15th and clears hidden ones
 * on each 50th. A hamster's tag links spawning and touch: 1 can still be hit, 0 has been hit.
 * onTouchBegan turns a hit into score, sound and a floating number. The hit that reaches the
 * target sets isFinish, which stops spawning and scoring while the win chain runs on to
 * onLevelWon.
 */
#include "games/game8/GameSence8.h"

#include <cstdio>
#include <cstdlib>


using namespace eng;

namespace {
// A hamster is up for six frame delays plus the stay: 6 * 0.2 + 1.0 = 2.2 s on level 1, but only 6
// * 0.1 + 0.2 = 0.8 s on level 3.
struct LevelParams {
    int target;
    float stay;        // seconds fully up
    float frameDelay;  // seconds per rising or sinking frame
};
// Any level number past the table plays as the last row.
constexpr LevelParams kLevels[] = {{20, 1.0f, 0.2f}, {40, 0.5f, 0.15f}, {80, 0.2f, 0.1f}};
// Hole centres in percent of the window. Holes count from 1, so entry 0 only fills the place.
constexpr float kHoleX[10] = {0, 10, 30, 50, 70, 90, 15, 38, 62, 85};
constexpr float kHoleY[10] = {0, 50, 50, 50, 50, 50, 15, 15, 15, 15};

// Level 2 reads row 1; zero and negative numbers also fall to the last row, so the index stays
// inside the table.
const LevelParams& paramsFor(int level) { return kLevels[level >= 1 && level <= 3 ? level - 1 : 2]; }

// The level count here goes with the rows of kLevels: a fourth level without its own row would
// play like the third.
const GameFrameConfig kFrame = {
    .gameNo = 8,
    .levels = 3,
    .levelButtons = frame_layout::oneRow(3, 29, 22),
    .buttonFactor = 0.3f,
    .numberSize = 90,
    .openButtonImage = "game0_selectgate_btn_right.png",
    .openButton = {96.2f, 75},
    .openButtonFactor = 0.45f,
    .badge = {12, 90},
    .badgeFactor = 0.8f,
    .counter = {15, 90},
    .counterSuffix = " / 3",
    .counterFontSize = 44,
    .stopEffectsOnLeave = false,
    .music = "bgmusic_game5.mp3",  // shared with the memory cards
    .musicVolume = 0.5f,
    .createLevel = &GameSence8::createScene,
};
}  // namespace

bool GameSence8::init() {
    if (!MiniGameFrame::init()) return false;
    playFrameMusic(kFrame, isChangeMusic);

    tick = 0;
    lastHole = 1;
    score = 0;
    isFinish = false;
    // The score label shows the target, so the level's values must be set before updateUserPoint
    // runs below.
    const LevelParams& params = paramsFor(id);
    targetScore = params.target;
    stayTime = params.stay;
    frameDelay = params.frameDelay;
    period = 15;
    setFrameConfig(kFrame, id);
    storeLevel();

    addBackground("gamebg8.png");
    addBackButton();
    addLevelBadgeAndCounter();
    addSprite("game8_userpoint.png", 12, 77, 0.8f);
    scoreLabel = addLabel("", 44, 15, 77, eng::Color3B::WHITE);
    updateUserPoint();
    addHoles();
    initSelectGateDialog();
    addSelectGateOpenButton();

    setTouchReady(true);
    registerTouchAndKeys();
    schedule(0.1f);
    return true;
}

Vec2 GameSence8::holePosition(int hole) const {
    // A number outside 1..9 falls back to hole 1, which keeps the table reads in range.
    if (hole < 1 || hole > 9) hole = 1;
    return pct(kHoleX[hole], kHoleY[hole]);
}

void GameSence8::addHoles() {
    for (int hole = 1; hole <= 9; ++hole) {
        Sprite* sprite = addSprite("game8_hole.png", kHoleX[hole], kHoleY[hole], 0.85f);
        if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
    }
}

void GameSence8::update(float) {
    // The tick count itself stops here, so after a pause a wait that had reached 9 of 15 ticks
    // needs just 6 more.
    if (isSelectGateDialogVisible() || !isTouchReady() || isResultShown()) return;
    ++tick;
    if (tick % period == 0 && !isFinish) {
        lastHole = getNoRepeatRandonNum(lastHole, 1, 9);
        playCangShuAnim(lastHole);
    }
    // Clearing does not depend on isFinish, so hamsters still sinking after the win are removed
    // too.
    if (tick % 50 == 0) {
        removeHiddenSprites(hamsters);
    }
}

void GameSence8::playCangShuAnim(int hole) {
    Sprite* hamster = Sprite::create("game8_mouse1.png");
    if (!hamster) hamster = Sprite::create();
    if (!hamster) return;
    hamster->setPosition(holePosition(hole));
    scaleToWindow(hamster, 0.85f);
    hamster->setTag(1);
    addChild(hamster);

    Animation* rise = Animation::create();
    Animation* sink = Animation::create();
    if (rise && sink) {
        for (int i = 1; i <= 3; ++i) {
            std::snprintf(buf, sizeof buf, "%s%d%s", "game8_mouse", i, ".png");
            rise->addSpriteFrameWithFile(buf);
            // The sinking frames are the rising ones backwards: 4 - i gives 3, 2, 1.
            std::snprintf(buf, sizeof buf, "%s%d%s", "game8_mouse", 4 - i, ".png");
            sink->addSpriteFrameWithFile(buf);
        }
        rise->setDelayPerUnit(frameDelay);
        sink->setDelayPerUnit(frameDelay);
        hamster->runAction(Sequence::create(Animate::create(rise), DelayTime::create(stayTime),
                                            Animate::create(sink), Hide::create()));
    } else {
        // Without animations the hamster stands still for the same total time, so the level keeps
        // its pace.
        hamster->runAction(Sequence::create(DelayTime::create(6 * frameDelay + stayTime), Hide::create()));
    }
    // Newest first: where two hamsters overlap, the touch loop finds the later one.
    hamsters.push_front(hamster);
}

bool GameSence8::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (frameTouchBegan(p)) return true;
    if (isFinish) return true;

    Sprite* target = nullptr;
    for (Sprite* hamster : hamsters) {
        if (hamster->isVisible() && hamster->getTag() == 1 && hit(hamster, p)) {
            target = hamster;
            break;
        }
    }
    if (!target) return true;

    const Vec2 at = target->getPosition();
    runAnimOnce("game8_chuizi", 2, Vec2(at.x + 25 * sx(), at.y + 25 * sy()), 0.8f, 0.1f,
                AnimOnceOptions{.loadFromFile = true});
    // Tag 0 goes on at once because the hamster stays visible while it fades; a second tap then
    // finds nothing to count. Its own sequence still hides it later, which lets update clear it.
    target->setTag(0);
    target->runAction(FadeOut::create(0.5f));

    ++score;
    updateUserPoint();
    numMoveUpAndRemovSelf(score, 60, at.x, at.y);
    // The two calls above write to buf as well, so the sound's name has to be built after them.
    std::snprintf(buf, sizeof buf, "%s%d%s", "n", score, ".mp3");
    playEffect(buf);

    // The score grows by one per hit and isFinish blocks further hits, so it meets the target
    // exactly once.
    if (score == targetScore) {
        isFinish = true;
        runFinish();
    }
    return true;
}

void GameSence8::updateUserPoint() {
    if (!scoreLabel) return;
    std::snprintf(buf, sizeof buf, "%d%s%d", score, " / ", targetScore);
    scoreLabel->setString(buf);
}

void GameSence8::numMoveUpAndRemovSelf(int number, float fontSize, float x, float y) {
    std::snprintf(buf, sizeof buf, "%d", number);
    Label* label = Label::createWithSystemFont(buf, "Arial", fontSize);
    if (!label) return;
    outlineLikeTheArt(label);
    label->setPosition(Vec2(x, y + 30 * sy()));
    scaleToWindow(label);
    addChild(label);
    label->runAction(Sequence::create(MoveTo::create(1.0f, Vec2(x, y + 70 * sy())), FadeOut::create(0.5f),
                                      RemoveSelf::create()));
}

void GameSence8::runFinish() {
    Node* label = getLevelLabel();
    // The delay needs some node to run on; the layer itself stands in when there is no level
    // label.
    if (!label) label = this;
    label->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { runFinishCallBack(); })));
}

void GameSence8::runFinishCallBack() {
    cheerThenNextLevel(getLevelLabel(), [this] { runFinishCallBack2(); });
}

void GameSence8::runFinishCallBack2() { onLevelWon(); }
