// List scrolling: the 45-sum list (a horizontal list of 45 buttons with a big label
// each, 800 x 380, 10 between items) under a finger that keeps dragging it back and
// forth, against the same list standing still. Both run the whole frame (update and
// drawing in the software renderer at 800 x 480) through the headless driver.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

using namespace eng;

namespace {

constexpr int kItems = 45;

class ListApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->setAnimationInterval(0.025);
        Scene* scene = Scene::create();
        scene->addChild(Layer::create());
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The pack's item art when it is there, else a drawn stand-in of the same size.
std::string itemImage(const std::string& dataDir) {
    const std::string packed = "game580_game3_gate_listbg.png";
    if (FileUtils::getInstance()->isFileExist(packed)) return packed;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 260, 500, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const bool corner = (x < 20 || x >= s->w - 20) && (y < 20 || y >= s->h - 20);
            px[y * (s->pitch / 4) + x] = corner ? 0 : SDL_MapRGBA(s->format, 250, 180 + y % 60, 90, 255);
        }
    const std::string path = dataDir + "/list_item.png";
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

struct ListScreen {
    std::unique_ptr<Driver> driver;
    ui::ListView* list = nullptr;

    ListScreen() {
        DriverOptions options;
        options.drawEveryFrame = true;
        driver = std::make_unique<Driver>(options, [] { return std::unique_ptr<Application>(new ListApp()); });
        driver->start();
        driver->frame();
        const std::string image = itemImage(driver->dataDir());
        list = ui::ListView::create();
        list->setDirection(ui::ScrollView::Direction::HORIZONTAL);
        list->setBounceEnabled(true);
        list->setContentSize(Size(800, 380));
        list->setItemsMargin(10);
        list->setAnchorPoint(Vec2(0.5f, 0.5f));
        list->setPosition(Vec2(400, 192));
        list->setScrollBarPositionFromCorner(Vec2(7, 7));
        int n = 0;
        for (int a = 1; a <= 9; ++a)
            for (int b = a; b <= 9; ++b, ++n) {
                ui::Button* button = ui::Button::create(image, image);
                button->setScale9Enabled(true);
                button->setScale(0.55f);
                ui::Layout* item = ui::Layout::create();
                item->setContentSize(button->getContentSize() * 0.55f);
                button->setPosition(Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
                item->addChild(button);
                Label* label = Label::createWithSystemFont(std::to_string(a) + " + " + std::to_string(b), "Arial", 100);
                label->setScale(0.5f);
                label->setPosition(button->getPosition());
                item->addChild(label);
                list->pushBackCustomItem(item);
            }
        driver->runningLayer()->addChild(list);
        list->jumpToItem(kItems / 2, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
        driver->frame();
    }
};

void BM_ListStatic(benchmark::State& state) {
    ListScreen screen;
    for (auto _ : state) screen.driver->frame();
}

void BM_ListScroll(benchmark::State& state) {
    ListScreen screen;
    // The finger sweeps 600 points one way and back, 12 points a frame, never lifting.
    const Vec2 start(400, 192);
    screen.driver->touchDown(start);
    int step = 0;
    for (auto _ : state) {
        const int phase = step++ % 100;
        const float along = float(phase < 50 ? phase : 100 - phase) * 12.0f - 300.0f;
        screen.driver->touchMove(start + Vec2(along, 0));
        screen.driver->frame();
    }
    screen.driver->touchUp(start);
}

BENCHMARK(BM_ListStatic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListScroll)->Unit(benchmark::kMillisecond);

// The summary figures alternate still and scrolling rounds on one screen, so a busy
// machine slows both alike; each figure is the median round's cost per frame.
struct Figures { double scrollMs, staticMs; };

Figures interleaved(int rounds) {
    using clock = std::chrono::steady_clock;
    ListScreen screen;
    const Vec2 start(400, 192);
    std::vector<double> still, moving;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = clock::now();
        for (int i = 0; i < 100; ++i) screen.driver->frame();
        still.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count() / 100);
        // One sweep there and back; the finger rests before lifting, so nothing glides on.
        screen.driver->touchDown(start);
        t0 = clock::now();
        for (int phase = 0; phase < 100; ++phase) {
            const float along = float(phase < 50 ? phase : 100 - phase) * 12.0f - 300.0f;
            screen.driver->touchMove(start + Vec2(along, 0));
            screen.driver->frame();
        }
        moving.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count() / 100);
        for (int i = 0; i < 5; ++i) {
            screen.driver->touchMove(start + Vec2(-300, 0));
            screen.driver->frame();
        }
        screen.driver->touchUp(start + Vec2(-300, 0));
        screen.list->jumpToItem(kItems / 2, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    }
    std::sort(still.begin(), still.end());
    std::sort(moving.begin(), moving.end());
    return {moving[moving.size() / 2], still[still.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
    bench::Collect reporter;
    bench::run(argc, argv, reporter);
    const Figures f = interleaved(15);
    bench::printFigure("list_scroll_ms", f.scrollMs, "ms");
    bench::printFigure("list_static_ms", f.staticMs, "ms");
    bench::printRatio("list_scroll_ratio", f.scrollMs, f.staticMs);
    return 0;
}
