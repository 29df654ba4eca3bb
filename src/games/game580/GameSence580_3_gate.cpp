/*
 * Builds a sideways list with one button per sum and opens the story of the one chosen. The
 * position in the list stands for the sum: init adds them in rising order, and the selection
 * handler turns the index back into a number. The static itemNo brings in the sum to centre on,
 * and id is passed on to the story and back to the selection screen.
 */
#include "games/game580/GameSence580_3_gate.h"

#include <cstdio>

#include "common/SceneStatics.h"
#include "games/game580/Game580Sums.h"
#include "games/game580/GameSence580_3.h"

using namespace eng;

int GameSence580_3_gate::id = SceneStatics::keep(GameSence580_3_gate::id, 3);
int GameSence580_3_gate::itemNo = SceneStatics::keep(GameSence580_3_gate::itemNo, 1);

namespace {
const Game580Screen kList = {
    .background = "game580_game3_gate.png",
    .backImage = "btn_fallback3.png",
};
}  // namespace

Scene* GameSence580_3_gate::createScene(int entry, int sumToCentre) {
    id = entry;
    itemNo = sumToCentre;
    return makeSceneWith<GameSence580_3_gate>();
}

GameSence580_3_gate* GameSence580_3_gate::create() { return createAndInit<GameSence580_3_gate>(); }

bool GameSence580_3_gate::init() {
    if (!SceneBase::init()) return false;
    buildScreen(kList);

    listView = addListView(
        {.direction = ui::ScrollView::Direction::HORIZONTAL, .size = Size(800, 380), .margin = 10, .at = Vec2(50, 40)},
        &GameSence580_3_gate::selectedItemEvent, &GameSence580_3_gate::selectedItemEventScrollView);
    // Without a list the screen still opens, so the back button keeps working.
    if (listView) {
        for (int number = 1; number <= game580::kSumCount; ++number) {
            // numA and numB serve as scratch values here, overwritten on each pass; after the loop
            // they hold the last sum.
            initNumData(number);
            ui::Button* button = ui::Button::create("game580_game3_gate_listbg.png",
                                                    "game580_game3_gate_listbg_light.png");
            ui::Layout* item = ui::Layout::create();
            if (!button || !item) continue;
            button->setScale9Enabled(true);
            button->setScale(0.55f);
            const Size size = button->getContentSize();
            // Scaling a button does not change its content size, so the item is given the scaled
            // size itself. A picture 200 wide gets an item 110 wide.
            item->setContentSize(Size(size.width * 0.55f, size.height * 0.55f));
            button->setPosition(Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
            std::snprintf(buf, sizeof buf, "%d + %d", numA, numB);
            if (Label* label = Label::createWithTTF(buf, "fonts/huawenyuanti.ttf", 100)) {
                label->setTextColor(Color4B::WHITE);
                label->setAnchorPoint(Vec2(0.5f, 0.5f));
                // A child is placed in the button's unscaled space, hence the full size here. Both
                // scales apply to the text: 0.5 * 0.55 = 0.275.
                label->setPosition(Vec2(size.width / 2, size.height / 2));
                label->setScale(0.5f);
                button->addChild(label);
            }
            item->addChild(button);
            listView->pushBackCustomItem(item);
        }
        // The items need their positions before the jump below can work out where to scroll.
        listView->doLayout();
        // A damaged stored sum centres the first one rather than an item that is not there.
        itemNo = game580::validSum(itemNo);
        // List items count from 0 and sums from 1, so sum 7 is item 6.
        if (!listView->getItems().empty())
            listView->jumpToItem(itemNo - 1, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    }

    registerTouchAndKeys();
    return true;
}

void GameSence580_3_gate::initNumData(int number) {
    game580::sumPair(number, numA, numB);
    total = numA + numB;
}

void GameSence580_3_gate::selectedItemEventScrollView(Ref*, ui::ListView::ScrollEventType) {}

void GameSence580_3_gate::selectedItemEvent(Ref*, ui::ListView::EventType type) {
    // Acts only when the touch on an item ends; the event at its start is ignored, as are
    // selections made while the scene is already leaving.
    if (type != ui::ListView::EventType::ON_SELECTED_ITEM_END || !listView || leaving) return;
    const int number = int(listView->getCurSelectedIndex()) + 1;
    playButtonSound();
    leaveTo([number] { return GameSence580_3::createScene(id, number); }, SceneTransition::Fade);
}

void GameSence580_3_gate::onTouchEnded(Touch* touch, Event*) {
    if (hit(backBtn, touch->getLocation())) keyback();
}

void GameSence580_3_gate::keyback() {
    // The list goes back through a plain fade, unlike the games' fade-down.
    backToSelection(id, SceneTransition::Fade, false);
}
