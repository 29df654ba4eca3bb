/*
 * Plays one platformer level: a tile map becomes static blocks, fruit sprites and one hero body. A
 * physics timer steps the world, steers the hero, moves the camera and looks for fruit under him.
 * Meeting a fruit opens a card; closing the card sends the fruit to a slot, and the landing after
 * the last one marks the level complete, which update() turns into the result. The layer itself
 * moves as the camera, so whatever stands still on screen is shifted back by the shared offset,
 * and touches are converted the same way.
 */
#include "games/game410/GameSence410.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/GameUtil.h"
#include "common/Language.h"
#include "common/LevelProgress.h"
#include "engine/tilemap/TMXMap.h"
#include "games/game410/Game410GateSence.h"

using namespace eng;

namespace {
constexpr float kPointsPerMetre = 40.0f;     // points per metre
constexpr float kTile = 40.0f;    // design points per map tile
// The world advances by this fixed amount on each tick, whatever time really passed, so jumps and
// runs do not depend on the frame rate.
constexpr float kStep = 0.0333f;  // seconds of world time per physics tick
// Block fixtures carry their map gid as the collision group, and landsOnTop() knows the ground by
// this range.
constexpr int16 kFirstBlockGroup = 25, kLastBlockGroup = 29;
constexpr int kHeroGid = 37;

// Design size (w, h) of fruit n's picture on the map.
const float kFruitSize[30][2] = {{26.5f, 30},  {23, 30},     {25.5f, 30},  {30, 22.25f}, {30, 24.75f}, {24.5f, 30},
                                 {30, 29.5f},  {25.75f, 30}, {23.5f, 30},  {30, 15.75f}, {30, 25.75f}, {30, 20.5f},
                                 {30, 26.75f}, {30, 24.5f},  {29.5f, 30},  {29, 30},     {30, 24},     {26.75f, 30},
                                 {30, 20.75f}, {29.5f, 30},  {30, 18.25f}, {30, 28.25f}, {30, 18.5f},  {30, 23},
                                 {30, 27.75f}, {30, 27},     {30, 28},     {30, 23.75f}, {30, 19},     {26.5f, 30}};

void pulse(Node* node) {
    ScaleBy* grow = ScaleBy::create(0.6f, 1.1f);
    // The reverse step scales by 1 / 1.1, so the node returns to its own size whatever scale it
    // had.
    node->runAction(RepeatForever::create(Sequence::create(grow, grow->reverse())));
}

void bounce(Node* node) {
    if (!node) return;
    ScaleBy* pop = ScaleBy::create(0.05f, 1.2f);
    node->runAction(Sequence::create(pop, pop->reverse()));
}
}  // namespace

GameSence410::GameSence410() = default;

GameSence410::~GameSence410() {
    // The world goes first; nothing may reach its bodies afterwards.
    hero = nullptr;
    physics.reset();
}

bool GameSence410::init() {
    if (!SceneBase::init()) return false;
    if (GameUtil::isSoundOpen) playMusic("bgmusic_game410.mp3");
    // Stored on entry rather than on winning, so the level list centres on a level that was merely
    // tried.
    LevelProgress::store("itemId_game410", id);
    // Forty tiles of 40 design points each way; the camera stops at these borders.
    worldSize = Size(1600 * sx(), 1600 * sy());

    addFixed("game410_gamebg.png", 50, 50, 1.0f, -1);
    backBtn = addFixed("btn_fallback.png", 93, 90, 0.9f);
    addFixed("game410_game_gate.png", 9, 91, 0.45f);
    std::snprintf(buf, sizeof buf, "%d", id);
    if (Label* number = Label::createWithSystemFont(buf, "Arial", 22)) {
        number->setTextColor(Color4B(Color3B::WHITE));
        number->setPosition(pct(10.5f, 91.1f));
        scaleToWindow(number);
        addChild(number, 3);
        keepFixed(number);
    }
    addFixed("game410_game_bottom_bg.png", 50, 8, 1.0f);
    leftBtn = addFixed("game410_gamebtn_left.png", 8, 8, 0.8f);
    rightBtn = addFixed("game410_gamebtn_right.png", 20, 8, 0.8f);
    jumpBtn = addFixed("game410_gamebtn_jump.png", 92, 8, 0.8f);
    const float slotX[kSlots] = {45, 58, 71};
    for (int i = 0; i < kSlots; ++i) {
        slots[i].frame = addFixed("game410_djbg.png", slotX[i], 8, 0.3f);
        slots[i].screenPos = pct(slotX[i], 8);
    }

    initPhysics();
    loadTmxObjs();
    // A map that could not be read, or one without a start tile, gives no hero. The level then
    // stays not running, and touches beyond the back button do nothing.
    if (hero) {
        running = true;
        if (id == 1) playEffect("game410_tishi.mp3");
    }
    // A child holds a run button with one finger and taps jump with another.
    registerTouchAndKeys(Fingers::Several);
    schedule(1.0f);
    // update4Physics() has its own named timer and ignores the measured time in favour of kStep.
    schedule([this](float dt) { update4Physics(dt); }, 0.033f, "physics");
    return true;
}

