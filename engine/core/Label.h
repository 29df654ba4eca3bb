// Text drawn with SDL_ttf. The system font "Arial" resolves through fontconfig to an
// installed font with Chinese coverage, else to the pack's fallback font. A label with
// dimensions wraps inside that box (between characters for Chinese text) and aligns.
#pragma once
#include <string>

#include "engine/core/Sprite.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Sprite {
public:
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* create();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontSize(float size);
    void setTTFFontSize(float size) { setSystemFontSize(size); }
    float getFontSize() const { return fontSize_; }
    void setSystemFontName(const std::string& font);
    const std::string& getFontName() const { return fontName_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    void setLineHeight(float height);
    // Content size is updated at once (text is laid out on set, not on draw).
    const Size& getContentSize() const { return Node::getContentSize(); }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;

protected:
    void relayout();
    std::string text_;
    std::string fontName_ = "Arial";
    bool isTTF_ = false;
    float fontSize_ = 12;
    float lineHeight_ = 0;
    Color4B textColor_ = Color4B::WHITE;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
};

}  // namespace eng
