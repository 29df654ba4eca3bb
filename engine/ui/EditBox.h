// A text field and the delegate told of its editing.
#pragma once
#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {

// Declares a text field and the interface it reports to: the field calls its delegate when editing
// begins, when typing alters the text and when editing ends. It keeps committed text and IME
// composition apart and shows both together, but getText and the delegate get the committed part
// alone. The delegate is a plain pointer, neither retained nor deleted, so whoever sets it has to
// clear it if the delegate goes away while the box can still report. The forward declaration lets
// the delegate name the box in its signatures.
class EditBox;
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    // The action is an EndAction as an int: 3, RETURN, when Return ends editing, and 0, UNKNOWN,
    // when closeKeyboard does, as after a touch elsewhere, hiding or disabling.
    virtual void editBoxEditingDidEndWithAction(EditBox*, int /*action*/) {}
    // The text is a reference to the box's own string, so a setText during the call changes it
    // too.
    virtual void editBoxTextChanged(EditBox*, const std::string& /*text*/) {}
    // Follows the end-of-editing call that carries RETURN. In ANY mode it is not sent, because
    // Return inserts a line break there.
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

// A text field. Focus by a tap; typed text and IME composition arrive through the event
// dispatcher's text hooks, Backspace and Return through the keyboard listeners.
class EditBox : public Widget {
public:
    // ANY is the one mode that allows several lines; the others act alike as a single line and do
    // not restrict which characters can be typed.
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
    // The real text, even when PASSWORD shows bullets.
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
    // composition_ is provisional: committing text, closing and Return in a one-line mode empty
    // it, and it does not count towards maxLength_.
    std::string text_, composition_, placeholder_;
    int maxLength_ = -1;
    InputMode mode_ = InputMode::SINGLE_LINE;
    InputFlag flag_ = InputFlag::SENSITIVE;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* delegate_ = nullptr;
    // Set together with the shared focus pointer in openKeyboard and cleared with it when editing
    // ends.
    bool focused_ = false;
    Scale9Image* bg_ = nullptr; Label* label_ = nullptr; Label* placeholderLabel_ = nullptr; Node* caret_ = nullptr;
    Node* textHolder_ = nullptr;
    EventListenerKeyboard* keyListener_ = nullptr;
    std::string fontName_ = "Arial", phFontName_ = "Arial";
    int fontSize_ = 20, phFontSize_ = 20;
    Color4B fontColor_ = Color4B::BLACK, phColor_ = Color4B(128, 128, 128, 255);
    // Seconds since the box took the focus or was last changed by typing.
    float blinkTime_ = 0;
};

}  // namespace eng::ui
