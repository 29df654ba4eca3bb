/*
 * Asks for consent in up to three dialogs, built hidden at the start and shown or hidden as whole
 * groups of nodes. touchBegan sends a touch to the dialog whose flag is set, and the buttons there
 * move between dialogs or finish. Agreeing in the first finishes at once, while declining leads to
 * the second, which offers agreement, base mode or leaving. The base mode notice can lead back to
 * the first. Results go out through the hooks: report and setBaseMode carry the answer, then
 * decided or leave ends the round.
 */
#include "menu/ConsentDialogs.h"

#include "common/GameUtil.h"
#include "common/Settings.h"
#include "engine/platform/Platform.h"
#include "menu/ConsentReport.h"

using namespace eng;

// The touch handlers call the hooks without checking them, so the caller has to fill in report,
// setBaseMode, decided and leave.
ConsentDialogs* ConsentDialogs::create(const SceneBase& screen, Hooks hooks) {
    ConsentDialogs* dialogs = createAndInit<ConsentDialogs>();
    if (!dialogs) return nullptr;
    dialogs->hooks = std::move(hooks);
    dialogs->build(screen);
    return dialogs;
}

// Adds a hidden text to a dialog's group. The group is what shows and hides it, so a node left out
// of the group would stay invisible.
Label* ConsentDialogs::addLabel(const SceneBase& screen, std::vector<Node*>& group, const std::string& key,
                                float fontSize, float xPercent, float yPercent, const Color3B& color, const Size& box) {
    Label* label = Label::createWithSystemFont(screen.text(key), "Arial", fontSize, box, TextHAlignment::LEFT,
                                               TextVAlignment::TOP);
    if (!label) return nullptr;
    label->setTextColor(Color4B(color));
    label->setPosition(screen.pct(xPercent, yPercent));
    screen.scaleToWindow(label, 0.5f);
    label->setVisible(false);
    addChild(label);
    group.push_back(label);
    return label;
}

Sprite* ConsentDialogs::addImage(const SceneBase& screen, std::vector<Node*>& group, const std::string& file,
                                 float xPercent, float yPercent, float factorX, float factorY) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) sprite = Sprite::create();  // missing art: keep the node so layout and hit tests work
    if (!sprite) return nullptr;
    sprite->setPosition(screen.pct(xPercent, yPercent));
    screen.scaleToWindow(sprite, factorX, factorY);
    sprite->setVisible(false);
    addChild(sprite);
    group.push_back(sprite);
    return sprite;
}

// The words of a "see this and that" row follow one another a word space apart from where
// the first one stands, so a language whose words are shorter or longer than the Chinese
// ones reads as one line instead of words spread at fixed places.
void ConsentDialogs::chainRow(const SceneBase& screen, std::initializer_list<Label*> row) {
    const float gap = 12 * screen.sx();
    // Negative means no label has been placed yet, so the first one found is not moved.
    float right = -1;
    for (Label* label : row) {
        if (!label) continue;
        const float w = label->getBoundingBox().size.width;
        if (right >= 0) label->setPositionX(right + gap + w / 2);
        right = label->getPositionX() + w / 2;
    }
}

void ConsentDialogs::build(const SceneBase& s) {
    const Color3B black = Color3B::BLACK, blue(0, 0, 255);
    auto& f = firstNodes;
    // The dark backdrop and the panel go in before the texts and buttons so that these are drawn
    // on top of them.
    addImage(s, f, "yszc_blackbg.png", 50, 50, 1, 1);
    addImage(s, f, "yszc_bg.png", 51, 47, 0.46f, 0.85f);
    addLabel(s, f, "yszc_yyxy_title", 60, 50, 81, black);
    addLabel(s, f, "yszc_yyxy_content", 38, 50, 47, black, Size(690, 500));
    Label* see = addLabel(s, f, "yszc_yyxy_dianjichakan", 38, 34, 34, black);
    // In these rows only the first word's x percentage lasts; chainRow replaces the others, while
    // the y percentages stay.
    linkPrivacy = addLabel(s, f, "yszc_title", 38, 45, 34, blue);
    Label* both = addLabel(s, f, "yszc_yyxy_ji", 38, 53, 34, black);
    linkAgreement = addLabel(s, f, "yhxy_title", 38, 61, 34, blue);
    chainRow(s, {see, linkPrivacy, both, linkAgreement});
    Label* seeToo = addLabel(s, f, "yszc_yyxy_dianjichakan", 38, 34, 24, black);
    linkChildren = addLabel(s, f, "etyszc_title", 38, 47.5f, 24, blue);
    chainRow(s, {seeToo, linkChildren});
    firstDecline = addImage(s, f, "yszc_btn_cancel.png", 37, 11, 0.5f, 0.5f);
    firstAgree = addImage(s, f, "yszc_btn_ok.png", 63, 11, 0.5f, 0.5f);

    // The second dialog, reached by declining the first, with its three ways on: leave, base mode
    // or agree.
    auto& g = secondNodes;
    addImage(s, g, "yszc_blackbg.png", 50, 50, 1, 1);
    addImage(s, g, "yszc_bg.png", 51, 39, 0.5f, 0.6f);
    addLabel(s, g, "second_yszc_yhxy_title", 60, 49.5f, 61, black);
    addLabel(s, g, "second_yszc_yyxy_content", 38, 50, 40, black, Size(790, 200));
    secondLeave = addImage(s, g, "yszc_btn_second_exit.png", 33, 19, 0.6f, 0.6f);
    secondBase = addImage(s, g, "yszc_btn_second_base.png", 50, 19, 0.6f, 0.6f);
    secondAgree = addImage(s, g, "yszc_btn_second_ok.png", 67, 19, 0.6f, 0.6f);

    // The notice for base mode: keep it, or go back to the first dialog.
    auto& b = baseNodes;
    addImage(s, b, "yszc_blackbg.png", 50, 50, 1, 1);
    addImage(s, b, "yszc_bg.png", 49.5f, 40, 0.5f, 0.4f);
    addLabel(s, b, "basemode_content", 38, 51, 43, black, Size(790, 200));
    baseKeep = addImage(s, b, "yszc_base_use.png", 40, 31, 0.6f, 0.6f);
    baseViewPolicy = addImage(s, b, "yszc_base_showprivce.png", 60, 31, 0.6f, 0.6f);
}

