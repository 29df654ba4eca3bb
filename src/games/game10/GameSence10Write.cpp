/*
 * Leads through the ten digits one after another, and turns each drawing into a picture file and a
 * database entry. Finger moves stamp the brush onto canvas; saving starts a chain of callbacks:
 * the file is written, onImageSaved shows the picture, its animation ends in
 * writeImageRunActionCallback, and only there is the entry stored and the next digit begun.
 * curCharNo drives the guide, the sound and the stored entry. recordId stays -1 until the first
 * digit has created the record, and after the tenth drawing is switched off and the record's
 * detail opens.
 */
#include "games/game10/GameSence10Write.h"
#include "common/Children.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/DateUtils.h"
#include "games/game10/GameSence10.h"
#include "games/game10/GameSence10RecordDetail.h"
#include "report/ActivityLog.h"

using namespace eng;

Scene* GameSence10Write::createScene() { return makeSceneWith<GameSence10Write>(); }

GameSence10Write* GameSence10Write::create() { return createAndInit<GameSence10Write>(); }

// A picture may finish saving after the scene is gone, so alive is set to false for its callback
// to see. The brush is never added as a child; this release balances the retain in init.
GameSence10Write::~GameSence10Write() {
    *alive = false;
    if (brush) brush->release();
}

bool GameSence10Write::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();

    charTotal = 10;
    // Counts from 1, while the digit shown is one less: 1 stands for digit 0 and 10 for digit 9.
    curCharNo = 1;
    recordId = -1;
    drawEnabled = true;

    addBackground("gamebg10_write.png");
    backBtn = addSprite("btn_fallback.png", 93, 90);
    addSprite("game10write_demobg.png", 20, 40, 0.85f);
    guide = addSprite("bh_0.png", 20, 40, 0.5f);

    auto makeButton = [this](const char* file, int tag, float yPercent) {
        ui::Button* button = ui::Button::create(file);
        if (!button) return button;
        button->setTag(tag);
        button->setPosition(pct(45, yPercent));
        scaleToWindow(button, 0.55f);
        // An empty pad offers nothing to clear or save; the first stroke enables both buttons.
        button->setEnabled(false);
        button->addTouchEventListener([this](Ref* sender, ui::TouchEventType type) { touchEvent(sender, type); });
        addChild(button);
        return button;
    };
    clearBtn = makeButton("game10write_btn_clear.png", 1, 55);
    saveBtn = makeButton("game10write_btn_save.png", 2, 25);
    userBg = addSprite("game10write_userbg.png", 75, 40, 0.8f);

    // The canvas is as large as the window and centred in it, so touch locations serve directly as
    // brush positions.
    canvas = RenderTexture::create(int(winSize.width), int(winSize.height));
    if (canvas) {
        canvas->setPosition(pct(50, 50));
        // Cleared to full transparency, so the pad behind stays visible through the canvas.
        canvas->clear(0, 0, 0, 0);
        addChild(canvas);
    }
    brush = Sprite::create("point_black.png");
    if (!brush) brush = Sprite::create();
    if (brush) {
        // Without a parent nothing else holds the brush, and it would be released after this
        // frame.
        brush->retain();
        brush->setScaleX(0.25f * sx());
        brush->setScaleY(0.25f * sy());
    }

    changeFont();
    playWord();

    // The one-by-one listener claims the touch without swallowing it, so the same
    // finger's moves still reach the all-at-once listener that draws.
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touches->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* moves = EventListenerTouchAllAtOnce::create();
    moves->onTouchesMoved = [this](const std::vector<Touch*>& all, Event* e) { onTouchesMoved(all, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(moves, this);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    schedule(2.0f);
    return true;
}

void GameSence10Write::update(float) {}

void GameSence10Write::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty() || !drawEnabled || !canvas || !brush) return;
    Touch* touch = touches.front();
    // While one finger is writing, moves reported for another draw nothing; with no writer
    // recorded (-1) a move is accepted from whichever finger comes first in the list.
    if (writingTouchId != -1 && touch->getID() != writingTouchId) return;
    Vec2 p = touch->getLocation();
    // Only where the finger is now counts: a stroke may come in from outside the pad.
    if (!hit(userBg, p)) return;
    Vec2 q = touch->getPreviousLocation();
    canvas->begin();
    float d = p.distance(q);
    if (d < 1.0f) {
        // Every way out after begin() has to pass through end(), this early one included. Leaving
        // here also keeps the division below away from a zero distance.
        canvas->end();
        return;
    }
    // Dots are set one unit apart from p back towards q. For d = 3.5, n is 3 and the dots lie 0, 1
    // and 2 units from p; q itself is left out, as it was the end point of the move before.
    int n = int(d);
    for (int i = 0; i < n; ++i) {
        float t = float(i) / d;
        brush->setPosition(p + (q - p) * t);
        canvas->drawNode(brush);
    }
    dotsDrawn += static_cast<unsigned long>(n);
    if (clearBtn) clearBtn->setEnabled(true);
    if (saveBtn) saveBtn->setEnabled(true);
    canvas->end();
}

