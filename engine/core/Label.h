// Text drawn with SDL_ttf. The system font "Arial" resolves through fontconfig to an
// installed font with Chinese coverage, else to the pack's fallback font. A label with
// dimensions wraps inside that box (between characters for Chinese text) and aligns.
// The text is rendered into a texture owned by the label whenever it changes, so the
// content size is right at once and drawing goes through the sprite path.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Sprite.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// UTF-8 helpers shared by labels and edit boxes.
namespace utf8 {
// Drops bytes that are not part of a well-formed sequence (and overlong or surrogate forms).
std::string sanitize(const std::string& text);
// Number of code points of well-formed text.
size_t length(const std::string& text);
// The first `count` code points.
std::string prefix(const std::string& text, size_t count);
// Removes the last code point (no-op on empty text).
void popBack(std::string& text);
}  // namespace utf8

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
    ~Label() override;

    bool initLabel(const std::string& text, const std::string& font, bool isTTF, float fontSize,
                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontSize(float size);
    void setTTFFontSize(float size) { setSystemFontSize(size); }
    float getFontSize() const { return fontSize_; }
    // A family name ("Arial") or, when it names a font file, that file.
    void setSystemFontName(const std::string& font);
    void setTTFFontName(const std::string& fontFile);
    const std::string& getFontName() const { return fontName_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // A ring of `width` font pixels around every glyph (0 switches it off); the label
    // grows by the width on each side. Keeps light text readable on a busy picture.
    void enableOutline(const Color4B& color, int width);
    int getOutlineWidth() const { return outline_; }
    // 0 x 0: no box, one line per '\n'. Width only: wraps, height follows the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // Distance between baselines; 0 uses the font's own line skip.
    void setLineHeight(float height);
    float getLineHeight() const;
    // Content size is updated at once (text is laid out on set, not on draw).
    const Size& getContentSize() const { return Node::getContentSize(); }

    // Laid-out lines after wrapping, and the point just after the last character
    // (bottom of the last line, in the label's content space): where a caret goes.
    const std::vector<std::string>& getLines() const { return lines_; }
    // The font size the lines are set in: the asked size, or less when the text was shrunk
    // to fit its box (never below kMinShrink of the asked size).
    int getLaidOutFontSize() const { return laidOutSize_; }
    static constexpr float kMinShrink = 0.8f;
    Vec2 getTextEndPosition() const { return textEnd_; }
    // Path (and face index) the font of this label resolved to; empty when none opened.
    const std::string& getResolvedFontPath() const { return resolvedPath_; }

    // The font file that a system family name resolves to ("" when none is found).
    static std::string resolveSystemFont(const std::string& family, int* faceIndex = nullptr);
    // Closes cached fonts (tests between app instances; fonts reopen on demand).
    static void purgeFontCache();
    // A font with wide Chinese coverage that a host without system fonts provides when a
    // text needs it (the browser fetches one only then): `request` runs once, the first
    // time a label's text has a character the pack's fonts lack; from setWideFont(path)
    // on, such labels are drawn with that font, and those already shown are set again.
    static void setWideFontRequest(std::function<void()> request);
    static void setWideFont(const std::string& path);

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;
    // The text's picture, rendered now if it has not been drawn yet.
    Texture2D* getTexture();

protected:
    void relayout();
    // Glyphs are rasterised on first draw, not on every text change: screens build many
    // labels inside hidden dialogs that may never be shown.
    void renderPending();
    std::string text_;
    std::string fontName_ = "Arial";
    bool isTTF_ = false;
    float fontSize_ = 12;
    float lineHeight_ = 0;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_ = Color4B::BLACK;
    int outline_ = 0;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    std::vector<std::string> lines_;
    Vec2 textEnd_;
    std::string resolvedPath_;
    unsigned fontGeneration_ = 0;  // of the wide font the lines were laid out with
    bool ready_ = false;
    bool renderDue_ = false;
    std::vector<int> lineWidths_;
    int surfW_ = 0, surfH_ = 0, top_ = 0, lineStep_ = 0;
    int laidOutSize_ = 1;  // the font size the lines were laid out at (smaller than asked when shrunk to fit)
};

}  // namespace eng
