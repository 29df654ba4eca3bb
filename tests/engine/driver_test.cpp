// The headless driver and its step files, on a tiny app defined here.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/events/Events.h"
#include "engine/platform/Application.h"
#include "engine/platform/Main.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/Driver.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Counts taps in a label and in the store; Back ends the app.
class TapCounterLayer : public Layer {
public:
    static TapCounterLayer* create() { return createAndInit<TapCounterLayer>(); }
    // The label sits in the middle of the window, which is why the tests expect it at 50 %, 50 %.
    bool init() override {
        if (!Layer::init()) return false;
        Size win = Director::getInstance()->getWinSize();
        label_ = Label::createWithSystemFont("taps: 0", "Arial", 20);
        label_->setPosition(win.width / 2, win.height / 2);
        addChild(label_);
        // An invisible label that must stay out of the driver's list of texts: the tests expect
        // the taps label alone, so listing this one too would fail them.
        Label* hidden = Label::createWithSystemFont("hidden", "Arial", 20);
        hidden->setVisible(false);
        addChild(hidden);

        auto* touch = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so that its moves and its end reach the two handlers
        // below.
        touch->onTouchBegan = [](Touch*, Event*) { return true; };
        touch->onTouchMoved = [this](Touch* t, Event*) {
            ++moves_;
            lastMove_ = t->getLocation();
        };
        // A tap is counted when the finger lifts, wherever it has moved meanwhile, so a whole drag
        // also adds one.
        touch->onTouchEnded = [this](Touch* t, Event*) {
            ++taps_;
            label_->setString("taps: " + std::to_string(taps_));
            // The stored count outlives the layer, while taps_ starts at 0 with each new one; the
            // restart test tells the two apart by this.
            UserDefault::getInstance()->setIntegerForKey("taps", taps_);
            lastTap_ = t->getLocation();
            EventLog::instance().add("effect", "play tap.mp3");
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
        auto* keys = EventListenerKeyboard::create();
        // Back acts on the release of the key, and ending the director is what the driver then
        // reports as the app having ended.
        keys->onKeyReleased = [](KeyCode k, Event*) {
            if (k == KeyCode::KEY_BACK) Director::getInstance()->end();
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }
    Label* label_ = nullptr;
    int taps_ = 0, moves_ = 0;
    Vec2 lastTap_, lastMove_;
};

class TinyApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        // Frames are 0.025 s apart. The times and move counts expected below rest on this: 0.5 s
        // is 20 frames, for example.
        Director::getInstance()->setAnimationInterval(0.025);
        Scene* scene = Scene::create();
        scene->addChild(TapCounterLayer::create());
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Each call of the factory builds a fresh TinyApp, which a restart needs in order to begin with
// new objects on the old data.
Driver::AppFactory tinyApp() {
    return [] { return std::unique_ptr<Application>(new TinyApp()); };
}

}  // namespace

TEST(Driver, StepFileObservesTapsTextsStoreAndLog) {
    Driver driver(DriverOptions{}, tinyApp());
    driver.start();
    const fs::path shot = fs::path(driver.dataDir()) / "tiny.png";
    std::string out;
    ASSERT_TRUE(driver.playSteps({
        "# a comment, then a blank line",
        "",
        "screen",
        "texts",
        "tap 25% 75%",
        "wait 0.5",
        "texts",
        "store",
        "set int level 3",
        "set string name two words",
        "store",
        "log",
        "log",
        "shot " + shot.string(),
    }, out)) << driver.lastError();
    // Only screen, texts, store and log write output. The store comes out by key, not in the order
    // of setting (level, name, taps), and the second log adds nothing because the first has
    // already handed over the entry. The tap is logged at 0.000 since it comes before the wait.
    EXPECT_EQ(out,
              "TapCounterLayer\n"
              "taps: 0 (50.0 %, 50.0 %)\n"
              "taps: 1 (50.0 %, 50.0 %)\n"
              "taps=1\n"
              "level=3\n"
              "name=two words\n"
              "taps=1\n"
              "0.000 effect play tap.mp3\n");
    // The wait alone moves the clock, by 20 frames of 0.025 s; the tap and the other steps take no
    // game time.
    EXPECT_NEAR(driver.now(), 0.5, 1e-9);
    // Percent points are of the window from the bottom left.
    auto* layer = static_cast<TapCounterLayer*>(driver.runningLayer());
    // 25 % of 800 is 200, and 75 % of 480 is 360 counted upwards.
    EXPECT_NEAR(layer->lastTap_.x, 200, 1e-3);
    EXPECT_NEAR(layer->lastTap_.y, 360, 1e-3);

    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 800);
    EXPECT_EQ(png->h, 480);
    SDL_FreeSurface(png);

