// Start-up: the real program, headless with the full asset pack, from process start to
// the first frame of the menu, against decoding the same 111 images one after another in
// this process; and resident memory with the menu on screen.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

std::string assetsDir() {
    const char* env = std::getenv("PLUMTALLY_ASSETS");
    return env && *env ? env : PLUMTALLY_DEFAULT_ASSETS;
}

// The images the loading screen queues, in its order.
std::vector<std::string> loadingImages() {
    std::vector<std::string> names = {
        "btn_exit.png", "btn_fallback.png", "btn_main.png", "btn_next.png", "btn_prev.png", "btn_retry.png",
        "btn_sound_close.png", "btn_sound_open.png", "btn_start.png", "btn_start1.png", "ball.png",
        "ball_selected.png", "gatebg.png", "menubg.png", "resultbg.png", "resultbg_success.png", "sunshine.png",
        "answer_right.png", "answer_wrong.png", "handanim_1.png", "handanim_2.png", "game_gate.png",
        "game5_obj_closed.png", "game7_heroanim.png", "game9_btn_next.png", "game9_btn_prev.png",
        "game10_btn_record.png", "game10_btn_write.png", "yszc_bg.png", "yszc_btn_cancel.png", "yszc_btn_ok.png",
        "yszc_showbtn1.png", "yszc_showbtn2.png", "game10write_demobg.png", "game10write_userbg.png",
        "game10write_btn_clear.png", "game10write_btn_save.png", "point_black.png", "yszc_blackbg.png",
        "yszc_btn_back.png", "yszc_btn_second_exit.png", "yszc_btn_second_ok.png", "yszc_btn_second_base.png"};
    auto add = [&](const char* prefix, int n) { names.push_back(prefix + std::to_string(n) + ".png"); };
    for (int n = 1; n <= 3; ++n) add("bigboom_", n);
    for (int n = 1; n <= 4; ++n) add("finger_anim_", n), add("o", n);
    for (int n = 1; n <= 7; ++n) add("title_", n);
    for (int n = 1; n <= 9; ++n) add("num_", n), add("game5_num", n);
    for (int n = 0; n <= 9; ++n) add("n_", n), add("bh_", n);
    for (int n = 1; n <= 12; ++n) add("gate", n);
    return names;
}

struct Paths {
    fs::path dir, steps;
    Paths() {
        dir = fs::temp_directory_path() / ("plumtally-startup-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        steps = dir / "menu.steps";
        // Frames until the loading screen has handed over, then name the screen.
        std::ofstream(steps) << "wait 0.1\nscreen\n";
    }
    ~Paths() { fs::remove_all(dir); }
};

Paths& paths() {
    static Paths p;
    return p;
}

std::string lastScreen;

// Runs the program once; returns its stdout. `toMenu` is the time from the spawn to the
// first byte of output, which the program writes right after the menu's first frames,
// before it tears down.
std::string runProgram(double& toMenu) {
    const auto started = std::chrono::steady_clock::now();
    std::string data = (paths().dir / "data").string(), steps = paths().steps.string(), assets = assetsDir();
    std::vector<std::string> args = {PLUMTALLY_BINARY, "--headless", "--play", steps, "--data-dir", data,
                                     "--assets", assets};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return "";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, PLUMTALLY_BINARY, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
        if (text.empty())
            toMenu = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        text.append(buf, size_t(n));
    }
    close(out[0]);
    if (rc == 0) waitpid(pid, nullptr, 0);
    return text;
}

void BM_ProcessToMenu(benchmark::State& state) {
    for (auto _ : state) {
        double toMenu = 0;
        lastScreen = runProgram(toMenu);
        state.SetIterationTime(toMenu);
    }
}

void BM_SerialDecode(benchmark::State& state) {
    IMG_Init(IMG_INIT_PNG);
    const std::string dir = assetsDir();
    std::vector<std::string> files;
    for (const std::string& n : loadingImages()) files.push_back(dir + "/" + n);
    int decoded = 0;
    for (auto _ : state) {
        decoded = 0;
        for (const std::string& f : files) {
            SDL_Surface* s = IMG_Load(f.c_str());
            if (!s) continue;
            // The engine keeps RGBA pixels, so the baseline converts as well.
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            SDL_FreeSurface(c);
            ++decoded;
        }
    }
    state.counters["decoded"] = decoded;
}

BENCHMARK(BM_ProcessToMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_SerialDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// Resident memory of this process with the real app on its menu.
double menuResidentMegabytes(std::string& screen) {
    eng::DriverOptions opt;
    opt.assetsDir = assetsDir();
    std::unique_ptr<eng::Driver> driver = bench::startAppToMenu(opt, false, 10);
    driver->advance(1);
    screen = driver->screenName();
    return residentMegabytes();
}

}  // namespace

int main(int argc, char** argv) {
    bench::Collect reporter;
    bench::run(argc, argv, reporter);
    std::string menuScreen;
    const double rss = menuResidentMegabytes(menuScreen);

    const double process = reporter.time("BM_ProcessToMenu/iterations:5/manual_time");
    const double decode = reporter.time("BM_SerialDecode/iterations:5/real_time");
    const int decoded = reporter.counters.count("decoded") ? int(reporter.counters["decoded"]) : -1;
    const bool reachedMenu = lastScreen.find("MenuSence") != std::string::npos;
    if (!reachedMenu) std::fprintf(stderr, "startup: the program did not reach the menu (printed \"%s\")\n", lastScreen.c_str());
    if (decoded != 111)
        std::fprintf(stderr, "startup: %d of 111 images decoded from %s\n", decoded, assetsDir().c_str());
    bench::printFigure("startup_process_to_menu_ms", process, "ms", 2);
    bench::printFigure("startup_serial_decode_ms", decode, "ms", 2);
    bench::printRatio("startup_ratio", process, decode);
    bench::printFigure("startup_images_decoded", decoded, "images", 0);
    bench::printFigure("menu_resident_memory_mb", rss, "MB", 1);
    return reachedMenu && menuScreen == "MenuSence" ? 0 : 1;
}
