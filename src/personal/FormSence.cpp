/*
 * Runs one form screen whose look, boxes, request and way back come from its config. Setting up
 * builds the boxes, the buttons and a hidden dialog; a click on commit gathers the texts, stores
 * or clears them on the device, queues the request and then shows the dialog. From then on the
 * visible dialog means that the form was sent, which switches the click handler from the form's
 * own buttons to the one in the dialog. The ticket of the queued request links sending to the
 * delivery line, which is refreshed from the outbox.
 */
#include "personal/FormSence.h"

#include "common/GameUtil.h"
#include "personal/AppPackage.h"
#include "personal/FormRequest.h"
#include "personal/Outbox.h"
#include "report/ActivityLog.h"
#include "report/ReportPictures.h"

using namespace eng;

bool FormSence::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    UserDefault* store = UserDefault::getInstance();
    userId = store->getStringForKey("user_id", "");

    addBackground(config.background);
    if (config.identityLabel) {
        std::snprintf(buf, sizeof buf, "%s%s", "ID:", userId.c_str());
        if (Label* id = addLabel(buf, 36, config.identityX, config.identityY)) {
            // Anchored at its left edge, so identityX is where the text starts and a longer id
            // grows to the right.
            id->setAnchorPoint(Vec2(0, 0.5f));
            id->setVisible(config.identityVisible);
        }
    }
    if (config.backSprite) backSprite = addSprite("btn_fallback4.png", 93, 90);
    if (config.titleSprite) addSprite(config.titleSprite, 50, config.titleSpriteY, 0.5f);
    if (config.titleKey) addLabel(text(config.titleKey), 60, 50, config.titleKeyY);
    if (config.noticeKey) {
        Label* notice = Label::createWithSystemFont(text(config.noticeKey), "Arial", 54, Size(1200, 400),
                                                    TextHAlignment::LEFT, TextVAlignment::TOP);
        if (notice) {
            notice->setTextColor(Color4B(0, 0, 0, 255));
            notice->setPosition(pct(50, 40));
            scaleToWindow(notice, 0.5f);
            addChild(notice);
        }
    }
    if (config.content.present) {
        contentBox = makeBox(config.content, text(config.content.placeholderKey));
        if (contentBox && config.content.prefillKey)
            contentBox->setText(store->getStringForKey(config.content.prefillKey, ""));
    }
    if (config.contact.present) {
        contactBox = makeBox(config.contact, text(config.contact.placeholderKey));
        if (contactBox && config.contact.prefillKey)
            contactBox->setText(store->getStringForKey(config.contact.prefillKey, ""));
    }
    // Delegates are set after the prefill, so a prefilled correction starts with its
    // commit button asleep until the text is edited.
    if (contentBox) contentBox->setDelegate(this);
    if (contactBox) contactBox->setDelegate(this);

    auto makeButton = [this](const char* file, int tag, float xPercent) {
        ui::Button* button = ui::Button::create(file);
        if (!button) return button;
        button->setTag(tag);
        button->setPosition(pct(xPercent, 10));
        scaleToWindow(button, 0.75f);
        button->addTouchEventListener([this](Ref* sender, ui::TouchEventType type) { onButtonClicked(sender, type); });
        addChild(button);
        return button;
    };
    commitBtn = makeButton(config.commitImage, 1, config.commitX);
    // A form without a content box has to start enabled, because editBoxTextChanged, the only
    // place that enables the button later, needs that box.
    if (commitBtn) commitBtn->setEnabled(config.commitEnabledAtStart);
    leaveBtn = makeButton(config.leaveImage, 2, config.leaveX);

    initDialog();
    registerTouchAndKeys();
    schedule(2.0f);
    return true;
}

