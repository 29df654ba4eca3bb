// The play-time settings screen: slider, minutes label, gate choice; only save stores.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/Engine.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/Slider.h"
#include "menu/FangChenMiSetSence.h"

class PlayTimeSettings : public AppFixture {
protected:
    // May return null when the screen did not come up: a fatal check needs a function without a
    // return value, so the callers have to assert the pointer before using it.
    FangChenMiSetSence* openSettings() {
        startToMenu();
        EXPECT_TRUE(show(FangChenMiSetSence::createScene()));
        return layer<FangChenMiSetSence>();
    }
    // Read from the loaded texts, so the label checks hold whatever the unit is called there.
    std::string unit() const { return eng::Configuration::getInstance()->getString("parentgate_fcm_time_fenzhong"); }
    // Drags the slider's knob region to a window x in percent.
    void dragSliderTo(FangChenMiSetSence* s, float xPercent) {
        // The centre comes in window units of 800 by 480, while drag takes percent: dividing by 8
        // and 4.8 turns 400, 240 into 50, 50. The height stays the same, so the drag is purely
        // sideways.
        eng::Vec2 c = driver().worldCenterOf(s->getSlider());
        driver().drag({c.x / 8.0f, c.y / 4.8f}, {xPercent, c.y / 4.8f}, 0.3);
    }
};

TEST_F(PlayTimeSettings, NothingStoredShows90MinutesAndTheFirstChoice) {
    FangChenMiSetSence* s = openSettings();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getSlider()->getMaxPercent(), 170);
    // The slider counts from 0 but the shortest time is 10 minutes, so the label shows the percent
    // plus 10: 80 gives 90, and the maximum of 170 gives 180.
    EXPECT_EQ(s->getSlider()->getPercent(), 80);
    EXPECT_EQ(s->getMinutesLabel()->getString(), "(90" + unit() + ") ");
    EXPECT_EQ(s->getRadioGroup()->getSelectedButtonIndex(), 0);
    EXPECT_FALSE(s->getRadioGroup()->getRadioButtonByIndex(1)->isSelected());
    EXPECT_FALSE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying()) << "the screen is silent";
}

TEST_F(PlayTimeSettings, SliderEndsShowTenAndOneHundredEightyMinutesAndSaveStoresThem) {
    FangChenMiSetSence* s = openSettings();
    ASSERT_NE(s, nullptr);
    // Dragging close to the window's edges brings the knob to its ends, so the checks need no
    // exact knob position.
    dragSliderTo(s, 1);
    EXPECT_EQ(s->getSlider()->getPercent(), 0);
    EXPECT_EQ(s->getMinutesLabel()->getString(), "(10" + unit() + ") ");
    dragSliderTo(s, 99);
    EXPECT_EQ(s->getSlider()->getPercent(), 170);
    EXPECT_EQ(s->getMinutesLabel()->getString(), "(180" + unit() + ") ");

    driver().tapAt(driver().worldCenterOf(s->getRadioGroup()->getRadioButtonByIndex(1)));
    EXPECT_EQ(s->getRadioGroup()->getSelectedButtonIndex(), 1);
    driver().tap(65, 11);  // save
    EXPECT_TRUE(runUntilScreen("MenuSence", 3.0));
    // The slider's value is stored, not the minutes: 170 stands for 180 minutes, and a reader of
    // this key has to add the 10.
    EXPECT_EQ(driver().store()["user_selectedd_percent"], "170");
    EXPECT_EQ(driver().store()["user_selectedd_parent_allow"], "1");
    EXPECT_TRUE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying()) << "menu music again";

    // A new screen fills itself from the store. The pointer must be fetched again, since the old
    // one belongs to the screen that was left.
    show(FangChenMiSetSence::createScene());
    s = layer<FangChenMiSetSence>();
    EXPECT_EQ(s->getSlider()->getPercent(), 170);
    EXPECT_EQ(s->getRadioGroup()->getSelectedButtonIndex(), 1);
}

TEST_F(PlayTimeSettings, CancelAndBackStoreNothing) {
    for (bool useBack : {false, true}) {
        SCOPED_TRACE(useBack ? "Back key" : "cancel button");
        FangChenMiSetSence* s = openSettings();
        ASSERT_NE(s, nullptr);
        // Both controls are moved away from their start values first; otherwise a screen that
        // stored them on leaving could go unnoticed.
        dragSliderTo(s, 1);
        driver().tapAt(driver().worldCenterOf(s->getRadioGroup()->getRadioButtonByIndex(1)));
        driver().takeLog();
        if (useBack)
            driver().back();
        else
            driver().tap(35, 11);
        // Back sounds like the cancel button here, whereas on the menu it ends the app silently.
        EXPECT_EQ(eventsWith(driver().takeLog(), "effect", "ef_btn.mp3").size(), 1u);
        EXPECT_TRUE(runUntilScreen("MenuSence", 3.0));
        auto store = driver().store();
        // The keys must be absent altogether; even writing the default values would count as
        // storing. This also leaves the second pass with an untouched store.
        EXPECT_EQ(store.count("user_selectedd_percent"), 0u);
        EXPECT_EQ(store.count("user_selectedd_parent_allow"), 0u);
    }
}
