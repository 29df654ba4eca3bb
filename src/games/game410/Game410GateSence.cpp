/*
 * Shows the platformer's levels as a horizontal list of pictures and starts the one chosen. The
 * level to centre on travels through the static itemNo, which createScene() sets and init() checks
 * and reads. Choosing a picture and going back both pass through beginLeaving() before they change
 * the scene.
 */
#include "games/game410/Game410GateSence.h"

#include <cstdio>

#include "app/Routes.h"
#include "common/GameUtil.h"
#include "common/SceneStatics.h"
#include "games/game410/Game410Levels.h"
#include "games/game410/GameSence410.h"

using namespace eng;

int Game410GateSence::itemNo = SceneStatics::keep(Game410GateSence::itemNo, 1);

Scene* Game410GateSence::createScene(int item) {
    // Must come before the scene is made, because init() reads itemNo while building the list.
    itemNo = item;
    return makeSceneWith<Game410GateSence>();
}

Game410GateSence* Game410GateSence::create() { return createAndInit<Game410GateSence>(); }

bool Game410GateSence::init() {
    if (!SceneBase::init()) return false;
    if (GameUtil::isSoundOpen) playMusic("bgmusic_game410_gate.mp3");
    // The level comes from the store; a value this game never writes centres level 1.
    if (itemNo < 1 || itemNo > kGame410Levels) itemNo = 1;

    addBackground("game410_gatebg.png");
    backBtn = addSprite("btn_fallback.png", 93, 90);

    listView = addListView(
        {.direction = ui::ScrollView::Direction::HORIZONTAL, .size = Size(800, 380), .margin = 10, .at = Vec2(50, 40)},
        &Game410GateSence::selectedItemEvent, &Game410GateSence::selectedItemEventScrollView);
    if (listView) {
        for (int i = 1; i <= kGame410Levels; ++i) {
            std::snprintf(buf, sizeof buf, "%s%d%s", "game410_gateicon_", i, ".png");
            ui::Button* button = ui::Button::create(buf);
            ui::Layout* item = ui::Layout::create();
            if (!button || !item) continue;
            button->setScale9Enabled(true);
            button->setScale(0.5f);
            const Size size = button->getContentSize();
            // Scaling a node leaves its content size unchanged, so the holder is given the halved
            // size itself. A picture 300 wide takes 150 in the list, and the margin is counted
            // from what is drawn.
            item->setContentSize(Size(size.width * 0.5f, size.height * 0.5f));
            button->setPosition(Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
            item->addChild(button);
            listView->pushBackCustomItem(item);
        }
        listView->doLayout();
        // List indexes start at 0, so level 3 is item 2. The two middle anchors put the item's
        // centre on the centre of the view.
        if (!listView->getItems().empty()) listView->jumpToItem(itemNo - 1, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    }
    registerTouchAndKeys();
    return true;
}

void Game410GateSence::selectedItemEvent(Ref*, ui::ListView::EventType type) {
    // beginLeaving() is asked last, so events other than the end of a selection do not start the
    // leave.
    if (type != ui::ListView::EventType::ON_SELECTED_ITEM_END || !listView || !beginLeaving()) return;
    playButtonSound();
    goTo(GameSence410::createScene(int(listView->getCurSelectedIndex()) + 1), SceneTransition::Fade);
}

void Game410GateSence::selectedItemEventScrollView(Ref*, ui::ListView::ScrollEventType) {}

// Claiming the touch here is what lets onTouchEnded() receive it for the back button.
bool Game410GateSence::onTouchBegan(Touch*, Event*) { return true; }

void Game410GateSence::onTouchEnded(Touch* touch, Event*) {
    if (hit(backBtn, touch->getLocation())) keyback();
}

void Game410GateSence::keyback() {
    if (!beginLeaving()) return;
    playButtonSound();
    goTo(Routes::gameList(), SceneTransition::FlipX);
}
