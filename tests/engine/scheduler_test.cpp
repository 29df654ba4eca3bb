// Scheduler timing, the main-thread queue and the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

using namespace eng;

TEST(Scheduler, IntervalsFireOnWholeFramesWithoutDrift) {
    Scheduler s;
    int target = 0;
    std::vector<int> fired;  // frame numbers
    int frame = 0;
    // The arguments after the target are interval, repeats, delay, paused and key; -1 repeats
    // without end. The target serves only as an identity, so the address of any local will do.
    s.schedule([&](float dt) {
        // The callback is given the interval it was scheduled with, not the frame time of 0.025.
        EXPECT_FLOAT_EQ(dt, 0.1f);
        fired.push_back(frame);
    }, &target, 0.1f, -1, 0, false, "tick");
    // The callback reads the loop variable itself. An interval of 0.1 s is four frames, so call k
    // belongs to frame 4k: the 500th to frame 2000. An error adding up in the float sums would
    // shift the later ones.
    for (frame = 1; frame <= 4000; ++frame) s.update(0.025f);  // 100 s at 40 frames a second
    ASSERT_EQ(fired.size(), 1000u);
    EXPECT_EQ(fired.front(), 4);
    EXPECT_EQ(fired[499], 2000);
    EXPECT_EQ(fired.back(), 4000);
}

TEST(Scheduler, DelayRepeatPauseAndUnscheduleFromInsideACallback) {
    Scheduler s;
    int a = 0, b = 0;
    int onceCalls = 0, repeatCalls = 0, selfCalls = 0;
    // Interval 0, no repeats and a delay of 0.5 s: a single call once the delay is over.
    s.schedule([&](float) { ++onceCalls; }, &a, 0, 0, 0.5f, false, "once");
    s.schedule([&](float) { ++repeatCalls; }, &a, 0.2f, 2, 0, false, "three times");
    s.schedule([&](float) {
        // Removes its own entry while the scheduler is calling it, at 0.2 s. The count must then
        // stay at 2, though 0.5 s has room for five calls.
        if (++selfCalls == 2) s.unschedule("self", &b);
    }, &b, 0.1f, -1, 0, false, "self");

    for (int i = 0; i < 19; ++i) s.update(0.025f);  // 0.475 s
    EXPECT_EQ(onceCalls, 0);
    s.update(0.025f);  // 0.5 s
    EXPECT_EQ(onceCalls, 1);
    EXPECT_EQ(selfCalls, 2);
    EXPECT_FALSE(s.isScheduled("self", &b));

    // Pausing works by target, so it holds both entries of a. The 40 frames are 1 s, in which the
    // third call would have come due.
    s.pauseTarget(&a);
    for (int i = 0; i < 40; ++i) s.update(0.025f);
    EXPECT_EQ(repeatCalls, 2);  // 0.2 and 0.4, then paused
    s.resumeTarget(&a);
    for (int i = 0; i < 40; ++i) s.update(0.025f);
    EXPECT_EQ(onceCalls, 1);
    // The second that follows has room for five intervals, yet only the one outstanding call is
    // made, after which the entry removes itself.
    EXPECT_EQ(repeatCalls, 3);  // the first call plus two repeats
    EXPECT_FALSE(s.isScheduled("three times", &a));
}

TEST(Scheduler, MainThreadQueueRunsWorkPostedFromAnotherThreadInOrder) {
    Scheduler s;
    const auto mainId = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i)
            s.performFunctionInMainThread([&, i] {
                // ran and allOnMain need no lock: the worker only posts, and the posted functions
                // run inside s.update on this thread.
                allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                ran.push_back(i);
            });
    });
    // Drain while the worker is still posting: nothing may be lost or run twice.
    while (ran.size() < 1000) s.update(0.025f);
    worker.join();
    // One more update after the join would bring out any item that was queued twice.
    s.update(0.025f);
    ASSERT_EQ(ran.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ran[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST(Scheduler, NodeRemovingItselfFromItsOwnCallbackStaysValidToTheEnd) {
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->scheduleOnce([&, n](float) {
        ++calls;
        n->removeFromParent();        // drops the last owner
        n->setPosition(1, 2);         // still alive until the frame ends
        EXPECT_FALSE(n->isScheduled("bye"));
    }, 0.05f, "bye");
    // Ten frames are 0.25 s, well past the 0.05 s delay, so a second call would show.
    for (int i = 0; i < 10; ++i) d->mainLoop(0.025f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST(Scheduler, NodeSchedulesWaitUntilTheNodeIsOnStage) {
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    Node* n = Node::create();
    // Until it joins the scene, and again after its removal, nothing else owns the node for longer
    // than a frame. This reference keeps it alive between the mainLoop calls and is given back at
    // the end.
    n->retain();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0, "each frame");
    d->mainLoop(0.025f);
    EXPECT_EQ(calls, 0);  // not running yet
    scene->addChild(n);
    d->mainLoop(0.025f);
    EXPECT_EQ(calls, 1);
    n->removeFromParentAndCleanup(false);  // onExit pauses, no cleanup
    d->mainLoop(0.025f);
    EXPECT_EQ(calls, 1);
    n->release();
}

TEST(VirtualClock, SleepersWakeOnlyWhenVirtualTimePassesTheirTarget) {
    // The argument is the epoch time at monotonic 0; the last check shows that the distance stays
    // the same as the clock advances.
    VirtualClock clock(1000.0);
    std::atomic<bool> done{false};
    double asleepAt = 0, wokeAt = 0;
    bool onTime = false;
    std::thread worker([&] {
        asleepAt = clock.monotonic();
        onTime = clock.sleepFor(1.0);
        wokeAt = clock.monotonic();
        done = true;
    });
    // Virtual time moves in frames while the worker sleeps; real time does not count.
    unsigned woken = 0;
    // The worker may not be asleep yet when time first moves, hence the repeated advances with a
    // short real pause between them. The limit keeps a sleeper that never wakes from hanging the
    // loop.
    for (int i = 0; i < 5000 && !woken; ++i) {
        woken = clock.advanceAndSettle(0.1);
        if (!woken) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(woken, 1u);
    EXPECT_EQ(clock.sleepers(), 0u);  // settled: the sleeper has returned
    worker.join();
    EXPECT_TRUE(onTime);
    EXPECT_GE(wokeAt - asleepAt, 1.0 - 1e-9);
    // The extra 0.25 s allows for two frames of 0.1 s: waking happens on a frame, and time may
    // move between the worker's reading of the clock and its sleep.
    EXPECT_LE(wokeAt - asleepAt, 1.25);
    EXPECT_NEAR(clock.epochSeconds() - clock.monotonic(), 1000.0, 1e-9);
}

// wakeAll ends sleeps that have begun; it is repeated until the sleeper has started.
static bool sleepAndWake(Clock& clock, double seconds) {
    std::atomic<bool> done{false};
    bool onTime = true;
    std::thread worker([&] {
        // False means the sleep was cut short. The value is read only after the join.
        onTime = clock.sleepFor(seconds);
        done = true;
    });
    while (!done) {
        clock.wakeAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    worker.join();
    return onTime;
}

TEST(Clocks, WakeAllEndsALongSleepEarly) {
    VirtualClock virtualClock(0);
    // Nobody advances this clock, so wakeAll is the only thing that can end the sleep.
    EXPECT_FALSE(sleepAndWake(virtualClock, 3600));
    auto real = makeRealClock();
    EXPECT_FALSE(sleepAndWake(*real, 3600));
    // Earlier wakeAll calls must not linger: a new sleep runs its full time and reports true.
    EXPECT_TRUE(real->sleepFor(0.01));
}
