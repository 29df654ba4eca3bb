/*
 * Shows the entries of one record and deletes the record on request. createScene passes the id
 * through the static recordId, init loads the matching rows into fontRows and builds a panel from
 * them, and the database is closed until a delete opens it again. Selecting an entry goes through
 * rowsByPosition to its sound, while deleting walks fontRows for the picture paths. In the rows
 * font_index counts from 1, but the image and sound files count from 0, hence the fi - 1 in both
 * places.
 */
#include "games/game10/GameSence10RecordDetail.h"

#include "common/SceneStatics.h"
#include "games/game10/GameSence10Record.h"

#include <cstdio>
#include <cstdlib>


using namespace eng;

int GameSence10RecordDetail::recordId = SceneStatics::keep(GameSence10RecordDetail::recordId, 1);

namespace {
// A missing column reads as an empty string, which callers can hand to atoi (giving 0) or test
// with empty() without a case of their own.
std::string column(const SqliteManager::Row& row, const char* name) {
    auto found = row.find(name);
    return found != row.end() ? found->second : std::string();
}
}  // namespace

Scene* GameSence10RecordDetail::createScene(int id) {
    // Must be set before the scene is made, because init reads it to choose the rows. The delete
    // branch reads it again later, so it has to keep naming the record on screen.
    recordId = id;
    return makeSceneWith<GameSence10RecordDetail>();
}

GameSence10RecordDetail* GameSence10RecordDetail::create() { return createAndInit<GameSence10RecordDetail>(); }

bool GameSence10RecordDetail::isOwnImageFile(const std::string& path) { return SqliteManager::isOwnImageFile(path); }

bool GameSence10RecordDetail::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();

    addBackground("gamebg10_recordDetail.png");
    backBtn = addSprite("btn_fallback.png", 93, 91);

    store = std::make_unique<SqliteManager>();
    if (store->openOrCreateSqliteDatebase()) {
        fontRows = store->entriesOfRecord(recordId);
        store->closeDataBase();
    }

    listView = addListView(
        {.direction = ui::ScrollView::Direction::VERTICAL, .size = Size(560, 340), .margin = 0, .at = Vec2(55, 47)},
        &GameSence10RecordDetail::selectedItemEvent, &GameSence10RecordDetail::selectedItemEventScrollView);
    if (!listView) return false;

    FileUtils* files = FileUtils::getInstance();
    int k = 1;
    for (const SqliteManager::Row& row : fontRows) {
        rowsByPosition[k++] = row;
        int fi = std::atoi(column(row, "font_index").c_str());
        ui::Button* button =
            ui::Button::create("game10recorddetail_listitem.png", "game10recorddetail_listitem_light.png");
        ui::Layout* panel = ui::Layout::create();
        if (!button || !panel) continue;
        button->setScale9Enabled(true);
        Size size = button->getContentSize();
        panel->setContentSize(size);
        button->setPosition(Vec2(size.width / 2, size.height / 2));
        panel->addChild(button);

        std::snprintf(buf, sizeof buf, "%s%d%s", "bh_", fi - 1, ".png");
        // A model texture already in the cache is reused, otherwise the file is loaded. If that
        // fails too, a blank sprite stands in and the entry stays usable.
        Texture2D* model = Director::getInstance()->getTextureCache()->getTextureForKey(buf);
        Sprite* digit = model ? Sprite::createWithTexture(model) : Sprite::create(buf);
        if (!digit) digit = Sprite::create();
        if (digit) {
            digit->setPosition(Vec2(size.width * 0.25f, size.height * 0.5f));
            digit->setScale(0.4f);
            panel->addChild(digit);
        }

        std::string path = column(row, "file_path");
        // A picture can be gone from the disk while its row remains; the entry is then shown with
        // the model digit alone.
        if (!path.empty() && files->isFileExist(path)) {
            if (Sprite* drawing = Sprite::create(path)) {
                drawing->setPosition(Vec2(size.width * 0.74f, size.height * 0.525f));
                // The saved image is as large as the whole tracing window, with the writing pad
                // centred at 75 % and 40 % of it. Anchoring at that point puts the pad's part, not
                // the window's middle, at the position above.
                drawing->setAnchorPoint(Vec2(0.75f, 0.4f));
                // The brush and the canvas grew with the window when the picture was drawn;
                // dividing takes that growth out again. With sx() at 2 the x scale is 0.39.
                drawing->setScaleX(0.78f / sx());
                drawing->setScaleY(0.78f / sy());
                panel->addChild(drawing);
            }
        }
        listView->pushBackCustomItem(panel);
    }

    if (!Director::getInstance()->getTextureCache()->getTextureForKey("game10recorddetail_delbtn.png"))
        Director::getInstance()->getTextureCache()->addImage("game10recorddetail_delbtn.png");
    delBtn = addSprite("game10recorddetail_delbtn.png", 9, 15, 0.5f);

    registerTouchAndKeys();
    schedule(2.0f);
    return true;
}

void GameSence10RecordDetail::update(float) {}

void GameSence10RecordDetail::selectedItemEvent(Ref*, ui::ListView::EventType type) {
    if (type != ui::ListView::EventType::ON_SELECTED_ITEM_END) return;
    // List index 2 becomes position 3; if that row's font_index is 3, the sound is n2.mp3. A
    // position without a row stays silent.
    int k = int(listView->getCurSelectedIndex()) + 1;
    auto found = rowsByPosition.find(k);
    if (found == rowsByPosition.end()) return;
    int fi = std::atoi(column(found->second, "font_index").c_str());
    std::snprintf(buf, sizeof buf, "%s%d%s", "n", fi - 1, ".mp3");
    playEffect(buf);
}

void GameSence10RecordDetail::selectedItemEventScrollView(Ref*, ui::ListView::ScrollEventType) {}

bool GameSence10RecordDetail::onTouchBegan(Touch* touch, Event*) {
    Vec2 p = touch->getLocation();
    if (hit(backBtn, p)) {
        keyback();
        return true;
    }
    if (hitIfVisible(delBtn, p)) {
        if (store->openOrCreateSqliteDatebase()) {
            // The database rows can go first, because the picture paths come from fontRows, held
            // in memory since init.
            store->delete_Record(recordId);
            store->closeDataBase();
        }
        FileUtils* files = FileUtils::getInstance();
        for (const SqliteManager::Row& row : fontRows) {
            std::string path = column(row, "file_path");
            if (isOwnImageFile(path) && files->isFileExist(path)) {
                files->removeFile(path);
                // A later picture saved under the same name must not show this one.
                Director::getInstance()->getTextureCache()->removeTextureForKey(path);
            }
        }
        // Leaving builds the records list anew, so it is queried after the deletion.
        keyback();
    }
    return true;
}

void GameSence10RecordDetail::keyback() {
    playButtonSound();
    // This leads to the records list even when the tracing screen opened this scene directly.
    goTo(GameSence10Record::createScene(), SceneTransition::Fade);
}