ui::EditBox* FormSence::makeBox(const FormBox& box, const std::string& placeholder) {
    ui::EditBox* edit = ui::EditBox::create(Size(box.width, box.height), box.background);
    if (!edit) return nullptr;
    edit->setFont("Marker Felt", 30);
    edit->setFontColor(Color3B::BLACK);
    edit->setPlaceHolder(placeholder);
    // A grey dark enough to read on the white box (4.5:1 and more), still lighter than typed text.
    edit->setPlaceholderFontColor(Color3B(90, 90, 90));
    edit->setPlaceholderFontSize(box.placeholderSize);
    edit->setMaxLength(box.maxLength);
    edit->setInputMode(box.singleLine ? ui::EditBox::InputMode::SINGLE_LINE : ui::EditBox::InputMode::ANY);
    edit->setPosition(pct(box.x, box.y));
    scaleToWindow(edit, box.factor);
    // A hidden box is still created and added, so its prefilled text is read and sent by
    // commitRequest like typed text.
    edit->setVisible(!box.hidden);
    addChild(edit);
    return edit;
}

void FormSence::initDialog() {
    dialog = createDialogLayer();
    if (!dialog) return;
    Sprite* bg = Sprite::create(config.dialogBackground);
    if (!bg) bg = Sprite::create();
    if (bg) {
        bg->setPosition(dialogPct(50, config.dialogBackgroundY));
        bg->setScale(0.9f);
        dialog->addChild(bg);
    }
    dialogBackBtn = ui::Button::create("comment_btn_back.png");
    if (dialogBackBtn) {
        dialogBackBtn->setTag(3);
        dialogBackBtn->setPosition(dialogPct(50, config.dialogBackY));
        dialogBackBtn->setScale(0.9f);
        dialogBackBtn->addTouchEventListener(
            [this](Ref* sender, ui::TouchEventType type) { onButtonClicked(sender, type); });
        dialog->addChild(dialogBackBtn);
    }
    // Under the panel, light on a dark band: the form's own buttons show through the dim
    // backdrop there, and the line must not read as their captions.
    deliveryBand = LayerColor::create(Color4B(38, 28, 66, 245), 0, 0);
    // Added before the label so that it is drawn behind it; showDelivery gives it its size once
    // there is a text to measure.
    if (deliveryBand) {
        deliveryBand->setVisible(false);
        dialog->addChild(deliveryBand);
    }
    deliveryLabel = Label::createWithSystemFont("", "Arial", 36);
    if (deliveryLabel) {
        deliveryLabel->setTextColor(Color4B(255, 255, 255, 255));
        outlineLikeTheArt(deliveryLabel);
        deliveryLabel->setPosition(dialogPct(50, 11));
        deliveryLabel->setScale(0.5f);
        deliveryLabel->setVisible(false);
        dialog->addChild(deliveryLabel);
    }
}

// Maps the outbox status of the last ticket to a line of text. A status without a key hides both
// the line and its band, so the message goes away once it no longer applies.
void FormSence::showDelivery() {
    if (!deliveryLabel) return;
    const char* key = nullptr;
    switch (Outbox::get().status(ticket)) {
        case Outbox::Status::Waiting: key = "form_delivery_waiting"; break;
        case Outbox::Status::Undelivered: key = "form_delivery_failed"; break;
        default: break;  // taken, or on its way without a copy to keep
    }
    deliveryLabel->setString(key ? text(key) : std::string());
    deliveryLabel->setVisible(key != nullptr);
    if (!deliveryBand) return;
    deliveryBand->setVisible(key != nullptr);
    // The content size is measured before scaling, so it is multiplied by the label's scale of
    // 0.5: a 400 x 40 text covers 200 x 20 and gets a band of 228 x 32. From here on this local
    // name also hides the text() method used above.
    const Size text = deliveryLabel->getContentSize() * deliveryLabel->getScale();
    const Size band(text.width + 28, text.height + 12);
    deliveryBand->setContentSize(band);
    // The band is placed by its lower left corner and the label by its centre, so half the band is
    // taken off: 114 and 16 for a band of 228 x 32.
    deliveryBand->setPosition(deliveryLabel->getPosition() - Vec2(band.width / 2, band.height / 2));
}

void FormSence::update(float) {}

void FormSence::buttonSound() const {
    // With soundFollowsMusicSwitch off the sound plays whatever the switch says; with it on, only
    // while isSoundOpen is set.
    if (!config.soundFollowsMusicSwitch || GameUtil::isSoundOpen) playButtonSound();
}