Sprite* GameSence410::addFixed(const char* file, float xPercent, float yPercent, float factor, int z) {
    Sprite* sprite = addSprite(file, xPercent, yPercent, factor, z);
    keepFixed(sprite);
    return sprite;
}

// The node's position at this moment is taken as its place on screen. Call it before the node has
// been shifted by the camera; setSceneScrollPosition() does the shifting from then on.
void GameSence410::keepFixed(Node* node) {
    if (node) fixedNodes.push_back({node, node->getPosition()});
}

Sprite* GameSence410::getHeroSprite() const {
    return hero ? static_cast<Sprite*>(PhysicsWorld::spriteOf(hero)) : nullptr;
}

Sprite* GameSence410::getResultButton(int which) const { return which >= 0 && which < 3 ? resultBtns[which] : nullptr; }

Vec2 GameSence410::onScreen(const Node* node) const { return node ? node->getPosition() + offset : Vec2::ZERO; }

// ---- building the level ---------------------------------------------------------------------

void GameSence410::initPhysics() {
    // No walls: the map's own blocks hold the hero, and a map with a gap lets him fall.
    physics = std::make_unique<PhysicsWorld>(kPointsPerMetre, this, PhysicsWorld::Options{.gravity = {0, -10 * sy()}});
}

void GameSence410::loadTmxObjs() {
    std::snprintf(buf, sizeof buf, "%s%d%s", "game410_gate", id, ".tmx");
    TMXTiledMap map = TMXTiledMap::load(buf);
    const TMXLayer* blocks = map.getLayer("blocks");
    // An unreadable map leaves an empty level; its back button still works.
    if (!map.isValid() || !blocks) return;
    // The row count must be known before the tiles are visited, because makeB2bodyByTmxGid() turns
    // rows upside down with it.
    columns = blocks->width();
    rows = blocks->height();
    blocks->forEachTile(Size(kTile, kTile), [this](uint32_t gid, int column, int row, const Vec2&) {
        makeB2bodyByTmxGid(gid, column, row);
    });
}

// Map rows count from the top while the world's y grows upwards: in a map of 40 rows, row 39 lies
// at y 0 and row 0 at y 1560. Gids 1 to 24 are the fruits of the same number, 25 to 28 road pieces
// 1 to 4, 29 the box, and 31 to 36 fruits 25 to 30, so gid 31 becomes fruit 25. Other gids, 30
// among them, build nothing.
void GameSence410::makeB2bodyByTmxGid(unsigned gid, int column, int row) {
    const float x = kTile * float(column), y = kTile * float(rows - 1 - row);
    auto fruit = [&](int n) {
        std::snprintf(buf, sizeof buf, "%s%d%s", "game410_obj1_", n, ".png");
        addFruit(buf, n, x, y, kFruitSize[n - 1][0], kFruitSize[n - 1][1]);
    };
    if (gid >= 1 && gid <= 24) {
        fruit(int(gid));
    } else if (gid >= 25 && gid <= 28) {
        std::snprintf(buf, sizeof buf, "%s%u%s", "game410_tiles_road", gid - 24, ".png");
        addBox(buf, int(gid), x, y, kTile, kTile);
    } else if (gid == 29) {
        addBox("game410_tiles_box.png", 29, x, y, kTile, kTile);
    } else if (gid >= 31 && gid <= 36) {
        fruit(int(gid) - 6);
    } else if (gid == kHeroGid) {
        addHero(x, y, 45.5f, 60);
    }
}

