/*
 * Shows the catalogue as a horizontal row of picture buttons and opens the one chosen.
 * `createScene` leaves the entry to centre in the static `itemNo`, which `init` reads while it
 * builds the row. A choice arrives in `selectedItemEvent`, which saves it, has the catalogue build
 * the game's scene and fades to it, while the back button leads through `keyback` to the menu.
 */
#include "catalogue/GateSence.h"

#include "app/Routes.h"
#include "catalogue/Catalogue.h"
#include "common/GameUtil.h"
#include "common/LevelProgress.h"
#include "common/SceneStatics.h"
#include "report/ActivityLog.h"

using namespace eng;

int GateSence::itemNo = SceneStatics::keep(GateSence::itemNo, 1);

Scene* GateSence::createScene(int itemToCentre) {
    // Must be set before the scene is made, since `init` takes no arguments and reads it from
    // here.
    itemNo = itemToCentre;
    return makeSceneWith<GateSence>();
}

GateSence* GateSence::create() { return createAndInit<GateSence>(); }

bool GateSence::init() {
    if (!SceneBase::init()) return false;
    if (GameUtil::isSoundOpen) playMusic("bgmusic_gate.mp3");
    ++GameUtil::gateShowTime;
    ActivityLog::get().gameLeft();  // back at the list: whatever game was open is over

    addBackground("gatebg.png");
    backBtn = addSprite("btn_fallback.png", 93, 90, 1, 0);
    // The counter was raised just above and goes back to 0 at launch, so the finger hint shows
    // only the first time the list is built in a run.
    if (GameUtil::gateShowTime == 1) fingerAnimSpriteRun();

    listView = addListView(
        {.direction = ui::ScrollView::Direction::HORIZONTAL, .size = Size(800, 250), .margin = 25, .at = Vec2(50, 30)},
        &GateSence::selectedItemEvent, &GateSence::selectedItemEventScrollView);
    if (listView) {
        // One picture per line of the catalogue (`LoadingSence::objNum` is its size).
        for (const CatalogueEntry& entry : Catalogue::entries()) {
            ui::Button* button = ui::Button::create(entry.icon);
            ui::Layout* item = ui::Layout::create();
            if (!button || !item) continue;
            button->setScale9Enabled(true);
            // The layout takes the button's size and the button sits at half of it: 200 by 100
            // puts it at (100, 50).
            item->setContentSize(button->getContentSize());
            button->setPosition(Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
            item->addChild(button);
            listView->pushBackCustomItem(item);
        }
        // Items are laid out before the jump below, which needs their positions.
        listView->doLayout();
        // A stored entry outside the list (an older or damaged store) centres the first one.
        int entry = itemNo >= 1 && itemNo <= int(listView->getItems().size()) ? itemNo : 1;
        // An empty list has nothing to jump to; entries count from 1 and list items from 0, hence
        // the minus one.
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
    // Two rounds of the animation, then the callback hides the finger.
    animation->setLoops(2);
    finger->runAction(
        Sequence::create(Animate::create(animation), CallFuncN::create([this](Node* n) { fingerAnimSpriteStop(n); })));
}

void GateSence::fingerAnimSpriteStop(Node* node) {
    node->stopAllActions();
    // Hidden, not removed, so `finger` still points to a live child for `getFingerSprite`.
    node->setVisible(false);
}

void GateSence::selectedItemEventScrollView(Ref*, ui::ListView::ScrollEventType) {}

void GateSence::selectedItemEvent(Ref*, ui::ListView::EventType type) {
    if (type != ui::ListView::EventType::ON_SELECTED_ITEM_END || !listView) return;
    int i = int(listView->getCurSelectedIndex());
    playButtonSound();
    // Saved before the scene is built, so an entry that opens nothing is still remembered. The
    // third picture has index 2 and is stored as 3.
    LevelProgress::saveItem(i + 1);
    if (Scene* target = createEntryScene(i)) {
        ActivityLog::get().gameEntered(i + 1);
        goTo(target, SceneTransition::Fade);
    }
}

Scene* GateSence::createEntryScene(int index) { return Catalogue::open(index); }

bool GateSence::onTouchBegan(Touch* touch, Event*) {
    touchStart = touch->getLocation();
    return true;
}

void GateSence::onTouchEnded(Touch* touch, Event*) {
    Vec2 end = touch->getLocation();
    lastTouchEndX = end.x;
    // Only the point of release is tested, wherever the touch began.
    if (hit(backBtn, end)) keyback();
}

void GateSence::keyback() {
    playButtonSound();
    goTo(Routes::menu(), SceneTransition::Fade);
}
