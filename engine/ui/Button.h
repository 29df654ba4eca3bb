// A push button: normal, pressed and disabled images (nine-sliced when asked) and an
// optional title; without a pressed image it grows a little while pressed.
#pragma once
#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {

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

}  // namespace eng::ui