void GameSence410::addBox(const char* name, int group, float x, float y, float w, float h) {
    Sprite* block = Sprite::create(name);
    if (!block) block = Sprite::create();
    if (!block) return;
    // x and y are the tile's lower left corner, while sprite and body are placed by their centre.
    block->setPosition(Vec2((x + w / 2) * sx(), (y + h / 2) * sy()));
    scaleToWindow(block, 0.5f);
    block->setTag(group);
    addChild(block, 1);
    // Blocks never move, so their sprites need no syncing.
    b2Body* body = physics->addBody(block, b2_staticBody, {.carriesSprite = false});
    // Half a metre to each side of the centre is 20 design points, which makes the body exactly
    // one 40 point tile. The group is what landsOnTop() reads later.
    PhysicsWorld::addBox(body, 0.5f * sx(), 0.5f * sy(), {.density = 0.1f, .friction = 0, .group = int16(group)});
}

void GameSence410::addHero(float x, float y, float w, float h) {
    // One hero: a second start tile would leave a body without controls.
    if (hero) return;
    Sprite* boy = Sprite::create("game410_boyright1.png");
    if (!boy) boy = Sprite::create();
    if (!boy) return;
    boy->setPosition(Vec2((x + w / 2) * sx(), (y + h / 2) * sy()));
    boy->setScale(0.5f * sy());
    addChild(boy, 2);
    // With rotation fixed the round body cannot roll, so the picture stays upright while he runs.
    hero = physics->addBody(boy, b2_dynamicBody, {.bullet = true, .fixedRotation = true});
    // The radius of 0.75 m is 30 design points, half of the 60 point height he is placed with.
    // Group 0 keeps him out of the block range.
    PhysicsWorld::addCircle(hero, 0.75f * sy(), {.density = 0.5f, .friction = 1.0f, .group = 0});
    // Kept for update4Physics(), which puts him back here after a fall.
    heroStart = hero->GetPosition();
    runRightAnim();
}

// Fruits have no body and never stop the hero; update4Physics() compares bounding boxes instead.
// The tag holds the fruit number for its card. An eaten fruit is hidden but stays in the list, so
// the list's size remains the total that collected must reach.
void GameSence410::addFruit(const char* name, int number, float x, float y, float w, float h) {
    Sprite* fruit = Sprite::create(name);
    if (!fruit) fruit = Sprite::create();
    if (!fruit) return;
    fruit->setPosition(Vec2((x + w / 2) * sx(), (y + h / 2) * sy()));
    scaleToWindow(fruit, 0.25f);
    fruit->setTag(number);
    addChild(fruit, 1);
    pulse(fruit);
    fruits.push_back(fruit);
}

// ---- play ---------------------------------------------------------------------------------------

void GameSence410::update4Physics(float) {
    if (!running || over || !physics || !hero) return;
    physics->step(kStep);

    // Off an edge of the map and below the world: he would fall for ever, so he starts
    // again where the level put him.
    if (hero->GetPosition().y * kPointsPerMetre < -kTile * 4 * sy()) {
        hero->SetTransform(heroStart, 0);
        hero->SetLinearVelocity(b2Vec2(0, 0));
        jumpReady = true;
        // The step for this tick is already done, so the sprite is moved by hand; otherwise the
        // camera and the fruit check below would still use the place he fell to.
        if (Node* boy = getHeroSprite()) boy->setPosition(Vec2(heroStart.x * kPointsPerMetre, heroStart.y * kPointsPerMetre));
    }

    const b2Vec2 v = hero->GetLinearVelocity();
    if (moveState == 1 || moveState == 2) {
        // The sideways speed is set outright and the vertical one kept, so running does not
        // disturb a jump or a fall. 2.5 m/s is 100 design points a second.
        hero->SetLinearVelocity(b2Vec2((moveState == 1 ? -2.5f : 2.5f) * sx(), v.y));
        hero->SetAwake(true);
    } else if (v.x != 0) {
        // With no run button in effect he stops at once instead of sliding on.
        hero->SetLinearVelocity(b2Vec2(0, v.y));
    }

    Sprite* boy = getHeroSprite();
    if (!boy) return;
    // Done before the card check, because the world keeps moving while a card is open and he may
    // still be falling.
    setSceneScrollPosition(boy->getPosition());

    // One card at a time: a fruit met while a card is open waits until it has closed.
    if (cardOpen) return;
    const Rect box = boy->getBoundingBox();
    for (Sprite* fruit : fruits) {
        if (!fruit->isVisible() || !fruit->getBoundingBox().intersectsRect(box)) continue;
        playEffect("game410_ef_eat.mp3");
        runAnimOnce("o", 4, fruit->getPosition(), 0.5f, 0.15f, {.addThroughCache = true});
        fruit->setVisible(false);
        ++collected;
        showFruitInfo(fruit->getTag());
        // showFruitInfo() has just opened a card, so a second fruit touched in the same tick must
        // wait.
        break;
    }
}

