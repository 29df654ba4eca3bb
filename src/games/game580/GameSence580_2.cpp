#include "games/game580/GameSence580_2.h"

#include <algorithm>
#include <cstdio>

#include "common/GameUtil.h"

using namespace eng;

bool GameSence580_2::isAskPlay = SceneStatics::keep(GameSence580_2::isAskPlay, true);

namespace {
const Game580Screen kQuiz = {
    .background = "game580_gamebg2.png",
    .backImage = "btn_fallback.png",
    .backFromCache = true,
    .soundsFollowSwitch = true,
};
// Places of the pictures, tag 1 first: up to five on the upper row, the rest below.
constexpr float kFruitPlaces[9][2] = {{20, 65}, {35, 65}, {50, 65}, {65, 65}, {80, 65},
                                      {20, 45}, {35, 45}, {50, 45}, {65, 45}};
constexpr float kTwo[2][2] = {{50, 65}, {50, 45}};
constexpr float kCardX[3] = {30, 50, 70};
}  // namespace

// The statics are set before the scene is made, because init reads isAskPlay while it is being
// built.
Scene* GameSence580_2::createScene(int entry, bool askPlay) {
    id = entry;
    isAskPlay = askPlay;
    return makeSceneWith<GameSence580_2>();
}

bool GameSence580_2::init() {
    if (!SceneBase::init()) return false;
    buildScreen(kQuiz);
    count = range_random(1, 9);
    kind = range_random(1, 7);
    answerPos = range_random(1, 3);
    initFruit(count, kind);
    initAnswer(count, answerPos);
    if (isAskPlay) playSound("game580_ask2.mp3");
    registerTouchAndKeys();
    schedule(0.1f);
    return true;
}

// All n pictures share image p. For n = 3 the tags 1 to 3 take entries 1 to 3, x = 35, 50, 65; for
// n = 4 they take entries 0 to 3, x = 20 to 65.
void GameSence580_2::initFruit(int n, int p) {
    std::snprintf(buf, sizeof buf, "%s%d%s", "game580_ballon", p, ".png");
    const std::string image = buf;
    for (int tag = 1; tag <= n; ++tag) {
        // One or two pictures stand in a column in the middle; three start one place in
        // so that the row stays centred.
        const float* place = n <= 2 ? kTwo[tag - 1] : n == 3 ? kFruitPlaces[tag] : kFruitPlaces[tag - 1];
        addOneFruit(image.c_str(), int(place[0]), int(place[1]), tag);
    }
}

void GameSence580_2::addOneFruit(const char* image, int xPercent, int yPercent, int tag) {
    Sprite* fruit = addSprite(image, float(xPercent), float(yPercent), fruitScale, 1);
    if (!fruit) return;
    fruit->setTag(tag);
    fruits.push_back(fruit);
}

// For n = 5 at position 2 the first card is 4, giving 4, 5, 6 with the right one in the middle. At
// the edges the clamp wins over position: n = 1 at 3 gives -1, raised to 1, so the cards are 1, 2,
// 3 and the right one stands on the left.
int GameSence580_2::firstCard(int n, int position) { return std::clamp(n - position + 1, 1, 7); }

void GameSence580_2::initAnswer(int n, int position) {
    const int first = firstCard(n, position);
    for (int i = 0; i < 3; ++i) {
        // The picture files start with 0 as number 1, so the card for 9 uses game580_obj10; the
        // tag keeps the number itself.
        std::snprintf(buf, sizeof buf, "%s%d%s", "game580_obj", first + i + 1, ".png");
        addOneAnswer(buf, int(kCardX[i]), first + i);
    }
}

void GameSence580_2::addOneAnswer(const char* image, int xPercent, int tag) {
    Sprite* card = addSprite(image, float(xPercent), 20, cardScale, 1);
    if (!card) return;
    if (Texture2D* texture = card->getTexture()) texture->setAntiAliasTexParameters();
    card->setTag(tag);
    cards.push_back(card);
}

bool GameSence580_2::onTouchBegan(Touch* touch, Event*) {
    if (leaving) return true;
    const Vec2 p = touch->getLocation();
    if (hit(backBtn, p)) {
        keyback();
        return true;
    }
    // Checked after the back button, so the child can still leave during the wait for the next
    // question.
    if (answered) return true;
    for (Sprite* card : cards) {
        if (!hit(card, p)) continue;
        scaleOnce(card, cardScale);
        // Must be set before the sound is chosen, since answered selects between praise and
        // another try. A wrong card leaves it false and the question stays open.
        if (card->getTag() == count) answered = true;
        if (GameUtil::isEffectOpen) {
            stopAllEffects();
            playEffect(answered ? "game580_zhenbangdaduile.mp3" : "game580_dongdongnaojingo.mp3");
        }
        return true;
    }
    for (Sprite* fruit : fruits) {
        if (!hit(fruit, p)) continue;
        scaleOnce(fruit, fruitScale);
        // The sounds are shifted by one like the pictures: touching the third picture, tag 3,
        // plays game580_obj4, the spoken 3.
        std::snprintf(buf, sizeof buf, "%s%d%s", "game580_obj", fruit->getTag() + 1, ".mp3");
        playSound(buf);
        break;
    }
    return true;
}

void GameSence580_2::update(float) {
    if (!answered || leaving) return;
    // From 13, twelve ticks return here and the thirteenth leaves, about 1.3 seconds after the
    // right card.
    if (--countdown > 0) return;
    leaveTo([] { return createScene(id, false); }, SceneTransition::FlipX, 1.2f);
}

void GameSence580_2::keyback() { backToSelection(id); }
