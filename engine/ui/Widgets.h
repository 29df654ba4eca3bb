// Touch-driven widgets. A widget reacts only while it and every ancestor are visible
// and it is enabled. Each widget registers its own one-by-one touch listener (scene-graph
// priority, swallowing). A widget inside a list view also hands its touches to the list,
// so a drag that starts on an item still scrolls the list (and cancels the item's press).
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

// Restricts drawing to an axis-aligned world rectangle (nested clips intersect);
// restores the previous clip when it goes out of scope. Rotated or skewed boxes are
// not clipped.
class ScopedClip {
public:
    ScopedClip(Renderer* renderer, const AffineTransform& nodeToWorld, const Size& size);
    ~ScopedClip();
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;
    bool isEmpty() const { return empty_; }

private:
    Renderer* renderer_ = nullptr;
    bool active_ = false, hadClip_ = false, empty_ = false;
    int prev_[4] = {0, 0, 0, 0};
};

// An image drawn as nine slices: corners keep their size, edges stretch along one axis,
// the centre along both. Without insets the middle third of each axis stretches.
class Scale9Image : public Node {
public:
    static Scale9Image* create(const std::string& file);
    static Scale9Image* create();
    bool init() override;
    ~Scale9Image() override;
    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    Size getOriginalSize() const;
    void setScale9Enabled(bool enabled) { scale9_ = enabled; }
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets) { insets_ = insets; }
    const Rect& getCapInsets() const { return insets_; }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;

protected:
    Texture2D* texture_ = nullptr;
    bool scale9_ = true;
    Rect insets_;
};

class ListView;

class Widget : public Node {
public:
    using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    static Widget* create();
    bool init() override;
    ~Widget() override;
    void onEnter() override;
    void onExit() override;
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void addTouchEventListener(ccWidgetTouchCallback callback) { touchCallback_ = std::move(callback); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // Hit test in world coordinates against the widget's own box, limited to the boxes of
    // clipping ancestors (a list item scrolled out of its list's box is not hit).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Visible in the tree, enabled and touch-enabled.
    bool canReact() const;
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    // Whether touches on this widget are also handed to an enclosing list view.
    void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
    bool isPropagateTouchEvents() const { return propagate_; }
    // Called by an enclosing list view when the touch turned into a scroll: the press
    // is over and the touch will end as cancelled.
    void cancelPress();

protected:
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onPressStateChanged(bool) {}
    // Taps: what the widget does when a press ends inside it (radio, edit box).
    virtual void onReleased() {}
    void fire(TouchEventType type);
    ListView* enclosingList() const;
    void registerListener();
    bool enabled_ = true, touchEnabled_ = true, highlighted_ = false, swallow_ = true, propagate_ = true;
    bool pressStolen_ = false;
    int touchId_ = -1;  // the one touch a widget follows; other fingers are ignored
    ccWidgetTouchCallback touchCallback_;
    EventListenerTouchOneByOne* listener_ = nullptr;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    friend class ListView;
};

// Layout panel: a widget with a content size; optionally a background colour and
// clipping of its children to its box. Not touch-enabled unless asked.
class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;
    void setBackGroundColor(const Color3B& c) { bgColor_ = c; hasBg_ = true; }
    void setBackGroundColorOpacity(uint8_t o) { bgOpacity_ = o; }
    void setClippingEnabled(bool clip) { clipping_ = clip; }
    bool isClippingEnabled() const { return clipping_; }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

protected:
    Color3B bgColor_;
    bool hasBg_ = false, clipping_ = false;
    uint8_t bgOpacity_ = 255;
};

class Button : public Widget {
public:
    // Any image name may be empty. Without a pressed image the button scales up a bit
    // while pressed.
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    void setTitleFontName(const std::string& font);
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const { return titleColor_; }
    Label* getTitleRenderer() const { return title_; }
    void setEnabled(bool enabled) override;
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setPressedActionEnabled(bool enabled) { zoomOnPress_ = enabled; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore) { adaptToImage_ = ignore; }
    // The image shown now: normal, pressed or disabled.
    Scale9Image* getShownRenderer() const;
    Scale9Image* getRendererNormal() const { return normal_; }
    Scale9Image* getRendererClicked() const { return pressed_; }
    Scale9Image* getRendererDisabled() const { return disabled_; }

protected:
    void onPressStateChanged(bool pressed) override;
    void updateShown();
    void layoutRenderers();
    void ensureTitle();
    Scale9Image* normal_ = nullptr; Scale9Image* pressed_ = nullptr; Scale9Image* disabled_ = nullptr;
    Label* title_ = nullptr;
    bool scale9_ = false, bright_ = true, zoomOnPress_ = true, adaptToImage_ = true;
    float zoomScale_ = 0.1f;
    float titleSize_ = 14;
    std::string titleFont_ = "Arial";
    Color3B titleColor_ = Color3B::WHITE;
    Rect capInsets_;
};

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
};

