// What touches do while input is blocked, and that every phase reaches its own handler.
// The dispatcher alone decides: backends and the driver forward every raw touch.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/SdlPointer.h"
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

namespace {

// Every touch that reaches a listener, as "who:phase:id".
struct FingerLog {
    std::vector<std::string> lines;
    void add(const char* who, const char* phase, Touch* t) {
        lines.push_back(std::string(who) + ":" + phase + ":" + std::to_string(t->getID()));
    }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

// One finger at a time for every listener but one that takes several: a touch that begins
// while another finger is down does not exist for the others (not its began, its moves or
// its end), nor for the all-at-once listeners, and a finger that went unseen keeps the
// next one out while it stays down.
TEST_F(InputPolicyTest, AFingerBesideAnotherReachesOnlyAListenerThatTakesSeveral) {
    FingerLog log;
    Node* node = Node::create();
    scene->addChild(node);
    auto oneByOne = [&](const char* who, bool several) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSeveralFingers(several);
        l->onTouchBegan = [&log, who](Touch* t, Event*) {
            log.add(who, "began", t);
            return true;
        };
        l->onTouchMoved = [&log, who](Touch* t, Event*) { log.add(who, "moved", t); };
        l->onTouchEnded = [&log, who](Touch* t, Event*) { log.add(who, "ended", t); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    };
    oneByOne("one", false);
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) { log.add("all", "began", ts[0]); };
    all->onTouchesMoved = [&](const std::vector<Touch*>& ts, Event*) { log.add("all", "moved", ts[0]); };
    all->onTouchesEnded = [&](const std::vector<Touch*>& ts, Event*) { log.add("all", "ended", ts[0]); };
    dispatcher()->addEventListenerWithSceneGraphPriority(all, node);

    const Vec2 p(400, 240);
    driver->touchDown(p, 1);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"one:began:1", "all:began:1"}));
    driver->touchDown(p, 2);
    driver->touchMove(p + Vec2(5, 0), 2);
    EXPECT_TRUE(log.take().empty()) << "a second finger on a one-finger screen is ignored";
    driver->touchUp(p, 1);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"one:ended:1", "all:ended:1"}));
    driver->touchDown(p, 3);
    EXPECT_TRUE(log.take().empty()) << "finger 2 is still down";
    driver->touchUp(p, 2);
    driver->touchUp(p, 3);
    EXPECT_TRUE(log.take().empty()) << "the ends of ignored fingers reach nobody";
    driver->touchDown(p, 4);
    driver->touchUp(p, 4);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"one:began:4", "all:began:4", "one:ended:4", "all:ended:4"}));

    // A listener that takes several fingers hears the second one, and only it does.
    oneByOne("several", true);
    driver->touchDown(p, 1);
    log.take();
    driver->touchDown(p, 2);
    driver->touchMove(p + Vec2(5, 0), 2);
    driver->touchUp(p, 2);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"several:began:2", "several:moved:2", "several:ended:2"}));
    driver->touchUp(p, 1);
    log.take();

    // A window that lost the pointer cancels what is down; the next touch is a first one.
    driver->touchDown(p, 1);
    dispatcher()->cancelAllTouches();
    log.take();
    dispatcher()->dispatchTouchBegan(5, Vec2(400, 240));
    EXPECT_EQ(log.take().front(), "several:began:5");
    dispatcher()->dispatchTouchEnded(5, Vec2(400, 240));
    log.take();
    driver->touchUp(p, 1);
    dispatcher()->dispatchTouchBegan(6, Vec2(400, 240));
    EXPECT_EQ(log.take().size(), 3u) << "the one-finger listener hears it too: nothing else is down";
    dispatcher()->dispatchTouchEnded(6, Vec2(400, 240));
}

// A finger still down when the app ends (a restart, a new launch in the same process)
// belongs to the old app: the new one's first touch is a first touch.
TEST_F(InputPolicyTest, AFingerLeftDownByTheAppBeforeDoesNotKeepTheNextTouchOut) {
    driver->touchDown(Vec2(10, 10), 1);
    driver->restart();
    driver->frame();
    scene = Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    addButton();
    driver->tapAt(Vec2(400, 240));
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::ENDED}));
}

SDL_Event fingerEvent(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event mouseEvent(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL's events as the window hands them on: each finger a touch of its own with a small
// id, placed through the window's mapping; the mouse one pointer, touch 0; and SDL's copies
// of one as the other dropped, so a finger is never also a mouse press.
TEST_F(InputPolicyTest, TheWindowMakesEachFingerATouchAndTheMouseOne) {
    std::vector<std::string> log;
    Node* node = Node::create();
    scene->addChild(node);
    auto* l = EventListenerTouchOneByOne::create();
    l->setSeveralFingers(true);
    auto note = [&log](const char* phase, Touch* t) {
        const Vec2 v = t->getLocationInView();
        log.push_back(std::string(phase) + " " + std::to_string(t->getID()) + " " + std::to_string(int(v.x)) + "," +
                      std::to_string(int(v.y)));
    };
    l->onTouchBegan = [note](Touch* t, Event*) {
        note("began", t);
        return true;
    };
    l->onTouchMoved = [note](Touch* t, Event*) { note("moved", t); };
    l->onTouchEnded = [note](Touch* t, Event*) { note("ended", t); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node);

    SdlPointer pointer([](float x, float y) { return Vec2(x * 800, y * 480); });
    const SDL_TouchID screen = 7;
    const SDL_Event events[] = {
        fingerEvent(SDL_FINGERDOWN, screen, 1001, 0.2f, 0.9f),
        mouseEvent(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 160, 432),  // SDL's copy of the finger
        fingerEvent(SDL_FINGERDOWN, screen, 1002, 0.9f, 0.9f),
        fingerEvent(SDL_FINGERMOTION, screen, 1002, 0.9f, 0.5f),
        fingerEvent(SDL_FINGERUP, screen, 1001, 0.25f, 0.9f),
        fingerEvent(SDL_FINGERDOWN, screen, 1003, 0.5f, 0.5f),  // takes the free id 1
        fingerEvent(SDL_FINGERUP, screen, 1003, 0.5f, 0.5f),
        fingerEvent(SDL_FINGERUP, screen, 1002, 0.9f, 0.5f),
        fingerEvent(SDL_FINGERMOTION, screen, 1002, 0.1f, 0.1f),  // no longer down: nothing
        mouseEvent(SDL_MOUSEMOTION, 0, 10, 10),                   // no button: nothing
        mouseEvent(SDL_MOUSEBUTTONDOWN, 0, 100, 200),
        fingerEvent(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.125f, 0.4f),  // SDL's copy of the mouse
        mouseEvent(SDL_MOUSEMOTION, 0, 110, 210),
        mouseEvent(SDL_MOUSEBUTTONUP, 0, 110, 210),
    };
    for (const SDL_Event& e : events) EXPECT_TRUE(pointer.handle(e, dispatcher()));
    EXPECT_EQ(log, (std::vector<std::string>{"began 1 160,432", "began 2 720,432", "moved 2 720,240", "ended 1 200,432",
                                             "began 1 400,240", "ended 1 400,240", "ended 2 720,240",
                                             "began 0 100,200", "moved 0 110,210", "ended 0 110,210"}));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(pointer.handle(key, dispatcher())) << "not a pointer event";
}

}  // namespace
