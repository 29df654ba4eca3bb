// Start-up: the real program, headless with the full asset pack, from process start to
// the first frame of the menu, against decoding the same 111 images one after another in
// this process (rounds interleaved); and resident memory of a fresh process with the
// app drawing its menu, and after it has shown seven screens.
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

#include "app/Routes.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/Rounds.h"
#include "games/game1/GameSence1.h"
#include "games/game10/GameSence10Write.h"
#include "games/game3/GameSence3.h"
#include "games/game410/GameSence410.h"
#include "games/game5/GameSence5.h"
#include "games/game7/GameSence7.h"
#include "games/game9/GameSence9.h"

// Declared by hand because POSIX leaves this to the program; handing it to posix_spawn gives the
// child the same environment as this process.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// An environment variable that is set but empty counts as unset, so the built-in default is used
// then too.
std::string assetsDir() {
    const char* env = std::getenv("PLUMTALLY_ASSETS");
    return env && *env ? env : PLUMTALLY_DEFAULT_ASSETS;
}

// The images the loading screen queues, in its order.
std::vector<std::string> loadingImages() {
    std::vector<std::string> names = {"btn_exit.png",
                                      "btn_fallback.png",
                                      "btn_main.png",
                                      "btn_next.png",
                                      "btn_prev.png",
                                      "btn_retry.png",
                                      "btn_sound_close.png",
                                      "btn_sound_open.png",
                                      "btn_start.png",
                                      "btn_start1.png",
                                      "ball.png",
                                      "ball_selected.png",
                                      "gatebg.png",
                                      "menubg.png",
                                      "resultbg.png",
                                      "resultbg_success.png",
                                      "sunshine.png",
                                      "answer_right.png",
                                      "answer_wrong.png",
                                      "handanim_1.png",
                                      "handanim_2.png",
                                      "game_gate.png",
                                      "game5_obj_closed.png",
                                      "game7_heroanim.png",
                                      "game9_btn_next.png",
                                      "game9_btn_prev.png",
                                      "game10_btn_record.png",
                                      "game10_btn_write.png",
                                      "yszc_bg.png",
                                      "yszc_btn_cancel.png",
                                      "yszc_btn_ok.png",
                                      "yszc_showbtn1.png",
                                      "yszc_showbtn2.png",
                                      "game10write_demobg.png",
                                      "game10write_userbg.png",
                                      "game10write_btn_clear.png",
                                      "game10write_btn_save.png",
                                      "point_black.png",
                                      "yszc_blackbg.png",
                                      "yszc_btn_back.png",
                                      "yszc_btn_second_exit.png",
                                      "yszc_btn_second_ok.png",
                                      "yszc_btn_second_base.png"};
    // The 43 names above and the 68 numbered ones added below (3 + 8 + 7 + 18 + 20 + 12) make the
    // 111 that main expects to decode, so a change to either part must change that number as well.
    auto add = [&](const char* prefix, int n) { names.push_back(prefix + std::to_string(n) + ".png"); };
    for (int n = 1; n <= 3; ++n) add("bigboom_", n);
    for (int n = 1; n <= 4; ++n) add("finger_anim_", n), add("o", n);
    for (int n = 1; n <= 7; ++n) add("title_", n);
    for (int n = 1; n <= 9; ++n) add("num_", n), add("game5_num", n);
    for (int n = 0; n <= 9; ++n) add("n_", n), add("bh_", n);
    for (int n = 1; n <= 12; ++n) add("gate", n);
    return names;
}

// Scratch directory for the spawned program. The process id in its name keeps two benchmarks
// running at once apart, and the destructor removes everything in it. The stream that writes the
// steps is a temporary, so the file is flushed and closed before a child can open it.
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

// Built on first use, so a process started with --resident, which never calls this, makes no
// directory. Being static, it is destroyed when main returns.
Paths& paths() {
    static Paths p;
    return p;
}

// The output of the latest round; each round overwrites it, so the menu check in main judges the
// last one.
std::string lastScreen;

// Runs the program once; returns its stdout. `toMenu` is the time from the spawn to the
// first byte of output, which the program writes right after the menu's first frames,
// before it tears down.
std::string runProgram(double& toMenu) {
    const auto started = std::chrono::steady_clock::now();
    std::string data = (paths().dir / "data").string(), steps = paths().steps.string(), assets = assetsDir();
    std::vector<std::string> args = {PLUMTALLY_BINARY, "--headless", "--play",   steps,
                                     "--data-dir",     data,         "--assets", assets};
    // These pointers lead into the strings of `args`, so `args` must stay alive and unchanged
    // until the spawn. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return "";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The actions run in the child in this order: stdout becomes the pipe's write end, stderr is
    // discarded, and the read end, which the child has no use for, is closed.
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, PLUMTALLY_BINARY, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent has to drop its own write end before reading; while it stayed open, read would
    // never report the end of the output and the loop below would hang.
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
        // `text` is empty only before the first chunk, so the time is taken once. Without any
        // output `toMenu` keeps the value the caller gave it.
        if (text.empty()) toMenu = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        text.append(buf, size_t(n));
    }
    close(out[0]);
    // After a failed spawn there is no child and `pid` is still 0, which waitpid would take to
    // mean any child of the process group. Waiting only after the output has ended means the child
    // cannot be stuck on a full pipe.
    if (rc == 0) waitpid(pid, nullptr, 0);
    return text;
}

