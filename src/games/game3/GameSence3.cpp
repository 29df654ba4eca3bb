#include "games/game3/GameSence3.h"

#include <cstdio>
#include <cstdlib>


using namespace eng;

int GameSence3::id = 1;

namespace {
constexpr float kPtm = 40.0f;        // screen points per metre
constexpr float kRadToDeg = 57.29578f;
constexpr float kStep = 0.025f;
constexpr int16 kHeroGroup = 2;
constexpr int16 kBubbleGroup = 3;

// Start positions of the bubbles 1..9 in window percent (before the placement shift).
constexpr float kStartX[10] = {0, 20, 66, 33, 78, 13, 81, 76, 32, 86};
constexpr float kStartY[10] = {0, 40, 25, 13, 55, 65, 13, 43, 45, 22};

Node* spriteOf(b2Body* body) { return reinterpret_cast<Node*>(body->GetUserData().pointer); }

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

Scene* GameSence3::createScene(int level) {
    id = level;
    return makeSceneWith<GameSence3>();
}

GameSence3* GameSence3::create() { return createAndInit<GameSence3>(); }

GameSence3::GameSence3() = default;

GameSence3::~GameSence3() {
    // Bodies go with the world; the sprites that pointed at them are released with the
    // layer's children right after this.
    if (hero) hero->body = nullptr;
    for (Game3Enemy* enemy : enemies) enemy->body = nullptr;
    world.reset();
}

bool GameSence3::init() {
    if (!MiniGameFrame::init()) return false;
    playFrameMusic(kFrame, true);

    const float W = winSize.width, H = winSize.height;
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
    schedule([this](float dt) { update4Physics(dt); }, kStep, "physics");
    return true;
}

void GameSence3::update(float) {}

void GameSence3::initData() {
    initPhysics();
    addHero(winSize.width * 0.5f, winSize.height * 0.5f);
    for (int value = 1; value <= 9; ++value)
        addEnemy(value, winSize.width * kStartX[value] / 100.0f, winSize.height * kStartY[value] / 100.0f);
    setTouchReady(true);  // the physics is ready
}

void GameSence3::initPhysics() {
    const float W = winSize.width, H = winSize.height;
    world = std::make_unique<b2World>(b2Vec2(0, 0));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    world->SetContactListener(this);

    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    const float right = W / kPtm, top = (H - 125 * H / 480) / kPtm, height = H / kPtm;
    b2EdgeShape edge;
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.density = 0;
    edge.SetTwoSided(b2Vec2(0, 0), b2Vec2(right, 0));
    ground->CreateFixture(&fixture);
    edge.SetTwoSided(b2Vec2(0, top), b2Vec2(right, top));
    ground->CreateFixture(&fixture);
    edge.SetTwoSided(b2Vec2(0, 0), b2Vec2(0, height));
    ground->CreateFixture(&fixture);
    edge.SetTwoSided(b2Vec2(right, 0), b2Vec2(right, height));
    ground->CreateFixture(&fixture);
}

void GameSence3::addHero(float x, float y) {
    hero = Game3Hero::createtHero("game3_hero_1.png");
    if (!hero) return;
    hero->setPosition(Vec2(x, y));
    scaleToWindow(hero, 0.8f);
    addChild(hero, 2);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x / kPtm, y / kPtm);
    def.fixedRotation = true;
    def.bullet = true;
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Node*>(hero));
    hero->body = world->CreateBody(&def);

    const float W = winSize.width, H = winSize.height;
    b2CircleShape circle;
    circle.m_radius = (2.2f * 0.8f * 0.8f * W / 800 + 2.1f * 0.8f * 0.8f * H / 480) * 0.25f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 0.1f;
    fixture.friction = 0.1f;
    fixture.restitution = 0;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = kHeroGroup;
    hero->body->CreateFixture(&fixture);

    hero->runAnim();
}