bool GameSence10Write::onTouchBegan(Touch* touch, Event*) {
    // The first finger down becomes the writer and keeps that role until it lifts; a second finger
    // landing meanwhile does not replace it.
    if (writingTouchId == -1) writingTouchId = touch->getID();
    if (hit(backBtn, touch->getLocation())) keyback();
    return true;
}

void GameSence10Write::onTouchEnded(Touch* touch, Event*) {
    if (touch->getID() == writingTouchId) writingTouchId = -1;
}

// A cancelled touch must free the writer as well, or its id would stay recorded and later fingers
// could not draw.
void GameSence10Write::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void GameSence10Write::keyback() {
    playButtonSound();
    goTo(GameSence10::createScene(), SceneTransition::FadeDown);
}

void GameSence10Write::touchEvent(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    playButtonSound();
    int tag = static_cast<Node*>(sender)->getTag();
    if (tag == 2) saveImage();
    else if (tag == 1) clearImage();
}

void GameSence10Write::clearImage() {
    if (canvas) canvas->clear(0, 0, 0, 0);
    if (clearBtn) clearBtn->setEnabled(false);
    if (saveBtn) saveBtn->setEnabled(false);
}

void GameSence10Write::saveImage() {
    // After the tenth digit there is nothing left to store (a record holds ten at most).
    if (!drawEnabled || !canvas) return;
    // Seconds and a small random number can repeat (two digits within one second, or an
    // earlier record's picture): the name is checked against the folder until it is free.
    const int seconds = int(DateUtils::getMillSecond());
    FileUtils* files = FileUtils::getInstance();
    // The number starts between 1 and 100 and then counts up without a limit: if 37 is taken, 38
    // is tried next. The name is relative, so the writable path is put in front for the check.
    for (int n = std::rand() % 100 + 1;; ++n) {
        std::snprintf(buf, sizeof buf, "%simage_%d_%d.png", Children::relativeFolder(Children::current()).c_str(),
                      seconds, n);
        if (!files->isFileExist(files->getWritablePath() + buf)) break;
    }
    // The callback cannot tell from this alone whether the scene still exists. The weak pointer
    // gives nothing once the flag is gone, and the flag itself reads false once destruction has
    // begun.
    std::weak_ptr<bool> guard = alive;
    canvas->saveToFile(buf, [this, guard](const std::string& fullPath, bool ok) {
        auto flag = guard.lock();
        if (flag && *flag) onImageSaved(fullPath, ok);
    });
    // The pad is emptied without waiting for the callback, and with the buttons off a further save
    // needs a new stroke.
    clearImage();
    playEffect("ef_right.mp3");
}

