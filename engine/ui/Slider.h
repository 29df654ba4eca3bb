// A horizontal slider: a bar, its filled part and a knob dragged along it; reports the
// percentage as it changes.
#pragma once
#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {

// Touches become a percent in percentFromWorld(), which goes through setPercent() to relayout();
// that places the knob and cuts the progress image. The touch handlers replace those of Widget, so
// a press here is not passed on to an enclosing list view.
class Slider : public Widget {
public:
    // The callback gets no value with the event; it reads getPercent() from the sender.
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using ccSliderCallback = std::function<void(Ref* sender, EventType type)>;
    static Slider* create();
    static Slider* create(const std::string& bar, const std::string& knob);
    bool init() override;
    void loadBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    // This and the next two replace one name and pass the stored other two again, so those stay as
    // they were.
    void loadSlidBallTextureNormal(const std::string& file) { loadSlidBallTextures(file, ballPressed_, ballDisabled_); }
    void loadSlidBallTexturePressed(const std::string& file) { loadSlidBallTextures(ballNormal_, file, ballDisabled_); }
    void loadSlidBallTextureDisabled(const std::string& file) { loadSlidBallTextures(ballNormal_, ballPressed_, file); }
    void setMaxPercent(int max);
    int getMaxPercent() const { return maxPercent_; }
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setEnabled(bool enabled) override;
    void addEventListener(ccSliderCallback cb) { sliderCallback_ = std::move(cb); }
    // Widens the touch area to the knob's height and to the knob itself.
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
    // Child nodes created by init(), so the texture loaders and getters need init() to have
    // succeeded.
    Sprite* bar_ = nullptr; Sprite* progress_ = nullptr; Sprite* ball_ = nullptr;
    std::string ballNormal_, ballPressed_, ballDisabled_;
    // maxPercent_ is at least 1 and percent_ stays between 0 and maxPercent_; change them through
    // the setters, which also update the layout.
    int maxPercent_ = 100, percent_ = 0;
    ccSliderCallback sliderCallback_;
};

}  // namespace eng::ui
