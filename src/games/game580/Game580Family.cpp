#include "games/game580/Game580Family.h"

#include "common/GameUtil.h"
#include "games/game580/Game580GateSence.h"

using namespace eng;

void Game580Family::buildScreen(const Game580Screen& screen) {
    // Only the address is kept, so the row must outlive this screen.
    row = &screen;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    addBackground(screen.background);
    if (screen.backFromCache) {
        // This lookup does not load anything; it finds only a texture that is already cached.
        Texture2D* texture = Director::getInstance()->getTextureCache()->getTextureForKey(screen.backImage);
        backBtn = texture ? Sprite::createWithTexture(texture) : Sprite::create();
        if (backBtn) {
            backBtn->setPosition(pct(93, 90));
            scaleToWindow(backBtn);
            addChild(backBtn, screen.backZ);
        }
    } else {
        backBtn = addSprite(screen.backImage, 93, 90, 1.0f, screen.backZ);
    }
}

void Game580Family::playSound(const std::string& file) const {
    if (row && row->soundsFollowSwitch && !GameUtil::isEffectOpen) return;
    playEffect(file);
}

Label* Game580Family::addFontLabel(const std::string& str, float fontSize, float xPercent, float yPercent,
                                   const Color3B& color, float factor, int z) {
    Label* label = Label::createWithTTF(str, "fonts/huawenyuanti.ttf", fontSize);
    if (!label) return nullptr;
    label->setTextColor(Color4B(color));
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(pct(xPercent, yPercent));
    scaleToWindow(label, factor);
    addChild(label, z);
    return label;
}

void Game580Family::stopAllEffects() { AudioEngine::getInstance()->stopAllEffects(); }

bool Game580Family::leaveTo(const std::function<Scene*()>& build, SceneTransition kind, float duration) {
    if (leaving) return false;
    // Set before build() runs, so a call made from inside it is refused too.
    leaving = true;
    goTo(build(), kind, duration);
    return true;
}

void Game580Family::backToSelection(int id, SceneTransition kind, bool stopEffects) {
    if (leaving) return;
    if (stopEffects) stopAllEffects();
    playButton();
    const int page = selectionPage(id);
    leaveTo([page] { return Game580GateSence::createScene(page, true); }, kind);
}
