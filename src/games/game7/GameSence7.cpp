/*
 * Runs a maze in which a hero moved by Box2D collects coins. init creates the world before the
 * map's walls, hero and coins, which need it, and only then lets touches in and starts the step
 * timer. A touch on an arrow records its direction in the hero; update4Physics steps the world and
 * afterwards turns that direction into movement for the next step. During the step BeginContact
 * marks touched coins, and the loop behind it counts and removes them. When eatCount reaches
 * eatTotal the hero wins, and runFinish starts the callbacks that end in onLevelWon.
 */
#include "games/game7/GameSence7.h"

#include <cstdio>
#include <cstdlib>

#include "engine/tilemap/TMXMap.h"

using namespace eng;

namespace {
// Equal to kCell, so at the 800 by 480 design size one wall tile is exactly one metre wide: 15 /
// 15 = 1.
constexpr float kPointsPerMetre = 15.0f;  // screen points per metre
constexpr float kCell = 15.0f;  // design points per map tile
// BeginContact tells fixtures apart by these numbers: it looks for a hero and coin pair, so a hero
// touching a wall is passed over.
constexpr int16 kWallGroup = 1;
constexpr int16 kHeroGroup = 3;
constexpr int16 kCoinGroup = 4;

// Both playFrameMusic and setFrameConfig read this. The level number becomes part of the map name
// in loadTmxObjs, so three levels need game7_gate1.tmx to game7_gate3.tmx.
const GameFrameConfig kFrame = {
    .gameNo = 7,
    .levels = 3,
    .levelButtons = frame_layout::oneRow(3, 29, 22),
    .buttonFactor = 0.3f,
    .numberSize = 90,
    .openButtonImage = "game0_selectgate_btn_left.png",
    .openButton = {3.3f, 85},
    .openButtonFactor = 0.3f,
    .badge = {7, 94},
    .badgeFactor = 0.5f,
    .counter = {9, 94},
    .counterSuffix = " / 3",
    .counterFontSize = 34,
    .stopEffectsOnLeave = true,
    .music = "bgmusic_game3.mp3",  // shared with the bubble chase
    .musicVolume = 0.5f,
    .createLevel = &GameSence7::createScene,
};
}  // namespace

GameSence7::GameSence7() = default;

// The world owns the bodies, so the sprites' pointers to them are cleared before it goes and none
// is left dangling.
GameSence7::~GameSence7() {
    if (hero) hero->body = nullptr;
    for (Game7Eat* eat : eats) eat->body = nullptr;
    physics.reset();
}

bool GameSence7::init() {
    if (!MiniGameFrame::init()) return false;
    playFrameMusic(kFrame, isChangeMusic);

    // Must come before loadTmxObjs, where addEat raises eatTotal once per coin tile.
    eatTotal = 0;
    eatCount = 0;
    setFrameConfig(kFrame, id);
    storeLevel();

    addBackground("gamebg7.png");
    addBackButton();
    addLevelBadgeAndCounter();
    arrows[0] = addSprite("game7_btn_left.png", 10, 12, arrowScale, 3);
    arrows[1] = addSprite("game7_btn_right.png", 25, 12, arrowScale, 3);
    arrows[2] = addSprite("game7_btn_up.png", 90, 36, arrowScale, 3);
    arrows[3] = addSprite("game7_btn_down.png", 90, 12, arrowScale, 3);
    if (id == 1) playEffect("game7_ask.mp3");

    initPhysics();
    loadTmxObjs();
    initSelectGateDialog();
    addSelectGateOpenButton();

    setTouchReady(true);
    registerTouchAndKeys();
    schedule(1.0f);
    // Each call makes one physics step and ignores dt, so the timer's interval has to be the step
    // length for the hero to keep its speed.
    schedule([this](float dt) { update4Physics(dt); }, PhysicsWorld::kStep, "physics");
    return true;
}

void GameSence7::update(float) {}

// Any direction outside 1 to 4 gives null, including the 0 that arrowAt returns for a miss.
Sprite* GameSence7::getArrow(int direction) const {
    return direction >= 1 && direction <= 4 ? arrows[direction - 1] : nullptr;
}

int GameSence7::arrowAt(const Vec2& p) const {
    for (int direction = 1; direction <= 4; ++direction)
        if (hit(arrows[direction - 1], p)) return direction;
    return 0;
}

// While this is false the whole maze stands still: update4Physics makes no step, and a lifted
// finger is not looked at.
bool GameSence7::isStepping() const { return !isSelectGateDialogVisible() && isTouchReady() && !isResultShown(); }

// ---- building the maze ---------------------------------------------------------------------------

void GameSence7::initPhysics() {
    // The last value is the upper edge of the play area. It scales with the window: 480 high gives
    // 480 - 90 = 390, 960 high gives 960 - 180 = 780.
    const float H = winSize.height;
    physics = std::make_unique<PhysicsWorld>(
        kPointsPerMetre, this, PhysicsWorld::Options{.walls = PhysicsWorld::Walls{winSize.width, H, H - 90 * H / 480}});
}

