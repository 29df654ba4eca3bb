// A long history in the records list, played through the driver: flicked to its far end
// and back, a record opened and deleted deep in the list, the right records on screen
// all along while only the items near the view exist.
#include <algorithm>
#include <string>

#include "WritingSupport.h"

class LongRecordsListTest : public WritingFixture {
protected:
    static constexpr int kRecords = 400;

    // Records 1 .. kRecords named "record <id>", written in one statement.
    void makeRecords() {
        SqliteManager store;
        ASSERT_TRUE(store.openOrCreateSqliteDatebase());
        store.createTable_record();
        store.createTable_font();
        store.closeDataBase();
        sqliteShell("insert into t_record(record_name) with recursive n(i) as (select 1 union all select i + 1 from n "
                    "where i < " + std::to_string(kRecords) + ") select 'record ' || i from n");
        ASSERT_EQ(sqliteShell("select count(*) from t_record"), std::to_string(kRecords));
    }
    eng::ui::ListView* list() { return layer<GameSence10Record>()->getListView(); }
    static std::string nameOf(const eng::Node* item) {
        for (const eng::Node* child : item->getChildren())
            if (auto* label = dynamic_cast<const eng::Label*>(child)) return label->getString();
        return "?";
    }
    // Every item that exists shows the row of its position at that position's place, and
    // the items inside the view all exist.
    void expectRowsInPlace() {
        const auto& rows = layer<GameSence10Record>()->getRows();
        eng::ui::ListView* l = list();
        ASSERT_FALSE(l->getItems().empty());
        const float stride = l->getItems().front()->getBoundingBox().size.height;
        const float innerTop = l->getInnerContainerSize().height;
        for (eng::ui::Widget* item : l->getItems()) {
            const ssize_t i = l->getIndex(item);
            EXPECT_EQ(nameOf(item), rows[size_t(i)].at("record_name")) << "position " << i;
            EXPECT_NEAR(item->getBoundingBox().getMaxY(), innerTop - float(i) * stride, 0.01) << "position " << i;
        }
        const float top = l->getContentSize().height - l->getInnerContainerPosition().y;
        const float bottom = -l->getInnerContainerPosition().y;
        for (float y : {top - 1, bottom + 1}) {
            const ssize_t i = std::clamp<ssize_t>(ssize_t((innerTop - y) / stride), 0, l->getItemCount() - 1);
            EXPECT_NE(l->getItem(i), nullptr) << "position " << i << " in the view";
        }
        EXPECT_LE(l->getItems().size(), 16u);
    }
    // Flicks (up: towards the oldest records) until the list rests at its end.
    void flickToTheEnd(bool up) {
        const eng::Vec2 from(48.5f, up ? 22 : 44), to(48.5f, up ? 44 : 22);
        for (int i = 0; i < 200; ++i) {
            driver().drag(from, to, 0.05);
            driver().advance(0.3);
            expectRowsInPlace();
            const float at = list()->getInnerContainerPosition().y;
            const float start = list()->getContentSize().height - list()->getInnerContainerSize().height;
            if (up ? at >= -0.5f : at <= start + 0.5f) break;
        }
        driver().advance(2);
    }
    // An item wholly inside the view, as far from its top as asked (0 .. 1).
    eng::ui::Widget* shownItem(float depth) {
        eng::ui::ListView* l = list();
        const eng::Rect view = l->getBoundingBox();
        std::vector<eng::ui::Widget*> inside;
        for (eng::ui::Widget* item : l->getItems()) {
            const eng::Vec2 c = driver().worldCenterOf(item);
            if (view.containsPoint(c + eng::Vec2(0, 10)) && view.containsPoint(c - eng::Vec2(0, 10))) inside.push_back(item);
        }
        return inside.empty() ? nullptr : inside[std::min(inside.size() - 1, size_t(depth * float(inside.size())))];
    }
};

TEST_F(LongRecordsListTest, FlickedToTheFarEndTheOldestRecordOpens) {
    startToMenu();
    makeRecords();
    ASSERT_TRUE(show(GameSence10Record::createScene()));
    EXPECT_EQ(list()->getItemCount(), kRecords);
    EXPECT_EQ(nameOf(list()->getItem(0)), "record " + std::to_string(kRecords));
    expectRowsInPlace();
    flickToTheEnd(true);
    eng::ui::Widget* last = list()->getItem(kRecords - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(shownItem(1), last) << "the oldest record is on screen, at the bottom";
    tapNode(last);
    ASSERT_TRUE(runUntilScreen("GameSence10RecordDetail"));
    EXPECT_EQ(GameSence10RecordDetail::recordId, 1);
}

TEST_F(LongRecordsListTest, ARecordDeletedDeepInTheListIsGoneAndTheRestStayInOrder) {
    startToMenu();
    makeRecords();
    ASSERT_TRUE(show(GameSence10Record::createScene()));
    for (int i = 0; i < 6; ++i) {
        driver().drag(eng::Vec2(48.5f, 22), eng::Vec2(48.5f, 44), 0.05);
        driver().advance(0.3);
    }
    driver().advance(2);
    eng::ui::Widget* item = shownItem(0.5f);
    ASSERT_NE(item, nullptr);
    const ssize_t position = list()->getIndex(item);
    ASSERT_GT(position, 20) << "scrolled deep into the list";
    const std::string name = nameOf(item);
    tapNode(item);
    ASSERT_TRUE(runUntilScreen("GameSence10RecordDetail"));
    EXPECT_EQ("record " + std::to_string(GameSence10RecordDetail::recordId), name);
    tapNode(layer<GameSence10RecordDetail>()->getDeleteButton());
    ASSERT_TRUE(runUntilScreen("GameSence10Record"));

    EXPECT_EQ(list()->getItemCount(), kRecords - 1);
    const auto& rows = layer<GameSence10Record>()->getRows();
    ASSERT_EQ(rows.size(), size_t(kRecords - 1));
    // Newest first with only the deleted one missing: its neighbours now sit side by side.
    EXPECT_EQ(rows[size_t(position) - 1].at("record_name"), "record " + std::to_string(kRecords - position + 1));
    EXPECT_EQ(rows[size_t(position)].at("record_name"), "record " + std::to_string(kRecords - position - 1));
    list()->jumpToItem(position, eng::Vec2(0.5f, 0.5f), eng::Vec2(0.5f, 0.5f));
    expectRowsInPlace();
    // And back at the top, the newest records are shown in order again.
    flickToTheEnd(false);
    EXPECT_EQ(shownItem(0), list()->getItem(0));
    EXPECT_EQ(nameOf(list()->getItem(0)), "record " + std::to_string(kRecords));
}
