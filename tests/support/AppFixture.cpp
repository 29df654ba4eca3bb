#include "AppFixture.h"

#include "app/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/storage/UserDefault.h"

AppFixture::AppFixture() : AppFixture(eng::DriverOptions{}) {}

AppFixture::AppFixture(eng::DriverOptions options) {
    driver_ = std::make_unique<eng::Driver>(std::move(options), [] {
        return std::unique_ptr<eng::Application>(std::make_unique<AppDelegate>());
    });
}

AppFixture::~AppFixture() = default;

void AppFixture::startToMenu(bool consentGiven) {
    ensureStarted();
    // The menu reads the start count when it is built, after loading; a count above 0
    // means consent was asked and given before.
    if (consentGiven && eng::UserDefault::getInstance()->getIntegerForKey("appUseTime_new", 0) == 0)
        setInt("appUseTime_new", 1);
    ASSERT_TRUE(runUntilScreen("MenuSence")) << "still on " << driver_->screenName();
}

bool AppFixture::show(eng::Scene* scene, double maxSeconds) {
    // The scene was built before this call, so the app must already be past loading
    // (the loading screen would replace it with the menu).
    if (!started_ || driver_->screenName() == "LoadingSence") {
        ADD_FAILURE() << "show() needs a running app past loading: call startToMenu() first";
        return false;
    }
    if (!scene) return false;
    eng::Director::getInstance()->replaceScene(scene);
    driver_->runUntil([&] { return driver_->runningScene() == scene; }, maxSeconds);
    return driver_->runningScene() == scene;
}

void AppFixture::restartApp(bool toMenu) {
    driver_->restart();
    started_ = true;
    if (toMenu) {
        ASSERT_TRUE(runUntilScreen("MenuSence")) << "still on " << driver_->screenName();
    }
}

bool AppFixture::runUntilScreen(const std::string& screenName, double maxSeconds) {
    // Input is not delivered during a transition, so wait for it to end as well.
    auto arrived = [&] {
        return driver_->screenName() == screenName && !eng::Director::getInstance()->isInTransition();
    };
    driver_->runUntil(arrived, maxSeconds);
    return arrived();
}

void AppFixture::ensureStarted() {
    // The store lives in the driver's data folder only once the app has launched.
    if (!started_) {
        driver_->start();
        started_ = true;
    }
}

void AppFixture::setInt(const std::string& key, int value) {
    ensureStarted();
    eng::UserDefault::getInstance()->setIntegerForKey(key, value);
}
void AppFixture::setBool(const std::string& key, bool value) {
    ensureStarted();
    eng::UserDefault::getInstance()->setBoolForKey(key, value);
}
void AppFixture::setString(const std::string& key, const std::string& value) {
    ensureStarted();
    eng::UserDefault::getInstance()->setStringForKey(key, value);
}
