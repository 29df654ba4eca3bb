// A list of ten thousand items made on demand: only the items near the view are nodes,
// yet indices, jumps, taps, removals and a long drag behave as in a list built whole.
#include "UiTestSupport.h"

using namespace eng;
using namespace eng::ui;

namespace {

class ListOnDemandTest : public uitest::UiTest {
protected:
    static constexpr int kCount = 10000;
    static constexpr float kStride = 50 + 25;  // item height and margin

    // A 400 x 200 vertical list centred at (400, 144): its box spans y 44 to 244. Item i
    // is a 300 x 50 panel holding a button; its tag is values[i], so a removal from
    // `values` with removeItem(i) shows whether each made item still shows its own value.
    void SetUp() override {
        for (int i = 0; i < kCount; ++i) values.push_back(i);
        const std::string image = makeImage("item.png", 300, 50, uitest::kBlue);
        list = ListView::create();
        list->setDirection(ScrollView::Direction::VERTICAL);
        list->setBounceEnabled(true);
        list->setContentSize(Size(400, 200));
        list->setItemsMargin(25);
        list->setAnchorPoint(Vec2(0.5f, 0.5f));
        list->setPosition(Vec2(400, 144));
        list->addEventListener([this](Ref*, ListView::EventType type) {
            if (type == ListView::EventType::ON_SELECTED_ITEM_END) chosen.push_back(list->getCurSelectedIndex());
        });
        list->setItemMaker(kCount, [this, image](ssize_t i) {
            Button* button = Button::create(image);
            Layout* item = Layout::create();
            item->setContentSize(button->getContentSize());
            button->setPosition(Vec2(150, 25));
            item->addChild(button);
            item->setTag(values[size_t(i)]);
            return item;
        });
        layer()->addChild(list);
        driver().frame();
    }

    // Every made item shows its own value at its own place, the made items cover the
    // view, and only a few exist (more while a pressed item far away is kept).
    void expectItemsInPlace(size_t most = 16) {
        const float innerTop = list->getInnerContainerSize().height;
        for (Widget* item : list->getItems()) {
            const ssize_t i = list->getIndex(item);
            EXPECT_EQ(item->getTag(), values[size_t(i)]) << "item " << i;
            EXPECT_NEAR(item->getBoundingBox().getMaxY(), innerTop - float(i) * kStride, 0.01) << "item " << i;
        }
        for (float y : {244.0f - 1, 144.0f, 44.0f + 1}) {
            const ssize_t i = ssize_t((innerTop - list->getInnerContainer()->convertToNodeSpace(Vec2(400, y)).y) / kStride);
            EXPECT_NE(list->getItem(std::min<ssize_t>(i, list->getItemCount() - 1)), nullptr) << "at y " << y;
        }
        EXPECT_LE(list->getItems().size(), most);
    }
    // Index of the item whose box holds the view's centre.
    ssize_t indexAtCentre() {
        const float innerTop = list->getInnerContainerSize().height;
        return ssize_t((innerTop - list->getInnerContainer()->convertToNodeSpace(Vec2(400, 144)).y) / kStride);
    }
    float scrolled() { return list->getInnerContainerPosition().y; }

    ListView* list = nullptr;
    std::vector<int> values;
    std::vector<ssize_t> chosen;
};

TEST_F(ListOnDemandTest, TheFarEndIsReachedAndTappedWithFewNodes) {
    EXPECT_EQ(list->getInnerContainerSize().height, kCount * 50 + (kCount - 1) * 25);
    EXPECT_NEAR(list->getItem(0)->convertToWorldSpace(Vec2(0, 50)).y, 244, 0.01) << "starts at the top";
    expectItemsInPlace();
    list->jumpToItem(kCount - 1, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    ASSERT_NE(list->getItem(kCount - 1), nullptr);
    EXPECT_NEAR(list->getItem(kCount - 1)->convertToWorldSpace(Vec2::ZERO).y, 44, 0.01) << "clamped at the end";
    EXPECT_EQ(list->getItem(0), nullptr);
    expectItemsInPlace();
    driver().tapAt(centreOf(list->getItem(kCount - 1)));
    EXPECT_EQ(chosen, (std::vector<ssize_t>{kCount - 1}));
    // Dragging back towards the start brings earlier items in, in their places.
    driver().drag(Vec2(50, 45), Vec2(50, 20), 0.5);
    driver().advance(2);
    EXPECT_LT(indexAtCentre(), kCount - 3);
    expectItemsInPlace();
    driver().tapAt(Vec2(400, 144));
    EXPECT_EQ(chosen.back(), indexAtCentre());
}

TEST_F(ListOnDemandTest, RemovalsBeforeAndInsideTheViewKeepEveryItemOnItsValue) {
    list->jumpToItem(5000, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    values.erase(values.begin() + 4000);
    list->removeItem(4000);
    driver().frame();
    EXPECT_EQ(list->getItemCount(), kCount - 1);
    EXPECT_EQ(list->getInnerContainerSize().height, (kCount - 1) * 50 + (kCount - 2) * 25);
    expectItemsInPlace();
    const ssize_t centre = indexAtCentre();
    const int next = values[size_t(centre) + 1];
    values.erase(values.begin() + centre);
    list->removeItem(centre);
    driver().frame();
    expectItemsInPlace();
    EXPECT_EQ(list->getItem(centre)->getTag(), next) << "the next item takes the removed one's place";
    driver().tapAt(Vec2(400, 144));
    EXPECT_EQ(chosen, (std::vector<ssize_t>{indexAtCentre()}));
}

// On a desktop the pointer may leave the window while it drags; the pressed item then
// lies far outside the view, and the rest of its touch must still reach the list.
TEST_F(ListOnDemandTest, ADragFarOutsideTheWindowStillEndsOnTheList) {
    list->jumpToItem(5000, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    const float before = scrolled();
    const Vec2 start(400, 144);
    driver().touchDown(start);
    for (int i = 1; i <= 30; ++i) {
        driver().touchMove(start - Vec2(0, 50.0f * float(i)));
        driver().frame();
    }
    EXPECT_NEAR(scrolled(), before - 1500, 0.01);
    expectItemsInPlace(40);
    for (int i = 29; i >= 0; --i) {
        driver().touchMove(start - Vec2(0, 50.0f * float(i)));
        driver().frame();
    }
    for (int i = 0; i < 8; ++i) driver().frame();  // rest, so nothing glides
    EXPECT_NEAR(scrolled(), before, 0.01);
    driver().touchUp(start);
    EXPECT_FALSE(list->isDragging());
    EXPECT_TRUE(chosen.empty()) << "a drag never selects";
    driver().advance(1);
    expectItemsInPlace();
}

}  // namespace
