// Writing practice: one long stroke of 10,000 points of movement zigzagging across the
// tracing pad in one scene (a move event of 10 points, then a whole frame drawn in the
// software renderer), the scene's node count before and after it, and the cost of
// saving one digit (the PNG written and reported) and of storing its entry.
#include <map>
#include <memory>
#include <string>

#include "bench/support/BenchSupport.h"
#include "engine/storage/FileUtils.h"
#include "games/game10/GameSence10.h"
#include "games/game10/GameSence10Write.h"
#include "games/game10/SqliteManager.h"

using namespace eng;

namespace {

constexpr int kMoveEvents = 1000;  // of 10 points each: 10,000 points of stroke
constexpr float kStep = 10.0f;

std::map<std::string, double> figures;

struct WritingScreen {
    std::unique_ptr<Driver> driver;

    WritingScreen() {
        DriverOptions options;
        options.drawEveryFrame = true;
        driver = bench::startAppToMenu(options, false, 60);
        open(GameSence10::createScene());  // creates the tables
        open(GameSence10Write::createScene());
    }
    void open(Scene* scene) { bench::show(*driver, scene); }
    GameSence10Write* writer() const { return dynamic_cast<GameSence10Write*>(driver->runningLayer()); }
    size_t nodeCount() const { return driver->findNodes([](Node*) { return true; }).size(); }
    Rect pad() const {
        Rect box = writer()->getWritingPad()->getBoundingBox();
        // Stay clear of the edges so every event's current point is on the pad.
        return Rect(box.origin.x + 12, box.origin.y + 12, box.size.width - 24, box.size.height - 24);
    }
};

void BM_LongStrokeMoveEvent(benchmark::State& state) {
    WritingScreen screen;
    const Rect box = screen.pad();
    Vec2 at(box.origin.x, box.origin.y + box.size.height / 2);
    float dx = kStep, dy = 3.0f;
    screen.driver->touchDown(at);
    screen.driver->frame();
    const double nodesBefore = double(screen.nodeCount());
    const unsigned long dotsBefore = screen.writer()->getDotsDrawn();
    for (auto _ : state) {
        // Zigzag: bounce off the pad's sides, drifting up and down.
        if (at.x + dx > box.origin.x + box.size.width || at.x + dx < box.origin.x) dx = -dx;
        if (at.y + dy > box.origin.y + box.size.height || at.y + dy < box.origin.y) dy = -dy;
        Vec2 next = at + Vec2(dx, dy);
        screen.driver->touchMove(next);
        screen.driver->frame();
        at = next;
    }
    screen.driver->touchUp(at);
    screen.driver->frame();
    figures["writing_nodes_before"] = nodesBefore;
    figures["writing_nodes_after"] = double(screen.nodeCount());
    figures["writing_dots_drawn"] = double(screen.writer()->getDotsDrawn() - dotsBefore);
}

// The same scene's frame with no finger on it, for comparison.
void BM_IdleFrame(benchmark::State& state) {
    WritingScreen screen;
    for (auto _ : state) screen.driver->frame();
}

void BM_SaveOneDigit(benchmark::State& state) {
    WritingScreen screen;
    for (auto _ : state) {
        state.PauseTiming();
        if (!screen.writer() || !screen.writer()->isDrawingEnabled()) screen.open(GameSence10Write::createScene());
        const Rect box = screen.pad();
        const Vec2 a(box.origin.x + 20, box.origin.y + 40), b(box.origin.x + box.size.width - 20, box.origin.y + 200);
        screen.driver->touchDown(a);
        screen.driver->touchMove(b);
        screen.driver->touchUp(b);
        const Vec2 save = screen.driver->worldCenterOf(screen.writer()->getSaveButton());
        state.ResumeTiming();
        // The tap writes the PNG; the next frame delivers the report and starts the flight.
        screen.driver->tapAt(save);
        screen.driver->frame();
        state.PauseTiming();
        screen.driver->advance(2.0);  // the flight ends and the entry is stored
        state.ResumeTiming();
    }
}

void BM_StoreOneEntry(benchmark::State& state) {
    WritingScreen screen;
    SqliteManager store;
    store.openOrCreateSqliteDatebase();
    store.insertRecord("bench");
    const int id = store.getRecordLastId();
    store.closeDataBase();
    const std::string path = FileUtils::getInstance()->getWritablePath() + "image_1767225600_1.png";
    for (auto _ : state) {
        // The batch the tracing scene runs when a flight ends.
        if (store.openOrCreateSqliteDatebase()) {
            store.insertFont(id, 2, path);
            store.closeDataBase();
        }
    }
}

BENCHMARK(BM_LongStrokeMoveEvent)->Iterations(kMoveEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleFrame)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOneDigit)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreOneEntry)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::Collect reporter;
    bench::run(argc, argv, reporter);
    for (const auto& [name, value] : reporter.ms) {
        if (name.find("BM_LongStrokeMoveEvent") == 0) bench::printFigure("writing_move_event_frame_ms", value, "ms");
        if (name.find("BM_IdleFrame") == 0) bench::printFigure("writing_idle_frame_ms", value, "ms");
        if (name.find("BM_SaveOneDigit") == 0) bench::printFigure("writing_save_digit_ms", value, "ms");
        if (name.find("BM_StoreOneEntry") == 0) bench::printFigure("writing_store_entry_ms", value, "ms");
    }
    for (const char* key : {"writing_nodes_before", "writing_nodes_after"})
        if (figures.count(key)) bench::printFigure(key, figures[key], "nodes", 0);
    if (figures.count("writing_dots_drawn")) bench::printFigure("writing_dots_drawn", figures["writing_dots_drawn"], "dots", 0);
    return 0;
}
