/*
 * Builds a scrolling list of cards from texts stored on the device. init reads the stored comment,
 * complaint and user id, creates the list view, then hands addCard a row number, a collected flag
 * and the content, one card at a time. addCard looks up the wording of that row in kCards and
 * places the labels by percentages of the card's size. The list view has to exist before the first
 * addCard call, which pushes into it unchecked. Nothing is refreshed later: update and both list
 * callbacks are empty, and the back sprite leads to the personal centre.
 */
#include "common/Children.h"
#include "personal/MyCollectInfoSence.h"

#include "app/Routes.h"
#include "personal/AppPackage.h"

using namespace eng;

Scene* MyCollectInfoSence::createScene() { return makeSceneWith<MyCollectInfoSence>(); }

MyCollectInfoSence* MyCollectInfoSence::create() { return createAndInit<MyCollectInfoSence>(); }

void MyCollectInfoSence::string_replace(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text is found at every position, so without this return the loop would never
    // end. Resuming behind the inserted text also ends the loop when `to` contains `from`: "a" to
    // "aa" turns "aba" into "aabaa".
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

namespace {
// The members are keys for text(), not wording to show; addCard resolves them while it builds the
// labels.
struct Card {
    const char* title;
    const char* category;
    const char* purpose;
    const char* scene;
    const char* status = nullptr;  // replaces collected / not collected when set
};
// The order is fixed by the row numbers init passes: row n reads entry n - 1, so row 4, the
// complaint, uses index 3. Inserting an entry means renumbering those calls and checking the row
// test in addCard that picks the content layout.
const Card kCards[7] = {
    {"my_cinfo_title_userid", "my_cinfo_category_userid", "my_cinfo_mudi_userid", "my_cinfo_changjing_userid"},
    {"my_cinfo_title_package", "my_cinfo_category_package", "my_cinfo_mudi_package", "my_cinfo_changjing_package"},
    {"my_cinfo_title_yjfk", "my_cinfo_category_yjfk", "my_cinfo_mudi_yjfk", "my_cinfo_changjing_yjfk"},
    {"my_cinfo_title_tsjb_content", "my_cinfo_category_tsjb_content", "my_cinfo_mudi_tsjb_content",
     "my_cinfo_changjing_tsjb_content"},
    // The learning record of the parent's page: kept on this device, never sent, deleted by
    // a withdrawal.
    {"my_cinfo_title_activity", "my_cinfo_category_activity", "my_cinfo_mudi_activity", "my_cinfo_changjing_activity",
     "my_cinfo_qingkuang_activity"},
    // The child's tracings: kept on this device, never sent, and not deleted by a
    // withdrawal (the records browser deletes them).
    {"my_cinfo_title_writing", "my_cinfo_category_writing", "my_cinfo_mudi_writing", "my_cinfo_changjing_writing",
     "my_cinfo_qingkuang_writing"},
    // The children's names and pictures: kept on this device, never sent, and kept by a
    // withdrawal. Listed only on a device where a parent named a child.
    {"my_cinfo_title_children", "my_cinfo_category_children", "my_cinfo_mudi_children", "my_cinfo_changjing_children",
     "my_cinfo_qingkuang_children"},
};
const Color3B kBrown(89, 51, 8);
constexpr float kMinCardHeight = 560;
}  // namespace

bool MyCollectInfoSence::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    UserDefault* store = UserDefault::getInstance();
    const std::string comment = store->getStringForKey("user_comment", "");
    const std::string complaint = store->getStringForKey("user_jubao_content", "");
    const std::string userId = store->getStringForKey("user_id", "");

    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (const char* file : {"mycollectinfo_bg.png", "btn_fallback.png"})
        if (!cache->getTextureForKey(file)) cache->addImage(file);
    addBackground("mycollectinfo_bg.png");
    backBtn = addSprite("btn_fallback.png", 93, 90);
    if (Label* heading = addLabel(text("my_cinfo_total_title"), 42, 6, 81, Color3B::WHITE))
        heading->setAnchorPoint(Vec2(0, 0.5f));

    listView = addListView(
        {.direction = ui::ScrollView::Direction::VERTICAL, .size = Size(730, 340), .margin = 5, .at = Vec2(50.3f, 40)},
        &MyCollectInfoSence::selectedItemEvent, &MyCollectInfoSence::selectedItemEventScrollView);
    if (!listView) return false;

    // The user id and the package count as collected once a comment or a complaint is stored. With
    // a comment and no complaint, cards 1, 2 and 3 say yes and card 4 says no.
    const bool anything = !comment.empty() || !complaint.empty();
    addCard(1, anything, userId);
    addCard(2, anything, kAppPackage);
    addCard(3, !comment.empty(), comment);
    addCard(4, !complaint.empty(), complaint);
    addCard(5, true, text("my_cinfo_content_activity"));
    addCard(6, true, text("my_cinfo_content_writing"));
    std::string names;
    // The separator goes in front of each name but the first, so "Ann" and "Bo" give "Ann, Bo".
    // With no names the string stays empty and card 7 is left out.
    for (const Child& child : Children::all()) names += (names.empty() ? "" : ", ") + child.name;
    if (!names.empty()) addCard(7, true, names);

    registerTouchAndKeys();
    schedule(2.0f);
    return true;
}

