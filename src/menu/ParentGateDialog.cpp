/*
 * Builds a hidden dialog with three number words, three answer places and a keypad, and calls a
 * stored function once the answer is right. The label tags carry the state: a question label's tag
 * is its digit, an answer label's tag is the digit entered, or -1 while it is empty. Showing the
 * dialog draws new digits and clears the answer; a click then leads through the button's tag to
 * the comparison, and a blinking mark ends in another try or in the callback.
 */
#include "menu/ParentGateDialog.h"

#include <cstdio>
#include <cstdlib>

using namespace eng;

namespace {
// Shares the tag space with the digit buttons, whose tags are 0 to 9, so it must stay outside that
// range or a digit would close the dialog.
constexpr int kCloseTag = 10;
}

// The screen is kept as a plain pointer and read again by show() for its texts, so it has to
// outlive the gate.
ParentGateDialog* ParentGateDialog::create(const SceneBase& screen, std::function<void(int)> passed) {
    ParentGateDialog* gate = createAndInit<ParentGateDialog>();
    if (!gate) return nullptr;
    gate->screen = &screen;
    gate->passed = std::move(passed);
    gate->build(screen);
    return gate;
}

void ParentGateDialog::build(const SceneBase& s) {
    dialog = s.makeDialogLayer(true);
    if (!dialog) return;
    addChild(dialog);
    auto clicked = [this](Ref* sender, ui::TouchEventType type) { onButtonClicked(sender, type); };
    auto at = SceneBase::dialogPct;

    if (Sprite* panel = Sprite::create("parentgate_dialog_bg.png")) {
        panel->setPosition(at(50, 43.5f));
        panel->setScale(0.88f, 0.45f);
        dialog->addChild(panel);
    }
    if (ui::Button* close = ui::Button::create("parentgate_dialog_btn_close.png")) {
        close->setPosition(at(80, 74));
        close->setScale(0.75f);
        close->setTag(kCloseTag);
        close->addTouchEventListener(clicked);
        dialog->addChild(close);
    }
    title = Label::createWithSystemFont(s.text("parentgate_title"), "Arial", 60);
    if (title) {
        title->setTextColor(Color4B::WHITE);
        title->setPosition(at(48.5f, 74.5f));
        title->setScale(0.5f);
        dialog->addChild(title);
    }
    const float xs[3] = {36, 50, 64};
    for (int i = 0; i < 3; ++i) {
        for (int row = 0; row < 2; ++row) {
            Label* label = Label::createWithSystemFont("", "Arial", 70);
            if (!label) continue;
            label->setTextColor(Color4B::BLACK);
            label->setPosition(at(xs[i], row == 0 ? 62 : 49.3f));
            label->setScale(0.5f);
            label->setTag(row == 0 ? 0 : -1);
            dialog->addChild(label);
            (row == 0 ? questionLabels : answerLabels)[i] = label;
        }
    }
    const float digitX[5] = {26, 38, 50, 62, 74};
    char file[64];
    for (int d = 0; d <= 9; ++d) {
        std::snprintf(file, sizeof file, "%s%d%s", "parentgate_num", d, ".png");
        ui::Button* digit = ui::Button::create(file);
        if (!digit) continue;
        // Five buttons to a row: 7 gives column 7 % 5 = 2 at x 50 and, not being below 5, the
        // lower row at y 19.
        digit->setPosition(at(digitX[d % 5], d < 5 ? 34 : 19));
        digit->setScale(0.65f);
        digit->setTag(d);
        digit->addTouchEventListener(clicked);
        dialog->addChild(digit);
    }
}

void ParentGateDialog::show(int newPurpose) {
    if (!dialog) return;
    purpose = newPurpose;
    dialog->setVisible(true);
    if (title) title->setString(screen->text(purpose == 1 ? "parentgate_title_1" : "parentgate_title_2"));
    // Neighbours differ, so no digit is asked twice in a row.
    int digits[3];
    digits[0] = std::rand() % 10;
    // Drawn again until it differs from its neighbour: after a 4, another 4 is dropped and a 7
    // kept. Only neighbours are compared, so 4 7 4 can come up.
    do digits[1] = std::rand() % 10;
    while (digits[1] == digits[0]);
    do digits[2] = std::rand() % 10;
    while (digits[2] == digits[1]);
    char key[32];
    for (int i = 0; i < 3; ++i) {
        if (!questionLabels[i]) continue;
        std::snprintf(key, sizeof key, "parentgate_cn_%d", digits[i]);
        questionLabels[i]->setString(screen->text(key));
        questionLabels[i]->setTag(digits[i]);
    }
    resetAnswer();
}

void ParentGateDialog::onButtonClicked(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    SceneBase::playButtonSound();
    const int tag = button->getTag();
    if (tag == kCloseTag) {
        dialog->setVisible(false);
        return;
    }
    addAnswerAndCheck(tag);
}

void ParentGateDialog::addAnswerAndCheck(int digit) {
    Label* empty = nullptr;
    for (Label* answer : answerLabels)
        if (answer && answer->getTag() == -1) {
            empty = answer;
            break;
        }
    // The three places stay filled while the result mark blinks, so a digit pressed in that time
    // ends here with a sound and changes nothing.
    if (!empty) {
        SceneBase::playEffect("ef_wrong2.mp3");
        return;
    }
    empty->setTag(digit);
    empty->setString(std::to_string(digit));
    bool right = true;
    for (int i = 0; i < 3; ++i) {
        // A place still empty ends the method without a verdict: with 3 8 5 asked and only 3 and 8
        // entered, i = 2 returns here.
        if (!answerLabels[i] || answerLabels[i]->getTag() == -1) return;
        if (!questionLabels[i] || answerLabels[i]->getTag() != questionLabels[i]->getTag()) right = false;
    }
    SceneBase::playEffect(right ? "ef_right.mp3" : "ef_wrong.mp3");
    showResult(right);
}

void ParentGateDialog::resetAnswer() {
    for (Label* answer : answerLabels) {
        if (!answer) continue;
        answer->setTag(-1);
        answer->setString("");
    }
}

void ParentGateDialog::showResult(bool right) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(right ? "parentgate_result_right.png"
                                                                                    : "parentgate_result_wrong.png");
    Sprite* mark = texture ? Sprite::createWithTexture(texture) : Sprite::create();
    if (!mark) return;
    mark->setPosition(SceneBase::dialogPct(75, 49.3f));
    mark->setScale(0.45f);
    mark->setTag(right ? 1 : 0);
    dialog->addChild(mark);
    mark->runAction(
        Sequence::create(Blink::create(1.2f, 3), CallFuncN::create([this](Node* n) { showResultCallback(n); })));
}

void ParentGateDialog::showResultCallback(Node* mark) {
    // The tag is read before the removal, which can free the mark when the parent held the last
    // reference to it.
    const bool right = mark->getTag() == 1;
    mark->removeFromParentAndCleanup(true);
    if (!right) {
        resetAnswer();
        return;
    }
    // Hidden before the call, so the callback already finds isShown() false.
    dialog->setVisible(false);
    if (passed) passed(purpose);
}
