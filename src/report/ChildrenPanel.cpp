/*
 * Builds the child switch and the list of children over the parent's page, and turns touches on
 * them into calls on Children, ChildData and ActivityLog. The page offers a touch to touchBegan,
 * which tries the confirmation first, then the list, then the two buttons on the page. Edits in
 * the list end in refreshRows, which builds the rows again from Children::all(), while switching
 * child or closing the list ends in showChild, which loads the page anew. The panel goes with the
 * old page, so the child to return to is kept in playingBefore, outside the class, until pageLeft
 * uses it.
 */
#include "report/ChildrenPanel.h"

#include <cstdio>

#include "app/Routes.h"
#include "common/Children.h"
#include "report/ActivityLog.h"
#include "report/ChildData.h"

using namespace eng;

namespace {
const Color4B kInk(60, 40, 90, 255);
const Color4B kWarn(200, 40, 60, 255);
// The list lies at this height above the switch and its button, and the confirmation one step
// higher, so it covers the list it was opened from.
constexpr int kPanelZ = 20;
// The child who was playing when the page opened; -1 while the page shows that child.
int playingBefore = -1;
}  // namespace

ChildrenPanel* ChildrenPanel::create(const SceneBase& page) {
    ChildrenPanel* panel = createAndInit<ChildrenPanel>();
    if (!panel) return nullptr;
    panel->page = &page;
    panel->buildSwitch();
    panel->buildManager();
    return panel;
}

void ChildrenPanel::pageLeft() {
    if (playingBefore < 0) return;
    // Written before the choice changes, so the batch goes to the log that was open while it was
    // gathered.
    ActivityLog::get().flush();
    // A later child may have been removed while the page was open and is then not chosen; folder 0
    // is chosen even when no profile is found for it.
    if (Children::find(playingBefore) || playingBefore == 0) Children::choose(playingBefore);
    playingBefore = -1;
}

Sprite* ChildrenPanel::sprite(Node* parent, const std::string& file, float x, float y, float factor) {
    Sprite* s = Sprite::create(file);
    // A picture that cannot be loaded leaves an empty sprite in its place, so the layout and the
    // pointers kept for hit tests still stand.
    if (!s) s = Sprite::create();
    if (!s) return nullptr;
    s->setPosition(page->pct(x, y));
    page->scaleToWindow(s, factor);
    parent->addChild(s);
    return s;
}

Label* ChildrenPanel::label(Node* parent, const std::string& text, float size, float x, float y, const Color4B& color) {
    Label* l = Label::createWithSystemFont(text, "Arial", size);
    if (!l) return nullptr;
    l->setTextColor(color);
    l->setPosition(page->pct(x, y));
    page->scaleToWindow(l, 0.5f);
    parent->addChild(l);
    return l;
}

Sprite* ChildrenPanel::textButton(Node* parent, const std::string& file, const std::string& textKey, float x, float y) {
    Sprite* b = sprite(parent, file, x, y, 0.6f);
    // The text is a sibling added after the sprite, not its child, so it lies on top without
    // taking the button's 0.6 factor; touches are tested against the returned sprite alone.
    if (b) label(parent, page->text(textKey), 30, x, y, Color4B::WHITE);
    return b;
}

// The parent's way in: on every page, since the first child is named here too.
void ChildrenPanel::buildSwitch() {
    openBtn = sprite(this, "report_btn_children.png", 27, 91, 0.5f);
    const std::vector<Child> children = Children::all();
    if (children.size() < 2) return;
    const auto shown = Children::find(Children::current());
    if (!shown) return;
    switchBtn = sprite(this, Children::faceFile(shown->picture), 79, 91, 0.2f);
    // Anchored at its right edge, so a long name grows leftwards, away from the face at 79 %.
    if (Label* name = label(this, shown->name, 32, 73, 91, kInk)) name->setAnchorPoint(Vec2(1, 0.5f));
}

