// The parent gate of the menu: three digits written as number words, to be answered on a
// keypad of ten digit buttons, before the play-time settings (purpose 1) or, when the
// parent asked for it, before the games (purpose 2). A node over the menu holding the
// dialog; a right answer closes it and hands the purpose back to the menu.
#pragma once
#include <functional>

#include "common/SceneBase.h"

class ParentGateDialog : public eng::Node {
public:
    // Builds the hidden dialog with `screen`'s layout and texts; `passed` is called with
    // the purpose once the answer was right and the dialog is closed.
    static ParentGateDialog* create(const SceneBase& screen, std::function<void(int purpose)> passed);

    // New digits, an empty answer, the title of the purpose, and the dialog shown.
    void show(int purpose);
    void onButtonClicked(eng::Ref* sender, eng::ui::TouchEventType type);
    void addAnswerAndCheck(int digit);
    void resetAnswer();
    void showResult(bool right);
    void showResultCallback(eng::Node* mark);

    bool isShown() const { return dialog && dialog->isVisible(); }
    int getPurpose() const { return purpose; }
    int questionDigit(int i) const { return questionLabels[i] ? questionLabels[i]->getTag() : -1; }
    int answerDigit(int i) const { return answerLabels[i] ? answerLabels[i]->getTag() : -1; }
    eng::ui::Layout* getDialog() const { return dialog; }

private:
    void build(const SceneBase& screen);

    const SceneBase* screen = nullptr;  // the menu that owns this node, for its texts
    std::function<void(int)> passed;
    eng::ui::Layout* dialog = nullptr;
    eng::Label* title = nullptr;
    eng::Label* questionLabels[3] = {};
    eng::Label* answerLabels[3] = {};
    int32_t purpose = 0;
};
