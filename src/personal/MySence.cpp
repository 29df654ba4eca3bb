/*
 * Shows a menu of six buttons and sends each tap to its destination. init builds the buttons from
 * a table and gives each a tag; onButtonClicked switches on that tag, so table order and case
 * numbers must change together. Five tags change the scene and one opens a web page outside the
 * app while this scene stays. The back sprite is handled apart from the buttons, through
 * onTouchBegan and keyback.
 */
#include "personal/MySence.h"

#include "app/Routes.h"
#include "common/GameUtil.h"
#include "common/Settings.h"
#include "engine/platform/Platform.h"

using namespace eng;

Scene* MySence::createScene() { return makeSceneWith<MySence>(); }

MySence* MySence::create() { return createAndInit<MySence>(); }

std::string MySence::sdkListUrl() { return Settings::get().docHost + kSdkListPath; }

bool MySence::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();

    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (const char* file : {"my_bg.png", "btn_fallback4.png"})
        if (!cache->getTextureForKey(file)) cache->addImage(file);
    addBackground("my_bg.png");
    backBtn = addSprite("btn_fallback4.png", 93, 90);

    struct Entry {
        const char* key;
        float x, y, titleSize;
    };
    // Text key, position in percent of the window, title size. The entry at index i gets tag i +
    // 1, so "my_btn_grxxqd" at index 3 has tag 4 and opens the collected information.
    static const Entry entries[6] = {{"my_btn_yjfk", 30, 60, 40},    {"my_btn_xxzx", 30, 40, 40},
                                     {"my_btn_xxgz", 30, 20, 40},    {"my_btn_grxxqd", 70, 60, 35},
                                     {"my_btn_sdkgxqd", 70, 40, 35}, {"my_btn_chtyyszc", 70, 20, 35}};
    for (int i = 0; i < 6; ++i) {
        ui::Button* button = ui::Button::create("my_btn_bg.png");
        // A button that cannot be created leaves its slot null, so getButton returns null for that
        // tag while the others keep their numbers.
        if (!button) continue;
        button->setTag(i + 1);
        button->setTitleText(text(entries[i].key));
        button->setTitleFontSize(entries[i].titleSize);
        button->setPosition(pct(entries[i].x, entries[i].y));
        scaleToWindow(button, 0.5f);
        button->addTouchEventListener([this](Ref* sender, ui::TouchEventType type) { onButtonClicked(sender, type); });
        addChild(button);
        buttons[i] = button;
    }
    registerTouchAndKeys();
    schedule(2.0f);
    return true;
}

void MySence::update(float) {}

void MySence::onButtonClicked(Ref* sender, ui::TouchEventType type) {
    // One tap reports several touch events; acting on the end alone keeps it from changing the
    // scene more than once.
    if (type != ui::TouchEventType::ENDED) return;
    if (GameUtil::isSoundOpen) playButtonSound();
    switch (static_cast<Node*>(sender)->getTag()) {
        case 1: goTo(Routes::commentForm(), SceneTransition::Fade); break;
        case 2: goTo(Routes::accountDeletion(), SceneTransition::Fade); break;
        case 3: goTo(Routes::correctionHub(), SceneTransition::Fade); break;
        case 4: goTo(Routes::collectedInfo(), SceneTransition::Fade); break;
        case 5: Platform::openURL(sdkListUrl()); break;
        case 6: goTo(Routes::consentWithdrawal(), SceneTransition::Fade); break;
        default: break;
    }
}

bool MySence::onTouchBegan(Touch* touch, Event*) {
    if (hit(backBtn, touch->getLocation())) keyback();
    return true;
}

void MySence::keyback() {
    playButtonSound();
    goTo(Routes::menu(), SceneTransition::FlipX);
}