    EXPECT_FALSE(driver.appEnded());
    // Steps left over after the app has ended still succeed, so a script may go on past Back.
    ASSERT_TRUE(driver.playSteps({"back", "wait 1", "tap 50 50"}, out));
    EXPECT_TRUE(driver.appEnded());
}

// A wait runs whole frames until at least the asked time has passed, never fewer; a whole
// number of frames is not rounded up by the sum of the frame intervals.
TEST(Driver, WaitRunsFramesUntilAtLeastTheAskedTimeHasPassed) {
    // Each wait is rounded up to whole frames by itself: 0.03 s needs two frames, 0.05 s, so ten
    // of them make 0.5 s and not 0.3 s. 0.0375 s is one and a half frames and also takes two.
    struct Case {
        const char* step;
        int times;
        double expected;
    } cases[] = {
        {"wait 0.03", 1, 0.05},    {"wait 0.03", 10, 0.5}, {"wait 0.01", 1, 0.025},
        {"wait 0.025", 40, 1.0},   {"wait 0.05", 1, 0.05}, {"wait 0.0375", 1, 0.05},
        {"wait 0", 3, 0.0},        {"wait 7.5", 1, 7.5},
    };
    for (const Case& c : cases) {
        // A new driver for each case starts the clock at 0, so now() is the time of that case's
        // waits alone.
        Driver driver(DriverOptions{}, tinyApp());
        driver.start();
        std::string out;
        for (int k = 0; k < c.times; ++k) ASSERT_TRUE(driver.playSteps({c.step}, out)) << driver.lastError();
        EXPECT_NEAR(driver.now(), c.expected, 1e-9) << c.step << " x" << c.times;
    }
}

TEST(Driver, DragMovesEveryFrameAndTypedTextReachesTheTextHandler) {
    Driver driver(DriverOptions{}, tinyApp());
    driver.start();
    std::string typed;
    // The pieces are joined, so the test holds however the driver splits the typed text; the
    // Return key must add nothing to it.
    Director::getInstance()->getEventDispatcher()->onTextInput = [&](const std::string& t) { typed += t; };
    std::string out;
    ASSERT_TRUE(driver.playSteps({"drag 10% 50% 90% 50% 0.5", "type 你好 world", "key Return"}, out))
        << driver.lastError();
    auto* layer = static_cast<TapCounterLayer*>(driver.runningLayer());
    EXPECT_EQ(layer->moves_, 20);  // one move a frame for 0.5 s
    // The last move lands exactly on the end of the drag: 90 % of 800 is 720, and 50 % of 480 is
    // 240.
    EXPECT_NEAR(layer->lastMove_.x, 720, 1e-3);
    EXPECT_NEAR(layer->lastMove_.y, 240, 1e-3);
    EXPECT_EQ(layer->taps_, 1);  // the drag ends with the finger lifted
    EXPECT_NEAR(driver.now(), 0.5, 1e-9);
    EXPECT_EQ(typed, "你好 world");
}