bool GameSence410::landsOnTop(b2Contact* contact) const {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // Box2D may report the pair in either order, so the block is whichever fixture is not the
    // hero's; a contact without him gives null.
    b2Fixture* block = a->GetBody() == hero ? b : b->GetBody() == hero ? a : nullptr;
    if (!block || contact->GetManifold()->pointCount == 0) return false;
    const int16 group = block->GetFilterData().groupIndex;
    if (group < kFirstBlockGroup || group > kLastBlockGroup) return false;
    // Still rising from a jump is no landing: at take-off the next block of the ground
    // would otherwise give the jump straight back.
    if (hero->GetLinearVelocity().y > 0.01f * sy()) return false;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // On top only: a touch on a block's side or underside leaves the jump spent. The
    // height of the point alone would also pass a side touched just below the block's
    // top edge, so the push between them must be mostly upright too.
    return manifold.points[0].y - block->GetBody()->GetPosition().y >= 0.45f * sy() &&
           std::fabs(manifold.normal.y) > 0.7f;
}

// Box2D calls this in the middle of a step, when bodies may not be created, destroyed or moved, so
// it does no more than set a flag. The flag is spent again by the jump button.
void GameSence410::BeginContact(b2Contact* contact) {
    if (!running || over || jumpReady || !hero) return;
    if (landsOnTop(contact)) jumpReady = true;
}

// Centres the view on p but stops at the world's borders. With a window 800 wide and a world of
// 1600, p.x 300 gives offset 0, p.x 1000 gives -600, and p.x 1500 is held at 1200 and gives -800.
// If the world is no larger than the window, just the lower border holds.
void GameSence410::setSceneScrollPosition(const Vec2& p) {
    const float W = winSize.width, H = winSize.height;
    auto follow = [](float at, float window, float world) {
        const float low = window / 2, high = world - window / 2;
        return window / 2 - (high > low ? std::clamp(at, low, high) : std::max(at, low));
    };
    offset = Vec2(follow(p.x, W, worldSize.width), follow(p.y, H, worldSize.height));
    setPosition(offset);
    // Subtracting the offset cancels the layer's own move, so these nodes appear to stand still.
    for (const Fixed& f : fixedNodes) f.node->setPosition(f.screenPos - offset);
    for (const Fixed& f : cardNodes) f.node->setPosition(f.screenPos - offset);
    // A fruit with a running action is still flying to its slot, and placing it here would fight
    // with its move.
    for (const Slot& s : slots)
        if (s.fruit && s.fruit->getNumberOfRunningActions() == 0) s.fruit->setPosition(s.screenPos - offset);
}

void GameSence410::runHeroAnim(const char* prefix) {
    Sprite* boy = getHeroSprite();
    if (!boy) return;
    boy->stopAllActions();
    if (Animation* run = makeAnimation(prefix, 6, 0.1f, false))
        boy->runAction(RepeatForever::create(Animate::create(run)));
}

void GameSence410::runLeftAnim() { runHeroAnim("game410_boyleft"); }
void GameSence410::runRightAnim() { runHeroAnim("game410_boyright"); }

// ---- the fruit card ----------------------------------------------------------------------------------

void GameSence410::showFruitInfo(int n) {
    cardOpen = true;
    cardNumber = n;
    // The release of a held run button is ignored while a card is open, so the run has to be ended
    // here or it would resume after closing.
    moveState = 0;
    std::snprintf(buf, sizeof buf, "%s%d%s", "game410_obj1_", n, Language::ownWord("_cn.mp3", "_en.mp3"));
    playEffect(buf);
    auto part = [&](const char* file, float x, float y, float factor) {
        Sprite* sprite = addSprite(file, x, y, factor, 3);
        if (!sprite) return sprite;
        sprite->setTag(n);
        // The screen position is recorded before the offset is taken off; the other way round the
        // camera would apply the offset twice.
        cardNodes.push_back({sprite, sprite->getPosition()});
        sprite->setPosition(sprite->getPosition() - offset);
        return sprite;
    };
    cardBg = part("game410_info_bg.png", 50, 47, 1.0f);
    cardClose = part("game410_info_close.png", 76, 71, 0.8f);
    std::snprintf(buf, sizeof buf, "%s%d%s", "game410_obj1_", n, ".png");
    cardFruit = part(buf, 36, 47, 1.0f);
    if (cardFruit) pulse(cardFruit);
    std::snprintf(buf, sizeof buf, "%s%d%s", "game410_obj1_", n, "_cn.png");
    cardCn = part(buf, 60, 57, 1.0f);
    std::snprintf(buf, sizeof buf, "%s%d%s", "game410_obj1_", n, "_en.png");
    cardEn = part(buf, 60, 37, 1.0f);
}