// Changes only what is drawn. The show and hide methods set the matching flag alongside, and
// touchBegan goes by the flag, so the two must change together.
void ConsentDialogs::setGroupVisible(std::vector<Node*>& group, bool visible) {
    for (Node* n : group) n->setVisible(visible);
}

// Returning from the base mode notice comes through here too, so consentAskedAgain runs each time
// the question is put.
void ConsentDialogs::showFirst() {
    setGroupVisible(firstNodes, true);
    firstShown = true;
    consentAskedAgain();
}
void ConsentDialogs::hideFirst() {
    setGroupVisible(firstNodes, false);
    firstShown = false;
}
void ConsentDialogs::showSecond() {
    setGroupVisible(secondNodes, true);
    secondShown = true;
}
void ConsentDialogs::hideSecond() {
    setGroupVisible(secondNodes, false);
    secondShown = false;
}
void ConsentDialogs::showBaseModeNotice() {
    setGroupVisible(baseNodes, true);
    baseShown = true;
}
void ConsentDialogs::hideBaseModeNotice() {
    setGroupVisible(baseNodes, false);
    baseShown = false;
}

// Host and path are joined as they are, so the slash between them has to come from one of the two.
void ConsentDialogs::openDocument(const char* path) { Platform::openURL(Settings::get().docHost + path); }

// With a dialog shown the answer is true even if the touch hit none of its buttons, so the caller
// can keep it from the menu behind; false means no dialog is shown. The first dialog takes
// precedence over the second, and the second over the notice.
bool ConsentDialogs::touchBegan(const Vec2& p) {
    if (firstShown)
        touchFirst(p);
    else if (secondShown)
        touchSecond(p);
    else if (baseShown)
        touchBaseModeNotice(p);
    else
        return false;
    return true;
}

void ConsentDialogs::touchFirst(const Vec2& p) {
    if (SceneBase::hitIfVisible(firstAgree, p)) {
        SceneBase::playButtonSound();
        hideFirst();
        hooks.report(true);
        hooks.setBaseMode(false);
        // Comes last, so that the answer and the mode are already set when the caller carries on.
        hooks.decided();
    } else if (SceneBase::hit(firstDecline, p)) {
        // Declining here reports nothing yet; the answer is given in the second dialog.
        SceneBase::playButtonSound();
        hideFirst();
        // The links below, unlike the two buttons, leave the dialog open, so the question still
        // stands after reading.
        showSecond();
    } else if (SceneBase::hit(linkPrivacy, p)) {
        SceneBase::playButtonSound();
        openDocument(kPrivacyPolicyPath);
    } else if (SceneBase::hit(linkAgreement, p)) {
        SceneBase::playButtonSound();
        openDocument(kUserAgreementPath);
    } else if (SceneBase::hit(linkChildren, p)) {
        if (GameUtil::isSoundOpen) SceneBase::playButtonSound();
        openDocument(kChildrenPolicyPath);
    }
}

// Each button gives a different pair of values: agreeing reports true with base mode off, base
// mode reports false with it on, and leaving reports false with it off.
void ConsentDialogs::touchSecond(const Vec2& p) {
    if (SceneBase::hit(secondAgree, p)) {
        SceneBase::playButtonSound();
        hideSecond();
        hooks.report(true);
        hooks.setBaseMode(false);
        hooks.decided();
    } else if (SceneBase::hit(secondBase, p)) {
        SceneBase::playButtonSound();
        hideSecond();
        hooks.report(false);
        hooks.setBaseMode(true);
        hooks.decided();
    } else if (SceneBase::hit(secondLeave, p)) {
        hooks.setBaseMode(false);
        SceneBase::playButtonSound();
        hideSecond();
        hooks.report(false);
        // The refusal and this zero are set before leave is called, so nothing here depends on
        // running after it.
        UserDefault::getInstance()->setIntegerForKey("appUseTime_new", 0);
        hooks.leave();
    }
}

void ConsentDialogs::touchBaseModeNotice(const Vec2& p) {
    if (SceneBase::hit(baseKeep, p)) {
        // Keeping base mode only closes the notice; no hook is called, as nothing has changed.
        SceneBase::playButtonSound();
        hideBaseModeNotice();
    } else if (SceneBase::hit(baseViewPolicy, p)) {
        SceneBase::playButtonSound();
        hideBaseModeNotice();
        // Agreeing in the first dialog then turns base mode off, which makes this the way out of
        // it.
        showFirst();
    }
}