TEST(Driver, BadStepsFailWithTheirLineNumber) {
    const char* bad[] = {
        "jump 3",          "wait",          "wait soon",   "wait -1",
        "tap 50%",         "drag 1 2 3 4",  "key nosuch",  "shot picture",
        "set float x 1",   "set int x one", "set bool x maybe", "back now",
        "type",
    };
    // One driver plays all the bad scripts, so a failed step must also leave it able to take the
    // next script.
    Driver driver(DriverOptions{}, tinyApp());
    driver.start();
    for (const char* step : bad) {
        SCOPED_TRACE(step);
        std::string out;
        // The bad step stands second, after a comment that must be counted as a line. The screen
        // step behind it would leave text in out if playing went on.
        EXPECT_FALSE(driver.playSteps({"# first", step, "screen"}, out));
        EXPECT_EQ(driver.lastError().rfind("line 2:", 0), 0u) << driver.lastError();
        EXPECT_EQ(out, "");  // nothing after the failed step ran
    }
    std::string out;
    // A well-formed step fails as well when its work cannot be done, here because the folder for
    // the picture does not exist.
    EXPECT_FALSE(driver.playSteps({"shot " + driver.dataDir() + "/no/such/dir/x.png"}, out));
}

TEST(Driver, RestartIsANewAppOnTheSameFolder) {
    Driver driver(DriverOptions{}, tinyApp());
    driver.start();
    driver.tap(50, 50);
    driver.tap(50, 50);
    driver.advance(1);
    driver.restart();
    EXPECT_EQ(driver.now(), 0);
    // The store keeps both taps, as text, while the label below is back at 0 because the new layer
    // does not read the store.
    EXPECT_EQ(driver.store().at("taps"), "2");
    auto texts = driver.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "taps: 0");
}

TEST(Program, HeadlessPlayExitCodes) {
    const fs::path dir = fs::temp_directory_path() / ("plumtally-prog-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "good.steps") << "tap 50% 50%\nwait 0.1\nback\n";
    std::ofstream(dir / "bad.steps") << "wait 0.1\nfly away\n";
    // Names no app has, so that what the program says is seen to come from here.
    ProgramInfo info{.name = "plumtally",
                     .title = "Plum Tally",
                     .version = "0.1.0",
                     .organisation = "plumtally",
                     .desktopId = "org.example.Tiny",
                     .languages = {"aa", "bb"},
                     .languageVariable = "TINY_LANG",
                     .assetsVariable = "TINY_ASSETS"};
    // The arguments are taken by value because argv points into their characters, which must live
    // until runProgram returns.
    auto run = [&](std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return runProgram(int(argv.size()), argv.data(), info, tinyApp());
    };
    const std::string data = (dir / "data").string();
    EXPECT_EQ(run({"plumtally", "--headless", "--play", (dir / "good.steps").string(), "--data-dir", data}), 0);
    // This script fails at its second step and never taps, so the store in the shared data folder
    // keeps what the good script wrote.
    EXPECT_NE(run({"plumtally", "--headless", "--play", (dir / "bad.steps").string(), "--data-dir", data}), 0);
    EXPECT_NE(run({"plumtally", "--headless", "--play", (dir / "missing.steps").string()}), 0);
    EXPECT_NE(run({"plumtally", "--size", "800by480"}), 0);
    EXPECT_NE(run({"plumtally", "--frobnicate"}), 0);

    // --lang takes the app's languages only, and hands the one it got to the app.
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"plumtally", "--lang", "en", "--headless", "--play", (dir / "good.steps").string()}), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "plumtally: unknown language \"en\" for --lang (there are: aa, bb)\n");
    EXPECT_EQ(run({"plumtally", "--lang", "bb", "--headless", "--play", (dir / "good.steps").string()}), 0);
    EXPECT_EQ(Application::requestedLanguage(), "bb");
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"plumtally", "--help"}), 0);
    const std::string help = testing::internal::GetCapturedStdout();
    for (const char* name : {"aa or bb", "$TINY_LANG", "$TINY_ASSETS"}) EXPECT_NE(help.find(name), std::string::npos) << help;
    // The search is for capitals, so the program's own lower-case name in the help does not count;
    // the variables must be the ones named in info.
    EXPECT_EQ(help.find("PLUMTALLY"), std::string::npos) << help;

    testing::internal::CaptureStdout();
    // The count printed here was written by an earlier run, which shows that the store reached the
    // data folder.
    EXPECT_EQ(run({"plumtally", "--print-store", "--data-dir", data}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "taps=1\n");
    fs::remove_all(dir);
}
