// The fruit platformer on its largest shipped map (the most tiles): building the game
// scene, one physics tick (world step, sprite sync, camera and fruit check) against its
// 33 ms tick, and a drawn frame (software renderer, 800 x 480) while the hero runs and the
// camera follows, against the static menu frame of the same run. Baselines: a plain
// Box2D world made from the same map (static boxes, one circle) built and stepped on its
// own. Rounds interleave, so a busy machine slows all alike; each figure is the median
// round with the lowest and highest beside it.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/Routes.h"
#include "bench/support/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/tilemap/TMXMap.h"
#include "games/game410/GameSence410.h"

using namespace eng;

namespace {

constexpr int kRounds = 15;
constexpr int kBuilds = 5;   // scene builds timed per round
constexpr int kTicks = 200;  // physics ticks timed per round
constexpr int kFrames = 60;  // drawn frames timed per round and screen
constexpr double kTickMs = 33.3;
constexpr double kFrameMs = 25.0;

using WallClock = std::chrono::steady_clock;
double since(WallClock::time_point t0) {
    return std::chrono::duration<double, std::milli>(WallClock::now() - t0).count();
}

int largestLevel() { return bench::levelWithMostTiles("game410_gate", GameSence410::kLevels); }

// What an expert would write for the same physics without the game: the map's blocks as
// static boxes and the hero as a bullet circle, at the design size.
struct PlainWorld {
    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0, -10));
    b2Body* hero = nullptr;
    explicit PlainWorld(int level) {
        TMXTiledMap map = TMXTiledMap::load("game410_gate" + std::to_string(level) + ".tmx");
        const TMXLayer* blocks = map.getLayer("blocks");
        if (!blocks) return;
        for (int c = 0; c < blocks->width(); ++c)
            for (int r = 0; r < blocks->height(); ++r) {
                const uint32_t gid = blocks->gidAt(c, r);
                const float x = float(c) + 0.5f, y = float(blocks->height() - 1 - r) + 0.5f;
                b2BodyDef def;
                b2PolygonShape box;
                b2CircleShape circle;
                b2FixtureDef fixture;
                if (gid >= 25 && gid <= 29) {
                    def.position.Set(x, y);
                    box.SetAsBox(0.5f, 0.5f);
                    fixture.shape = &box;
                    world->CreateBody(&def)->CreateFixture(&fixture);
                } else if (gid == 37) {
                    def.type = b2_dynamicBody;
                    def.bullet = true;
                    def.fixedRotation = true;
                    def.position.Set(x, y + 0.25f);
                    circle.m_radius = 0.75f;
                    fixture.shape = &circle;
                    fixture.density = 0.5f;
                    fixture.friction = 1;
                    hero = world->CreateBody(&def);
                    hero->CreateFixture(&fixture);
                }
            }
    }
    void tick() {
        world->Step(0.0333f, 8, 3);
        if (hero) hero->SetLinearVelocity(b2Vec2(2.5f, hero->GetLinearVelocity().y));
    }
};

struct Series {
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    double median() const {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
    double lowest() const { return *std::min_element(v.begin(), v.end()); }
    double highest() const { return *std::max_element(v.begin(), v.end()); }
};

void print(const std::string& name, const Series& s, const char* unit, int decimals = 4) {
    bench::printFigure(name, s.median(), unit, decimals);
    bench::printFigure(name + "_lowest", s.lowest(), unit, decimals);
    bench::printFigure(name + "_highest", s.highest(), unit, decimals);
}

// The hero put back at the map's left and running right, so the camera has to follow.
void startRun(Driver& d, GameSence410* game, const b2Vec2& start) {
    d.touchUp(game->onScreen(game->getRightButton()), 1);
    game->getHero()->SetTransform(start, 0);
    game->getHero()->SetLinearVelocity(b2Vec2(0, 0));
    d.touchDown(game->onScreen(game->getRightButton()), 1);
}

}  // namespace

int main() {
    DriverOptions options;
    options.drawEveryFrame = true;
    Driver& d = bench::sharedApp(options);
    const int level = largestLevel();

    Series build, plainBuild, tick, plainTick, menu, running, runningVsMenu, cameraMoved;
    for (int r = 0; r < kRounds; ++r) {
        // Building: the scene with its map, bodies and sprites, and the plain world.
        auto t0 = WallClock::now();
        for (int i = 0; i < kBuilds; ++i) {
            Scene* scene = GameSence410::createScene(level);
            benchmark::DoNotOptimize(scene);
            AutoreleasePool::getInstance()->clear();
        }
        build.add(since(t0) / kBuilds);
        t0 = WallClock::now();
        for (int i = 0; i < kBuilds; ++i) {
            PlainWorld plain(level);
            benchmark::DoNotOptimize(plain.hero);
        }
        plainBuild.add(since(t0) / kBuilds);

        // The static menu frame of this round.
        bench::show(d, Routes::menu());
        d.advance(3.0);
        t0 = WallClock::now();
        for (int i = 0; i < kFrames; ++i) d.frame();
        const double m = since(t0) / kFrames;
        menu.add(m);

        // Frames while the boy runs right past the middle of the window.
        auto* game = bench::show<GameSence410>(d, GameSence410::createScene(level));
        if (!game || !game->getHero()) return 1;
        const b2Vec2 start(12.0f, game->getHero()->GetPosition().y + 1.0f);
        d.advance(0.5);
        startRun(d, game, start);
        const float offsetBefore = game->getOffset().x;
        t0 = WallClock::now();
        for (int i = 0; i < kFrames; ++i) d.frame();
        const double f = since(t0) / kFrames;
        running.add(f);
        runningVsMenu.add(f / m);
        cameraMoved.add(offsetBefore - game->getOffset().x);

        // Physics ticks alone, the same run again.
        startRun(d, game, start);
        t0 = WallClock::now();
        for (int i = 0; i < kTicks; ++i) game->update4Physics(0.033f);
        tick.add(since(t0) / kTicks);
        d.touchUp(game->onScreen(game->getRightButton()), 1);

        PlainWorld plain(level);
        t0 = WallClock::now();
        for (int i = 0; i < kTicks; ++i) plain.tick();
        plainTick.add(since(t0) / kTicks);
    }

    bench::printFigure("platformer_level", level, "level", 0);
    print("platformer_build_ms", build, "ms");
    print("platformer_plain_world_build_ms", plainBuild, "ms");
    bench::printFigure("platformer_build_share_of_25ms_frame", 100.0 * build.median() / kFrameMs, "%", 2);
    print("platformer_tick_ms", tick, "ms", 5);
    print("platformer_plain_world_tick_ms", plainTick, "ms", 5);
    bench::printFigure("platformer_tick_share_of_33ms_tick", 100.0 * tick.median() / kTickMs, "%", 3);
    print("platformer_menu_frame_ms", menu, "ms");
    print("platformer_running_frame_ms", running, "ms");
    print("platformer_running_frame_vs_menu", runningVsMenu, "x", 3);
    bench::printFigure("platformer_running_frame_share_of_25ms_frame", 100.0 * running.median() / kFrameMs, "%", 2);
    bench::printFigure("platformer_camera_moved_per_round", cameraMoved.median(), "points", 1);
    return 0;
}
