// Edit box: a nine-slice background, the text (or the placeholder while empty), IME
// composition shown after the text, and a blinking caret while focused. Text arrives
// through the event dispatcher's text hooks for whichever box has the focus; Backspace
// and Return through the box's keyboard listener. Lengths count characters, not bytes.
#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/platform/TextInput.h"
#include "engine/ui/EditBox.h"

namespace eng::ui {

namespace {

// Routes typed text to whichever box g_focused points to and lays that box out again from its own
// state. openKeyboard takes the focus and installs the dispatcher hooks; these feed insertText and
// setComposition, while Backspace and Return come in through the key listener. Typed edits end in
// changed, which runs refresh and then tells the delegate. Focus ends in closeKeyboard or
// pressReturn, and both must undo the same things: the focus pointer, the composition, text input
// and the scheduled blink.
constexpr float kPadding = 6;
constexpr float kCaretBlink = 0.5f;

EditBox* g_focused = nullptr;

class CaretNode : public Node {
public:
    static CaretNode* create() { return createAndInit<CaretNode>(); }
    Color4B colour = Color4B::BLACK;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override {
        if (!renderer) return;
        const Size& s = getContentSize();
        renderer->drawSolidRect(Rect(0, 0, s.width, s.height), nodeToWorld, colour, opacity);
    }
};

// Control characters other than line breaks and tabs never belong in typed text.
std::string cleanTyped(const std::string& raw) {
    std::string text = utf8::sanitize(raw);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // In UTF-8 the bytes of a multi-byte character are all 0x80 or above, so these tests
        // cannot split one. The unsigned cast is needed because a signed char would make such
        // bytes negative and so below 0x20.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\r') continue;
        if (u < 0x20 && c != '\n' && c != '\t') continue;
        if (u == 0x7F) continue;
        out.push_back(c);
    }
    return out;
}

// The hooks capture no box and look up the focus at each event, so they stay valid when the focus
// moves or a box is destroyed.
void hookTextInput() {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    if (!d) return;
    d->onTextInput = [](const std::string& text) {
        if (EditBox* box = EditBox::getFocused()) box->insertText(text);
    };
    d->onTextEditing = [](const std::string& text) {
        if (EditBox* box = EditBox::getFocused()) box->setComposition(text);
    };
}

}  // namespace

