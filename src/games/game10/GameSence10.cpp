/*
 * Prepares the record database on entry, then runs a screen where touches arrive by two routes.
 * init opens the store, creates the tables and closes it again before laying anything out, so the
 * screen itself works without an open database. Digit sprites are hit-tested by hand in
 * onTouchBegan, while the two buttons report to onButtonClicked. Both routes read the node's tag:
 * a digit's tag names its sound, a button's tag picks the next scene.
 */
#include "games/game10/GameSence10.h"

#include <cstdio>

#include "app/Routes.h"
#include "games/game10/GameSence10Record.h"
#include "games/game10/GameSence10Write.h"

using namespace eng;

Scene* GameSence10::createScene() { return makeSceneWith<GameSence10>(); }

GameSence10* GameSence10::create() { return createAndInit<GameSence10>(); }

bool GameSence10::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();

    store = std::make_unique<SqliteManager>();
    // If the database cannot be opened, the whole block is skipped and the hub still appears.
    if (store->openOrCreateSqliteDatebase()) {
        store->createTable_record();
        store->createTable_font();
        // Pictures whose row never got written (the app was killed in between) would stay
        // on disk for good; a database set aside just now keeps its pictures with it.
        if (!store->wasRepaired()) store->removeUnreferencedPictures();
        store->closeDataBase();
    }

    addBackground("gamebg10.png");
    backBtn = addSprite("btn_fallback.png", 93, 90);
    static const float xs[5] = {24, 37, 50, 63, 76};
    for (int d = 0; d < 10; ++d) {
        std::snprintf(buf, sizeof buf, "%s%d%s", "n_", d, ".png");
        // d % 5 picks the column and d < 5 the row: digit 7 lands at x 50, y 35, right under digit
        // 2 at y 62.
        Sprite* digit = addSprite(buf, xs[d % 5], d < 5 ? 62.0f : 35.0f, 0.6f);
        digit->setTag(d);
        digits.push_back(digit);
    }

    auto makeButton = [this](const char* file, int tag, float xPercent) {
        ui::Button* button = ui::Button::create(file);
        if (!button) return button;
        button->setTag(tag);
        button->setPosition(pct(xPercent, 10));
        // Both axes follow the window width, so the buttons keep their shape.
        button->setScale(0.5f * sx());
        button->addTouchEventListener([this](Ref* sender, ui::TouchEventType type) { onButtonClicked(sender, type); });
        addChild(button);
        return button;
    };
    writeBtn = makeButton("game10_btn_write.png", 1, 92);
    recordBtn = makeButton("game10_btn_record.png", 2, 8);

    registerTouchAndKeys();
    schedule(2.0f);
    return true;
}

void GameSence10::update(float) {}

void GameSence10::onButtonClicked(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    playButtonSound();
    int tag = static_cast<Node*>(sender)->getTag();
    if (tag == 1) goTo(GameSence10Write::createScene(), SceneTransition::FlipX);
    else if (tag == 2) goTo(GameSence10Record::createScene(), SceneTransition::FlipX);
}

bool GameSence10::onTouchBegan(Touch* touch, Event*) {
    Vec2 p = touch->getLocation();
    if (hit(backBtn, p)) {
        keyback();
        return true;
    }
    for (Sprite* digit : digits) {
        if (!hit(digit, p)) continue;
        FadeOut* out = FadeOut::create(0.05f);
        // A new tap may cut a running blink short, so the digit is first put back to full opacity;
        // otherwise the next blink would start half faded.
        digit->stopAllActions();
        digit->setOpacity(255);
        digit->runAction(Sequence::create(out, out->reverse()));
        std::snprintf(buf, sizeof buf, "%s%d%s", "n", digit->getTag(), ".mp3");
        playEffect(buf);
        // The first digit hit ends the search, so one touch speaks at most one digit.
        break;
    }
    return true;
}

void GameSence10::keyback() {
    playButtonSound();
    goTo(Routes::gameList(), SceneTransition::FadeDown);
}
