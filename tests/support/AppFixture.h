// AppFixture: a GoogleTest fixture that runs the real app headless on virtual time.
//
//   class MyTest : public AppFixture {};
//   TEST_F(MyTest, Something) {
//       startToMenu();                       // loading done, MenuSence running
//       show(GateSence::createScene(3));     // any scene, directly, no transition
//       driver().tap(93, 90);                // input and observations: eng::Driver
//       restartApp();                        // a new app instance, same data folder
//   }
//
// Each test gets a fresh temporary data folder (the writable folder and the key-value
// store) and the asset pack named by PLUMTALLY_ASSETS. What it offers:
//   driver()                  the eng::Driver (tap, advance, texts, takeLog, store, ...)
//   startToMenu(consent)      starts the app and runs until MenuSence is the screen; with
//                             consent true (default) the store says consent was given, so
//                             the first-start dialog does not show
//   show(scene)               replaces the running scene with `scene` and runs frames until
//                             it is the running scene; returns false on a time-out. Build
//                             the scene after startToMenu(): scenes read the window size,
//                             the text table and the store when they are created
//   restartApp()              a new app instance on the same data folder (like a new
//                             process); runs until the menu when `toMenu` is true
//   runUntilScreen(name, s)   runs until the screen with that class name is up and its
//                             transition has ended (input reaches it); false on time-out
//   layer<T>()                the running screen's layer as T, or null
//   setInt/setBool/setString  write the store; the app is started first if it is not
//                             running yet (loading takes frames, so values set right
//                             after the start are there when the menu is built)
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"

class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    explicit AppFixture(eng::DriverOptions options);  // another window size, clock start, ...
    ~AppFixture() override;

    eng::Driver& driver() { return *driver_; }

    void startToMenu(bool consentGiven = true);
    bool show(eng::Scene* scene, double maxSeconds = 5.0);
    void restartApp(bool toMenu = true);
    bool runUntilScreen(const std::string& screenName, double maxSeconds = 10.0);

    template <class T>
    T* layer() const {
        return dynamic_cast<T*>(driver_->runningLayer());
    }

    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);

private:
    void ensureStarted();
    std::unique_ptr<eng::Driver> driver_;
    bool started_ = false;
};
