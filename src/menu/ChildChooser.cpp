#include "menu/ChildChooser.h"

#include <algorithm>

#include "common/Children.h"

using namespace eng;

ChildChooser* ChildChooser::create(const SceneBase& screen, std::function<void(int)> chosen) {
    ChildChooser* chooser = createAndInit<ChildChooser>();
    if (!chooser) return nullptr;
    chooser->screen = &screen;
    chooser->chosen = std::move(chosen);
    chooser->dialog = screen.makeDialogLayer(false);
    if (!chooser->dialog) return chooser;
    chooser->addChild(chooser->dialog);
    // A calm backdrop over the whole menu, so only the faces call for a tap.
    if (LayerColor* shade = LayerColor::create(Color4B(40, 30, 70, 225), 800, 480)) chooser->dialog->addChild(shade);
    if (Label* title = Label::createWithSystemFont(screen.text("child_who_plays"), "Arial", 56)) {
        title->setTextColor(Color4B::WHITE);
        title->setPosition(SceneBase::dialogPct(50, 91));
        title->setScale(0.5f);
        chooser->dialog->addChild(title);
    }
    return chooser;
}

void ChildChooser::show() {
    if (!dialog) return;
    if (content) content->removeFromParent();
    cards.clear();
    content = Node::create();
    dialog->addChild(content);
    const std::vector<Child> children = Children::all();
    const int n = int(children.size());
    // Up to three cards in a row, as large as the rows allow: 200 points wide for three,
    // 150 for two rows of three (a hand is a third of that).
    const int perRow = n <= 3 ? n : (n + 1) / 2;
    const int rows = n <= 3 ? 1 : 2;
    const float scale = rows == 1 ? 200.0f / 240 : 150.0f / 240;
    const float rowY[2][2] = {{50, 0}, {65, 24}};
    for (int i = 0; i < n; ++i) {
        const int row = i / perRow, col = i % perRow;
        const int inRow = std::min(perRow, n - row * perRow);
        const float x = 50 + (col - (inRow - 1) / 2.0f) * (rows == 1 ? 30.0f : 24.0f);
        const float y = rowY[rows - 1][row];
        ui::Button* card = ui::Button::create(Children::faceFile(children[i].picture));
        if (!card) continue;
        card->setPosition(SceneBase::dialogPct(x, y));
        card->setScale(scale);
        const int folder = children[i].folder;
        card->addTouchEventListener([this, folder](Ref*, ui::TouchEventType type) {
            if (type != ui::TouchEventType::ENDED || !isShown()) return;
            SceneBase::playButtonSound();
            dialog->setVisible(false);
            if (chosen) chosen(folder);
        });
        content->addChild(card);
        cards.push_back(card);
        // The name sits on the card's coloured band, where the game list writes a title; it
        // is the card's own, so it moves, scales and hides with it.
        if (Label* name = Label::createWithSystemFont(children[i].name, "Arial", 48)) {
            name->setTextColor(Color4B::WHITE);
            const Size face = card->getContentSize();
            name->setPosition(Vec2(face.width / 2, face.height * (0.5f - 0.37f)));
            const float fit = std::min(0.5f, 240 * scale * 0.84f / std::max(1.0f, name->getContentSize().width));
            name->setScale(fit / scale);
            card->addChild(name);
        }
    }
    dialog->setVisible(true);
}