void ChildrenPanel::buildManager() {
    manager = Node::create();
    manager->setVisible(false);
    addChild(manager, kPanelZ);
    if (LayerColor* shade = LayerColor::create(Color4B(40, 30, 70, 200))) manager->addChild(shade);
    sprite(manager, "report_panel.png", 50, 50, 0.92f);
    label(manager, page->text("children_title"), 44, 50, 88, kInk);
    closeBtn = sprite(manager, "parentgate_dialog_btn_close.png", 88, 87, 0.6f);
    rowsNode = Node::create();
    manager->addChild(rowsNode);

    sprite(manager, "children_field.png", 33, 17, 0.9f);
    nameBox = ui::EditBox::create(Size(260, 44), "");
    if (nameBox) {
        nameBox->setFont("Arial", 28);
        nameBox->setFontColor(Color3B::BLACK);
        nameBox->setPlaceHolder(page->text("children_name_hint"));
        nameBox->setPlaceholderFontColor(Color3B(90, 90, 90));  // as the forms: readable on the white field
        nameBox->setPlaceholderFontSize(24);
        nameBox->setMaxLength(Children::kMaxNameLength + 4);  // the check says why a longer one is refused
        nameBox->setInputMode(ui::EditBox::InputMode::SINGLE_LINE);
        nameBox->setPosition(page->pct(33, 17));
        page->scaleToWindow(nameBox);
        nameBox->setDelegate(this);
        manager->addChild(nameBox);
    }
    addBtn = textButton(manager, "children_btn.png", "children_add", 62, 17);
    message = label(manager, "", 28, 50, 8, kWarn);

    confirm = Node::create();
    confirm->setVisible(false);
    addChild(confirm, kPanelZ + 1);
    if (LayerColor* shade = LayerColor::create(Color4B(20, 10, 40, 210))) confirm->addChild(shade);
    sprite(confirm, "report_panel.png", 50, 50, 0.6f);
    confirmText = label(confirm, "", 34, 50, 60, kInk);
    if (confirmText) confirmText->setDimensions(820, 0);
    confirmYes = textButton(confirm, "children_btn_red.png", "children_remove", 38, 36);
    confirmNo = textButton(confirm, "children_btn.png", "children_keep", 62, 36);
}

void ChildrenPanel::refreshRows() {
    // Removing the nodes leaves the pointers in rows_ stale, so both are emptied together before
    // the new rows are made.
    rowsNode->removeAllChildren();
    rows_.clear();
    const std::vector<Child> children = Children::all();
    for (size_t i = 0; i < children.size(); ++i) {
        const Child& c = children[i];
        // Percent of the window height: the first row stands at 77, the second at 67.5, the third
        // at 58.
        const float y = 77 - float(i) * 9.5f;
        Row row{c.folder, sprite(rowsNode, Children::faceFile(c.picture), 14, y, 0.17f), nullptr, nullptr, nullptr};
        row.name = label(rowsNode, c.name, 34, 20, y, kInk);
        if (row.name) row.name->setAnchorPoint(Vec2(0, 0.5f));
        row.rename = textButton(rowsNode, "children_btn.png", "children_rename", 62, y);
        row.remove = textButton(rowsNode, "children_btn_red.png", "children_remove", 78, y);
        rows_.push_back(row);
    }
}

void ChildrenPanel::say(const std::string& textKey) {
    if (message) message->setString(textKey.empty() ? "" : page->text(textKey));
}

void ChildrenPanel::openManager() {
    refreshRows();
    say("");
    // The page under the list is put away while it is open, so nothing of it shows through.
    hiddenPage.clear();
    if (Node* parent = getParent())
        for (Node* sibling : parent->getChildren())
            if (sibling != this && sibling->isVisible()) {
                // Only nodes visible now are noted, so closing the list does not bring up one that
                // was hidden for another reason.
                sibling->setVisible(false);
                hiddenPage.push_back(sibling);
            }
    manager->setVisible(true);
    managerShown = true;
}

void ChildrenPanel::closeManager() {
    if (nameBox) nameBox->closeKeyboard();
    manager->setVisible(false);
    managerShown = false;
    for (Node* node : hiddenPage) node->setVisible(true);
    hiddenPage.clear();
    // Names and pictures may have changed: the page is built again.
    showChild(Children::current());
}

void ChildrenPanel::addTyped() {
    if (!nameBox) return;
    Children::Refusal why = Children::Refusal::None;
    // The first picture follows from the number of children before the addition and wraps at
    // kPictures: with two children already there, the new one gets picture 2 if there are more
    // than two pictures.
    Children::add(nameBox->getText(), int(Children::all().size()) % Children::kPictures, &why);
    say(Children::refusalTextKey(why));
    if (why == Children::Refusal::None) nameBox->setText("");
    refreshRows();
}