void GameSence7::loadTmxObjs() {
    std::snprintf(buf, sizeof buf, "%s%d%s", "game7_gate", id, ".tmx");
    TMXTiledMap map = TMXTiledMap::load(buf);
    TMXLayer* roads = map.getLayer("roads");
    TMXLayer* heros = map.getLayer("heros");
    TMXLayer* eatLayer = map.getLayer("eats");
    // An unreadable map leaves an empty maze; the frame around it still works.
    if (!map.isValid() || !roads || !heros || !eatLayer) return;

    // Set only once the map and its three layers are known to be there; otherwise both stay 0.
    mapColumns = map.width();
    mapRows = map.height();
    const Size cell(kCell, kCell);
    // Walls, hero and coins are built cell by cell, so the world's bodies follow the map.
    forEachTile(cell, {{roads,
                        [&](uint32_t gid, int column, int row, const Vec2& corner) {
                            roads->removeTileAt(Vec2(float(column), float(row)));
                            addRoad(int(gid), corner.x, corner.y, kCell, kCell);
                        }},
                       {heros,
                        [&](uint32_t, int column, int row, const Vec2& corner) {
                            heros->removeTileAt(Vec2(float(column), float(row)));
                            addHero(corner.x, corner.y, 34, 34);
                        }},
                       {eatLayer, [&](uint32_t gid, int column, int row, const Vec2& corner) {
                            eatLayer->removeTileAt(Vec2(float(column), float(row)));
                            addEat(int(gid), corner.x, corner.y);
                        }}});
}

void GameSence7::addRoad(int gid, float x, float y, float w, float h) {
    Sprite* wall = Sprite::create(gid == 10 ? "game7_wall1.png" : "game7_wall2.png");
    if (!wall) return;
    wall->setPosition(Vec2((x + w / 2) * sx(), (y + h / 2) * sy()));
    scaleToWindow(wall, 0.5f);
    addChild(wall);

    // Walls stand still, so their sprites are never synced.
    b2Body* body = physics->addBody(wall, b2_staticBody, {.carriesSprite = false});
    // The box is given by its half sides: a 15 point tile at design size is 15 / 15 * 0.5 = 0.5
    // metres, so neighbouring tiles meet without a gap.
    PhysicsWorld::addBox(body, w / kPointsPerMetre * sx() * 0.5f, h / kPointsPerMetre * sy() * 0.5f,
                         {.density = 0.5f, .friction = 0, .group = kWallGroup});
}

void GameSence7::addHero(float x, float y, float w, float h) {
    // A second hero tile in a map would leave a body without a steering hand.
    if (hero) return;
    Texture2D* sheet = Director::getInstance()->getTextureCache()->addImage("game7_heroanim.png");
    hero = Game7Hero::createtHero(sheet);
    if (!hero) return;
    // x and y are the lower left corner of the tile, but w and h are the hero's 34 points, not the
    // tile's 15. A tile in column 1 therefore puts the centre at 15 + 17 = 32.
    hero->setPosition(Vec2((x + w / 2) * sx(), (y + h / 2) * sy()));
    scaleToWindow(hero);
    addChild(hero, 3);

    // Fixed rotation keeps the round body, and the sprite that follows it, from rolling along the
    // walls.
    hero->body = physics->addBody(hero, b2_dynamicBody, {.bullet = true, .fixedRotation = true});
    // The radius averages both window scales, since a circle cannot stretch. At design size it is
    // (1.587 + 1.587) * 0.25 = 0.79 metres, about 11.9 points: the hero fits a corridor two tiles
    // (30 points) wide, but not one of a single tile.
    PhysicsWorld::addCircle(hero->body, (w / kPointsPerMetre * sx() * 0.7f + h / kPointsPerMetre * sy() * 0.7f) * 0.25f,
                            {.density = 0.7f, .friction = 0.5f, .group = kHeroGroup});

    // Starts with the animation of the down arrow; moveDirection is not touched, so this does not
    // set the hero walking.
    hero->runAnim(4);
}

void GameSence7::addEat(int gid, float x, float y) {
    ++eatTotal;
    // The tile's gid is the coin's number and picks its picture: gid 3 loads game7_gold3.png.
    std::snprintf(buf, sizeof buf, "%s%d%s", "game7_gold", gid, ".png");
    Game7Eat* eat = Game7Eat::createtEat(buf, gid);
    if (!eat) return;
    eat->setPosition(Vec2((x + 12.6f) * sx(), (y + 12.6f) * sy()));
    scaleToWindow(eat, 0.4f);
    addChild(eat, 1);
    eat->runAnim();

    eat->body = physics->addBody(eat, b2_staticBody, {.bullet = true, .fixedRotation = true});
    const float W = winSize.width, H = winSize.height;
    // A sensor reports the touch without blocking, so the hero walks through coins. The radius at
    // design size is 0.756 metres, about 11.3 points.
    PhysicsWorld::addCircle(eat->body, (4.2f * 0.4f * 0.9f * W / 800 + 4.2f * 0.4f * 0.9f * H / 480) * 0.25f,
                            {.density = 0.5f, .friction = 1, .sensor = true, .group = kCoinGroup});

    eats.push_back(eat);
}

