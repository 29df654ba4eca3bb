#include "games/game580/Game580OrderStage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace eng;

void Game580OrderStage::buildStage(const Game580OrderRow& row, int id) {
    stage = &row;
    stageId = id;
    buildScreen(row.screen);
    initNumArray();
    for (int i = 1; i <= row.count; ++i) {
        if (row.balloonImage) {
            std::snprintf(buf, sizeof buf, "%s", row.balloonImage);
        } else {
            std::snprintf(buf, sizeof buf, "%s%d%s", "game580_ballon", i, ".png");
        }
        addObjSprite(buf, i, numbers[size_t(i - 1)]);
        std::snprintf(buf, sizeof buf, "%d", numbers[size_t(i - 1)]);
        addObjLabel(buf, i, numbers[size_t(i - 1)]);
    }
    playEffect(row.ask);
    registerTouchAndKeys();
    schedule(0.1f);
}

// Draws different numbers from 1..18 by repeating a draw that is already present. The row's count
// must not exceed 18, or the inner loop would find no free number and never end.
void Game580OrderStage::initNumArray() {
    numbers.assign(size_t(stage->count), 0);
    for (size_t i = 0; i < numbers.size(); ++i) {
        int n = 1 + std::rand() % 18;
        while (std::find(numbers.begin(), numbers.begin() + long(i), n) != numbers.begin() + long(i))
            n = 1 + std::rand() % 18;
        numbers[i] = n;
    }
}

void Game580OrderStage::addObjSprite(const char* image, int position, int number) {
    const Vec2& place = stage->places[size_t(position - 1)];
    Sprite* balloon = addSprite(image, place.x, place.y, balloonScale);
    if (!balloon) return;
    balloon->setTag(number);
    balloons.push_back(balloon);
}

void Game580OrderStage::addObjLabel(const char* text, int position, int number) {
    const Vec2& place = stage->places[size_t(position - 1)];
    Label* label = addFontLabel(text, 70, place.x, place.y + 1, Color3B(28, 18, 0));
    if (!label) return;
    label->setTag(number);
    labels.push_back(label);
}

bool Game580OrderStage::isNextInOrder(int number) const {
    for (const Sprite* balloon : balloons) {
        if (!balloon->isVisible()) continue;
        const int other = balloon->getTag();
        if (stage->smallestFirst ? other < number : other > number) return false;
    }
    return true;
}

void Game580OrderStage::hiddenObjLabel(int number) {
    for (Label* label : labels)
        if (label->getTag() == number) {
            label->setVisible(false);
            return;
        }
}

void Game580OrderStage::addBoomAnimation(float x, float y) {
    AnimOnceOptions burst;
    burst.loadFromFile = true;
    burst.zOrder = 0;
    runAnimOnce("game580_death", 6, Vec2(x, y), 1.0f, 0.1f, burst);
}

void Game580OrderStage::actionFinishCallback() {
    // Each balloon adds one here, after its hide action.
    if (++popped == stage->count) allPopped = true;
}

bool Game580OrderStage::onTouchBegan(Touch* touch, Event*) {
    if (leaving) return true;
    const Vec2 p = touch->getLocation();
    if (hit(backBtn, p)) {
        keyback();
        return true;
    }
    auto found = std::find_if(balloons.begin(), balloons.end(), [&p](Sprite* b) { return hit(b, p); });
    if (found == balloons.end() || !(*found)->isVisible()) return true;
    Sprite* balloon = *found;
    if (!isNextInOrder(balloon->getTag())) {
        scaleOnce(balloon, balloonScale);
        playEffect("game580_dongdongnaojingo.mp3");
        return true;
    }
    hiddenObjLabel(balloon->getTag());
    addBoomAnimation(balloon->getPositionX(), balloon->getPositionY());
    // Hidden at once as well as by its action: a second touch in the same frame must
    // find it gone, or one balloon would count twice.
    balloon->setVisible(false);
    balloon->runAction(Sequence::create(Hide::create(), CallFunc::create([this] { actionFinishCallback(); })));
    playEffect("game580_boon.mp3");
    return true;
}

void Game580OrderStage::update(float) {
    if (!allPopped || leaving) return;
    ++finishTicks;
    // At a tick of 0.1 seconds the voice comes after about 0.2 seconds and the finish after about
    // one. Comparing for equality lets each happen once.
    if (finishTicks == 2) playEffect("game580_nizhenbang.mp3");
    if (finishTicks == 10 && stage->finish) stage->finish(this, stageId);
}

void Game580OrderStage::leaveForNextStage(Scene* (*build)(int id), int id) {
    // build() runs only if the change is accepted.
    leaveTo([build, id] { return build(id); }, SceneTransition::FadeTR);
}
