// Radio buttons and the group that keeps one of them selected.
#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Widget.h"

namespace eng::ui {

class RadioButtonGroup;
// A two-image button whose state changes by tap or by setSelected(). In a group both paths go
// through RadioButtonGroup::select(), which writes selected_ for all members; outside a group the
// button writes it itself.
class RadioButton : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using ccRadioButtonCallback = std::function<void(RadioButton* button, EventType type)>;
    static RadioButton* create(const std::string& backgroundOff, const std::string& crossOn,
                               TextureResType type = TextureResType::LOCAL);
    bool initWithTextures(const std::string& backgroundOff, const std::string& crossOn);
    ~RadioButton() override;
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void addEventListener(ccRadioButtonCallback cb) { radioCallback_ = std::move(cb); }
    // Stores the pointer only. Entry in the group's list, and the reference held with it, come
    // from addRadioButton().
    void setGroup(RadioButtonGroup* group) { group_ = group; }
    RadioButtonGroup* getGroup() const { return group_; }

protected:
    void onReleased() override;
    void showState();
    void fireRadio(EventType type);
    // Both are child nodes created in initWithTextures(); showState() shows one of them at a time.
    Sprite* off_ = nullptr; Sprite* on_ = nullptr;
    bool selected_ = false;
    // Not retained. The group clears it when the button is removed or the group is destroyed.
    RadioButtonGroup* group_ = nullptr;
    ccRadioButtonCallback radioCallback_;
    friend class RadioButtonGroup;
};

// Keeps exactly one of its buttons selected once any is (unless no selection is allowed).
class RadioButtonGroup : public Widget {
public:
    enum class EventType { SELECT_CHANGED };
    using ccRadioButtonGroupCallback = std::function<void(RadioButton* button, int index, EventType type)>;
    static RadioButtonGroup* create();
    bool init() override;
    ~RadioButtonGroup() override;
    void addRadioButton(RadioButton* button);
    void removeRadioButton(RadioButton* button);
    void removeAllRadioButtons();
    int getSelectedButtonIndex() const;
    void setSelectedButton(int index);
    void setSelectedButton(RadioButton* button);
    void setSelectedButtonWithoutEvent(int index);
    RadioButton* getRadioButtonByIndex(int index) const;
    int getNumberOfRadioButtons() const { return int(buttons_.size()); }
    // Takes effect on later changes: turning it off does not select a button by itself.
    void setAllowedNoSelection(bool allowed) { allowNone_ = allowed; }
    bool isAllowedNoSelection() const { return allowNone_; }
    void addEventListener(ccRadioButtonGroupCallback cb) { groupCallback_ = std::move(cb); }
    void onButtonTouched(RadioButton* button);

protected:
    // All selection by index ends here; notify decides whether button and group callbacks run.
    void select(int index, bool notify);
    friend class RadioButton;
    // Holds one reference per button, without nulls or duplicates; the position is the index given
    // to callbacks.
    std::vector<RadioButton*> buttons_;
    bool allowNone_ = false;
    ccRadioButtonGroupCallback groupCallback_;
};

}  // namespace eng::ui
