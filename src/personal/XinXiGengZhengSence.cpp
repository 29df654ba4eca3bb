/*
 * Shows a notice with two buttons and a back sprite, and sends the player on to another scene.
 * init() builds the nodes and gives each button a tag, which onButtonClicked() reads to choose the
 * route. The back sprite is not a button: onTouchBegan() hit-tests it and calls keyback().
 */
#include "personal/XinXiGengZhengSence.h"

#include "app/Routes.h"
#include "common/GameUtil.h"

using namespace eng;

Scene* XinXiGengZhengSence::createScene() { return makeSceneWith<XinXiGengZhengSence>(); }

XinXiGengZhengSence* XinXiGengZhengSence::create() { return createAndInit<XinXiGengZhengSence>(); }

bool XinXiGengZhengSence::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();

    addBackground("comment_bg.png");
    backBtn = addSprite("btn_fallback4.png", 93, 90);
    addSprite("comment_update_title.png", 50, 78, 0.5f);
    Label* notice = Label::createWithSystemFont(text("update_acount_content"), "Arial", 44, Size(1500, 400),
                                                TextHAlignment::LEFT, TextVAlignment::TOP);
    if (notice) {
        notice->setTextColor(Color4B(0, 0, 0, 255));
        notice->setPosition(pct(50, 47.5f));
        scaleToWindow(notice, 0.5f);
        addChild(notice);
    }
    // The tag is what ties a button to its route, so another button needs its own tag here and a
    // branch in onButtonClicked(). When the button cannot be created the null pointer is handed
    // on, so feedbackBtn or complaintBtn can be null.
    auto makeButton = [this](const char* key, int tag, float yPercent) {
        ui::Button* button = ui::Button::create("my_btn_bg.png");
        if (!button) return button;
        button->setTag(tag);
        button->setTitleText(text(key));
        button->setTitleFontSize(40);
        button->setPosition(pct(50, yPercent));
        scaleToWindow(button, 0.5f);
        button->addTouchEventListener([this](Ref* sender, ui::TouchEventType type) { onButtonClicked(sender, type); });
        addChild(button);
        return button;
    };
    feedbackBtn = makeButton("update_acount_btn_yjfk", 1, 42);
    complaintBtn = makeButton("update_acount_btn_tsjb", 2, 27);
    registerTouchAndKeys();
    schedule(2.0f);
    return true;
}

void XinXiGengZhengSence::update(float) {}

void XinXiGengZhengSence::onButtonClicked(Ref* sender, ui::TouchEventType type) {
    // The listener receives the other stages of a press too; without this test the sound and the
    // scene change would come before the finger is lifted.
    if (type != ui::TouchEventType::ENDED) return;
    if (GameUtil::isSoundOpen) playButtonSound();
    int tag = static_cast<Node*>(sender)->getTag();
    if (tag == 1) goTo(Routes::commentCorrection(), SceneTransition::Fade);
    else if (tag == 2) goTo(Routes::complaintCorrection(), SceneTransition::Fade);
}

bool XinXiGengZhengSence::onTouchBegan(Touch* touch, Event*) {
    if (hit(backBtn, touch->getLocation())) keyback();
    return true;
}

void XinXiGengZhengSence::keyback() {
    playButtonSound();
    goTo(Routes::personalCentre(), SceneTransition::FlipX);
}
