// List views under a finger: taps select the item under it, drags and flicks scroll and
// never select, the list glides and springs back, jumps centre an item, and what lies
// outside the box is neither drawn nor hit.
#include <cmath>

#include "UiTestSupport.h"

using namespace eng;
using namespace eng::ui;

namespace {

using LE = ListView::EventType;

class ListViewTest : public uitest::UiTest {
protected:
    // Built like the game list: 16 entries, each a panel holding a 150 x 200 button, in an
    // 800 x 250 horizontal list centred at (400, 144) with 25 between items.
    ListView* addList(ScrollView::Direction dir = ScrollView::Direction::HORIZONTAL, int count = 16) {
        const bool horizontal = dir == ScrollView::Direction::HORIZONTAL;
        const std::string image = makeImage("item.png", horizontal ? 150 : 300, horizontal ? 200 : 50, uitest::kBlue);
        list = ListView::create();
        list->setDirection(dir);
        list->setBounceEnabled(true);
        list->setContentSize(horizontal ? Size(800, 250) : Size(400, 200));
        list->setItemsMargin(25);
        list->setAnchorPoint(Vec2(0.5f, 0.5f));
        list->setPosition(Vec2(400, 144));
        list->setScrollBarPositionFromCorner(Vec2(7, 7));
        list->addEventListener([this](Ref*, LE type) {
            events.push_back(type);
            if (type == LE::ON_SELECTED_ITEM_END) chosen.push_back(list->getCurSelectedIndex());
        });
        for (int i = 0; i < count; ++i) {
            Button* button = Button::create(image);
            button->setScale9Enabled(true);
            button->addTouchEventListener([this, i](Ref*, TouchEventType t) { buttonEvents.push_back({i, t}); });
            Layout* item = Layout::create();
            item->setContentSize(button->getContentSize());
            button->setPosition(Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
            item->addChild(button);
            list->pushBackCustomItem(item);
        }
        layer()->addChild(list);
        list->doLayout();
        return list;
    }
    Vec2 itemCentre(int i) { return centreOf(list->getItem(i)); }
    float scrolled() { return list->getInnerContainerPosition().x; }

    ListView* list = nullptr;
    std::vector<LE> events;
    std::vector<ssize_t> chosen;
    std::vector<std::pair<int, TouchEventType>> buttonEvents;
};

TEST_F(ListViewTest, ItemsAreLaidOutInOrderWithTheMargin) {
    addList();
    EXPECT_EQ(list->getInnerContainerSize(), Size(16 * 150 + 15 * 25, 250));
    EXPECT_NEAR(itemCentre(0).x, 0 + 75, 0.01);  // list's left edge is x 0
    EXPECT_NEAR(itemCentre(1).x, 175 + 75, 0.01);
    EXPECT_NEAR(itemCentre(0).y, 144, 0.01);      // centred across
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
}

TEST_F(ListViewTest, AnItemThatGrowsMovesItsNeighbours) {
    addList();
    list->getItem(0)->setContentSize(Size(300, 200));
    driver().frame();
    EXPECT_NEAR(itemCentre(1).x, 325 + 75, 0.01);
    EXPECT_EQ(list->getInnerContainerSize().width, 15 * 150 + 300 + 15 * 25);
}

TEST_F(ListViewTest, TapSelectsTheItemUnderTheFinger) {
    addList();
    driver().tapAt(itemCentre(2));
    EXPECT_EQ(events, (std::vector<LE>{LE::ON_SELECTED_ITEM_START, LE::ON_SELECTED_ITEM_END}));
    EXPECT_EQ(chosen, (std::vector<ssize_t>{2}));
    EXPECT_EQ(buttonEvents.back(), std::make_pair(2, TouchEventType::ENDED));
    // A small tremble is still a tap; the gap between items selects nothing.
    driver().touchDown(itemCentre(4));
    driver().touchMove(itemCentre(4) + Vec2(6, -4));
    driver().touchUp(itemCentre(4) + Vec2(6, -4));
    driver().tapAt(Vec2(162, 144));
    EXPECT_EQ(chosen, (std::vector<ssize_t>{2, 4}));
}

TEST_F(ListViewTest, DragScrollsByTheFingerAndNeverSelects) {
    addList();
    list->jumpToItem(8, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    const float before = scrolled();
    const Vec2 start = itemCentre(8);
    driver().touchDown(start);
    for (int i = 1; i <= 20; ++i) {
        driver().frame();
        driver().touchMove(start + Vec2(-10.0f * float(i), 3));
    }
    // Rest before lifting: no glide afterwards.
    for (int i = 0; i < 8; ++i) driver().frame();
    EXPECT_NEAR(scrolled(), before - 200, 0.01);
    driver().touchUp(start + Vec2(-200, 3));
    driver().advance(1);
    EXPECT_NEAR(scrolled(), before - 200, 0.01);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
    EXPECT_EQ(buttonEvents.back(), std::make_pair(8, TouchEventType::CANCELED));
}

TEST_F(ListViewTest, FlickGlidesOnSlowsDownAndDoesNotSelect) {
    addList();
    driver().drag(Vec2(60, 30), Vec2(40, 30), 0.1);  // 160 points in 0.1 s
    const float atRelease = scrolled();
    EXPECT_NEAR(atRelease, -160, 0.01);
    driver().frame();
    const float step1 = atRelease - scrolled();
    driver().advance(0.5);
    const float afterHalf = scrolled();
    driver().frame();
    const float stepLater = afterHalf - scrolled();
    EXPECT_GT(step1, 10);            // still moving at flick speed
    EXPECT_GT(stepLater, 0);         // still gliding
    EXPECT_LT(stepLater, step1 / 2); // but slower
    driver().advance(4);
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_LT(scrolled(), -400);
    EXPECT_GE(scrolled(), 800 - list->getInnerContainerSize().width);
    EXPECT_TRUE(chosen.empty());
    // A finger put on a gliding list stops it and does not select.
    driver().drag(Vec2(60, 30), Vec2(40, 30), 0.1);
    driver().frame();
    driver().tapAt(itemCentre(5));
    const float stopped = scrolled();
    driver().advance(0.5);
    EXPECT_NEAR(scrolled(), stopped, 0.01);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ListViewTest, DragPastTheStartResistsAndSpringsBack) {
    addList();
    driver().touchDown(Vec2(300, 144));
    for (int i = 1; i <= 10; ++i) {
        driver().frame();
        driver().touchMove(Vec2(300 + 20.0f * float(i), 144));
    }
    EXPECT_NEAR(scrolled(), 100, 0.01);  // half of the finger's 200 points
    driver().touchUp(Vec2(500, 144));
    driver().advance(1.5);
    EXPECT_EQ(scrolled(), 0);
    // Without bounce the list stops at its end.
    list->setBounceEnabled(false);
    driver().drag(Vec2(40, 30), Vec2(60, 30), 0.25);
    EXPECT_EQ(scrolled(), 0);
}

TEST_F(ListViewTest, JumpCentresTheAskedItemAndClampsAtTheEnds) {
    addList();
    for (int i : {3, 8, 12}) {
        list->jumpToItem(i, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
        EXPECT_NEAR(itemCentre(i).x, 400, 0.01) << "item " << i;
    }
    list->jumpToItem(0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    EXPECT_EQ(scrolled(), 0);
    list->jumpToItem(15, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    EXPECT_NEAR(scrolled(), 800 - list->getInnerContainerSize().width, 0.01);
    // Other ratios and anchors: the item's left edge at a quarter of the view.
    list->jumpToItem(6, Vec2(0.25f, 0.5f), Vec2(0, 0.5f));
    EXPECT_NEAR(list->getItem(6)->convertToWorldSpace(Vec2::ZERO).x, 200, 0.01);
    // Out of range: nothing moves.
    list->jumpToItem(99, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    EXPECT_NEAR(list->getItem(6)->convertToWorldSpace(Vec2::ZERO).x, 200, 0.01);
}

TEST_F(ListViewTest, JumpWorksInAScaledList) {
    addList();
    list->setScale(0.5f);  // the app scales lists to the window
    list->jumpToItem(9, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    EXPECT_NEAR(itemCentre(9).x, 400, 0.01);
    driver().tapAt(itemCentre(9));
    EXPECT_EQ(chosen, (std::vector<ssize_t>{9}));
}

TEST_F(ListViewTest, VerticalListStartsAtTheTopAndSelectsByTap) {
    addList(ScrollView::Direction::VERTICAL, 6);  // 6 x 50 + 5 x 25 = 425 in a 200-high box
    // Top of the first item at the top of the box (y 144 + 100).
    EXPECT_NEAR(list->getItem(0)->convertToWorldSpace(Vec2(0, 50)).y, 244, 0.01);
    driver().tapAt(itemCentre(1));
    EXPECT_EQ(chosen, (std::vector<ssize_t>{1}));
    // Dragging up brings the later items in.
    driver().drag(Vec2(50, 30), Vec2(50, 70), 0.5);
    driver().advance(2);
    EXPECT_GT(itemCentre(5).y, 44);
    EXPECT_EQ(chosen.size(), 1u);
    list->jumpToBottom();
    EXPECT_NEAR(list->getItem(5)->convertToWorldSpace(Vec2::ZERO).y, 44, 0.01);
}

TEST_F(ListViewTest, OutsideTheBoxItemsAreNeitherDrawnNorHit) {
    addList(ScrollView::Direction::VERTICAL, 6);
    // Item 3 starts below the box (its top is at 244 - 3 * 75 = 19 < 44).
    const Vec2 hidden = list->getItem(3)->convertToWorldSpace(Vec2(150, 40));
    ASSERT_LT(hidden.y, 44);
    ASSERT_GT(hidden.y, 0);
    driver().tapAt(hidden);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(buttonEvents.empty());
    const auto pic = draw(layer());
    EXPECT_EQ(pic.at(int(hidden.x), int(hidden.y)), uitest::kClear);
    EXPECT_EQ(pic.at(int(itemCentre(0).x), int(itemCentre(0).y)), uitest::kBlue);
    // Items wholly outside are culled only while drawing.
    EXPECT_TRUE(list->getItem(5)->isVisible());
}

TEST_F(ListViewTest, SecondFingerNeitherScrollsNorSelects) {
    addList();
    driver().touchDown(itemCentre(3), 0);
    driver().touchDown(itemCentre(5), 1);
    driver().touchMove(itemCentre(5) + Vec2(-150, 0), 1);
    driver().touchUp(itemCentre(5) + Vec2(-150, 0), 1);
    EXPECT_EQ(scrolled(), 0);
    driver().touchUp(itemCentre(3), 0);
    EXPECT_EQ(chosen, (std::vector<ssize_t>{3}));
}

TEST_F(ListViewTest, HiddenListIgnoresTouches) {
    addList();
    list->getParent()->setVisible(false);
    driver().tapAt(itemCentre(1));
    EXPECT_TRUE(events.empty());
    list->getParent()->setVisible(true);
    driver().tapAt(itemCentre(1));
    EXPECT_EQ(chosen, (std::vector<ssize_t>{1}));
}

TEST_F(ListViewTest, PlainPanelItemsAreSelectedThroughTheListItself) {
    list = ListView::create();
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->setContentSize(Size(400, 100));
    list->addEventListener([this](Ref*, LE type) {
        if (type == LE::ON_SELECTED_ITEM_END) chosen.push_back(list->getCurSelectedIndex());
    });
    for (int i = 0; i < 5; ++i) {
        Layout* item = Layout::create();
        item->setContentSize(Size(100, 100));
        list->pushBackCustomItem(item);
    }
    layer()->addChild(list);
    driver().tapAt(Vec2(250, 50));
    EXPECT_EQ(chosen, (std::vector<ssize_t>{2}));
    list->removeItem(0);
    driver().frame();
    driver().tapAt(Vec2(250, 50));
    EXPECT_EQ(chosen, (std::vector<ssize_t>{2, 2}));
    EXPECT_EQ(list->getItems().size(), 4u);
}

}  // namespace
