// Touch claiming, key delivery and scene transitions on a tiny headless app.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/testing/Driver.h"

#include <SDL_image.h>

using namespace eng;

namespace {

// The least an application needs here: it puts up an empty scene for the tests to hang their nodes
// and listeners on.
class EmptyApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        // At 0.025 s a frame, one second is 40 frames.
        Director::getInstance()->setAnimationInterval(0.025);
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A node with a one-by-one listener that records into `log` and claims when `claims`.
struct Probe {
    // Neither pointer is owned. The node lives as long as its parent or someone else holds it, so
    // a test that detaches it must retain it first.
    Node* node = nullptr;
    EventListenerTouchOneByOne* listener = nullptr;
};

// Runs each test in an application of its own and collects what the listeners hear in one log, so
// that a single comparison checks both who was called and in which order.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<Driver>(DriverOptions{}, [] { return std::make_unique<EmptyApp>(); });
        driver->start();
        // A frame is run before the running scene is asked for. Should there still be none, the
        // fatal assertion below keeps the test body from running.
        driver->frame();
        scene = Director::getInstance()->getRunningScene();
        ASSERT_NE(scene, nullptr);
    }
    // Ties the listener to the node, so its turn follows from the node's place in the scene, here
    // z. The return value of onTouchBegan is the claim: a probe that returns false logs "began"
    // but must never log "ended".
    Probe addProbe(Node* parent, int z, const std::string& name, bool claims, bool swallow) {
        Probe p;
        p.node = Node::create();
        parent->addChild(p.node, z);
        p.listener = EventListenerTouchOneByOne::create();
        p.listener->setSwallowTouches(swallow);
        p.listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + ":began");
            return claims;
        };
        p.listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(p.listener, p.node);
        return p;
    }
    std::unique_ptr<Driver> driver;
    // The scene running after SetUp. It is not updated when a test replaces the scene, so such
    // tests ask the Director again.
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(InputTest, FrontMostListenerIsAskedFirstAndSwallowingStopsTheRest) {
    // A listener for all touches at once hears only what no claimer swallowed.
    auto* all = EventListenerTouchAllAtOnce::create();
    // This listener belongs to the scene itself, so it survives the removeAllChildren further down
    // and takes part in both rounds.
    all->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { log.push_back("all:began"); };
    all->onTouchesEnded = [this](const std::vector<Touch*>&, Event*) { log.push_back("all:ended"); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, scene);
    // The probes are added in the order z 0, 5, 1, so being asked by order of adding would not
    // pass.
    addProbe(scene, 0, "back", true, false);
    addProbe(scene, 5, "front", true, true);
    addProbe(scene, 1, "middle", false, false);
    driver->tap(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:ended"}));

    // Without swallowing, every claimer gets its own ended; a refuser gets none.
    log.clear();
    // Takes away the nodes of the first round, and their listeners must fall silent with them: the
    // second log would otherwise hold extra entries.
    scene->removeAllChildren();
    addProbe(scene, 0, "back", true, false);
    addProbe(scene, 1, "middle", false, false);
    addProbe(scene, 2, "front", true, false);
    driver->tap(50, 50);
    // The listener for all touches comes after the one-by-one listeners in both phases, and the
    // refusal of "middle" does not keep the touch from "back".
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "middle:began", "back:began", "all:began",
                                             "front:ended", "back:ended", "all:ended"}));
}

TEST_F(InputTest, ListenersOfNodesOutsideTheRunningSceneAreNotAsked) {
    // This probe would claim and swallow if it were asked, so an empty log means it was not even
    // offered the touch.
    Probe p = addProbe(scene, 0, "gone", true, true);
    // Removal drops the parent's reference; this one keeps the node alive through the tap and is
    // given back at the end.
    p.node->retain();
    p.node->removeFromParentAndCleanup(false);  // keeps its listener registered, off the tree
    driver->tap(50, 50);
    EXPECT_TRUE(log.empty());
    p.node->release();
}

