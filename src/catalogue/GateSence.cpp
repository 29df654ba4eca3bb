#include "catalogue/GateSence.h"

#include <algorithm>
#include <cstdio>

#include "app/GameUtil.h"
#include "app/LoadingSence.h"
#include "catalogue/Game302GateSence.h"
#include "catalogue/Game552GateSence.h"
#include "catalogue/Game580GateSence.h"
#include "catalogue/Game663GateSence.h"
#include "games/game1/GameSence1.h"
#include "games/game2/GameSence2.h"
#include "games/game3/GameSence3.h"
#include "games/game4/GameSence4.h"
#include "games/game5/GameSence5.h"
#include "games/game6/GameSence6.h"
#include "games/game7/GameSence7.h"
#include "games/game8/GameSence8.h"
#include "games/game9/GameSence9.h"
#include "games/game525/Game525GateSence.h"
#include "menu/MenuSence.h"
#include "writing/GameSence10.h"

using namespace eng;

int GateSence::itemNo = 1;

Scene* GateSence::createScene(int itemToCentre) {
    itemNo = itemToCentre;
    return makeSceneWith<GateSence>();
}

GateSence* GateSence::create() { return createAndInit<GateSence>(); }

bool GateSence::init() {
    if (!SenceBase::init()) return false;
    if (GameUtil::isSoundOpen) playMusic("bgmusic_gate.mp3");
    ++GameUtil::gateShowTime;

    addBackground("gatebg.png");
    backBtn = addSprite("btn_fallback.png", 93, 90, 1, 0);
    if (GameUtil::gateShowTime == 1) fingerAnimSpriteRun();

    listView = ui::ListView::create();
    if (listView) {
        listView->setDirection(ui::ScrollView::Direction::HORIZONTAL);
        listView->setBounceEnabled(true);
        listView->setContentSize(Size(800, 250));
        scaleToWindow(listView);
        listView->setItemsMargin(25);
        listView->setAnchorPoint(Vec2(0.5f, 0.5f));
        listView->setPosition(pct(50, 30));
        listView->setScrollBarPositionFromCorner(Vec2(7, 7));
        listView->addEventListener([this](Ref* s, ui::ListView::EventType t) { selectedItemEvent(s, t); });
        listView->addScrollViewEventListener(
            [this](Ref* s, ui::ListView::ScrollEventType t) { selectedItemEventScrollView(s, t); });
        addChild(listView, 0);

        for (int i = 1; i <= LoadingSence::objNum; ++i) {
            std::snprintf(buf, sizeof buf, "%s%d%s", "gate", i, ".png");
            ui::Button* button = ui::Button::create(buf);
            ui::Layout* item = ui::Layout::create();
            if (!button || !item) continue;
            button->setScale9Enabled(true);
            item->setContentSize(button->getContentSize());
            button->setPosition(Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
            item->addChild(button);
            listView->pushBackCustomItem(item);
        }
        listView->doLayout();
        // A stored entry outside the list (an older or damaged store) centres the first one.
        int entry = itemNo >= 1 && itemNo <= int(listView->getItems().size()) ? itemNo : 1;
        if (!listView->getItems().empty())
            listView->jumpToItem(entry - 1, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    }

    registerTouchAndKeys();
    schedule(0.2f);
    return true;
}

void GateSence::update(float) {}

void GateSence::fingerAnimSpriteRun() {
    finger = addSprite("finger_anim_1.png", 50, 45, 0.8f, 2);
    if (!finger) return;
    Animation* animation = makeAnimation("finger_anim_", 4, 0.4f, true);
    if (!animation) return;
    animation->setLoops(2);
    finger->runAction(
        Sequence::create(Animate::create(animation), CallFuncN::create([this](Node* n) { fingerAnimSpriteStop(n); })));
}

void GateSence::fingerAnimSpriteStop(Node* node) {
    node->stopAllActions();
    node->setVisible(false);
}

void GateSence::selectedItemEventScrollView(Ref*, ui::ListView::ScrollEventType) {}

void GateSence::selectedItemEvent(Ref*, ui::ListView::EventType type) {
    if (type != ui::ListView::EventType::ON_SELECTED_ITEM_END || !listView) return;
    int i = int(listView->getCurSelectedIndex());
    playButtonSound();
    UserDefault::getInstance()->setIntegerForKey("savedItemNo", i + 1);
    if (Scene* target = createEntryScene(i)) goTo(target, SceneTransition::Fade);
}

Scene* GateSence::createEntryScene(int index) {
    UserDefault* store = UserDefault::getInstance();
    auto level = [store](int game) {
        char key[64];
        std::snprintf(key, sizeof key, "game%d_need_visit_gateid", game);
        return store->getIntegerForKey(key, 1);
    };
    // The page that shows the next level to play; with every level won, the first page.
    auto pageOfNextLevel = [store](const char* key, int perPage) {
        const int c = std::clamp(store->getIntegerForKey(key, 0), 0, perPage);
        return c == perPage ? 1 : c / perPage + 1;
    };
    switch (index) {
        case 0: return GameSence1::createScene(level(1), true);
        case 1: return GameSence2::createScene(level(2), true);
        case 2: return GameSence3::createScene(level(3));
        case 3: return GameSence4::createScene(level(4), true);
        case 4: return GameSence5::createScene(level(5), true);
        case 5: return GameSence6::createScene(level(6), true);
        case 6: return GameSence7::createScene(level(7), true);
        case 7: return GameSence8::createScene(level(8), true);
        case 8: return GameSence9::createScene(1, true);
        case 9: return GameSence10::createScene();
        case 10: return Game302GateSence::createScene(pageOfNextLevel("finishGateId_game302", 5), true);
        case 11: return Game580GateSence::createScene(store->getIntegerForKey("pageNo_game580", 1), true);
        case 12: return Game525GateSence::createScene(store->getIntegerForKey("itemId_game525", 1), false);
        case 13: return Game552GateSence::createScene(store->getIntegerForKey("pageNo_game552", 1), true);
        case 15: return Game663GateSence::createScene(pageOfNextLevel("finishGateId_game663", 9), true);
        default: return nullptr;
    }
}

bool GateSence::onTouchBegan(Touch* touch, Event*) {
    touchStart = touch->getLocation();
    return true;
}

void GateSence::onTouchEnded(Touch* touch, Event*) {
    Vec2 end = touch->getLocation();
    lastTouchEndX = end.x;
    if (hit(backBtn, end)) keyback();
}

void GateSence::keyback() {
    playButtonSound();
    goTo(MenuSence::createScene(), SceneTransition::Fade);
}