void GameSence10Write::onImageSaved(const std::string& fullPath, bool ok) {
    // No picture was written: nothing to fly and nothing to store; the child traces the
    // same digit again.
    if (!ok) return;
    lastImagePath = fullPath;
    Sprite* picture = Sprite::create(fullPath);
    // A file that cannot be loaded as a picture ends the chain here: no entry is stored and the
    // digit stays the same.
    if (!picture) return;
    // The flight carries its own picture's path: a second save during the flight must
    // not make this digit's entry point at the next picture.
    picture->setName(fullPath);
    // The image spans the window, so this anchor matches the pad's place in it: the drawing
    // appears where it was traced, and later shrinks towards the pad.
    picture->setAnchorPoint(Vec2(0.75f, 0.4f));
    picture->setPosition(userBg ? userBg->getPosition() : pct(75, 40));
    addChild(picture);
    writeImageRunAction(picture);
}

void GameSence10Write::writeImageRunAction(Sprite* sprite) {
    // The jump ends where it starts, so the picture hops twice on the spot for 1 s, then shrinks
    // for 0.5 s; the entry is stored after about 1.5 s.
    sprite->runAction(Sequence::create(JumpTo::create(1.0f, sprite->getPosition(), 50.0f * sy(), 2),
                                       ScaleBy::create(0.5f, 0.01f),
                                       CallFuncN::create([this](Node* node) { writeImageRunActionCallback(node); })));
}

void GameSence10Write::writeImageRunActionCallback(Node* node) {
    runAnimOnce("Do", 4, node->getPosition(), 1.0f, 0.1f);
    // Copied before the node is removed, since the removal may destroy the node and its name with
    // it.
    const std::string path = node->getName().empty() ? lastImagePath : node->getName();
    node->removeFromParentAndCleanup(true);
    // Two saves in quick succession at the last digit must not add an eleventh entry.
    if (curCharNo > charTotal) return;
    if (!store) store = std::make_unique<SqliteManager>();
    if (store->openOrCreateSqliteDatebase()) {
        // The record is created only when digit 0 lands, so opening the screen and leaving again
        // stores none. If the insert fails, recordId stays -1, the entries are skipped and the
        // practice still moves on.
        if (curCharNo == 1 && store->insertRecord(genRecordNameStr())) {
            recordId = store->getRecordLastId();
            ActivityLog::get().tracingSaved(recordId);
        }
        // The number is passed as counted from 1, so digit 0 goes in as 1.
        if (recordId != -1) store->insertFont(recordId, curCharNo, path);
        store->closeDataBase();
    }
    changeToNext();
}

std::string GameSence10Write::genRecordNameStr() {
    return text("write_record") + "->" + " " + DateUtils::getTimeStringByMills(DateUtils::getMillSecond());
}

void GameSence10Write::changeToNext() {
    int old = curCharNo;
    // After the tenth digit this becomes 11, the value by which the landing callback recognises a
    // late picture. For the earlier digits it must change first, because changeFont and playWord
    // both read it.
    curCharNo = old + 1;
    if (old < charTotal) {
        changeFont();
        playWord();
        return;
    }
    drawEnabled = false;
    if (recordId != -1) goTo(GameSence10RecordDetail::createScene(recordId), SceneTransition::Fade);
}

void GameSence10Write::changeFont() {
    std::snprintf(buf, sizeof buf, "%s%d%s", "bh_", curCharNo - 1, ".png");
    if (!guide) return;
    // A guide image already in the cache is used directly; otherwise it is loaded by name.
    if (Texture2D* texture = Director::getInstance()->getTextureCache()->getTextureForKey(buf))
        guide->setTexture(texture);
    else
        guide->setTexture(buf);
}

void GameSence10Write::playWord() {
    // Same offset as the guide image: curCharNo 4 shows bh_3.png and plays n3.mp3.
    std::snprintf(buf, sizeof buf, "%s%d%s", "n", curCharNo - 1, ".mp3");
    playEffect(buf);
}
