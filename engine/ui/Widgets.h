// Touch-driven widgets. A widget reacts only while it and every ancestor are visible
// and it is enabled. Each widget registers its own one-by-one touch listener.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/events/Events.h"

namespace eng::ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
enum class TextureResType { LOCAL, PLIST };

class Widget : public Node {
public:
    using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    static Widget* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void addTouchEventListener(ccWidgetTouchCallback callback) { touchCallback_ = std::move(callback); }
    bool isHighlighted() const { return highlighted_; }
    // Hit test in world coordinates against the widget's own box.
    virtual bool hitTest(const Vec2& worldPoint) const;
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }
    void setSwallowTouches(bool swallow);

protected:
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onPressStateChanged(bool) {}
    void fire(TouchEventType type);
    bool enabled_ = true, touchEnabled_ = true, highlighted_ = false, swallow_ = true;
    ccWidgetTouchCallback touchCallback_;
    EventListenerTouchOneByOne* listener_ = nullptr;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
};

// Layout panel: a widget with a content size; optionally a background colour.
class Layout : public Widget {
public:
    static Layout* create();
    void setBackGroundColor(const Color3B& c) { bgColor_ = c; hasBg_ = true; }
    void setBackGroundColorOpacity(uint8_t o) { bgOpacity_ = o; }
    void setClippingEnabled(bool clip) { clipping_ = clip; }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;

protected:
    Color3B bgColor_;
    bool hasBg_ = false, clipping_ = false;
    uint8_t bgOpacity_ = 255;
};

class Button : public Widget {
public:
    // Any image name may be empty. Without a pressed image the button scales up a bit
    // while pressed.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void setScale9Enabled(bool enabled);
    void setCapInsets(const Rect& insets);
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    void setTitleFontName(const std::string& font);
    void setTitleColor(const Color3B& color);
    Label* getTitleRenderer() const { return title_; }
    void setEnabled(bool enabled) override;
    void setBright(bool bright) { bright_ = bright; }
    void setPressedActionEnabled(bool enabled) { zoomOnPress_ = enabled; }
    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;

protected:
    void onPressStateChanged(bool pressed) override;
    Sprite* normal_ = nullptr; Sprite* pressed_ = nullptr; Sprite* disabled_ = nullptr;
    Label* title_ = nullptr;
    bool scale9_ = false, bright_ = true, zoomOnPress_ = true;
    Rect capInsets_;
};

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
};

// A scrolling list of items (widgets). A drag beyond a few points scrolls and never
// selects; a tap selects the item under the finger.
class ListView : public Layout {
public:
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    enum class ScrollEventType { SCROLL_TO_TOP, SCROLL_TO_BOTTOM, SCROLL_TO_LEFT, SCROLL_TO_RIGHT, SCROLLING,
                                 BOUNCE_TOP, BOUNCE_BOTTOM, BOUNCE_LEFT, BOUNCE_RIGHT, AUTOSCROLL_ENDED };
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    using ccListViewCallback = std::function<void(Ref* sender, EventType type)>;
    using ccScrollViewCallback = std::function<void(Ref* sender, ScrollEventType type)>;
    static ListView* create();
    ~ListView() override;
    void setDirection(ScrollView::Direction d) { direction_ = d; }
    ScrollView::Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool b) { bounce_ = b; }
    void setInertiaScrollEnabled(bool b) { inertia_ = b; }
    void setItemsMargin(float m);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity g);
    void setScrollBarEnabled(bool e) { scrollBar_ = e; }
    void setScrollBarPositionFromCorner(const Vec2& offset) { scrollBarOffset_ = offset; }
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    const std::vector<Widget*>& getItems() const { return items_; }
    ssize_t getIndex(Widget* item) const;
    // Scrolls at once so that item `index`'s point `itemAnchor` sits at `positionRatioInView`
    // of the view (clamped to the scrollable range).
    void jumpToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor);
    void scrollToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor, float time = 1.0f);
    void jumpToTop(); void jumpToBottom(); void jumpToLeft(); void jumpToRight();
    ssize_t getCurSelectedIndex() const { return curSelected_; }
    void addEventListener(ccListViewCallback cb) { listCallback_ = std::move(cb); }
    void addScrollViewEventListener(ccScrollViewCallback cb) { scrollCallback_ = std::move(cb); }
    void setContentSize(const Size& size) override;
    Node* getInnerContainer() const { return inner_; }
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(const Vec2& p);
    Size getInnerContainerSize() const;
    void doLayout();
    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    ScrollView::Direction direction_ = ScrollView::Direction::VERTICAL;
    bool bounce_ = false, inertia_ = true, scrollBar_ = true;
    float margin_ = 0;
    Gravity gravity_ = Gravity::CENTER_VERTICAL;
    Vec2 scrollBarOffset_;
    std::vector<Widget*> items_;
    Node* inner_ = nullptr;
    ssize_t curSelected_ = -1;
    ccListViewCallback listCallback_;
    ccScrollViewCallback scrollCallback_;
    // scroll state (owned by the implementation)
    Vec2 velocity_; bool dragging_ = false, moved_ = false; Vec2 dragStart_;
};

