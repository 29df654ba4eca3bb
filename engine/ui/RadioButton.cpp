// Radio buttons and their group. A tap selects the button; within a group selecting one
// deselects the others, and a tap on the selected one keeps it selected.
#include <algorithm>

#include "engine/ui/RadioButton.h"

namespace eng::ui {

RadioButton* RadioButton::create(const std::string& backgroundOff, const std::string& crossOn, TextureResType) {
    auto* button = new (std::nothrow) RadioButton();
    // If initWithTextures() fails, the half-made button is deleted and the caller gets nullptr;
    // only a finished one goes to the autorelease pool.
    if (button && button->initWithTextures(backgroundOff, crossOn)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool RadioButton::initWithTextures(const std::string& backgroundOff, const std::string& crossOn) {
    if (!Widget::init()) return false;
    anchor_ = Vec2::ANCHOR_MIDDLE;
    // An empty name gives a sprite without a texture instead of a failure, so a button can have
    // just one of its two images.
    off_ = backgroundOff.empty() ? Sprite::create() : Sprite::create(backgroundOff);
    on_ = crossOn.empty() ? Sprite::create() : Sprite::create(crossOn);
    if (!off_ || !on_) return false;
    Size size = off_->getContentSize();
    // Without an "off" image the box would have no area to touch, so the "on" image gives the
    // size.
    if (size == Size::ZERO) size = on_->getContentSize();
    setContentSize(size);
    off_->setPosition(Vec2(size.width / 2, size.height / 2));
    on_->setPosition(Vec2(size.width / 2, size.height / 2));
    Node::addChild(off_, -2);
    Node::addChild(on_, -1);
    showState();
    return true;
}

RadioButton::~RadioButton() = default;

void RadioButton::showState() {
    // The "on" image stands for the whole selected look; without one the "off" image stays.
    const bool hasOn = on_->getTexture() != nullptr;
    on_->setVisible(selected_ && hasOn);
    off_->setVisible(!selected_ || !hasOn);
}

void RadioButton::fireRadio(EventType type) {
    if (!radioCallback_) return;
    // The callback may drop the last reference to this button or replace the listener. The extra
    // reference and the copied function keep both alive until the call returns.
    retain();
    auto callback = radioCallback_;
    callback(this, type);
    release();
}

// Changes the state without firing the radio callback, both alone and in a group.
void RadioButton::setSelected(bool selected) {
    if (selected == selected_) return;
    if (group_) {
        // The group decides: it deselects the others and refuses an empty selection.
        const auto& buttons = group_->buttons_;
        const int index = int(std::find(buttons.begin(), buttons.end(), this) - buttons.begin());
        // -1 asks for no selection, which select() ignores unless the group allows it.
        group_->setSelectedButtonWithoutEvent(selected ? index : -1);
        return;
    }
    selected_ = selected;
    showState();
}

// Runs from Widget::onTouchEnded(), before the touch callback gets ENDED. Outside a group a tap
// can only turn the button on: the next tap finds selected_ set and does nothing.
void RadioButton::onReleased() {
    if (group_) {
        group_->onButtonTouched(this);
        return;
    }
    if (!selected_) {
        selected_ = true;
        showState();
        fireRadio(EventType::SELECTED);
    }
}

// ---- group ---------------------------------------------------------------------------------

RadioButtonGroup* RadioButtonGroup::create() { return createAndInit<RadioButtonGroup>(); }

bool RadioButtonGroup::init() {
    if (!Widget::init()) return false;
    touchEnabled_ = false;  // the buttons take the touches
    return true;
}

// A button can outlive the group, so its back pointer is cleared before the group's reference is
// given up.
RadioButtonGroup::~RadioButtonGroup() {
    for (RadioButton* button : buttons_) {
        button->group_ = nullptr;
        button->release();
    }
}

// Ignores null and buttons already listed. The group takes a reference but does not make the
// button its child, and no selection change made here fires a callback.
void RadioButtonGroup::addRadioButton(RadioButton* button) {
    if (!button || std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end()) return;
    if (button->group_ && button->group_ != this) button->group_->removeRadioButton(button);
    button->retain();
    button->group_ = this;
    buttons_.push_back(button);
    if (button->selected_) {
        // Keep exactly one: a selected newcomer takes over.
        for (RadioButton* other : buttons_)
            if (other != button && other->selected_) {
                // Written directly, because setSelected() would lead back into the group.
                other->selected_ = false;
                other->showState();
            }
    } else if (!allowNone_ && getSelectedButtonIndex() < 0) {
        // When nothing is selected yet and an empty selection is not allowed, the newcomer is
        // selected, so the first button added starts out on.
        button->selected_ = true;
        button->showState();
    }
}

void RadioButtonGroup::removeRadioButton(RadioButton* button) {
    auto it = std::find(buttons_.begin(), buttons_.end(), button);
    if (it == buttons_.end()) return;
    // Read before release(), which may destroy the button.
    const bool wasSelected = button->selected_;
    buttons_.erase(it);
    button->group_ = nullptr;
    button->release();
    // The first remaining button inherits the selection, silently.
    if (wasSelected && !allowNone_ && !buttons_.empty()) select(0, false);
}

// Removing from the back can move the selection to button 0 on the way. With A, B, C and B
// selected, removing B selects A, which then leaves the group still selected.
void RadioButtonGroup::removeAllRadioButtons() {
    while (!buttons_.empty()) removeRadioButton(buttons_.back());
}

int RadioButtonGroup::getSelectedButtonIndex() const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->selected_) return int(i);
    return -1;
}

RadioButton* RadioButtonGroup::getRadioButtonByIndex(int index) const {
    return index >= 0 && index < int(buttons_.size()) ? buttons_[size_t(index)] : nullptr;
}

void RadioButtonGroup::select(int index, bool notify) {
    if (index < 0 || index >= int(buttons_.size())) {
        if (!allowNone_) return;  // an empty selection is not allowed: keep the current one
        // Every out-of-range index becomes -1, the value getSelectedButtonIndex() gives for no
        // selection, so the comparison with before works.
        index = -1;
    }
    // Must be read before the loop overwrites the flags.
    const int before = getSelectedButtonIndex();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        RadioButton* button = buttons_[i];
        const bool want = int(i) == index;
        if (button->selected_ != want) {
            button->selected_ = want;
            button->showState();
        }
    }
    // Callbacks start only after all flags are final. Going from 0 to 2 sends UNSELECTED to button
    // 0, SELECTED to button 2, then SELECT_CHANGED with index 2; choosing the current button again
    // sends nothing.
    if (!notify || before == index) return;
    retain();
    if (before >= 0 && before < int(buttons_.size())) buttons_[size_t(before)]->fireRadio(RadioButton::EventType::UNSELECTED);
    // Clearing the selection sends just UNSELECTED; the group callback is not called.
    if (index >= 0) {
        RadioButton* chosen = buttons_[size_t(index)];
        chosen->fireRadio(RadioButton::EventType::SELECTED);
        if (groupCallback_) {
            auto callback = groupCallback_;
            callback(chosen, index, EventType::SELECT_CHANGED);
        }
    }
    release();
}

void RadioButtonGroup::setSelectedButton(int index) { select(index, true); }

void RadioButtonGroup::setSelectedButton(RadioButton* button) {
    auto it = std::find(buttons_.begin(), buttons_.end(), button);
    if (it != buttons_.end()) select(int(it - buttons_.begin()), true);
}

void RadioButtonGroup::setSelectedButtonWithoutEvent(int index) { select(index, false); }

void RadioButtonGroup::onButtonTouched(RadioButton* button) { setSelectedButton(button); }

}  // namespace eng::ui
