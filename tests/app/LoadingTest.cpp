// Start-up: the loading screen counts every load report and hands over to the menu
// after exactly the 111th, whatever the art on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/AppFixture.h"
#include "app/AppDelegate.h"
#include "app/LoadingSence.h"
#include "engine/Engine.h"
#include "engine/testing/Driver.h"

class Loading : public AppFixture {};

TEST_F(Loading, PercentageIsTruncatedFromTheFirstToTheLastReport) {
    driver().start();
    // A second loading layer outside the scene graph, driven by hand; its own queued
    // loads report later and must not reach it once it is gone.
    LoadingSence* loading = LoadingSence::create();
    ASSERT_NE(loading, nullptr);
    loading->retain();
    EXPECT_EQ(loading->getTotalCount(), 111);
    const std::map<int, std::string> expected = {{1, "0%"}, {2, "1%"}, {56, "50%"}, {110, "99%"}, {111, "100%"}};
    for (int report = 1; report <= 111; ++report) {
        loading->loadingCallBack(nullptr);
        auto it = expected.find(report);
        if (it != expected.end()) {
            EXPECT_EQ(loading->getProgressText(), it->second) << "report " << report;
        }
    }
    loading->release();
    ASSERT_TRUE(runUntilScreen("MenuSence"));
    driver().advance(1.0);
    EXPECT_FALSE(driver().appEnded());
}

TEST_F(Loading, HandsOverAfterExactly111ReportsAndIgnoresBack) {
    driver().start();
    auto* loading = layer<LoadingSence>();
    if (!loading) {
        driver().frame();
        loading = layer<LoadingSence>();
    }
    ASSERT_NE(loading, nullptr);
    loading->retain();
    driver().back();
    driver().runUntil([&] { return driver().screenName() == "MenuSence"; }, 20.0);
    EXPECT_EQ(driver().screenName(), "MenuSence");
    EXPECT_FALSE(driver().appEnded()) << "Back during loading must do nothing";
    // "menubg.png" is asked for twice; both requests report.
    EXPECT_EQ(loading->getReceivedCount(), 111);
    EXPECT_EQ(loading->getProgressText(), "100%");
    driver().advance(1.0);
    EXPECT_EQ(loading->getReceivedCount(), 111);
    loading->release();
}

TEST_F(Loading, TheMenuIsBuiltFromPicturesDecodedWhileLoading) {
    eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache();
    driver().start();
    const unsigned long atLoading = cache->getSyncDecodeCount();
    ASSERT_TRUE(runUntilScreen("MenuSence"));
    driver().advance(1.0);
    EXPECT_EQ(cache->getSyncDecodeCount(), atLoading) << "the menu decoded pictures of its own";
}

TEST(LoadingWithoutArt, EveryImageMissingStillReachesTheMenu) {
    namespace fs = std::filesystem;
    fs::path empty = fs::temp_directory_path() / ("plumtally-noart-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    eng::DriverOptions options;
    options.assetsDir = empty.string();
    eng::Driver driver(options, [] { return std::unique_ptr<eng::Application>(std::make_unique<AppDelegate>()); });
    driver.start();
    driver.runUntil([&] { return driver.screenName() == "MenuSence"; }, 20.0);
    EXPECT_EQ(driver.screenName(), "MenuSence");
    driver.advance(3.0);  // the menu runs on empty sprites
    EXPECT_FALSE(driver.appEnded());
    fs::remove_all(empty);
}