TEST_F(InputTest, BackKeyReachesKeyboardListenersAsCodeSix) {
    std::vector<int> keys;
    auto* kl = EventListenerKeyboard::create();
    kl->onKeyReleased = [&](KeyCode k, Event*) { keys.push_back(int(k)); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(kl, scene);
    driver->back();
    ASSERT_EQ(keys.size(), 1u);
    // Checks the number itself, so reordering the KeyCode values would fail here.
    EXPECT_EQ(keys[0], 6);
}

// Every kind hands over after its duration, blocks input meanwhile, and frees the
// old scene with everything in it.
TEST_F(InputTest, TransitionsHandOverAfterTheirDurationAndBlockInput) {
    using Make = std::function<Scene*(Scene*)>;
    // Each entry builds one transition around the incoming scene. The durations differ (1.2 s for
    // the flip, 0.5 s for the moves), which is why the loop asks the transition for its own.
    const std::vector<std::pair<std::string, Make>> kinds = {
        {"fade", [](Scene* s) { return TransitionFade::create(1.0f, s); }},
        {"fade down", [](Scene* s) { return TransitionFadeDown::create(1.0f, s); }},
        {"fade top right", [](Scene* s) { return TransitionFadeTR::create(1.0f, s); }},
        {"split columns", [](Scene* s) { return TransitionSplitCols::create(1.0f, s); }},
        {"page turn", [](Scene* s) { return TransitionPageTurn::create(1.0f, s, false); }},
        {"page turn back", [](Scene* s) { return TransitionPageTurn::create(1.0f, s, true); }},
        {"flip x", [](Scene* s) { return TransitionFlipX::create(1.2f, s); }},
        {"slide in left", [](Scene* s) { return TransitionSlideInL::create(1.0f, s); }},
        {"slide in right", [](Scene* s) { return TransitionSlideInR::create(1.0f, s); }},
        {"move in left", [](Scene* s) { return TransitionMoveInL::create(0.5f, s); }},
        {"move in right", [](Scene* s) { return TransitionMoveInR::create(0.5f, s); }},
        {"roto-zoom", [](Scene* s) { return TransitionRotoZoom::create(1.0f, s); }},
    };
    // All kinds run in the same application: the scene one turn brings in is the old scene of the
    // next turn, together with its probe.
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        Scene* old = Director::getInstance()->getRunningScene();
        Node* oldChild = Node::create();
        old->addChild(oldChild);
        oldChild->retain();  // to watch it being released with the old scene

        Scene* next = Scene::create();
        log.clear();
        addProbe(next, 0, "next", true, true);
        auto* t = dynamic_cast<TransitionScene*>(make(next));
        ASSERT_NE(t, nullptr);
        // Copied while the transition is certainly alive; t is not used again after the hand-over.
        float duration = t->getDuration();
        Director::getInstance()->replaceScene(t);
        driver->frame();
        EXPECT_TRUE(Director::getInstance()->isInTransition());
        driver->tap(50, 50);
        EXPECT_TRUE(log.empty());  // no input while the transition runs
        // Stops 0.1 s short, which leaves room for the frame already run. For a duration of 1.0
        // the checks fall shortly after 0.9 s and 1.1 s, one on each side of the end.
        driver->advance(duration - 0.1);
        EXPECT_TRUE(Director::getInstance()->isInTransition());
        driver->advance(0.2);
        EXPECT_FALSE(Director::getInstance()->isInTransition());
        EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
        EXPECT_EQ(oldChild->getReferenceCount(), 1u);  // only our reference is left
        oldChild->release();
        // The same tap on the same probe now gets through, so the silence before was the
        // transition's doing and not a probe that never worked.
        driver->tap(50, 50);
        EXPECT_EQ(log, (std::vector<std::string>{"next:began", "next:ended"}));
    }
}

// Listeners of nodes are out of reach while a transition runs; one of fixed priority,
// which belongs to no scene, is kept from it by the transition itself.
TEST_F(InputTest, AListenerOfFixedPriorityHearsNothingWhileATransitionRuns) {
    auto* fixed = EventListenerTouchOneByOne::create();
    fixed->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("fixed:began");
        return true;
    };
    fixed->onTouchEnded = [this](Touch*, Event*) { log.push_back("fixed:ended"); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(fixed, 1);
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, Scene::create()));
    driver->frame();
    ASSERT_TRUE(Director::getInstance()->isInTransition());
    driver->tap(50, 50);
    EXPECT_TRUE(log.empty());
    // Goes past the fade's 1.0 s, so the same listener must hear the next tap without being
    // registered again.
    driver->advance(1.1);
    driver->tap(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed:began", "fixed:ended"}));
    // No node owns this listener, so no scene's end removes it; it is taken out by hand because
    // its callbacks write into this fixture's log.
    Director::getInstance()->getEventDispatcher()->removeEventListener(fixed);
}

TEST_F(InputTest, FadeDrawsBlackAtItsMiddle) {
    // Both scenes are almost white, so a dark pixel halfway can come only from the fade.
    auto* bright = LayerColor::create(Color4B(250, 250, 250, 255));
    scene->addChild(bright);
    Scene* next = Scene::create();
    next->addChild(LayerColor::create(Color4B(250, 250, 250, 255)));
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
    driver->advance(0.5);
    const std::string path = driver->dataDir() + "mid_fade.png";
    ASSERT_TRUE(driver->saveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    // Address of the centre pixel: whole rows are skipped by pitch in bytes, then four bytes for
    // each column. px[0] is its red value.
    auto* px = static_cast<uint8_t*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4;
    // One channel is enough, as the layers are grey. The limit allows for a frame off the exact
    // middle: with an even fade, 0.025 s of the 0.5 s half would leave about 250 * 0.05 = 12.
    EXPECT_LT(px[0], 40);  // near black halfway through
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

// A replacement asked for in the frame a transition's time runs out (say the incoming
// scene moves straight on) is the one that shows: the hand-over does not undo it.
TEST_F(InputTest, AReplacementAskedForAsATransitionEndsIsNotUndone) {
    Scene* next = Scene::create();
    auto* fade = TransitionFade::create(1.0f, next);
    Director::getInstance()->replaceScene(fade);
    driver->frame();
    // While a transition runs, the transition itself is the running scene, not the one it brings
    // in.
    ASSERT_EQ(Director::getInstance()->getRunningScene(), fade);
    Scene* after = Scene::create();
    // The order matters: the replacement is already waiting when finish() asks for the hand-over
    // to next. Calling finish() directly puts both into one frame without playing out the fade.
    Director::getInstance()->replaceScene(after);
    fade->finish();
    driver->frame();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), after);
    // Lets a further second pass, the fade's full length, so that a late hand-over to next would
    // show as well.
    driver->advance(1.0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), after);
}