// Decodes the loading screen's images one after another, as RGBA like the engine keeps
// them; returns how many decoded.
int serialDecode(const std::vector<std::string>& files) {
    int decoded = 0;
    for (const std::string& f : files) {
        SDL_Surface* s = IMG_Load(f.c_str());
        if (!s) continue;
        // The conversion makes a new surface, so the loaded one and the converted one are both
        // freed.
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        SDL_FreeSurface(c);
        ++decoded;
    }
    return decoded;
}

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    // Reached when no VmRSS line was found. Otherwise the number after the six characters of the
    // label is in kB: 204800 gives 200 MB.
    return 0;
}

// In a fresh process (this program started again): the app drawing every frame, as the
// window does, on its menu or after seven screens; prints the resident megabytes.
// `dense`: on a 2x drawable (1600 x 960 pixels), drawn from the pack's 2x pictures.
int measureResident(const std::string& what, bool dense) {
    eng::DriverOptions opt;
    opt.assetsDir = assetsDir();
    opt.drawEveryFrame = true;
    if (dense) opt.width = 1600, opt.height = 960;
    std::unique_ptr<eng::Driver> driver = bench::startAppToMenu(opt, true, 10);
    driver->advance(1);
    if (driver->screenName() != "MenuSence") return 1;
    if (what == "played") {
        eng::Scene* (*screens[])() = {
            [] { return Routes::gameList(1); },    [] { return GameSence1::createScene(1, true); },
            [] { return GameSence3::createScene(1); },       [] { return GameSence5::createScene(1, true); },
            [] { return GameSence7::createScene(1, true); }, [] { return GameSence9::createScene(1, true); },
            [] { return GameSence10Write::createScene(); },
        };
        for (auto make : screens) {
            bench::show(*driver, make());
            driver->advance(3);
        }
    } else if (what == "platformer") {
        // The game with the most pictures on screen at once (tiles, fruit, the hero's sheet).
        bench::show(*driver, GameSence410::createScene(1));
        driver->advance(3);
    }
    std::printf("%.1f\n", residentMegabytes());
    return 0;
}

double residentOfChild(const char* argv0, const char* what, bool dense = false) {
    const std::string cmd = std::string("'") + argv0 + "' --resident " + what + (dense ? " 2x" : "") + " 2>/dev/null";
    double mb = 0;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        if (std::fscanf(p, "%lf", &mb) != 1) mb = 0;
        pclose(p);
    }
    return mb;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--resident")
        return measureResident(argv[2], argc == 4 && std::string(argv[3]) == "2x");
    IMG_Init(IMG_INIT_PNG);
    std::vector<std::string> files;
    for (const std::string& n : loadingImages()) files.push_back(assetsDir() + "/" + n);
    int decoded = 0;
    std::vector<double> toMenu;
    auto t = bench::interleave(7, {{nullptr,
                                    [&] {
                                        double s = 0;
                                        lastScreen = runProgram(s);
                                        toMenu.push_back(s);
                                    }},
                                   {nullptr, [&] { decoded = serialDecode(files); }}});
    const bool reachedMenu = lastScreen.find("MenuSence") != std::string::npos;
    if (!reachedMenu)
        std::fprintf(stderr, "startup: the program did not reach the menu (printed \"%s\")\n", lastScreen.c_str());
    if (decoded != 111)
        std::fprintf(stderr, "startup: %d of 111 images decoded from %s\n", decoded, assetsDir().c_str());
    bench::printSpread("startup_process_to_menu_ms", toMenu, "ms", 1000, 2);
    bench::printSpread("startup_serial_decode_ms", t[1], "ms", 1000, 2);
    bench::printSpread("startup_serial_decode_ratio", bench::ratios(toMenu, t[1]), "x");
    bench::printFigure("startup_images_decoded", decoded, "images", 0);
    const double menu = residentOfChild(argv[0], "menu"), played = residentOfChild(argv[0], "played");
    bench::printFigure("menu_rss_mb", menu, "MB", 1);
    bench::printFigure("played_rss_mb", played, "MB", 1);
    // The same on a 2x drawable: four times the pixels of every picture shown.
    for (const char* what : {"menu", "platformer"})
        for (bool dense : {false, true})
            bench::printFigure(std::string(what) + (dense ? "_rss_mb_2x" : "_rss_mb_1x"),
                               residentOfChild(argv[0], what, dense), "MB", 1);
    return reachedMenu && menu > 0 && played > 0 ? 0 : 1;
}
