// What touches do while input is blocked, and that every phase reaches its own handler.
// The dispatcher alone decides: backends and the driver forward every raw touch.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

using namespace eng;

namespace {

class EmptyApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->setAnimationInterval(0.025);
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class InputPolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<Driver>(DriverOptions{}, [] { return std::make_unique<EmptyApp>(); });
        driver->start();
        driver->frame();
        scene = Director::getInstance()->getRunningScene();
        ASSERT_NE(scene, nullptr);
    }
    // A real 100 x 60 button at the window centre that records what it reports.
    ui::Button* addButton() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 90, 200, 255));
        const std::string path = driver->dataDir() + "/button.png";
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        ui::Button* b = ui::Button::create(path);
        b->setPosition(Vec2(400, 240));
        b->addTouchEventListener([this](Ref*, ui::TouchEventType t) { events.push_back(t); });
        scene->addChild(b);
        return b;
    }
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    std::unique_ptr<Driver> driver;
    Scene* scene = nullptr;
    std::vector<ui::TouchEventType> events;
};

using T = ui::TouchEventType;

// A finger on a button when input becomes blocked: however the touch then finishes, the
// button is told it was cancelled (no click while blocked) and lets go of it, so the next
// touch after input opens again is taken, not refused.
TEST_F(InputPolicyTest, ATouchFinishedWhileBlockedReleasesItsClaim) {
    struct Block {
        const char* name;
        std::function<void()> on, off;
    };
    const std::vector<Block> blocks = {
        {"in the background", [] { Director::getInstance()->stopAnimation(); },
         [] { Director::getInstance()->startAnimation(); }},
        {"dispatcher off", [this] { dispatcher()->setEnabled(false); }, [this] { dispatcher()->setEnabled(true); }},
    };
    const std::vector<std::pair<const char*, bool>> finishes = {{"lifted", false}, {"cancelled", true}};
    addButton();
    for (const Block& block : blocks)
        for (const auto& [finish, cancelled] : finishes) {
            SCOPED_TRACE(std::string(block.name) + ", " + finish);
            events.clear();
            driver->touchDown(Vec2(400, 240));
            block.on();
            if (cancelled)
                dispatcher()->dispatchTouchCancelled(0, Vec2(400, 240));
            else
                driver->touchUp(Vec2(400, 240));
            block.off();
            EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::CANCELED}));
            events.clear();
            driver->frame();
            driver->tapAt(Vec2(400, 240));
            EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::ENDED}));
        }
}

TEST_F(InputPolicyTest, NothingBeginsWhileBlocked) {
    addButton();
    Director::getInstance()->stopAnimation();
    driver->tapAt(Vec2(400, 240));
    Director::getInstance()->startAnimation();
    EXPECT_TRUE(events.empty());
}

// Both kinds of listener: an end reaches only the end handler, a cancel only the cancel
// handler (a game that treats a cancel as a drop would otherwise pass for correct).
TEST_F(InputPolicyTest, CancelAndEndReachTheirOwnHandlers) {
    std::vector<std::string> log;
    Node* node = Node::create();
    scene->addChild(node);
    auto* one = EventListenerTouchOneByOne::create();
    one->onTouchBegan = [](Touch*, Event*) { return true; };
    one->onTouchEnded = [&](Touch*, Event*) { log.push_back("one:ended"); };
    one->onTouchCancelled = [&](Touch*, Event*) { log.push_back("one:cancelled"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(one, node);
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { log.push_back("all:ended"); };
    all->onTouchesCancelled = [&](const std::vector<Touch*>&, Event*) { log.push_back("all:cancelled"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(all, node);

    const std::vector<std::pair<bool, std::vector<std::string>>> cases = {
        {false, {"one:ended", "all:ended"}},
        {true, {"one:cancelled", "all:cancelled"}},
    };
    for (const auto& [cancel, expected] : cases) {
        SCOPED_TRACE(cancel ? "cancel" : "end");
        log.clear();
        driver->touchDown(Vec2(400, 240));
        if (cancel)
            dispatcher()->dispatchTouchCancelled(0, Vec2(400, 240));
        else
            driver->touchUp(Vec2(400, 240));
        EXPECT_EQ(log, expected);
    }
}

}  // namespace

namespace {

// Listeners are kept in no particular order internally; removing one from the middle must
// not change who is asked first: front-most node first, and on one node the later
// registration first.
TEST_F(InputPolicyTest, RemovingListenersKeepsTheAskingOrder) {
    std::vector<std::string> log;
    auto probe = [&](Node* node, const std::string& name) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&log, name](Touch*, Event*) {
            log.push_back(name);
            return false;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    };
    Node* back = Node::create();
    Node* front = Node::create();
    Node* gone = Node::create();
    scene->addChild(back, 0);
    scene->addChild(front, 2);
    scene->addChild(gone, 1);
    auto* doomed = probe(gone, "gone");
    probe(back, "back");
    probe(front, "front-first");
    probe(front, "front-second");
    probe(gone, "gone-too");
    dispatcher()->removeEventListener(doomed);
    gone->removeFromParentAndCleanup(true);
    driver->tapAt(Vec2(400, 240));
    EXPECT_EQ(log, (std::vector<std::string>{"front-second", "front-first", "back"}));
}

}  // namespace
