// Button: up to three images (normal, pressed, disabled; any may be missing), a title
// label, and press feedback. The images are children drawn behind everything else the
// button holds; the button's size follows the normal image unless set explicitly.
#include "engine/ui/Button.h"

namespace eng::ui {

namespace {
// Keeps three image children and shows one of them at a time by switching visibility. Loading a
// texture, resizing or switching the nine-slice mode runs layoutRenderers, which settles the size,
// centres the children and ends in updateShown; changes of state call updateShown directly. The
// title label is made on first use, so a button without a title carries none. The very low z keeps
// the images beneath the title.
constexpr int kImageZ = -1000;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* button = createAndInit<Button>();
    if (button) button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    anchor_ = Vec2::ANCHOR_MIDDLE;
    normal_ = Scale9Image::create();
    pressed_ = Scale9Image::create();
    disabled_ = Scale9Image::create();
    if (!normal_ || !pressed_ || !disabled_) return false;
    for (Scale9Image* image : {normal_, pressed_, disabled_}) {
        image->setScale9Enabled(false);
        Node::addChild(image, kImageZ);
    }
    updateShown();
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& file) {
    normal_->setTexture(file);
    layoutRenderers();
}

void Button::loadTexturePressed(const std::string& file) {
    pressed_->setTexture(file);
    layoutRenderers();
}

void Button::loadTextureDisabled(const std::string& file) {
    disabled_->setTexture(file);
    layoutRenderers();
}

void Button::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    for (Scale9Image* image : {normal_, pressed_, disabled_}) image->setScale9Enabled(enabled);
    layoutRenderers();
}

void Button::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    for (Scale9Image* image : {normal_, pressed_, disabled_}) image->setCapInsets(insets);
}

// Passing the normal image's own size leaves the following mode as it was. With a 100x40 image, a
// size of 200x40 turns following off and stretches the images, and setting 100x40 later does not
// turn it back on.
void Button::setContentSize(const Size& size) {
    // Set by hand (not while following the image): the images stretch to it.
    if (normal_ && size != normal_->getOriginalSize()) adaptToImage_ = false;
    Widget::setContentSize(size);
    layoutRenderers();
}

void Button::layoutRenderers() {
    if (!normal_) return;
    if (adaptToImage_) {
        Size size = normal_->getOriginalSize();
        // A button with only a pressed or disabled image still gets a size from it.
        if (size == Size::ZERO) size = pressed_->getOriginalSize();
        if (size == Size::ZERO) size = disabled_->getOriginalSize();
        // Calls the Widget version because this class's override would come straight back into
        // layoutRenderers.
        Widget::setContentSize(size);
    }
    const Size& size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    for (Scale9Image* image : {normal_, pressed_, disabled_}) {
        image->setPosition(centre);
        image->setContentSize(image->getTexture() ? size : Size::ZERO);
    }
    if (title_) title_->setPosition(centre);
    updateShown();
}

Scale9Image* Button::getShownRenderer() const {
    // An enabled button that is set not bright takes the disabled look too; without a disabled
    // image both cases fall back to normal.
    if (!enabled_ || !bright_) return disabled_->getTexture() ? disabled_ : normal_;
    if (highlighted_ && pressed_->getTexture()) return pressed_;
    return normal_;
}

void Button::updateShown() {
    if (!normal_) return;
    Scale9Image* shown = getShownRenderer();
    for (Scale9Image* image : {normal_, pressed_, disabled_}) image->setVisible(image == shown);
    // Without a pressed image the pressed state shows as a slightly larger button.
    const bool zoom = highlighted_ && enabled_ && zoomOnPress_ && !pressed_->getTexture();
    // The default 0.1 gives a scale of 1.1 while pressed. The normal image and the title grow, not
    // the button node itself, and the next call after the press sets both back to 1.
    const float s = zoom ? 1 + zoomScale_ : 1;
    normal_->setScale(s);
    if (title_) title_->setScale(s);
}

void Button::onPressStateChanged(bool) { updateShown(); }

void Button::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    // Ends a press in progress, so the button does not come back highlighted when it is enabled
    // again.
    if (!enabled) setHighlighted(false);
    updateShown();
}

void Button::setBright(bool bright) {
    bright_ = bright;
    updateShown();
}

void Button::ensureTitle() {
    if (title_) return;
    // The stored font, size and colour are applied here, so values set earlier are not lost. If
    // creation fails, title_ stays null and the next title setter tries again.
    title_ = Label::createWithSystemFont("", titleFont_, titleSize_);
    if (!title_) return;
    title_->setTextColor(Color4B(titleColor_));
    const Size& size = getContentSize();
    title_->setPosition(Vec2(size.width / 2, size.height / 2));
    Node::addChild(title_);
}

void Button::setTitleText(const std::string& text) {
    ensureTitle();
    if (title_) title_->setString(text);
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    ensureTitle();
    if (title_) title_->setSystemFontSize(size);
}

void Button::setTitleFontName(const std::string& font) {
    titleFont_ = font;
    ensureTitle();
    if (title_) title_->setSystemFontName(font);
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    ensureTitle();
    if (title_) title_->setTextColor(Color4B(color));
}

}  // namespace eng::ui