// A scrolling list of items (widgets). A drag beyond a few points scrolls and never
// selects; a tap selects the item under the finger. Items are laid out in order along
// the direction with the item margin between them; the inner container moves.
class ListView : public Layout {
public:
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    enum class ScrollEventType { SCROLL_TO_TOP, SCROLL_TO_BOTTOM, SCROLL_TO_LEFT, SCROLL_TO_RIGHT, SCROLLING,
                                 BOUNCE_TOP, BOUNCE_BOTTOM, BOUNCE_LEFT, BOUNCE_RIGHT, AUTOSCROLL_ENDED };
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    using ccListViewCallback = std::function<void(Ref* sender, EventType type)>;
    using ccScrollViewCallback = std::function<void(Ref* sender, ScrollEventType type)>;
    // Travel (points) after which a touch is a scroll rather than a tap.
    static constexpr float kScrollThreshold = 10.0f;
    static ListView* create();
    bool init() override;
    ~ListView() override;
    void setDirection(ScrollView::Direction d);
    ScrollView::Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool b) { bounce_ = b; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool b) { inertia_ = b; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setItemsMargin(float m);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity g);
    void setScrollBarEnabled(bool e) { scrollBar_ = e; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    void setScrollBarPositionFromCorner(const Vec2& offset) { scrollBarOffset_ = offset; }
    Vec2 getScrollBarPositionFromCorner() const { return scrollBarOffset_; }
    void setScrollBarColor(const Color3B& c) { scrollBarColor_ = c; }
    void setScrollBarWidth(float w) { scrollBarWidth_ = w; }
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem() { removeItem(ssize_t(items_.size()) - 1); }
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
    // True while the list moves on its own (inertia, bounce back or an animated scroll).
    bool isAutoScrolling() const;
    bool isDragging() const { return dragging_; }
    void doLayout();
    void requestDoLayout() { layoutDirty_ = true; }
    void update(float dt) override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;

    // Touches of widgets inside the list arrive here too (see Widget).
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    bool horizontal() const { return direction_ == ScrollView::Direction::HORIZONTAL; }
    float axis(const Vec2& v) const { return horizontal() ? v.x : v.y; }
    // Scroll range of the inner container's position along the axis.
    float minOffset() const;
    float maxOffset() const;
    float offset() const;
    void setOffset(float value);
    ssize_t itemIndexAtWorld(const Vec2& worldPoint) const;
    void handlePress(const Vec2& worldPoint, Widget* sender);
    void handleMove(const Vec2& worldPoint);
    void handleRelease(const Vec2& worldPoint, bool cancelled);
    void fireList(EventType type);
    void fireScroll(ScrollEventType type);
    void clampWhenNoBounce();

    ScrollView::Direction direction_ = ScrollView::Direction::VERTICAL;
    bool bounce_ = false, inertia_ = true, scrollBar_ = true;
    float margin_ = 0;
    Gravity gravity_ = Gravity::CENTER_VERTICAL;
    Vec2 scrollBarOffset_;
    Color3B scrollBarColor_ = Color3B(52, 65, 87);
    float scrollBarWidth_ = 4;
    std::vector<Widget*> items_;
    Node* inner_ = nullptr;
    ssize_t curSelected_ = -1;
    ccListViewCallback listCallback_;
    ccScrollViewCallback scrollCallback_;
    bool layoutDirty_ = true;
    std::vector<Size> laidOutSizes_;  // item sizes at the last layout, to notice changes
    // Scroll state.
    Vec2 velocity_;
    bool dragging_ = false, moved_ = false, pressSelects_ = false;
    Widget* pressSender_ = nullptr;
    int dragTouch_ = -1;
    Vec2 dragStart_, lastPoint_;
    ssize_t pressIndex_ = -1, selectedBeforePress_ = -1;
    struct Sample { double time; float offset; };
    std::vector<Sample> samples_;
    float speed_ = 0;  // along the axis, points per second
    // Animated scroll (scrollToItem).
    bool animating_ = false;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0, animElapsed_ = 0;
    float scrollBarAlpha_ = 0;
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

// A text field. Focus by a tap; typed text and IME composition arrive through the event
// dispatcher's text hooks, Backspace and Return through the keyboard listeners.
class EditBox : public Widget {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag { PASSWORD, SENSITIVE, INITIAL_CAPS_WORD, INITIAL_CAPS_SENTENCE, INITIAL_CAPS_ALL_CHARACTERS, LOWERCASE_ALL_CHARACTERS };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
    enum class EndAction { UNKNOWN = 0, TAB_TO_NEXT, TAB_TO_PREVIOUS, RETURN };
    static EditBox* create(const Size& size, const std::string& normalBg, TextureResType type = TextureResType::LOCAL);
    bool initWithSizeAndBackground(const Size& size, const std::string& normalBg);
    ~EditBox() override;
    void onEnter() override;
    void onExit() override;
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    const std::string& getComposition() const { return composition_; }
    void setFontName(const std::string& font);
    void setFontSize(int size);
    int getFontSize() const { return fontSize_; }
    void setFont(const std::string& font, int size) { setFontName(font); setFontSize(size); }
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceholderFontName(const std::string& font);
    void setPlaceholderFontSize(int size);
    int getPlaceholderFontSize() const { return phFontSize_; }
    void setPlaceholderFont(const std::string& font, int size) { setPlaceholderFontName(font); setPlaceholderFontSize(size); }
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color4B& color);
    // Maximum length in characters (UTF-8 code points); <= 0 means unlimited.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return mode_; }
    void setInputFlag(InputFlag flag);
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }
    void setEnabled(bool enabled) override;
    void setVisible(bool visible) override;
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
    // The labels showing the text and the placeholder (for observation).
    Label* getTextLabel() const { return label_; }
    Label* getPlaceholderLabel() const { return placeholderLabel_; }
    Node* getCaret() const { return caret_; }
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onReleased() override;
    void refresh();
    void changed();
    void blink(float dt);
    std::string shownText() const;
    std::string text_, composition_, placeholder_;
    int maxLength_ = -1;
    InputMode mode_ = InputMode::SINGLE_LINE;
    InputFlag flag_ = InputFlag::SENSITIVE;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* delegate_ = nullptr;
    bool focused_ = false;
    Scale9Image* bg_ = nullptr; Label* label_ = nullptr; Label* placeholderLabel_ = nullptr; Node* caret_ = nullptr;
    Node* textHolder_ = nullptr;
    EventListenerKeyboard* keyListener_ = nullptr;
    std::string fontName_ = "Arial", phFontName_ = "Arial";
    int fontSize_ = 20, phFontSize_ = 20;
    Color4B fontColor_ = Color4B::BLACK, phColor_ = Color4B(128, 128, 128, 255);
    float blinkTime_ = 0;
};

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using ccSliderCallback = std::function<void(Ref* sender, EventType type)>;
    static Slider* create();
    static Slider* create(const std::string& bar, const std::string& knob);
    bool init() override;
    void loadBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& file) { loadSlidBallTextures(file, ballPressed_, ballDisabled_); }
    void loadSlidBallTexturePressed(const std::string& file) { loadSlidBallTextures(ballNormal_, file, ballDisabled_); }
    void loadSlidBallTextureDisabled(const std::string& file) { loadSlidBallTextures(ballNormal_, ballPressed_, file); }
    void setMaxPercent(int max);
    int getMaxPercent() const { return maxPercent_; }
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setEnabled(bool enabled) override;
    void addEventListener(ccSliderCallback cb) { sliderCallback_ = std::move(cb); }
    bool hitTest(const Vec2& worldPoint) const override;
    Sprite* getSlidBallRenderer() const { return ball_; }
    Sprite* getProgressBarRenderer() const { return progress_; }
    Sprite* getBarRenderer() const { return bar_; }

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void percentFromWorld(const Vec2& worldPoint);
    void fireSlider(EventType type);
    void relayout();
    void updateBall();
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
    bool initWithTextures(const std::string& backgroundOff, const std::string& crossOn);
    ~RadioButton() override;
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void addEventListener(ccRadioButtonCallback cb) { radioCallback_ = std::move(cb); }
    void setGroup(RadioButtonGroup* group) { group_ = group; }
    RadioButtonGroup* getGroup() const { return group_; }

protected:
    void onReleased() override;
    void showState();
    void fireRadio(EventType type);
    Sprite* off_ = nullptr; Sprite* on_ = nullptr;
    bool selected_ = false;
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
    void setAllowedNoSelection(bool allowed) { allowNone_ = allowed; }
    bool isAllowedNoSelection() const { return allowNone_; }
    void addEventListener(ccRadioButtonGroupCallback cb) { groupCallback_ = std::move(cb); }
    void onButtonTouched(RadioButton* button);

protected:
    void select(int index, bool notify);
    friend class RadioButton;
    std::vector<RadioButton*> buttons_;
    bool allowNone_ = false;
    ccRadioButtonGroupCallback groupCallback_;
};

}  // namespace eng::ui