EditBox* EditBox::create(const Size& size, const std::string& normalBg, TextureResType) {
    auto* box = new (std::nothrow) EditBox();
    if (box && box->initWithSizeAndBackground(size, normalBg)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

EditBox* EditBox::getFocused() { return g_focused; }

bool EditBox::initWithSizeAndBackground(const Size& size, const std::string& normalBg) {
    if (!Widget::init()) return false;
    anchor_ = Vec2::ANCHOR_MIDDLE;
    bg_ = normalBg.empty() ? Scale9Image::create() : Scale9Image::create(normalBg);
    textHolder_ = Node::create();
    label_ = Label::createWithSystemFont("", fontName_, float(fontSize_));
    placeholderLabel_ = Label::createWithSystemFont("", phFontName_, float(phFontSize_));
    caret_ = CaretNode::create();
    if (!bg_ || !textHolder_ || !label_ || !placeholderLabel_ || !caret_) return false;
    bg_->setScale9Enabled(true);
    Node::addChild(bg_, -1);
    Node::addChild(textHolder_);
    textHolder_->addChild(placeholderLabel_);
    textHolder_->addChild(label_);
    textHolder_->addChild(caret_);
    label_->setTextColor(fontColor_);
    placeholderLabel_->setTextColor(phColor_);
    caret_->setVisible(false);
    keyListener_ = EventListenerKeyboard::create();
    if (!keyListener_) return false;
    // The box holds its own reference until its destructor, so the listener is still there
    // whenever onEnter registers it.
    keyListener_->retain();
    keyListener_->onKeyPressed = [this](KeyCode key, Event* event) {
        if (!focused_) return;
        if (key == KeyCode::KEY_BACKSPACE) {
            deleteBackward();
            event->stopPropagation();
        } else if (key == KeyCode::KEY_RETURN) {
            pressReturn();
            event->stopPropagation();
        }
    };
    setContentSize(size);
    return true;
}

EditBox::~EditBox() {
    // The delegate (usually the screen that holds this box) may already be gone.
    delegate_ = nullptr;
    // closeKeyboard is not used here, since its retain and release would act on an object already
    // being destroyed.
    if (g_focused == this) {
        g_focused = nullptr;
        textinput::stop();
    }
    if (keyListener_) {
        if (keyListener_->isRegistered())
            if (EventDispatcher* d = Director::getInstance()->getEventDispatcher()) d->removeEventListener(keyListener_);
        // The callback captures this, and the listener may outlive the box if something else still
        // holds it.
        keyListener_->onKeyPressed = nullptr;
        keyListener_->release();
    }
}

void EditBox::onEnter() {
    Widget::onEnter();
    if (keyListener_ && !keyListener_->isRegistered())
        if (EventDispatcher* d = Director::getInstance()->getEventDispatcher())
            d->addEventListenerWithSceneGraphPriority(keyListener_, this);
}

void EditBox::onExit() {
    closeKeyboard();
    Widget::onExit();
}

void EditBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (bg_) {
        bg_->setContentSize(bg_->getTexture() ? size : Size::ZERO);
        bg_->setPosition(Vec2(size.width / 2, size.height / 2));
    }
    refresh();
}

// ---- appearance ----------------------------------------------------------------------------

void EditBox::setFontName(const std::string& font) {
    fontName_ = font;
    if (label_) label_->setSystemFontName(font);
    refresh();
}

void EditBox::setFontSize(int size) {
    fontSize_ = std::max(1, size);
    if (label_) label_->setSystemFontSize(float(fontSize_));
    refresh();
}

void EditBox::setFontColor(const Color3B& color) { setFontColor(Color4B(color)); }

void EditBox::setFontColor(const Color4B& color) {
    fontColor_ = color;
    if (label_) label_->setTextColor(color);
    if (auto* caret = static_cast<CaretNode*>(caret_)) caret->colour = color;
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = utf8::sanitize(text);
    refresh();
}

void EditBox::setPlaceholderFontName(const std::string& font) {
    phFontName_ = font;
    if (placeholderLabel_) placeholderLabel_->setSystemFontName(font);
    refresh();
}

void EditBox::setPlaceholderFontSize(int size) {
    phFontSize_ = std::max(1, size);
    if (placeholderLabel_) placeholderLabel_->setSystemFontSize(float(phFontSize_));
    refresh();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color)); }

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    phColor_ = color;
    if (placeholderLabel_) placeholderLabel_->setTextColor(color);
}

void EditBox::setInputMode(InputMode mode) {
    mode_ = mode;
    refresh();
}

void EditBox::setInputFlag(InputFlag flag) {
    flag_ = flag;
    refresh();
}

// Applies to later input only: existing text that is longer stays as it is.
void EditBox::setMaxLength(int length) { maxLength_ = length; }

std::string EditBox::shownText() const {
    if (flag_ == InputFlag::PASSWORD) {
        std::string dots;
        for (size_t i = 0, n = utf8::length(text_); i < n; ++i) dots += "\xE2\x80\xA2";  // bullet
        return dots + composition_;
    }
    return text_ + composition_;
}