void GameSence410::clearCard() {
    for (const Fixed& f : cardNodes) f.node->removeFromParent();
    cardNodes.clear();
    // The removed sprites may be gone at once, so the pointers are cleared with them;
    // onTouchBegan() still tests them while the fruit flies.
    cardBg = cardClose = cardFruit = cardCn = cardEn = nullptr;
}

// Swaps the card for a small copy of its fruit that flies to a slot. cardOpen stays true until
// smallAndMoveCallBack(), so for that second no other fruit is eaten and no run, jump or slot tap
// is taken.
void GameSence410::infoClose() {
    // Read before clearCard(), which removes the sprite this position comes from.
    const Vec2 from = cardFruit ? cardFruit->getPosition() : pct(36, 47) - offset;
    clearCard();
    // With every slot full the fruit that has been there longest makes room, so a map
    // with more fruits than slots still reaches its end.
    Slot* slot = nullptr;
    for (Slot& s : slots)
        if (!s.fruit) {
            slot = &s;
            break;
        }
    if (!slot) {
        // The lowest filledAt is the oldest: with slots filled at 4, 2 and 3, the middle one is
        // emptied.
        slot = &*std::min_element(std::begin(slots), std::end(slots),
                                  [](const Slot& a, const Slot& b) { return a.filledAt < b.filledAt; });
        slot->fruit->removeFromParent();
        slot->fruit = nullptr;
    }
    std::snprintf(buf, sizeof buf, "%s%d%s", "game410_obj1_", cardNumber, ".png");
    Sprite* flying = Sprite::create(buf);
    // A missing picture must not stop the flight, since its end is what clears cardOpen and checks
    // for the finished level.
    if (!flying) flying = Sprite::create();
    if (!flying) return;
    flying->setPosition(from);
    scaleToWindow(flying);
    flying->setTag(cardNumber);
    addChild(flying, 3);
    // Claimed now, so a slot is never promised twice while the fruit is on its way.
    slot->fruit = flying;
    // The counter only grows, so a fruit put back after a second look counts as the newest.
    slot->filledAt = ++fills;
    smallAndMove(flying, slot->screenPos);
}

void GameSence410::smallAndMove(Sprite* sprite, const Vec2& slotScreenPos) {
    // The slot is fixed on screen; the move aims where it stands when the move starts and
    // the camera re-places the fruit once it has arrived.
    sprite->runAction(Sequence::create(ScaleBy::create(0.5f, 0.3f), MoveTo::create(0.5f, slotScreenPos - offset),
                                       CallFuncN::create([this](Node* n) { smallAndMoveCallBack(n); })));
}

void GameSence410::smallAndMoveCallBack(Node* node) {
    for (Slot& s : slots)
        if (s.fruit == node) node->setPosition(s.screenPos - offset);
    cardOpen = false;
    playEffect("game410_ef_eat.mp3");
    // Fruits are counted when eaten but compared here, so the result waits until the last card is
    // closed and its fruit has landed. Reopening a fruit from a slot does not change the count.
    if (collected == int(fruits.size())) levelComplete = true;
}

// ---- the result ------------------------------------------------------------------------------------

void GameSence410::update(float) {
    if (!running || over || !levelComplete) return;
    playEffect("game410_game_success.mp3");
    // Ends the physics and the play touches, and keeps the next call of update() from recording
    // the win twice.
    over = true;
    won = true;
    LevelProgress::recordWin("game410", kLevels, id);
    showResult(true);
}

void GameSence410::showResult(bool) {
    addFixed("resultbg.png", 50, 50, 1.0f);
    addFixed("game410_game_success.png", 50, 45, 1.0f);
    resultBtns[0] = addFixed("game410_btn_main.png", 32, 36, 1.0f);
    resultBtns[1] = addFixed("game410_btn_retry.png", 50, 36, 1.0f);
    // The last level has no next one, so its third button stays null.
    if (id < kLevels) resultBtns[2] = addFixed("game410_btn_start.png", 68, 36, 1.0f);
    // The nodes above were added at their screen positions without regard to the offset. No
    // physics tick follows once the game is over, so the camera is applied once more here to bring
    // them into view.
    setSceneScrollPosition(getHeroSprite() ? getHeroSprite()->getPosition()
                                           : Vec2(winSize.width / 2, winSize.height / 2));
}

