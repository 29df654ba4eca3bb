// Scene changes: the longest frame from the tap on a game-list entry (the new screen is
// built in that frame) through the 1 s fade into it, for the entries whose screens bring
// the most pictures of their own: the coin maze (7), the counting games' levels (12), the
// picture vocabulary (13) and the platformer's levels (15). The real app, headless, every
// frame drawn, pictures decoded as they are in play (frames do not wait for the
// decoders); back on the game list between rounds, so each opening finds its pictures
// let go. Five rounds per entry, interleaved over the entries.
#include <chrono>
#include <cstdio>
#include <map>

#include "app/Routes.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/Rounds.h"
#include "catalogue/Catalogue.h"
#include "common/SceneBase.h"
#include "engine/core/Director.h"

namespace {

constexpr int kRounds = 5;
constexpr int kFadeFrames = 48;  // the fade and a few frames of the new screen

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main() {
    eng::DriverOptions opt;
    opt.drawEveryFrame = true;
    opt.syncTextureLoads = false;
    std::unique_ptr<eng::Driver> app = bench::startAppToMenu(opt, true, 10);
    eng::Driver& d = *app;
    const int entries[] = {7, 12, 13, 15};
    std::map<int, std::vector<double>> worst, first;
    for (int round = 0; round < kRounds; ++round)
        for (int entry : entries) {
            bench::show(d, Routes::gameList(entry));
            d.advance(1.5);  // the list's own pictures are in; the last screen's are gone
            // The tap's frame: the handler builds the screen and starts the fade.
            auto t = std::chrono::steady_clock::now();
            SceneBase::goTo(Catalogue::open(entry - 1), SceneTransition::Fade);
            d.frame();
            double longest = msSince(t);
            first[entry].push_back(longest);
            for (int f = 0; f < kFadeFrames; ++f) {
                t = std::chrono::steady_clock::now();
                d.frame();
                longest = std::max(longest, msSince(t));
            }
            worst[entry].push_back(longest);
            d.advance(0.5);
        }
    for (int entry : entries) {
        const std::string name = "scene_change_entry" + std::to_string(entry);
        bench::printSpread(name + "_tap_frame_ms", first[entry], "ms");
        bench::printSpread(name + "_longest_frame_ms", worst[entry], "ms");
    }
    return 0;
}