void EditBox::refresh() {
    if (!label_ || !placeholderLabel_ || !textHolder_) return;
    const Size size = getContentSize();
    const float innerW = std::max(1.0f, size.width - 2 * kPadding);
    const float innerH = std::max(1.0f, size.height - 2 * kPadding);
    const bool multiLine = mode_ == InputMode::ANY;
    const std::string shown = shownText();

    for (Label* label : {label_, placeholderLabel_}) {
        // Several lines wrap at the inner width and hang from the top left. A single line keeps
        // its natural width, which the scrolling below has to measure, and is centred vertically.
        if (multiLine) {
            label->setDimensions(innerW, 0);
            label->setAnchorPoint(Vec2(0, 1));
            label->setPosition(Vec2(kPadding, size.height - kPadding));
        } else {
            label->setDimensions(0, 0);
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(Vec2(kPadding, size.height / 2));
        }
    }
    label_->setString(shown);
    placeholderLabel_->setString(placeholder_);
    placeholderLabel_->setVisible(shown.empty());
    label_->setVisible(!shown.empty());

    // Keep the end of the text in view: the last line of a tall text, the tail of a long line.
    const Size textSize = label_->getContentSize();
    if (multiLine) {
        if (textSize.height > innerH) label_->setPosition(Vec2(kPadding, size.height - kPadding + (textSize.height - innerH)));
    } else if (textSize.width > innerW) {
        label_->setPosition(Vec2(kPadding + innerW - textSize.width, size.height / 2));
    }

    const float caretH = label_->getLineHeight();
    caret_->setContentSize(Size(std::max(2.0f, float(fontSize_) / 15), caretH));
    caret_->setAnchorPoint(Vec2(0, 0));
    // The label's bottom left corner: with anchor y 1, position 94 and height 40 it lies at 54.
    // The end position of the text is added to it.
    const Vec2 origin = label_->getPosition() - Vec2(textSize.width * label_->getAnchorPoint().x,
                                                     textSize.height * label_->getAnchorPoint().y);
    Vec2 end = label_->getTextEndPosition();
    if (shown.empty()) end = Vec2(0, multiLine ? -caretH : -caretH / 2);
    caret_->setPosition(origin + end);
    if (!focused_) caret_->setVisible(false);
}

void EditBox::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!isVisible()) return;
    // The background draws whole; the text is kept inside the box.
    const AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    // The product of two opacities is brought back to 0..255: 128 under 128 gives 16384 / 255 =
    // 64.
    const uint8_t op = uint8_t(unsigned(getOpacity()) * parentOpacity / 255);
    if (bg_) bg_->visit(renderer, world, op);
    draw(renderer, world, op);
    {
        ScopedClip clip(renderer, world, getContentSize());
        if (!clip.isEmpty())
            for (Node* child : getChildren())
                if (child != bg_) child->visit(renderer, world, op);
    }
}

// ---- focus -----------------------------------------------------------------------------------

bool EditBox::onTouchBegan(Touch* touch, Event* event) {
    if (Widget::onTouchBegan(touch, event)) return true;
    // A touch elsewhere ends editing (without claiming the touch).
    if (focused_ && !hitTest(touch->getLocation())) closeKeyboard();
    return false;
}

void EditBox::onReleased() { openKeyboard(); }

void EditBox::openKeyboard() {
    if (focused_) return;
    if (!enabled_ || !isVisibleInTree()) return;
    // The old box must close first: its closeKeyboard stops text input, which would otherwise end
    // the session started below. Its delegate also hears of the end before this box's delegate
    // hears of the beginning.
    if (g_focused && g_focused != this) g_focused->closeKeyboard();
    focused_ = true;
    g_focused = this;
    hookTextInput();
    {
        // The IME's candidate window opens under the box.
        const Rect box = getNodeToWorldTransform().applyToRect(Rect(0, 0, getContentSize().width, getContentSize().height));
        const Vec2 topLeft = Director::getInstance()->convertToUI(Vec2(box.getMinX(), box.getMaxY()));
        textinput::start(int(topLeft.x), int(topLeft.y), int(box.size.width), int(box.size.height));
    }
    blinkTime_ = 0;
    caret_->setVisible(true);
    schedule([this](float dt) { blink(dt); }, 0, "edit_box_caret");
    refresh();
    // The delegate may remove the box during the call; the extra reference keeps it alive until
    // release, after which no member is touched.
    retain();
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
    release();
}

void EditBox::closeKeyboard() {
    if (!focused_) return;
    // Cleared before the delegate is called, so a nested closeKeyboard returns at once. An
    // unfinished composition is dropped, not committed to the text.
    focused_ = false;
    if (g_focused == this) g_focused = nullptr;
    composition_.clear();
    textinput::stop();
    unschedule("edit_box_caret");
    caret_->setVisible(false);
    refresh();
    retain();
    if (delegate_) delegate_->editBoxEditingDidEndWithAction(this, int(EndAction::UNKNOWN));
    release();
}