void ChildrenPanel::renameTo(int folder) {
    if (!nameBox) return;
    const Children::Refusal why = Children::rename(folder, nameBox->getText());
    say(Children::refusalTextKey(why));
    // The box is emptied only on success; a refused name stays there to be corrected. The same box
    // serves adding and renaming.
    if (why == Children::Refusal::None) nameBox->setText("");
    refreshRows();
}

void ChildrenPanel::nextPicture(int folder) {
    if (const auto c = Children::find(folder)) Children::setPicture(folder, (c->picture + 1) % Children::kPictures);
    refreshRows();
}

void ChildrenPanel::askRemove(int folder) {
    const auto c = Children::find(folder);
    // Without the label the question could not name the child, so nothing is asked and nothing can
    // be removed.
    if (!c || !confirmText) return;
    char buf[256];
    // The translated text must hold exactly one %s, for the name; a result over 255 bytes is cut.
    std::snprintf(buf, sizeof buf, page->text("children_remove_confirm").c_str(), c->name.c_str());
    confirmText->setString(buf);
    confirmFolder = folder;
    confirm->setVisible(true);
}

void ChildrenPanel::confirmRemove() {
    const int folder = confirmFolder;
    confirmFolder = -1;
    confirm->setVisible(false);
    if (folder < 0) return;
    // Dropped before the removal, so that pageLeft does not switch back to this child. For folder
    // 0 its own look-up would not stop that.
    if (folder == playingBefore) playingBefore = -1;
    say(ChildData::remove(folder) == 0 ? "" : "children_remove_failed");
    refreshRows();
}

void ChildrenPanel::showChild(int folder) {
    // Set only on the first switch. Playing 0 and going to 2 and then 3 keeps 0 here; going back
    // to 0 clears it below, and pageLeft then has nothing to do.
    if (playingBefore < 0) playingBefore = Children::current();
    // What the playing child did is logged as theirs before the page changes hands.
    ActivityLog::get().flush();
    Children::choose(folder);
    if (folder == playingBefore) playingBefore = -1;
    SceneBase::goTo(Routes::parentReport(), SceneTransition::Fade, 0.3f);
}

bool ChildrenPanel::touchBegan(const Vec2& p) {
    if (isConfirmShown()) {
        if (SceneBase::hit(confirmYes, p)) {
            SceneBase::playButtonSound();
            confirmRemove();
        } else if (SceneBase::hit(confirmNo, p)) {
            SceneBase::playButtonSound();
            confirmFolder = -1;
            confirm->setVisible(false);
        }
        // Touches beside the buttons are taken too, so nothing under the question reacts.
        return true;
    }
    if (managerShown) {
        if (SceneBase::hit(closeBtn, p)) {
            SceneBase::playButtonSound();
            closeManager();
        } else if (SceneBase::hit(addBtn, p)) {
            SceneBase::playButtonSound();
            addTyped();
        } else if (nameBox && nameBox->getBoundingBox().containsPoint(p)) {
            nameBox->openKeyboard();
        } else {
            // Runs over a copy, because nextPicture and renameTo rebuild rows_ from inside the
            // loop. Each hit returns at once, since the sprites in the copy have then been taken
            // off the screen.
            for (const Row& row : std::vector<Row>(rows_)) {
                if (SceneBase::hit(row.face, p)) return nextPicture(row.folder), true;
                if (SceneBase::hit(row.rename, p)) return renameTo(row.folder), true;
                if (SceneBase::hit(row.remove, p)) return askRemove(row.folder), true;
            }
        }
        return true;
    }
    if (SceneBase::hitIfVisible(openBtn, p)) {
        SceneBase::playButtonSound();
        openManager();
        return true;
    }
    if (SceneBase::hitIfVisible(switchBtn, p)) {
        SceneBase::playButtonSound();
        // The button is made only for two or more children, so the remainder below has a divisor.
        // With three children and the last one shown, i is 2 and (2 + 1) % 3 leads back to the
        // first.
        const std::vector<Child> children = Children::all();
        size_t i = 0;
        while (i < children.size() && children[i].folder != Children::current()) ++i;
        showChild(children[(i + 1) % children.size()].folder);
        return true;
    }
    return false;
}
