// Slider: a bar, the part of the progress image up to the knob, and the knob. The
// percent runs from 0 to the maximum (not necessarily 100); a tap on the bar jumps
// there and a drag follows the finger, both reporting ON_PERCENTAGE_CHANGED.
#include <algorithm>
#include <cmath>

#include "engine/core/Texture.h"
#include "engine/ui/Slider.h"

namespace eng::ui {

Slider* Slider::create() { return createAndInit<Slider>(); }

// The images are loaded only once create() has returned a slider, because the loaders write to the
// sprites that init() makes. A null result is handed on to the caller.
Slider* Slider::create(const std::string& bar, const std::string& knob) {
    Slider* slider = create();
    if (slider) {
        slider->loadBarTexture(bar);
        slider->loadSlidBallTextures(knob);
    }
    return slider;
}

bool Slider::init() {
    if (!Widget::init()) return false;
    anchor_ = Vec2::ANCHOR_MIDDLE;
    bar_ = Sprite::create();
    progress_ = Sprite::create();
    ball_ = Sprite::create();
    if (!bar_ || !progress_ || !ball_) return false;
    // Anchored at the left middle, so the cut progress image keeps its left end at x = 0 and grows
    // to the right as the percent rises.
    progress_->setAnchorPoint(Vec2(0, 0.5f));
    Node::addChild(bar_, -3);
    Node::addChild(progress_, -2);
    Node::addChild(ball_, -1);
    return true;
}

// An empty name clears the image. The slider takes its size from the bar image, so everything is
// placed again after a change.
void Slider::loadBarTexture(const std::string& file, TextureResType) {
    bar_->setTexture(file.empty() ? nullptr : TextureCache::getInstance()->addImage(file));
    relayout();
}

void Slider::loadProgressBarTexture(const std::string& file, TextureResType) {
    progress_->setTexture(file.empty() ? nullptr : TextureCache::getInstance()->addImage(file));
    relayout();
}

// Only the names are kept here; updateBall() picks one of them by state, and the normal image
// stands in for an empty pressed or disabled name.
void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType) {
    ballNormal_ = normal;
    ballPressed_ = pressed;
    ballDisabled_ = disabled;
    updateBall();
    relayout();
}

void Slider::setMaxPercent(int max) {
    // The maximum is at least 1 because relayout() divides by it. The percent is then pulled into
    // the new range: 80 with a new maximum of 50 becomes 50.
    maxPercent_ = std::max(1, max);
    percent_ = std::clamp(percent_, 0, maxPercent_);
    relayout();
}

// Sets the value without reporting it. ON_PERCENTAGE_CHANGED comes from the touch handlers, so a
// listener may call this without setting off another event.
void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, maxPercent_);
    relayout();
}

void Slider::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    if (!enabled) setHighlighted(false);
    // Comes last because the image is chosen from the enabled and highlighted flags.
    updateBall();
}

void Slider::updateBall() {
    if (!ball_) return;
    std::string file = ballNormal_;
    // Disabled wins over pressed.
    if (!enabled_ && !ballDisabled_.empty()) file = ballDisabled_;
    else if (highlighted_ && !ballPressed_.empty()) file = ballPressed_;
    Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    // A pressed or disabled image that cannot be loaded falls back to the normal one, so the knob
    // does not vanish.
    if (!texture && !file.empty() && file != ballNormal_ && !ballNormal_.empty())
        texture = TextureCache::getInstance()->addImage(ballNormal_);
    if (texture != ball_->getTexture()) ball_->setTexture(texture);
}

