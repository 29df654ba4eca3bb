// A scene replaced while a transition or a page slide still runs: the scenes the cut-short
// transition held are gone (nothing of them ticks or stays alive) and the screens after
// it are whole, as the benchmarks replace the shadow-picture pages every round.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Routes.h"
#include "engine/Engine.h"
#include "games/game552/Game552GateSence.h"
#include "menu/MenuSence.h"
#include "tests/support/AppFixture.h"

using namespace eng;

namespace {

// Added to a scene: counts its scheduled ticks and notes when it leaves the scene graph
// (what an edit box closes the keyboard in) and when it is destroyed.
struct Probe {
    int ticks = 0;
    bool exited = false;
    bool destroyed = false;
};

// Shared, so a node that outlives its test case still has somewhere to write.
class ProbeNode : public Node {
public:
    static std::shared_ptr<Probe> attach(Scene* scene) {
        auto probe = std::make_shared<Probe>();
        auto* node = new ProbeNode(probe);
        node->autorelease();
        scene->addChild(node);
        node->schedule([probe](float) { ++probe->ticks; }, 0.0f, "probe");
        return probe;
    }
    ~ProbeNode() override { probe_->destroyed = true; }
    void onExit() override {
        probe_->exited = true;
        Node::onExit();
    }

private:
    explicit ProbeNode(std::shared_ptr<Probe> probe) : probe_(std::move(probe)) {}
    std::shared_ptr<Probe> probe_;
};

// Shows a page of the shadow pictures' levels and taps an arrow: the slide to the next
// page begins.
void slidePage(Driver& d, int pageNo, bool next) {
    Director::getInstance()->replaceScene(Game552GateSence::createScene(pageNo, false));
    d.advance(0.2);
    auto* page = dynamic_cast<Game552GateSence*>(d.runningLayer());
    ASSERT_NE(page, nullptr);
    d.tapAt(d.worldCenterOf(next ? page->getNextArrow() : page->getPrevArrow()));
}

class CutShort : public AppFixture {
protected:
    void SetUp() override { startToMenu(); }

    // The running menu, some 7 s after it was entered: every title letter has landed and
    // the numbers are on parade.
    void expectWholeMenu() {
        auto* menu = layer<MenuSence>();
        ASSERT_NE(menu, nullptr) << driver().screenName();
        for (int i = 1; i <= 7; ++i) {
            ASSERT_NE(menu->getTitleLetter(i), nullptr);
            EXPECT_NEAR(menu->getTitleLetter(i)->getPositionY(), 480 * 0.69f, 0.5f) << "title letter " << i;
        }
        const size_t numbers =
            driver().findNodes([](Node* n) { return n->getTag() >= 101 && n->getTag() <= 109; }).size();
        EXPECT_GE(numbers, 3u) << "the number parade";
    }
};

TEST_F(CutShort, AReplacementDuringATransitionLeavesNothingBehindAndTheNextMenuIsWhole) {
    struct Case {
        const char* name;
        std::function<void(Driver&)> startTransition;  // from the menu
        std::function<Scene*()> replacement;
        bool carriedOn;  // the replacement is a transition that shows the cut one's incoming scene leaving
    };
    const Case cases[] = {
        {"page slide, then a plain replacement", [](Driver& d) { slidePage(d, 1, true); },
         [] { return Routes::menu(); }, false},
        {"fade to the game list, then a fade to the menu", [](Driver& d) { d.tap(50, 42); },  // the start button
         [] { return static_cast<Scene*>(TransitionFade::create(1.0f, Routes::menu())); }, true},
        {"page slide, then a page turn to the menu", [](Driver& d) { slidePage(d, 2, false); },
         [] { return static_cast<Scene*>(TransitionPageTurn::create(1.0f, Routes::menu(), false)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(runUntilScreen("MenuSence"));
        driver().advance(0.5);
        c.startTransition(driver());
        driver().advance(0.4);
        auto* running = dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene());
        ASSERT_NE(running, nullptr) << "a transition runs";
        ASSERT_NE(running->getOutScene(), nullptr);
        const auto leaving = ProbeNode::attach(running->getOutScene());
        const auto arriving = ProbeNode::attach(running->getInScene());
        driver().advance(0.1);
        ASSERT_GT(arriving->ticks, 0);

        Director::getInstance()->replaceScene(c.replacement());
        driver().frame();
        const int leavingTicks = leaving->ticks, arrivingAtTheCut = arriving->ticks;
        driver().advance(0.3);
        if (c.carriedOn)
            EXPECT_GT(arriving->ticks, arrivingAtTheCut) << "alive while the next transition shows it leaving";
        else
            EXPECT_EQ(arriving->ticks, arrivingAtTheCut) << "gone at the cut";
        ASSERT_TRUE(runUntilScreen("MenuSence", 3.0)) << driver().screenName();
        const int arrivingTicks = arriving->ticks;
        driver().advance(7.2);  // the seventh letter lands after 7 s, the third number is out after 6
        EXPECT_TRUE(leaving->exited && leaving->destroyed) << "the scene the transition left has gone";
        EXPECT_TRUE(arriving->exited && arriving->destroyed) << "the scene it was bringing in has gone";
        EXPECT_EQ(leaving->ticks, leavingTicks);
        EXPECT_EQ(arriving->ticks, arrivingTicks) << "nothing of a cut-short scene ticks on";
        expectWholeMenu();

        // And the menu after the next ordinary change is whole as well.
        ASSERT_TRUE(show(Game552GateSence::createScene(1, false)));
        ASSERT_TRUE(show(Routes::menu()));
        driver().advance(7.2);
        expectWholeMenu();
    }
}

}  // namespace