void GameSence3::addEnemy(int value, float x, float y) {
    std::snprintf(buf, sizeof buf, "%s%d%s", "game3_paopao", value, ".png");
    Game3Enemy* enemy = Game3Enemy::createtEnemy(buf, value);
    if (!enemy) return;
    const float W = winSize.width, H = winSize.height;
    enemy->setPosition(Vec2(x + 32 * W / 800, y + 32 * H / 480));
    scaleToWindow(enemy, 0.8f);
    if (enemy->getTexture()) enemy->getTexture()->setAntiAliasTexParameters();
    addChild(enemy, 1);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(enemy->getPositionX() / kPtm, enemy->getPositionY() / kPtm);
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    def.bullet = false;
    def.gravityScale = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Node*>(enemy));
    enemy->body = world->CreateBody(&def);
    enemy->body->SetFixedRotation(true);

    b2CircleShape circle;
    circle.m_radius = (2 * 0.8f * 0.9f * W / 800 + 2 * 0.8f * 0.9f * H / 480) * 0.25f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 0.5f;
    fixture.friction = 1;
    fixture.restitution = 0;
    fixture.isSensor = true;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = kBubbleGroup;
    enemy->body->CreateFixture(&fixture);

    enemy->moveRandom();
    enemies.push_back(enemy);
}

Game3Enemy* GameSence3::getEnemy(int value) const {
    for (Game3Enemy* enemy : enemies)
        if (enemy->value == value) return enemy;
    return nullptr;
}

bool GameSence3::isStepping() const { return !isSelectGateDialogVisible() && isTouchReady() && !isResultShown(); }

// ---- physics ------------------------------------------------------------------------------------

void GameSence3::update4Physics(float) {
    if (!isStepping() || !world) return;
    world->Step(kStep, 8, 3);

    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        Node* sprite = spriteOf(body);
        if (!sprite) continue;
        const b2Vec2 p = body->GetPosition();
        sprite->setPosition(Vec2(p.x * kPtm, p.y * kPtm));
        sprite->setRotation(-body->GetAngle() * kRadToDeg);
    }

    for (auto it = enemies.begin(); it != enemies.end();) {
        Game3Enemy* enemy = *it;
        if (enemy->isEaten) {
            const int value = enemy->value;
            std::snprintf(buf, sizeof buf, "%s%d%s", "n", value, ".mp3");
            playEffect(buf);
            std::snprintf(buf, sizeof buf, "%s%d%s", "num_", value, ".png");
            moveUpAndRemovSelf(buf, enemy->getPositionX(), enemy->getPositionY(), 0.2f);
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
            if (enemy->body) enemy->body->SetTransform(b2Vec2(entry.x / kPtm, entry.y / kPtm), 0);
            enemy->tick = 0;
        } else if (++enemy->tick == enemy->period) {
            if (enemy->hDirection == 4)
                enemy->moveLeftRandom();
            else
                enemy->moveRightRandom();
            enemy->tick = 0;
        }
        ++it;
    }
}

void GameSence3::BeginContact(b2Contact* contact) {
    if (!isStepping()) return;
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    const int16 ga = a->GetFilterData().groupIndex, gb = b->GetFilterData().groupIndex;
    b2Fixture* bubble = nullptr;
    if (ga == kHeroGroup && gb == kBubbleGroup)
        bubble = b;
    else if (ga == kBubbleGroup && gb == kHeroGroup)
        bubble = a;
    if (!bubble || !hero || hero->state != 0) return;

    auto* enemy = dynamic_cast<Game3Enemy*>(spriteOf(bubble->GetBody()));
    if (!enemy || enemy->isEaten) return;
    if (id == 1 ? !isMin(enemy->value) : !isMax(enemy->value)) return;
    // Only a mark: bodies must not be destroyed inside the world step.
    enemy->isEaten = true;
}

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
    const float y = H * float(20 + std::rand() % 51) / 100.0f;
    return {x, y};
}

void GameSence3::removeBody(b2Body* body) {
    if (!body || !world) return;
    if (Node* sprite = spriteOf(body)) sprite->removeFromParent();
    world->DestroyBody(body);
}

// ---- steering -----------------------------------------------------------------------------------

bool GameSence3::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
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
    Node* target = hero ? static_cast<Node*>(hero) : this;
    target->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { runFinishCallBack(); })));
}

void GameSence3::runFinishCallBack() {
    std::snprintf(buf, sizeof buf, "%s%d%s", "answer_right", 4 + std::rand() % 3, ".mp3");
    playEffect(buf);
    Node* target = hero ? static_cast<Node*>(hero) : this;
    target->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { runFinishCallBack2(); })));
}

void GameSence3::runFinishCallBack2() { onLevelWon(); }
