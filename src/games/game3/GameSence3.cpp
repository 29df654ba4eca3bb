/*
 * Runs the chase in fixed physics steps. init builds the world, then the hero and nine bubbles,
 * and schedules update4Physics. During a step BeginContact marks a bubble that is in turn; right
 * after the step update4Physics removes the marked ones, brings back bubbles that drifted out and
 * turns others. Removing the last bubble in the order starts the runFinish chain, which ends in
 * onLevelWon. Touches only set the hero's velocity, so movement itself comes from the stepping.
 */
#include "games/game3/GameSence3.h"

#include <cstdio>
#include <cstdlib>


using namespace eng;

namespace {
constexpr float kPointsPerMetre = 40.0f;  // screen points per metre
// The two groups let BeginContact pick hero and bubble pairs out of the reported contacts.
constexpr int16 kHeroGroup = 2;
constexpr int16 kBubbleGroup = 3;

// Start positions of the bubbles 1..9 in window percent (before the placement shift).
constexpr float kStartX[10] = {0, 20, 66, 33, 78, 13, 81, 76, 32, 86};
// The bubble's value is the index, so entry 0 is filler. At 800 by 480 bubble 1 gets 160 and 192
// from the tables, and addEnemy shifts it to 192 and 224.
constexpr float kStartY[10] = {0, 40, 25, 13, 55, 65, 13, 43, 45, 22};

const GameFrameConfig kFrame = {
    .gameNo = 3,
    .levels = 2,
    .levelButtons = frame_layout::oneRow(2, 38, 26),
    .buttonFactor = 0.35f,
    .numberSize = 90,
    .openButtonImage = "game0_selectgate_btn_left.png",
    .openButton = {3.5f, 84},
    .openButtonFactor = 0.35f,
    .badge = {7, 94},
    .badgeFactor = 0.5f,
    .counter = {9, 94},
    .counterSuffix = " / 2",
    .counterFontSize = 34,
    .stopEffectsOnLeave = true,
    .music = "bgmusic_game3.mp3",
    .musicVolume = 0.5f,
    // This game has no music flag: every build restarts its music.
    .createLevel = [](int level, bool) { return GameSence3::createScene(level); },
};
}  // namespace

GameSence3::GameSence3() = default;

GameSence3::~GameSence3() {
    // Bodies go with the world; the sprites that pointed at them are released with the
    // layer's children right after this.
    if (hero) hero->body = nullptr;
    for (Game3Enemy* enemy : enemies) enemy->body = nullptr;
    physics.reset();
}

bool GameSence3::init() {
    if (!MiniGameFrame::init()) return false;
    playFrameMusic(kFrame, true);

    const float W = winSize.width, H = winSize.height;
    // A bubble counts as gone 50 design points beyond the left, right and bottom edges, but at the
    // top already 125 points below the window edge, level with the top wall.
    outLeft = -50 * W / 800;
    outRight = W + 50 * W / 800;
    outBottom = -50 * H / 480;
    outTop = H - 125 * H / 480;
    setFrameConfig(kFrame, id);
    storeLevel();

    addBackground("gamebg3.png");
    addBackButton();
    addLevelBadgeAndCounter();
    playEffect(id == 1 ? "game3_ask1.mp3" : "game3_ask2.mp3");
    initData();
    initSelectGateDialog();
    addSelectGateOpenButton();

    registerTouchAndKeys();
    schedule(1.0f);
    // The elapsed time is ignored: one call makes one step, so the play depends on the number of
    // calls and not on their timing.
    schedule([this](float dt) { update4Physics(dt); }, PhysicsWorld::kStep, "physics");
    return true;
}

void GameSence3::update(float) {}

void GameSence3::initData() {
    // The world must exist before the hero and the bubbles, because both add their bodies to it.
    initPhysics();
    addHero(winSize.width * 0.5f, winSize.height * 0.5f);
    for (int value = 1; value <= 9; ++value)
        addEnemy(value, winSize.width * kStartX[value] / 100.0f, winSize.height * kStartY[value] / 100.0f);
    setTouchReady(true);  // the physics is ready
}