// ---- touches ----------------------------------------------------------------------------------------

bool GameSence410::onTouchBegan(Touch* touch, Event*) {
    if (sceneChangeStarted()) return true;
    // Sprites live in the shifted layer, so the touch is shifted as well: with offset -600, a
    // finger at 100 meets what stands at 700.
    const Vec2 p = touch->getLocation() - offset;
    // Tested before the state checks below, so leaving works with a card open, after the result
    // and in a level without a hero.
    if (hit(backBtn, p) || hit(resultBtns[0], p)) {
        leaveToList();
        return true;
    }
    if (hit(resultBtns[1], p) || hit(resultBtns[2], p)) {
        if (!beginLeaving()) return true;
        playButtonSound();
        unscheduleUpdate();
        // The middle button plays the same level again, the right one the next, held at the last
        // level.
        const int next = hit(resultBtns[1], p) ? id : std::min(id + 1, kLevels);
        goTo(GameSence410::createScene(next), SceneTransition::SplitCols);
        return true;
    }
    if (over || !running) return true;

    auto speak = [this](const char* suffix) {
        // Cuts off the voice still speaking, so quick taps do not make words overlap.
        AudioEngine::getInstance()->stopAllEffects();
        std::snprintf(buf, sizeof buf, "%s%d%s", "game410_obj1_", cardNumber, suffix);
        playEffect(buf);
    };
    if (cardOpen) {
        if (hit(cardFruit, p)) {
            speak(Language::ownWord("_cn.mp3", "_en.mp3"));
        } else if (hit(cardCn, p)) {
            speak("_cn.mp3");
            bounce(cardCn);
        } else if (hit(cardEn, p)) {
            speak("_en.mp3");
            bounce(cardEn);
        } else if (hit(cardClose, p)) {
            AudioEngine::getInstance()->stopAllEffects();
            playButtonSound();
            bounce(cardClose);
            infoClose();
        }
        // An open card takes the touch even where it hit nothing, so the controls beneath do not
        // react.
        return true;
    }

    if (hit(leftBtn, p) || hit(rightBtn, p)) {
        const bool left = hit(leftBtn, p);
        playButtonSound();
        bounce(left ? leftBtn : rightBtn);
        moveState = left ? 1 : 2;
        if (left)
            runLeftAnim();
        else
            runRightAnim();
    } else if (hit(jumpBtn, p)) {
        if (!jumpReady || !hero) return true;
        // Spent at take-off and given back by a landing or by the restart after a fall, so he
        // cannot jump again in the air.
        jumpReady = false;
        playEffect("game410_ef_jump.mp3");
        bounce(jumpBtn);
        // The running speed is kept. At 9 m/s against a gravity of 10 he rises 81 / 20, about 4 m,
        // which is some four tiles.
        hero->SetLinearVelocity(b2Vec2(hero->GetLinearVelocity().x, 9 * sy()));
    } else {
        for (Slot& s : slots) {
            if (!hit(s.frame, p)) continue;
            // A resting fruit leaves its slot and opens its card again; closing the card sends it
            // to the first free slot, which may be a different one.
            if (s.fruit && s.fruit->getNumberOfRunningActions() == 0) {
                const int n = s.fruit->getTag();
                s.fruit->removeFromParent();
                s.fruit = nullptr;
                showFruitInfo(n);
            } else if (!s.fruit) {
                playEffect("game410_wrong.mp3");
            }
            break;
        }
    }
    return true;
}

void GameSence410::onTouchEnded(Touch* touch, Event*) {
    // While a card is open there is no run to stop, because showFruitInfo() has already cleared
    // moveState.
    if (!running || over || cardOpen) return;
    const Vec2 p = touch->getLocation() - offset;
    // Only a finger lifted on the button stops the run; one that slid off keeps it going.
    if (hit(leftBtn, p) || hit(rightBtn, p)) moveState = 0;
}

void GameSence410::leaveToList() {
    if (!beginLeaving()) return;
    playButtonSound();
    unscheduleUpdate();
    // Passing the id centres the list on the level just left.
    goTo(Game410GateSence::createScene(id), SceneTransition::FadeDown);
}

void GameSence410::keyback() { leaveToList(); }