class EditBox;
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEndWithAction(EditBox*, int /*action*/) {}
    virtual void editBoxTextChanged(EditBox*, const std::string& /*text*/) {}
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

class EditBox : public Widget {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag { PASSWORD, SENSITIVE, INITIAL_CAPS_WORD, INITIAL_CAPS_SENTENCE, INITIAL_CAPS_ALL_CHARACTERS, LOWERCASE_ALL_CHARACTERS };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
    static EditBox* create(const Size& size, const std::string& normalBg, TextureResType type = TextureResType::LOCAL);
    ~EditBox() override;
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setFontName(const std::string& font);
    void setFontSize(int size);
    void setFont(const std::string& font, int size) { setFontName(font); setFontSize(size); }
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    void setPlaceHolder(const std::string& text);
    void setPlaceholderFontName(const std::string& font);
    void setPlaceholderFontSize(int size);
    void setPlaceholderFont(const std::string& font, int size) { setPlaceholderFontName(font); setPlaceholderFontSize(size); }
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color4B& color);
    // Maximum length in characters (UTF-8 code points); <= 0 means unlimited.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { mode_ = mode; }
    void setInputFlag(InputFlag flag) { flag_ = flag; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }
    void setEnabled(bool enabled) override;
    void openKeyboard();   // focus
    void closeKeyboard();
    bool isFocused() const { return focused_; }
    static EditBox* getFocused();
    // Input from the platform (SDL text input) or the driver.
    void insertText(const std::string& utf8);
    void setComposition(const std::string& utf8);
    void deleteBackward();
    void pressReturn();
    void setContentSize(const Size& size) override;

protected:
    void onTouchEnded(Touch* touch, Event* event) override;
    void refresh();
    std::string text_, composition_, placeholder_;
    int maxLength_ = -1;
    InputMode mode_ = InputMode::SINGLE_LINE;
    InputFlag flag_ = InputFlag::SENSITIVE;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* delegate_ = nullptr;
    bool focused_ = false;
    Sprite* bg_ = nullptr; Label* label_ = nullptr; Label* placeholderLabel_ = nullptr; Node* caret_ = nullptr;
    std::string fontName_ = "Arial", phFontName_ = "Arial";
    int fontSize_ = 20, phFontSize_ = 20;
    Color4B fontColor_ = Color4B::BLACK, phColor_ = Color4B(128, 128, 128, 255);
};

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using ccSliderCallback = std::function<void(Ref* sender, EventType type)>;
    static Slider* create();
    void loadBarTexture(const std::string& file);
    void loadProgressBarTexture(const std::string& file);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");
    void setMaxPercent(int max);
    int getMaxPercent() const { return maxPercent_; }
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void addEventListener(ccSliderCallback cb) { sliderCallback_ = std::move(cb); }
    bool hitTest(const Vec2& worldPoint) const override;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void percentFromWorld(const Vec2& worldPoint);
    void relayout();
    Sprite* bar_ = nullptr; Sprite* progress_ = nullptr; Sprite* ball_ = nullptr;
    std::string ballNormal_, ballPressed_, ballDisabled_;
    int maxPercent_ = 100, percent_ = 0;
    ccSliderCallback sliderCallback_;
};

class RadioButtonGroup;
class RadioButton : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using ccRadioButtonCallback = std::function<void(RadioButton* button, EventType type)>;
    static RadioButton* create(const std::string& backgroundOff, const std::string& crossOn,
                               TextureResType type = TextureResType::LOCAL);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void addEventListener(ccRadioButtonCallback cb) { radioCallback_ = std::move(cb); }
    void setGroup(RadioButtonGroup* group) { group_ = group; }

protected:
    void onTouchEnded(Touch* touch, Event* event) override;
    Sprite* off_ = nullptr; Sprite* on_ = nullptr;
    bool selected_ = false;
    RadioButtonGroup* group_ = nullptr;
    ccRadioButtonCallback radioCallback_;
    friend class RadioButtonGroup;
};

// Keeps exactly one of its buttons selected once any is.
class RadioButtonGroup : public Widget {
public:
    enum class EventType { SELECT_CHANGED };
    using ccRadioButtonGroupCallback = std::function<void(RadioButton* button, int index, EventType type)>;
    static RadioButtonGroup* create();
    void addRadioButton(RadioButton* button);
    void removeRadioButton(RadioButton* button);
    int getSelectedButtonIndex() const;
    void setSelectedButton(int index);
    void setSelectedButtonWithoutEvent(int index);
    RadioButton* getRadioButtonByIndex(int index) const;
    int getNumberOfRadioButtons() const { return int(buttons_.size()); }
    void setAllowedNoSelection(bool allowed) { allowNone_ = allowed; }
    void addEventListener(ccRadioButtonGroupCallback cb) { groupCallback_ = std::move(cb); }
    void onButtonTouched(RadioButton* button);

protected:
    std::vector<RadioButton*> buttons_;
    bool allowNone_ = false;
    ccRadioButtonGroupCallback groupCallback_;
};

}  // namespace eng::ui