void GameSence3::initPhysics() {
    const float H = winSize.height;
    physics = std::make_unique<PhysicsWorld>(
        kPointsPerMetre, this, PhysicsWorld::Options{.walls = PhysicsWorld::Walls{winSize.width, H, H - 125 * H / 480}});
}

void GameSence3::addHero(float x, float y) {
    hero = Game3Hero::createtHero("game3_hero_1.png");
    if (!hero) return;
    hero->setPosition(Vec2(x, y));
    scaleToWindow(hero, 0.8f);
    addChild(hero, 2);

    hero->body = physics->addBody(hero, b2_dynamicBody, {.bullet = true, .fixedRotation = true});
    const float W = winSize.width, H = winSize.height;
    // A quarter of width plus height is the radius of a circle with their average as diameter. At
    // 800 by 480 this is 0.688 metres, about 27.5 points.
    PhysicsWorld::addCircle(hero->body, (2.2f * 0.8f * 0.8f * W / 800 + 2.1f * 0.8f * 0.8f * H / 480) * 0.25f,
                            {.density = 0.1f, .friction = 0.1f, .group = kHeroGroup});

    hero->runAnim();
}

void GameSence3::addEnemy(int value, float x, float y) {
    std::snprintf(buf, sizeof buf, "%s%d%s", "game3_paopao", value, ".png");
    Game3Enemy* enemy = Game3Enemy::createtEnemy(buf, value);
    if (!enemy) return;
    const float W = winSize.width, H = winSize.height;
    // The shift of 32 design points is the placement shift that the start table leaves out.
    enemy->setPosition(Vec2(x + 32 * W / 800, y + 32 * H / 480));
    scaleToWindow(enemy, 0.8f);
    if (enemy->getTexture()) enemy->getTexture()->setAntiAliasTexParameters();
    addChild(enemy, 1);

    enemy->body = physics->addBody(enemy, b2_dynamicBody, {.fixedRotation = true});
    // A sensor: bubbles pass through each other and the hero, and only report the touch.
    PhysicsWorld::addCircle(enemy->body, (2 * 0.8f * 0.9f * W / 800 + 2 * 0.8f * 0.9f * H / 480) * 0.25f,
                            {.density = 0.5f, .friction = 1, .sensor = true, .group = kBubbleGroup});

    // Must follow the attaching of the body: without one the velocity would be dropped and the
    // bubble would hang still until its first turn.
    enemy->moveRandom();
    enemies.push_back(enemy);
}

// Returns null once the bubble has been eaten and swept out of the list.
Game3Enemy* GameSence3::getEnemy(int value) const {
    for (Game3Enemy* enemy : enemies)
        if (enemy->value == value) return enemy;
    return nullptr;
}

bool GameSence3::isStepping() const { return !isSelectGateDialogVisible() && isTouchReady() && !isResultShown(); }

// ---- physics ------------------------------------------------------------------------------------

void GameSence3::update4Physics(float) {
    if (!isStepping() || !physics) return;
    physics->step();

    for (auto it = enemies.begin(); it != enemies.end();) {
        Game3Enemy* enemy = *it;
        // Marks set during the step just made are handled here, where the world is no longer
        // locked and bodies may be destroyed.
        if (enemy->isEaten) {
            const int value = enemy->value;
            std::snprintf(buf, sizeof buf, "%s%d%s", "n", value, ".mp3");
            playEffect(buf);
            std::snprintf(buf, sizeof buf, "%s%d%s", "num_", value, ".png");
            moveUpAndRemovSelf(buf, enemy->getPositionX(), enemy->getPositionY(), 0.2f);
            // The eating order leaves 9 as the last bubble of level 1 and 1 as the last of level
            // 2, so the value alone tells that the level is won.
            if ((id == 2 && value == 1) || (id == 1 && value == 9)) {
                if (hero) hero->win();
                runFinish();
            }
            removeBody(enemy->body);
            it = enemies.erase(it);
            continue;
        }
        if (isOutScreen(enemy->getPosition())) {
            const Vec2 entry = getNewPositio(enemy->hDirection);
            // Only the position changes; the velocity stays, so the bubble carries on with its old
            // heading.
            if (enemy->body) enemy->body->SetTransform(b2Vec2(entry.x / kPointsPerMetre, entry.y / kPointsPerMetre), 0);
            // The count restarts, giving the bubble a full period before its next turn.
            enemy->tick = 0;
        } else if (++enemy->tick == enemy->period) {
            // A turn keeps the horizontal side, so a leftward bubble may go straight or slant but
            // doesn't reverse.
            if (enemy->hDirection == 4)
                enemy->moveLeftRandom();
            else
                enemy->moveRightRandom();
            enemy->tick = 0;
        }
        ++it;
    }
}