// ---- play ------------------------------------------------------------------------------------------

void GameSence7::update4Physics(float) {
    if (!isStepping() || !physics) return;
    physics->step();

    if (hero && hero->state == 0) {
        // Set again every step, so a wall stops the hero only while it pushes against it.
        switch (hero->moveDirection) {
            case 1: hero->moveToLeft(); break;
            case 2: hero->moveToRight(); break;
            case 3: hero->moveToUp(); break;
            case 4: hero->moveToDown(); break;
            default: hero->stopMove(); break;
        }
    }

    // One step may mark several coins, so the loop goes through the whole list and erases as it
    // goes.
    for (auto it = eats.begin(); it != eats.end();) {
        Game7Eat* eat = *it;
        if (!eat->isCollected) {
            ++it;
            continue;
        }
        ++eatCount;
        std::snprintf(buf, sizeof buf, "%s%d%s", "n", eat->value, ".mp3");
        playEffect(buf);
        std::snprintf(buf, sizeof buf, "%s%d%s", "n_", eat->value, ".png");
        // The coin's place is read here, ahead of removeBody, so the number rises from where the
        // coin lay.
        moveUpAndRemovSelf(buf, eat->getPositionX(), eat->getPositionY(), 0.2f);
        // Tested only after a coin was counted, so a maze without coins, 0 of 0, is not won by
        // itself. Counted coins leave the list, so the equality holds just once.
        if (eatCount == eatTotal) {
            if (hero) hero->win();
            runFinish();
        }
        removeBody(eat->body);
        it = eats.erase(it);
    }
}

void GameSence7::BeginContact(b2Contact* contact) {
    if (!isStepping() || !hero || hero->state != 0) return;
    // Gives the coin's fixture whichever of the two bodies Box2D names first.
    b2Fixture* coin = PhysicsWorld::fixtureOfGroup(contact, kHeroGroup, kCoinGroup);
    if (!coin) return;
    // Only a mark: bodies must not be destroyed inside the world step.
    if (auto* eat = dynamic_cast<Game7Eat*>(PhysicsWorld::spriteOf(coin->GetBody()))) eat->isCollected = true;
}

void GameSence7::removeBody(b2Body* body) {
    if (physics) physics->removeBody(body);
}

// ---- arrows ---------------------------------------------------------------------------------------------

bool GameSence7::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (frameTouchBegan(p)) return true;
    // The last arrow pressed wins: a second finger replaces the direction at once, even while the
    // first is still down.
    if (const int direction = arrowAt(p); direction != 0 && hero) {
        playEffect("ef_gamebtn.mp3");
        hero->runAnim(direction);
        hero->moveDirection = direction;
        hero->faceDirection = direction;
    }
    return true;
}

void GameSence7::onTouchEnded(Touch* touch, Event*) {
    if (!isStepping() || !hero) return;
    const int direction = arrowAt(touch->getLocation());
    // Only lifting from the arrow that steers stops the hero. With right (2) held and then up (3)
    // pressed, lifting from right compares 2 with 3 and the hero keeps going up; lifting off the
    // arrows gives 0 and changes nothing.
    if (direction != 0 && direction == hero->moveDirection) hero->moveDirection = 0;
}

// ---- level end --------------------------------------------------------------------------------------------

void GameSence7::moveUpAndRemovSelf(const char* file, float x, float y, float scale) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    Sprite* sprite = texture ? Sprite::createWithTexture(texture) : Sprite::create();
    if (!sprite) return;
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(Vec2(x, y));
    scaleToWindow(sprite, scale);
    addChild(sprite, 3);
    sprite->runAction(Sequence::create(MoveTo::create(1.0f, Vec2(x, y + 50 * sy())), FadeOut::create(0.5f),
                                       RemoveSelf::create()));
}

// The wait of 1 second lets the last coin's number finish its climb before the cheer. It runs on
// the level label, or on the scene itself when there is no label.
void GameSence7::runFinish() {
    Node* label = getLevelLabel();
    if (!label) label = this;
    label->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { runFinishCallBack(); })));
}

void GameSence7::runFinishCallBack() {
    cheerThenNextLevel(getLevelLabel(), [this] { runFinishCallBack2(); });
}

void GameSence7::runFinishCallBack2() { onLevelWon(); }
