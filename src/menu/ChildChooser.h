// "Who is playing?": a layer over the menu with a large animal-face card for each child
// of the device and the child's name under it. A tap on a card chooses that child; no
// reading is needed. Shown by the menu once consent is decided, when two or more
// children share the device and none was chosen in this run, and again from the
// chosen child's picture in the menu.
#pragma once
#include <functional>
#include <vector>

#include "common/SceneBase.h"

class ChildChooser : public eng::Node {
public:
    // Builds the hidden layer with `screen`'s layout and texts; `chosen` is called with the
    // child's folder once the layer is closed.
    static ChildChooser* create(const SceneBase& screen, std::function<void(int folder)> chosen);

    // The cards of the children on the device now, and the layer shown.
    void show();
    bool isShown() const { return dialog && dialog->isVisible(); }
    // The card of the n-th child in the order of the list (null when none).
    eng::ui::Button* card(size_t n) const { return n < cards.size() ? cards[n] : nullptr; }
    size_t cardCount() const { return cards.size(); }

private:
    const SceneBase* screen = nullptr;
    std::function<void(int)> chosen;
    eng::ui::Layout* dialog = nullptr;
    eng::Node* content = nullptr;  // the cards and names, rebuilt at each show
    std::vector<eng::ui::Button*> cards;
};
