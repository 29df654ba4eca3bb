// Frame cost (update + draw, software renderer, 800 x 480) of balloon archery at level 5
// with a full minute's balloons in the air at once, and of the shadow pictures' level
// scene (a page of ten icons standing, and the page turn that draws both pages, twenty
// icons), each against the static menu in the same run. Rounds of the three screens
// interleave, so a busy machine slows all alike; each figure is the median round's
// cost per frame, with the lowest and highest round beside it (a first round warms up
// and is not counted). The frame budget of the app is 25 ms.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/Routes.h"
#include "bench/support/BenchSupport.h"
#include "engine/Engine.h"
#include "games/game302/GameSence302.h"
#include "games/game552/Game552GateSence.h"

using namespace eng;

namespace {

constexpr int kFrames = 100;     // frames timed per round and screen
constexpr int kRounds = 15;
constexpr int kBalloons = 30;    // level 5 launches one every 2 s: a minute's worth
constexpr double kBudgetMs = 25.0;

using Clock = std::chrono::steady_clock;

double msPerFrame(Driver& d, int frames) {
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) d.frame();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
}

// Level 5 with a minute's launches all in the air together, spread over the sky and
// rising slowly enough that none leaves the screen while the round is timed.
int showArcheryFullSky(Driver& d) {
    auto* game = bench::show<GameSence302>(d, GameSence302::createScene(5));
    if (!game) return 0;
    for (int i = 0; i < kBalloons; ++i) game->addRandomBoolan();
    for (Sprite* b : game->getBalloons()) {
        b->stopAllActions();
        const float x = b->getPositionX();
        b->setPositionY(d.percentToPoint(0, float(std::rand() % 100)).y);
        b->runAction(Sequence::create(MoveTo::create(90.0f, Vec2(x, d.percentToPoint(0, 110).y)), Hide::create()));
    }
    d.tap(60, 85);  // an arrow in flight as well
    d.advance(0.1);
    int inAir = 0;
    for (Sprite* b : game->getBalloons()) inAir += b->isVisible() ? 1 : 0;
    return inAir;
}

struct Series {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double median() const {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
    double lowest() const { return *std::min_element(ms.begin(), ms.end()); }
    double highest() const { return *std::max_element(ms.begin(), ms.end()); }
};

void print(const char* name, const Series& s, const Series* menuRatios) {
    bench::printFigure(std::string(name) + "_frame_ms", s.median(), "ms");
    bench::printFigure(std::string(name) + "_frame_ms_lowest", s.lowest(), "ms");
    bench::printFigure(std::string(name) + "_frame_ms_highest", s.highest(), "ms");
    bench::printFigure(std::string(name) + "_share_of_25ms_frame", 100.0 * s.median() / kBudgetMs, "%", 1);
    if (menuRatios) {
        bench::printFigure(std::string(name) + "_vs_menu", menuRatios->median(), "x");
        bench::printFigure(std::string(name) + "_vs_menu_lowest", menuRatios->lowest(), "x");
        bench::printFigure(std::string(name) + "_vs_menu_highest", menuRatios->highest(), "x");
    }
}

}  // namespace

int main() {
    DriverOptions options;
    options.drawEveryFrame = true;
    Driver& d = bench::sharedApp(options);

    Series menu, archery, shadowPage, shadowTurn;
    Series archeryRatio, pageRatio, turnRatio;
    int fewestBalloons = kBalloons;
    // Round 0 warms caches and textures up and is not counted.
    for (int r = 0; r <= kRounds; ++r) {
        if (r == 1) menu = archery = shadowPage = shadowTurn = archeryRatio = pageRatio = turnRatio = Series{};
        bench::show(d, Routes::menu());
        d.advance(3.0);  // the title has landed: the menu stands still
        const double m = msPerFrame(d, kFrames);
        menu.add(m);

        const int inAir = showArcheryFullSky(d);
        const double a = msPerFrame(d, kFrames);
        auto* game = dynamic_cast<GameSence302*>(d.runningLayer());
        int stillUp = 0;
        if (game)
            for (Sprite* b : game->getBalloons()) stillUp += b->isVisible() ? 1 : 0;
        fewestBalloons = std::min({fewestBalloons, inAir, stillUp});
        archery.add(a);
        archeryRatio.add(a / m);

        auto* levels = bench::show<Game552GateSence>(d, Game552GateSence::createScene(1, false));
        d.advance(0.2);
        const double p = msPerFrame(d, kFrames);
        shadowPage.add(p);
        pageRatio.add(p / m);

        // The slide to the next page draws the leaving and the arriving page: 40 frames.
        if (levels && levels->getNextArrow()) d.tapAt(d.worldCenterOf(levels->getNextArrow()));
        const double t = msPerFrame(d, 40);
        shadowTurn.add(t);
        turnRatio.add(t / m);
    }
    print("paged_menu", menu, nullptr);
    bench::printFigure("archery_level5_balloons_in_air_fewest", fewestBalloons, "balloons", 0);
    print("archery_level5_full_sky", archery, &archeryRatio);
    print("shadow_levels_page", shadowPage, &pageRatio);
    print("shadow_levels_page_turn", shadowTurn, &turnRatio);
    return 0;
}