void EditBox::blink(float dt) {
    blinkTime_ += dt;
    // Visible in the first half of each one-second cycle: at 1.2 the remainder 0.2 shows the
    // caret, at 1.7 the remainder 0.7 hides it.
    const bool on = std::fmod(blinkTime_, 2 * kCaretBlink) < kCaretBlink;
    caret_->setVisible(focused_ && on);
}

void EditBox::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    if (!enabled) closeKeyboard();
}

void EditBox::setVisible(bool visible) {
    Widget::setVisible(visible);
    if (!visible) closeKeyboard();
}

// ---- editing -----------------------------------------------------------------------------------

void EditBox::changed() {
    blinkTime_ = 0;
    refresh();
    retain();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
    release();
}

// Does not notify the delegate, so editBoxTextChanged can call this without looping. Outside ANY
// mode line breaks are removed and the parts joined, whereas insertText cuts at the first break.
// The limit is applied last, so removed characters do not use it up.
void EditBox::setText(const std::string& text) {
    std::string clean = cleanTyped(text);
    if (mode_ != InputMode::ANY) clean.erase(std::remove(clean.begin(), clean.end(), '\n'), clean.end());
    if (maxLength_ > 0) clean = utf8::prefix(clean, size_t(maxLength_));
    text_ = std::move(clean);
    refresh();
}

void EditBox::insertText(const std::string& typed) {
    if (!focused_) return;
    // The conditions openKeyboard tested may no longer hold, for example when a parent has been
    // hidden since.
    if (!enabled_ || !isVisibleInTree()) {
        closeKeyboard();
        return;
    }
    std::string text = cleanTyped(typed);
    bool returnAfter = false;
    if (mode_ != InputMode::ANY) {
        // One line only: a line break in the typed text ends editing like Return.
        if (const auto nl = text.find('\n'); nl != std::string::npos) {
            text.erase(nl);
            returnAfter = true;
        }
    }
    composition_.clear();
    if (maxLength_ > 0) {
        const size_t used = utf8::length(text_);
        // The comparison keeps the unsigned subtraction from wrapping when the text is already
        // over a lowered limit: with a limit of 5, 3 used leaves 2 and 7 used leaves 0.
        const size_t room = used >= size_t(maxLength_) ? 0 : size_t(maxLength_) - used;
        text = utf8::prefix(text, room);
    }
    if (!text.empty()) {
        text_ += text;
        changed();
    } else {
        refresh();
    }
    // Runs last, so the delegate hears of the new text before the end of editing. If the delegate
    // has already ended the focus, pressReturn does nothing.
    if (returnAfter) pressReturn();
}

void EditBox::setComposition(const std::string& text) {
    if (!focused_) return;
    // Replaces the earlier composition as a whole. Line breaks go even in ANY mode, and neither
    // the length limit nor the delegate comes into play until the text is committed.
    composition_ = cleanTyped(text);
    composition_.erase(std::remove(composition_.begin(), composition_.end(), '\n'), composition_.end());
    refresh();
}

void EditBox::deleteBackward() {
    if (!focused_ || text_.empty()) return;
    utf8::popBack(text_);
    changed();
}

void EditBox::pressReturn() {
    if (!focused_) return;
    if (mode_ == InputMode::ANY) {
        // insertText calls pressReturn only in the one-line modes, so this cannot loop.
        insertText("\n");
        return;
    }
    retain();
    // A local copy, so both calls below go to the same delegate even if the first one changes
    // delegate_.
    EditBoxDelegate* delegate = delegate_;
    // The steps of closeKeyboard are repeated here because calling it would report UNKNOWN instead
    // of RETURN. The focus is given up before the delegate is called, so editBoxReturn can open
    // another box.
    focused_ = false;
    if (g_focused == this) g_focused = nullptr;
    composition_.clear();
    textinput::stop();
    unschedule("edit_box_caret");
    caret_->setVisible(false);
    refresh();
    if (delegate) {
        delegate->editBoxEditingDidEndWithAction(this, int(EndAction::RETURN));
        delegate->editBoxReturn(this);
    }
    release();
}

}  // namespace eng::ui
