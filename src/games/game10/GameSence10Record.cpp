/*
 * Reads all records into memory once, closes the database, and lets the list build its items from
 * those rows on demand. A choice travels the other way: list index to position, position to row,
 * and the row's id to the detail scene. Both directions index the same vector, so rows must be
 * filled before the item maker is set and keep its order while the list is in use.
 */
#include "games/game10/GameSence10Record.h"

#include "games/game10/GameSence10.h"
#include "games/game10/GameSence10RecordDetail.h"

#include <cstdlib>


using namespace eng;

Scene* GameSence10Record::createScene() { return makeSceneWith<GameSence10Record>(); }

GameSence10Record* GameSence10Record::create() { return createAndInit<GameSence10Record>(); }

bool GameSence10Record::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();

    store = std::make_unique<SqliteManager>();
    // When opening fails, rows stays empty: the list has no items, but the screen and its way back
    // still work.
    if (store->openOrCreateSqliteDatebase()) {
        rows = store->records();
        store->closeDataBase();
    }

    addBackground("gamebg10_record.png");
    backBtn = addSprite("btn_fallback.png", 93, 90);
    addSprite("game10record_title.png", 49, 65, 0.5f);

    listView = addListView(
        {.direction = ui::ScrollView::Direction::VERTICAL, .size = Size(470, 200), .margin = 0, .at = Vec2(48.5f, 33)},
        &GameSence10Record::selectedItemEvent, &GameSence10Record::selectedItemEventScrollView);
    // Item building and selection both dereference listView without a check, so the scene is not
    // started without it.
    if (!listView) return false;

    // Years of practice can leave a long history: the list makes only the items near its
    // view, so opening and leaving cost little more than reading the rows.
    listView->setItemMaker(ssize_t(rows.size()), [this](ssize_t i) { return makeListItem(rows[size_t(i)]); });

    registerTouchAndKeys();
    schedule(2.0f);
    return true;
}

ui::Widget* GameSence10Record::makeListItem(const SqliteManager::Row& row) const {
    ui::Button* button = ui::Button::create("game10record_listitem.png", "game10record_listitem_light.png");
    ui::Layout* panel = ui::Layout::create();
    if (!button || !panel) return nullptr;
    button->setScale9Enabled(true);
    // An item image wider than the list is narrowed along its nine slices, so the
    // name at the item's left edge stays inside the list.
    const Size listSize = listView->getContentSize();
    if (button->getContentSize().width > listSize.width)
        button->setContentSize(Size(listSize.width, button->getContentSize().height));
    // Read after the narrowing, because panel, button and name are all placed by it: an image 600
    // wide in a list 470 wide gives size.width 470, the button centred at 235 and the name
    // starting at 14.1.
    Size size = button->getContentSize();
    panel->setContentSize(size);
    button->setPosition(Vec2(size.width / 2, size.height / 2));
    panel->addChild(button);
    auto found = row.find("record_name");
    Label* name = Label::createWithSystemFont(found != row.end() ? found->second : "", "Arial", 50);
    if (name) {
        name->setTextColor(Color4B(0, 0, 0, 255));
        name->setScale(0.5f);
        // Anchored at its left edge, so names of different lengths start at the same x.
        name->setAnchorPoint(Vec2(0, 0.5f));
        name->setPosition(Vec2(size.width * 0.03f, size.height * 0.5f));
        panel->addChild(name);
    }
    return panel;
}

const SqliteManager::Row* GameSence10Record::rowAtPosition(int k) const {
    // With three rows, k = 3 gives rows[2], while 0 and 4 give null. The pointer refers into rows
    // and holds only as long as that vector is unchanged.
    return k >= 1 && size_t(k) <= rows.size() ? &rows[size_t(k - 1)] : nullptr;
}

void GameSence10Record::update(float) {}

void GameSence10Record::selectedItemEvent(Ref*, ui::ListView::EventType type) {
    if (type != ui::ListView::EventType::ON_SELECTED_ITEM_END) return;
    playButtonSound();
    // The list counts from 0 and rowAtPosition from 1; an index of -1 becomes position 0, which
    // has no row, and the tap ends there.
    const SqliteManager::Row* row = rowAtPosition(int(listView->getCurSelectedIndex()) + 1);
    if (!row) return;
    auto id = row->find("id");
    if (id == row->end()) return;
    goTo(GameSence10RecordDetail::createScene(std::atoi(id->second.c_str())), SceneTransition::Fade);
}

void GameSence10Record::selectedItemEventScrollView(Ref*, ui::ListView::ScrollEventType) {}

bool GameSence10Record::onTouchBegan(Touch* touch, Event*) {
    if (hit(backBtn, touch->getLocation())) keyback();
    return true;
}

void GameSence10Record::keyback() {
    playButtonSound();
    // A new hub is built here, so its database preparation in init runs again.
    goTo(GameSence10::createScene(), SceneTransition::Fade);
}