// Box2D reports a contact when the overlap begins, not while it lasts. A bubble touched too early
// is therefore refused and needs a fresh contact once its turn has come.
void GameSence3::BeginContact(b2Contact* contact) {
    if (!isStepping()) return;
    b2Fixture* bubble = PhysicsWorld::fixtureOfGroup(contact, kHeroGroup, kBubbleGroup);
    if (!bubble || !hero || hero->state != 0) return;

    auto* enemy = dynamic_cast<Game3Enemy*>(PhysicsWorld::spriteOf(bubble->GetBody()));
    if (!enemy || enemy->isEaten) return;
    if (id == 1 ? !isMin(enemy->value) : !isMax(enemy->value)) return;
    // Only a mark: bodies must not be destroyed inside the world step.
    enemy->isEaten = true;
}

// Bubbles marked in the current step are still in the list and count here. If 1 and 2 are touched
// in the same step, 2 is refused because 1 is still present.
bool GameSence3::isMin(int value) const {
    for (Game3Enemy* enemy : enemies)
        if (enemy->value < value) return false;
    return true;
}

bool GameSence3::isMax(int value) const {
    for (Game3Enemy* enemy : enemies)
        if (enemy->value > value) return false;
    return true;
}

bool GameSence3::isOutScreen(const Vec2& p) const {
    return p.x < outLeft || p.x > outRight || p.y < outBottom || p.y > outTop;
}

Vec2 GameSence3::getNewPositio(int hDirection) const {
    const float W = winSize.width, H = winSize.height;
    // A bubble re-enters from the edge it travels away from.
    const float x = hDirection == 2 ? -40 * W / 800 : W + 40 * W / 800;
    // 20 to 70 percent of the height, which is 96 to 336 at 480 and stays below the upper limit of
    // 355.
    const float y = H * float(20 + std::rand() % 51) / 100.0f;
    return {x, y};
}

void GameSence3::removeBody(b2Body* body) {
    if (physics) physics->removeBody(body);
}

// ---- steering -----------------------------------------------------------------------------------

bool GameSence3::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    // The frame gets the touch first; the hero is steered only if the frame doesn't take it.
    if (frameTouchBegan(p)) return true;
    if (hero && hero->state == 0) hero->moveToPoint(p);
    return true;
}

void GameSence3::onTouchMoved(Touch* touch, Event*) {
    if (!isStepping()) return;
    if (hero && hero->state == 0) hero->moveToPoint(touch->getLocation());
}

void GameSence3::onTouchEnded(Touch*, Event*) {
    if (!isStepping()) return;
    if (hero) hero->stopMove();
}

void GameSence3::onTouchCancelled(Touch*, Event*) {}

// ---- level end ---------------------------------------------------------------------------------------

void GameSence3::moveUpAndRemovSelf(const char* file, float x, float y, float scale) {
    Sprite* sprite = Sprite::create(file);
    // If the number's picture is missing, an empty sprite goes through the same motion.
    if (!sprite) sprite = Sprite::create();
    if (!sprite) return;
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(Vec2(x, y));
    scaleToWindow(sprite, scale);
    addChild(sprite, 3);
    sprite->runAction(Sequence::create(MoveTo::create(1.0f, Vec2(x, y + 70 * sy())), FadeOut::create(0.5f),
                                       RemoveSelf::create()));
}

void GameSence3::runFinish() {
    // The delay needs a node to run on; the layer stands in when the hero could not be created.
    Node* target = hero ? static_cast<Node*>(hero) : this;
    target->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { runFinishCallBack(); })));
}

void GameSence3::runFinishCallBack() {
    cheerThenNextLevel(hero, [this] { runFinishCallBack2(); });
}

void GameSence3::runFinishCallBack2() { onLevelWon(); }