void MyCollectInfoSence::addCard(int row, bool collected, const std::string& content) {
    const Card& card = kCards[row - 1];
    ui::Button* button = ui::Button::create("mycollectinfo_list_bg.png", "mycollectinfo_list_bg_light.png");
    ui::Layout* panel = ui::Layout::create();
    if (!button || !panel) return;
    button->setScale9Enabled(true);
    // The five rows of a card need a card at least 560 points tall (280 shown); a
    // flatter image is stretched by its nine slices so the rows never overlap.
    Size full = button->getContentSize();
    // At 560 points the card shows 280 after the half scale, so rows 15 percent apart sit 42
    // points from each other, room enough for the 22 points of a size 44 caption.
    if (full.height > 0 && full.height < kMinCardHeight) button->setContentSize(Size(full.width, kMinCardHeight));
    button->setScale(0.5f);
    // The panel takes the halved size because scaling the button leaves its content size as it
    // was; the list spaces its items by the panel, and the label percentages refer to it too.
    const Size size = button->getContentSize() * 0.5f;
    panel->setContentSize(size);
    button->setPosition(Vec2(size.width / 2, size.height / 2));
    panel->addChild(button);

    auto label = [&](const std::string& str, float fontSize, float x, float y, const Color3B& color,
                     const Size& box = Size::ZERO, const Vec2& anchor = Vec2(0, 0.5f)) {
        // Text is made at twice the shown size and scaled by half, like the card image, so a font
        // size of 36 shows as 18 and a box width of 1140 as 570.
        Label* l = Label::createWithSystemFont(str, "Arial", fontSize, box, TextHAlignment::LEFT, TextVAlignment::TOP);
        if (!l) return;
        l->setTextColor(Color4B(color));
        l->setAnchorPoint(anchor);
        l->setScale(0.5f);
        l->setPosition(Vec2(size.width * x / 100, size.height * y / 100));
        panel->addChild(l);
    };
    label(text(card.title), 60, 3, 85, kBrown);
    label(text("my_cinfo_left_category"), 44, 60, 85, kBrown);
    label(text(card.category), 36, 75, 85, kBrown);
    label(text("my_cinfo_left_mudi"), 44, 3, 65, Color3B::BLACK);
    label(text(card.purpose), 36, 18, 65, Color3B::BLACK);
    label(text("my_cinfo_left_changjing"), 44, 3, 50, Color3B::BLACK);
    label(text(card.scene), 36, 18, 50, Color3B::BLACK);
    label(text("my_cinfo_left_qingkuang"), 44, 3, 35, Color3B::BLACK);
    // A fixed status wins over the collected flag, which is how rows 5 to 7 show their own wording
    // instead of yes or no.
    label(text(card.status ? card.status : collected ? "my_cinfo_qingkuang_yes" : "my_cinfo_qingkuang_no"), 36, 18, 35,
          Color3B::BLACK);
    label(text("my_cinfo_left_infocontent"), 44, 3, 20, Color3B::BLACK);
    std::string shown = collected ? content : text("my_cinfo_infocontent_no");
    if (row <= 2) {
        label(shown, 36, 18, 20, Color3B::BLACK);
    } else {
        // Typed texts may hold line breaks, which would use up the box quickly, so they become
        // spaces and the label wraps by width alone. The anchor at 0.9 puts the first line about
        // level with the caption at 20 percent, and further lines run down from there.
        string_replace(shown, "\n", " ");
        label(shown, 36, 18, 20, Color3B::BLACK, Size(1140, 200), Vec2(0, 0.9f));
    }
    listView->pushBackCustomItem(panel);
}

void MyCollectInfoSence::update(float) {}
void MyCollectInfoSence::selectedItemEvent(Ref*, ui::ListView::EventType) {}
void MyCollectInfoSence::selectedItemEventScrollView(Ref*, ui::ListView::ScrollEventType) {}

bool MyCollectInfoSence::onTouchBegan(Touch* touch, Event*) {
    if (hit(backBtn, touch->getLocation())) keyback();
    return true;
}

void MyCollectInfoSence::keyback() {
    playButtonSound();
    goTo(Routes::personalCentre(), SceneTransition::FlipX);
}