void FormSence::goToParent() {
    if (config.back) goTo(config.back(), SceneTransition::Fade);
}

// Reads the boxes, updates the stored texts to suit the kind of form, and queues the matching
// pairs. A box the form lacks counts as an empty text, so the deletion form needs none.
void FormSence::commitRequest() {
    UserDefault* store = UserDefault::getInstance();
    const std::string content = contentBox ? contentBox->getText() : std::string();
    const std::string contact = contactBox ? contactBox->getText() : std::string();
    formpost::Pairs pairs;
    switch (config.body) {
        case FormConfig::Body::Comment:
            store->setStringForKey("user_comment", content);
            pairs = {{"packge", kAppPackage}, {"comment", content}, {"userid", userId}};
            break;
        case FormConfig::Body::Complaint:
            store->setStringForKey("user_jubao_content", content);
            store->setStringForKey("user_jubao_contact", contact);
            pairs = {{"packge", kAppPackage}, {"comment", content}, {"userid", userId}, {"contact", contact}};
            break;
        case FormConfig::Body::Deletion:
            store->setStringForKey("user_comment", "");
            store->setStringForKey("user_jubao_content", "");
            store->setStringForKey("user_jubao_contact", "");
            // The learning record goes with the account, and so do the parent's page's
            // saved pictures of it.
            ActivityLog::get().clearAll(false);
            ReportPictures::removeAll();
            pairs = {{"packge", kAppPackage}, {"userid", userId}};
            break;
    }
    ticket = formpost::post(config.path, pairs);
}

void FormSence::onHttpRequestCompleted(Ref*, Ref*) {}

void FormSence::onButtonClicked(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    const int tag = static_cast<Node*>(sender)->getTag();
    // Read before any branch acts, since committing makes the dialog visible. Tags 1 and 2 count
    // only before sending and tag 3 only after it.
    const bool sent = isDialogShown();
    if (tag == 1 && !sent) {
        buttonSound();
        commitRequest();
        if (commitBtn) commitBtn->setEnabled(false);
        if (contentBox) contentBox->setEnabled(false);
        if (contactBox) contactBox->setEnabled(false);
        if (dialog) dialog->setVisible(true);
        // The form's own buttons are done with once the dialog covers them; left to show
        // through the backdrop, they would sit under the delivery line.
        if (commitBtn) commitBtn->setVisible(false);
        if (leaveBtn) leaveBtn->setVisible(false);
        showDelivery();
        // Asked again every 0.1 seconds, because the request may still be waiting when
        // commitRequest returns and its status can change while the dialog is open.
        schedule([this](float) { showDelivery(); }, 0.1f, "delivery");
    } else if (tag == 2 && !sent) {
        buttonSound();
        goToParent();
    } else if (tag == 3 && sent) {
        buttonSound();
        goToParent();
    }
}

void FormSence::editBoxEditingDidBegin(ui::EditBox*) {
    if (!contentBox) return;
    contentBox->setFontSize(editFontSize);
    if (config.complaintFontSizes) contentBox->setPlaceholderFontSize(placeholderFontSize);
}

// Only the content decides, whichever box changed: in a prefilled complaint, editing just the
// contact wakes the button because the content is not empty, while clearing the content puts it to
// sleep.
void FormSence::editBoxTextChanged(ui::EditBox*, const std::string&) {
    if (commitBtn && contentBox) commitBtn->setEnabled(!contentBox->getText().empty());
}

void FormSence::editBoxReturn(ui::EditBox*) {}

bool FormSence::onTouchBegan(Touch* touch, Event*) {
    // Ignored once the dialog is up, which leaves the dialog's own button as the way back by
    // touch.
    if (backSprite && !isDialogShown() && hit(backSprite, touch->getLocation())) {
        buttonSound();
        goToParent();
    }
    return true;
}

// Does not look at the dialog, so it leaves the same way before and after sending.
void FormSence::keyback() {
    buttonSound();
    goToParent();
}