// Derives size and positions from the images and the percent. With a 200 x 20 bar, a 100 x 10
// progress image and 25 of 100 percent, the progress image is cut to 25 wide and scaled by 2, so
// it ends at x = 50, where the knob's centre sits.
void Slider::relayout() {
    if (!bar_) return;
    Texture2D* barTexture = bar_->getTexture();
    Size size = barTexture ? barTexture->getContentSize() : Size::ZERO;
    if (size == Size::ZERO && progress_->getTexture()) size = progress_->getTexture()->getContentSize();
    Widget::setContentSize(size);
    const float fraction = float(percent_) / float(maxPercent_);
    bar_->setPosition(Vec2(size.width / 2, size.height / 2));
    if (Texture2D* t = progress_->getTexture()) {
        // The progress image is cut, not squeezed, at the knob.
        const Size own = t->getContentSize();
        progress_->setTextureRect(Rect(0, 0, own.width * fraction, own.height));
        // The scale comes from the full image width, not the cut one; otherwise the cut part would
        // be stretched over the whole bar.
        progress_->setScaleX(size.width > 0 && own.width > 0 ? size.width / own.width : 1);
        progress_->setScaleY(size.height > 0 && own.height > 0 ? size.height / own.height : 1);
    }
    progress_->setPosition(Vec2(0, size.height / 2));
    ball_->setPosition(Vec2(size.width * fraction, size.height / 2));
}

// With a bar 10 high and a knob 30 high, extra is 10 and touches count from y = -10 to 20. The
// knob's own box is tested as well, since at either end it sticks out past the bar.
bool Slider::hitTest(const Vec2& worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    const float knobH = ball_ ? ball_->getContentSize().height : 0;
    // The bar is often thinner than the knob: the knob's height counts along the bar.
    const float extra = std::max(0.0f, (knobH - size.height) / 2);
    if (Rect(0, -extra, size.width, size.height + 2 * extra).containsPoint(p)) return true;
    return ball_ && ball_->getBoundingBox().containsPoint(p);
}

void Slider::percentFromWorld(const Vec2& worldPoint) {
    const float width = getContentSize().width;
    if (width <= 0) return;
    const float x = convertToNodeSpace(worldPoint).x;
    const float fraction = std::clamp(x / width, 0.0f, 1.0f);
    // Rounds to the nearest whole step: x = 150 on a bar 200 wide with a maximum of 10 gives 7.5,
    // which becomes 8.
    setPercent(int(std::lround(fraction * float(maxPercent_))));
}

void Slider::fireSlider(EventType type) {
    if (!sliderCallback_) return;
    retain();
    // The copy keeps the running function alive if the listener replaces the callback, and
    // retain() does the same for the slider.
    auto callback = sliderCallback_;
    callback(this, type);
    release();
}

// Follows one finger at a time. Unlike Widget's handler it does not pass the touch to an enclosing
// list. The percent is set before the callbacks run, so they read the new value, and the change is
// reported on every accepted press, even if the percent stays the same.
bool Slider::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (touchId_ >= 0 || !canReact() || !hitTest(p)) return false;
    touchId_ = touch->getID();
    touchBegan_ = touchMoved_ = p;
    retain();
    setHighlighted(true);
    updateBall();
    percentFromWorld(p);
    fireSlider(EventType::ON_SLIDEBALL_DOWN);
    fireSlider(EventType::ON_PERCENTAGE_CHANGED);
    fire(TouchEventType::BEGAN);
    release();
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event*) {
    touchMoved_ = touch->getLocation();
    if (!canReact()) return;
    retain();
    const int before = percent_;
    percentFromWorld(touchMoved_);
    // Compares whole percents, so a move within one step raises only MOVED.
    if (percent_ != before) fireSlider(EventType::ON_PERCENTAGE_CHANGED);
    fire(TouchEventType::MOVED);
    release();
}

// The percent stays as the last move left it; the lifting point is not evaluated.
void Slider::onTouchEnded(Touch* touch, Event*) {
    touchId_ = -1;
    touchEnded_ = touch->getLocation();
    retain();
    setHighlighted(false);
    updateBall();
    fireSlider(EventType::ON_SLIDEBALL_UP);
    fire(TouchEventType::ENDED);
    release();
}

// A cancelled drag keeps the percent it reached and does not go back to the value before the
// press.
void Slider::onTouchCancelled(Touch* touch, Event*) {
    touchId_ = -1;
    touchEnded_ = touch->getLocation();
    retain();
    setHighlighted(false);
    updateBall();
    fireSlider(EventType::ON_SLIDEBALL_CANCEL);
    fire(TouchEventType::CANCELED);
    release();
}

}  // namespace eng::ui
