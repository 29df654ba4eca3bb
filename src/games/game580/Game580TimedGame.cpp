#include "games/game580/Game580TimedGame.h"

#include <cstdio>

#include "common/GameUtil.h"

using namespace eng;

void Game580TimedGame::buildTimedGame(const Game580TimedRow& row, int id) {
    // Keeps the row's address, not a copy: start, the finish panel and play-again read it later,
    // so the row must outlive the game.
    timed = &row;
    gameId = id;
    remaining = row.ticks;
    buildScreen(row.screen);
    prompt = addFontLabel(text("game580_areYouReady"), 64, row.prompt.x, row.prompt.y, Color3B(28, 18, 0));
    if (prompt) {
        MoveBy* down = MoveBy::create(2.0f, Vec2(0, -50 * sy()));
        prompt->runAction(RepeatForever::create(Sequence::create(down, down->reverse())));
    }
    if (row.askAlways || GameUtil::isEffectOpen) playEffect(row.ask);
}

void Game580TimedGame::start() {
    started = true;
    stopAllEffects();
    playEffect("game580_start.mp3");
    if (!prompt) return;
    // The bobbing has to end before the label moves, or it would go on from the new place.
    prompt->stopAllActions();
    prompt->setPosition(pct(timed->started.x, timed->started.y));
    prompt->setString("");
}

void Game580TimedGame::showCountdown() {
    if (!prompt) return;
    std::snprintf(buf, sizeof buf, "%10.1f", remaining / 10.0);
    prompt->setString(buf);
    // The limit is strict: 30 ticks show 3.0 in black, 29 show 2.9 in red.
    prompt->setTextColor(remaining < 30 ? Color4B(244, 39, 68, 255) : Color4B::BLACK);
}

bool Game580TimedGame::onTouchBegan(Touch* touch, Event*) {
    if (leaving) return true;
    const Vec2 p = touch->getLocation();
    if (hit(backBtn, p)) {
        keyback();
    } else if (over) {
        if (!hit(playAgain, p)) return true;
        if (GameUtil::isEffectOpen) {
            stopAllEffects();
            playButtonSound();
        }
        // The lambda captures copies instead of this, so building the next game needs nothing from
        // the present one.
        auto again = timed->createAgain;
        const int id = gameId;
        leaveTo([again, id] { return again(id); }, SceneTransition::FadeTR);
    } else if (!started) {
        start();
    } else {
        onPlayTouch(p);
    }
    return true;
}

void Game580TimedGame::update(float) {
    if (!started || over || leaving) return;
    // With 100 ticks the first call passes 100 while remaining is already 99, so showCountdown
    // called from onTick shows 9.9.
    const int t = remaining--;
    onTick(t);
}

void Game580TimedGame::addGameFinshSprite(const char* image) {
    addSprite("resultbg.png", 50, 50, 1.0f, 0);
    Sprite* panel = addSprite(image, 50, 50, 0.5f, 0);
    if (!panel) return;
    panel->setAnchorPoint(Vec2(0.5f, 0.0f));
    if (panel->getTexture()) panel->getTexture()->setAntiAliasTexParameters();
    playAgain = Sprite::create("game580_playagain.png");
    if (!playAgain) playAgain = Sprite::create();
    if (!playAgain) return;
    playAgain->setAnchorPoint(Vec2(0.5f, 1.0f));
    // The panel is anchored at its bottom edge and the button at its top, so this leaves a gap of
    // 50 scaled units between them.
    playAgain->setPosition(Vec2(pct(50, 0).x, panel->getPositionY() - 50 * sy()));
    if (timed->playAgainUniform)
        playAgain->setScale(sx());
    else
        scaleToWindow(playAgain, 0.8f);
    if (playAgain->getTexture()) playAgain->getTexture()->setAntiAliasTexParameters();
    addChild(playAgain, 0);
}

void Game580TimedGame::gameWin() {
    over = true;
    won = true;
    playEffect("game580_nizhenbang.mp3");
    addGameFinshSprite("game580_gamewin.png");
}

void Game580TimedGame::gameFail() {
    over = true;
    playEffect("game580_dongdongnaojingo.mp3");
    addGameFinshSprite("game580_gamefail.png");
}
