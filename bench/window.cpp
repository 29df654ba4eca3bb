// The app in a real window, as a player has it: share of one core and resident memory at
// the frame cap on the menu and on the busiest games (balloon archery, hamster holes, the
// platformer), with the renderer the window chooses on this machine, against a plain SDL
// program replaying the very draw calls the engine made (recorded from the same screen:
// SDL_RenderCopyExF, SDL_RenderGeometry and clears, with the same textures, modulation
// and blending) on the same kind of renderer, paced the same way. Also the time from exec
// to the first presented frame and to the menu's first frame in a window. The menu is
// measured in the 800 x 480 window the game opens with (on a 1920 x 1080 screen too) and
// in a window enlarged to 1600 x 960; rounds interleave engine and plain runs, each a
// fresh process. Needs a display: `make bench` starts Xvfb when installed.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/Rounds.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Texture.h"
#include "engine/platform/RendererChoice.h"
#include "engine/platform/SdlWindow.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/Driver.h"
#include "games/game302/GameSence302.h"
#include "games/game410/GameSence410.h"
#include "games/game8/GameSence8.h"

// One executable plays both the parent and the processes it measures, the first argument choosing
// the role. The parent first has the engine record each scene's draw calls and textures to a
// temporary directory, then spawns engine and plain runs in turn and gathers the "key value" lines
// they print on a pipe. An engine run is driven by two hooks, one after each presented frame and
// one on the scheduler, which share an EngineRun. The recorded files tie the two programs
// together, so the writer and reader of that text format must change in step.
extern char** environ;
namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

namespace {

// Both kinds of run warm up and measure for these same times, so a successful child lasts at least
// 7 seconds.
constexpr double kWarmSeconds = 2.0, kMeasureSeconds = 5.0;
// With 3 rounds, four scenes in the small window and the menu alone in the large one, the parent
// spawns 2 x (12 + 3) = 30 measured children, at least 210 seconds in all.
constexpr int kRounds = 3;
constexpr int kRecordFrames = 80;  // two seconds of the screen, replayed in a loop

std::string assetsDir() {
    // A variable that is set but empty counts as unset, and the path built into the program is
    // used.
    const char* env = std::getenv("PLUMTALLY_ASSETS");
    return env && *env ? env : PLUMTALLY_DEFAULT_ASSETS;
}

double cpuSeconds() {
    // User and system time of the whole process, all its threads included. The callers take the
    // difference of two readings over the wall time: 0.5 CPU seconds within 5 seconds is a share
    // of 0.1, and several busy threads can push it above 1.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

double residentMb() {
    // The kernel gives this figure in kB, so a line "VmRSS: 51200 kB" comes out as 50. The
    // substring starts after the six characters of the label, and stod skips the blanks and stops
    // at the unit. The result is 0 when no such line is found.
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// What a measuring run prints, one "key value" line each, read by the parent.
void say(const std::string& key, double value) {
    std::printf("%s %.4f\n", key.c_str(), value);
    // Standard output is a pipe here and would otherwise be held back in a buffer. The parent
    // times a line by its arrival, so without the flush the startup figures would be wrong.
    std::fflush(stdout);
}

eng::Scene* sceneFor(const std::string& name) {
    // Null stands for staying on the menu: "menu" has no entry here, and update() then measures
    // the screen that is already up.
    if (name == "archery") return GameSence302::createScene(1);
    if (name == "hamsters") return GameSence8::createScene(3, false);
    if (name == "platformer") return GameSence410::createScene(1);
    return nullptr;
}

// ---- The engine in a window ---------------------------------------------------------------

constexpr int kLargeW = 1600, kLargeH = 960;

// The process's window (the only one), enlarged.
void enlargeWindow() {
    // SDL numbers windows from 1 and returns null for an id not in use, so trying the first 15 ids
    // finds the window without a handle to it from the engine.
    for (Uint32 id = 1; id < 16; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) SDL_SetWindowSize(w, kLargeW, kLargeH);
}

// State of one engine run, moved on by update() and presented(). It lives on the stack of
// engineChild and is referred to by the app and by the draw call recorder, so it must outlast the
// window's run.
struct EngineRun {
    bool large = false;
    std::string scene, recordDir;
    // Start of the warm-up in phase 2, set again as the start of the measurement in phase 3.
    clk::time_point measureFrom;
    double cpuFrom = 0;
    int phase = 0;  // 0 loading, 1 going to the scene, 2 warming, 3 measuring or recording
    eng::Scene* target = nullptr;
    bool menuSeen = false;
    // Recording
    std::ofstream out;
    // Number of each texture met while recording, which is also the number in its PNG's name.
    std::map<const eng::Texture2D*, int> ids;
    int recordedFrames = 0;

    void presented() {
        static bool first = true;
        // The value is a dummy 0: what counts is when the line reaches the parent, which stores
        // that time as "first_frame_at". The same holds for "menu_frame" below.
        if (first) say("first_frame", 0), first = false;
        if (!menuSeen && eng::classNameOf(currentLayer()) == "MenuSence") say("menu_frame", 0), menuSeen = true;
        if (phase == 3 && !recordDir.empty()) {
            // An F line closes the frame, so the calls written since the previous F belong to it.
            // A recording ends after a count of frames rather than after a time.
            out << "F\n";
            if (++recordedFrames == kRecordFrames) finish();
        }
    }
    static eng::Node* currentLayer() {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        // Null during a transition, so the menu is not reported as seen until it stands alone on
        // the screen.
        if (!s || s->getChildren().empty() || eng::Director::getInstance()->isInTransition()) return nullptr;
        return s->getChildren().front();
    }
    void update() {
        eng::Director* d = eng::Director::getInstance();
        // The phase checks are separate ifs, not an else chain, so one call can pass through
        // several. For the menu, target stays null and the run goes from phase 0 to 2 in a single
        // update.
        if (phase == 0 && menuSeen && !d->isInTransition()) {
            if ((target = sceneFor(scene))) d->replaceScene(target);
            phase = 1;
        }
        // Warming starts once the new scene is the running one and its transition is over, which
        // keeps the cost of loading and of the transition out of the measurement.
        if (phase == 1 && (!target || (d->getRunningScene() == target && !d->isInTransition()))) {
            phase = 2;
            measureFrom = clk::now();
        }
        if (phase == 2 && clk::now() - measureFrom >= std::chrono::duration<double>(kWarmSeconds)) {
            phase = 3;
            measureFrom = clk::now();
            cpuFrom = cpuSeconds();
            if (!recordDir.empty()) startRecording();
        }
        if (phase == 3 && recordDir.empty() &&
            clk::now() - measureFrom >= std::chrono::duration<double>(kMeasureSeconds))
            finish();
    }
    void finish() {
        const double wall = std::chrono::duration<double>(clk::now() - measureFrom).count();
        // The figures are read before the recorder is removed and the director is ended, so the
        // cost of shutting down is not in them. A recording run prints them too, but the parent
        // ignores what it returns.
        say("cpu_share", (cpuSeconds() - cpuFrom) / wall);
        say("rss_mb", residentMb());
        // The recorder goes before the file is closed, since its callback writes to that stream.
        eng::Director::getInstance()->getRenderer()->setDrawCallRecorder(nullptr);
        out.close();
        eng::Director::getInstance()->end();
    }
    void startRecording() {
        out.open(fs::path(recordDir) / "calls.txt");
        eng::Renderer* r = eng::Director::getInstance()->getRenderer();
        r->setDrawCallRecorder([this, r](const eng::DrawCall& c) { write(r, c); });
    }
    int idOf(eng::Renderer* r, const eng::Texture2D* t) {
        auto it = ids.find(t);
        if (it != ids.end()) return it->second;
        // The size before insertion gives dense numbers from 0: the first texture is 0 and is
        // saved as t0.png, the next is 1. The plain program relies on this when it loads files by
        // counting up.
        const int id = int(ids.size());
        ids[t] = id;
        // The texture's own pixels, as the renderer holds them (streaming on a software
        // canvas, so they can be read back).
        SDL_Texture* tex = const_cast<eng::Texture2D*>(t)->getSDLTexture(r);
        void* pixels = nullptr;
        int pitch = 0, w = 0, h = 0;
        // If the pixels cannot be reached no PNG is written, yet the number stays taken. The
        // replay then finds no file for it and leaves out that texture's Q calls.
        if (tex && SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) == 0 && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
            // The surface is a view on the locked pixels and does not own them, so it is saved and
            // freed while the lock is still held.
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_RGBA32);
            IMG_SavePNG(s, (fs::path(recordDir) / ("t" + std::to_string(id) + ".png")).c_str());
            SDL_FreeSurface(s);
            SDL_UnlockTexture(tex);
        }
        return id;
    }
    void write(eng::Renderer* r, const eng::DrawCall& c) {
        // to_string writes the channels as decimal numbers, which readCalls parses as ints.
        auto colour = [&] { return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " +
                                   std::to_string(c.a); };
        // The order of the tests sorts the calls: neither texture nor geometry is a clear (C),
        // geometry without a texture a plain coloured shape (S), textured geometry G, and what
        // remains a textured quad (Q).
        if (!c.texture && !c.geometry) {
            out << "C\n";
            return;
        }
        if (!c.texture) {
            out << "S " << colour();
            for (auto& v : c.verts) out << " " << v[0] << " " << v[1];
            out << "\n";
            return;
        }
        const int id = idOf(r, c.texture);
        if (c.geometry) {
            out << "G " << id << " " << colour() << " " << c.opaque;
            for (auto& v : c.verts) out << " " << v[0] << " " << v[1] << " " << v[2] << " " << v[3];
            out << "\n";
            return;
        }
        // Sixteen fields after the letter, in the order readCalls takes them: texture, source
        // rectangle, target rectangle, angle, flip, colour, opaque. A 64 x 64 picture at 10, 20
        // reads "Q 0 0 0 64 64 10 20 64 64 0 0 255 255 255 255 0".
        out << "Q " << id << " " << c.src[0] << " " << c.src[1] << " " << c.src[2] << " " << c.src[3] << " " << c.dst[0]
            << " " << c.dst[1] << " " << c.dst[2] << " " << c.dst[3] << " " << c.angle << " " << c.flip << " "
            << colour() << " " << c.opaque << "\n";
    }
};

// Starts the app through its own launch code and then adds the two hooks that drive the EngineRun.
class BenchApp : public AppDelegate {
public:
    explicit BenchApp(EngineRun& run) : run_(run) {}
    bool applicationDidFinishLaunching() override {
        // As after an earlier visit: no consent dialog in the way.
        eng::UserDefault::getInstance()->setIntegerForKey("appUseTime_new", 1);
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        if (run_.large) enlargeWindow();
        eng::Director* d = eng::Director::getInstance();
        eng::Renderer* r = d->getRenderer();
        // The presenter already in place is kept and called first, so presented() reports a frame
        // after it has been shown rather than before.
        auto show = r->presenter();
        r->setPresenter([this, show] {
            if (show) show();
            run_.presented();
        });
        d->getScheduler()->scheduleUpdate([this](float) { run_.update(); }, this, 0, false);
        return true;
    }

private:
    EngineRun& run_;
};

int engineChild(const std::string& scene, const std::string& recordDir, bool large) {
    // The process id gives each run its own writable directory, removed at the end, so nothing
    // written there carries over into the next round.
    const fs::path data = fs::temp_directory_path() / ("plumtally-window-" + std::to_string(getpid()));
    fs::create_directories(data);
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    fu->setWritablePath(data.string());
    fu->setSearchPaths({assetsDir()});
    EngineRun run;
    run.scene = scene;
    run.recordDir = recordDir;
    run.large = large;
    // 800 x 480 as the plain program's window, not fitted to the display, and no place kept
    // from one round to the next.
    eng::WindowOptions wo;
    wo.sizeGiven = true;
    wo.keepsPlacement = false;
    const int rc = eng::runWindow(wo, [&] { return std::unique_ptr<eng::Application>(std::make_unique<BenchApp>(run)); });
    fs::remove_all(data);
    return rc;
}

// ---- The plain SDL program replaying the calls --------------------------------------------

struct Call {
    // One of the letters C, S, G or Q of the recorded lines; F lines become frame boundaries
    // instead of calls.
    char kind;
    // Stays -1 for clears and plain shapes, which have no texture.
    int id = -1;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    int flip = 0;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    bool opaque = false;
    SDL_Vertex v[4]{};
};

std::vector<std::vector<Call>> readCalls(const fs::path& dir, int& textures) {
    // Starts with one open frame, and an F line opens the next. A recording of 80 frames ends in F
    // and so leaves an empty 81st, which is dropped at the end. A missing file leaves the single
    // empty frame, also dropped, and the result is empty.
    std::vector<std::vector<Call>> frames(1);
    std::ifstream in(dir / "calls.txt");
    std::string line;
    textures = 0;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        Call c;
        s >> c.kind;
        // Read as ints because extracting into a Uint8 would take one character of the text
        // instead of the number.
        int r = 0, g = 0, b = 0, a = 0, opaque = 0;
        if (c.kind == 'F') {
            frames.emplace_back();
            continue;
        }
        if (c.kind == 'Q') {
            s >> c.id >> c.src.x >> c.src.y >> c.src.w >> c.src.h >> c.dst.x >> c.dst.y >> c.dst.w >> c.dst.h >>
                c.angle >> c.flip >> r >> g >> b >> a >> opaque;
        } else if (c.kind == 'G' || c.kind == 'S') {
            if (c.kind == 'G') s >> c.id;
            s >> r >> g >> b >> a;
            if (c.kind == 'G') s >> opaque;
            for (SDL_Vertex& v : c.v) {
                s >> v.position.x >> v.position.y;
                if (c.kind == 'G') s >> v.tex_coord.x >> v.tex_coord.y;
            }
        }
        c.r = Uint8(r), c.g = Uint8(g), c.b = Uint8(b), c.a = Uint8(a), c.opaque = opaque != 0;
        // Geometry takes its colour from its vertices, so the one colour of the call is copied to
        // all four.
        for (SDL_Vertex& v : c.v) v.color = SDL_Color{c.r, c.g, c.b, c.a};
        // Highest number plus one, so the caller can size its texture list. Calls without a
        // texture add -1 + 1 = 0 and change nothing.
        textures = std::max(textures, c.id + 1);
        frames.back().push_back(c);
    }
    if (frames.back().empty()) frames.pop_back();
    return frames;
}

int plainChild(const fs::path& dir, const std::string& renderer, bool large) {
    // SDL reads this hint when a texture is created, so it has to be set before the textures are
    // loaded.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Keeps SDL from putting the software renderer's window surface on screen through an
    // accelerated renderer, which would make the software run a mixture of both.
    if (renderer == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* w = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, large ? kLargeW : 800,
                                     large ? kLargeH : 480, flags);
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, renderer == "software" ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    if (!r) return 1;
    // The calls were recorded in the 800 x 480 window. With this logical size the same coordinates
    // fill the 1600 x 960 window at a scale of 2, so one recording serves both sizes.
    SDL_RenderSetLogicalSize(r, 800, 480);
    // Applies to the shapes drawn without a texture, which have no texture blend mode to follow.
    // Without it their alpha would have no effect.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    int count = 0;
    const auto frames = readCalls(dir, count);
    // Entries stay null when a PNG is missing or cannot be loaded, and the replay checks for that.
    std::vector<SDL_Texture*> tex(size_t(count), nullptr);
    for (int i = 0; i < count; ++i)
        if (SDL_Surface* s = IMG_Load((dir / ("t" + std::to_string(i) + ".png")).c_str())) {
            tex[size_t(i)] = SDL_CreateTextureFromSurface(r, s);
            SDL_FreeSurface(s);
        }
    // Two triangles sharing the edge between vertices 1 and 2, so the four vertices are in strip
    // order, not around the outline.
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    // 25 ms a frame is 40 frames per second, at which the 80 recorded frames last 2 seconds. The 5
    // measured seconds go through them two and a half times.
    const auto interval = std::chrono::duration_cast<clk::duration>(std::chrono::duration<double>(0.025));
    const auto start = clk::now();
    auto next = start;
    bool measuring = false;
    clk::time_point from;
    double cpuFrom = 0;
    // With nothing recorded the loop is never entered and no figures are printed, which the parent
    // sees as a run without a sample.
    for (size_t f = 0; !frames.empty(); ++f) {
        SDL_Event e;
        // The events are thrown away, but the queue must be emptied for the window to stay
        // responsive to the system.
        while (SDL_PollEvent(&e)) {
        }
        for (const Call& c : frames[f % frames.size()]) {
            SDL_Texture* t = c.id >= 0 ? tex[size_t(c.id)] : nullptr;
            if (t) {
                // Blend mode and modulation stay with the texture from one call to the next, so
                // they are set again for each call that uses it.
                SDL_SetTextureBlendMode(t, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                // A G call already carries its colour in the vertices, so the texture's own
                // modulation is put back to the neutral 255.
                SDL_SetTextureColorMod(t, c.kind == 'G' ? 255 : c.r, c.kind == 'G' ? 255 : c.g, c.kind == 'G' ? 255 : c.b);
                SDL_SetTextureAlphaMod(t, c.kind == 'G' ? 255 : c.a);
            }
            if (c.kind == 'C') {
                SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
                SDL_RenderClear(r);
            } else if (c.kind == 'Q' && t) {
                SDL_RenderCopyExF(r, t, &c.src, &c.dst, c.angle, nullptr, SDL_RendererFlip(c.flip));
            } else if (c.kind == 'G' || c.kind == 'S') {
                SDL_RenderGeometry(r, c.kind == 'G' ? t : nullptr, c.v, 4, indices, 6);
            }
        }
        SDL_RenderPresent(r);
        const auto now = clk::now();
        // The same reading of the clock ends the warm-up and starts the measurement, after a
        // present, so whole frames are measured.
        if (!measuring && now - start >= std::chrono::duration<double>(kWarmSeconds))
            measuring = true, from = now, cpuFrom = cpuSeconds();
        if (measuring && now - from >= std::chrono::duration<double>(kMeasureSeconds)) {
            say("cpu_share", (cpuSeconds() - cpuFrom) / std::chrono::duration<double>(now - from).count());
            say("rss_mb", residentMb());
            break;
        }
        next += interval;
        // A frame slightly late keeps the timetable and the next sleep is shorter. More than one
        // interval behind, the timetable restarts from now: 30 ms late, for example, would
        // otherwise be made up by a burst of frames without sleep.
        if (next < clk::now() - interval) next = clk::now();
        std::this_thread::sleep_until(next);
    }
    return 0;
}

// ---- The parent -----------------------------------------------------------------------------

// Runs this program with `args`; the "key value" lines it printed, and for each line the
// seconds from the spawn to its arrival under "<key>_at".
std::map<std::string, double> runChild(const std::vector<std::string>& args,
                                       const std::vector<std::string>& env = {}) {
    std::vector<std::string> all = {"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers refer to the strings inside the vector, so it must be complete before they are
    // taken: a later insertion could move the strings. The list ends in null as exec requires, and
    // the environment below is built the same way.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.push_back(*e);
    envs.insert(envs.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child's standard output becomes the pipe and its error output is discarded, so library
    // messages there do not mix with the figures.
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Taken just before the spawn, so the "_at" times include loading the program and its
    // libraries.
    const auto started = clk::now();
    // The running program itself, even if a build has replaced its file meanwhile.
    const int rc = posix_spawn(&pid, "/proc/self/exe", &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    // The parent must give up its own copy of the writing end. While it is open the pipe never
    // reports its end, and the reading loop below would wait forever after the child has exited.
    close(out[1]);
    std::map<std::string, double> got;
    if (rc != 0) {
        close(out[0]);
        return got;
    }
    FILE* f = fdopen(out[0], "r");
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        const double at = std::chrono::duration<double>(clk::now() - started).count();
        char key[64];
        double value = 0;
        // "cpu_share 0.1234" stores 0.1234 under "cpu_share" and the arrival time under
        // "cpu_share_at". A line without a number leaves only the time, and a repeated key keeps
        // the last value. The width 63 leaves room for the terminator in key.
        if (std::sscanf(line, "%63s %lf", key, &value) == 2) {
            got[key] = value;
            got[std::string(key) + "_at"] = at;
        } else if (std::sscanf(line, "%63s", key) == 1) {
            got[std::string(key) + "_at"] = at;
        }
    }
    std::fclose(f);
    int status = 0;
    // Collects the finished child so that no zombie remains. The exit status is not passed on:
    // callers tell a failed run by its missing keys.
    waitpid(pid, &status, 0);
    return got;
}

std::string rendererOfThisMachine() {
    const char* forced = std::getenv("PLUMTALLY_RENDERER");
    // An empty result means that nothing was forced, and main() then finds the renderer by a trial
    // window.
    if (forced && *forced) return forced;
    // Which one the window chose: the engine's run says so through its figure below.
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    // The child roles are handled before the display check and before the parent's own work. The
    // parent passes an empty last argument for the small window, which counts as an argument but
    // is not "large".
    if (a.size() >= 2 && a[0] == "--engine") return engineChild(a[1], "", a.size() > 2 && a[2] == "large");
    if (a.size() >= 3 && a[0] == "--record") return engineChild(a[1], a[2], false);
    if (a.size() >= 3 && a[0] == "--plain") return plainChild(a[1], a[2], a.size() > 3 && a[3] == "large");
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        std::printf("window: skipped (no display; `make bench` runs it under Xvfb when Xvfb is installed)\n");
        return 0;
    }
    // The renderer the window picks here, as the engine decides it, for the plain runs.
    std::string renderer = rendererOfThisMachine();
    if (renderer.empty()) {
        SDL_Init(SDL_INIT_VIDEO);
        // A hidden trial window with an accelerated renderer, there to make an OpenGL context
        // current so that its driver can be asked for a string. If a step fails, gl stays empty
        // and the choice is made from that.
        SDL_Window* w = SDL_CreateWindow("", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
        SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        std::string gl;
        if (r) {
            using GetString = const unsigned char* (*)(unsigned);
            auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            // Copied into gl at once, because the driver's string need not outlive the context
            // destroyed on the next line.
            if (const unsigned char* s = get ? get(0x1F01) : nullptr) gl = reinterpret_cast<const char*>(s);
            SDL_DestroyRenderer(r);
        }
        if (w) SDL_DestroyWindow(w);
        SDL_Quit();
        renderer = eng::chooseWindowRenderer(nullptr, gl) == eng::WindowRenderer::Software ? "software" : "accelerated";
    }
    std::printf("window_renderer: %s\n", renderer.c_str());

    const fs::path rec = fs::temp_directory_path() / ("plumtally-window-calls-" + std::to_string(getpid()));
    struct Figures {
        std::vector<double> cpu, rss, plainCpu, plainRss;
    };
    std::map<std::string, Figures> byScene;
    std::vector<double> firstFrame, toMenu;
    const std::vector<std::string> scenes = {"menu", "archery", "hamsters", "platformer"};
    for (const std::string& scene : scenes) {
        const fs::path dir = rec / scene;
        fs::create_directories(dir);
        // Recorded once per scene, before any measured run. The software renderer is asked for
        // because its textures can be read back, and runChild waits for the child, so the files
        // are complete when the plain runs need them.
        runChild({"--record", scene, dir.string()}, {"PLUMTALLY_RENDERER=software"});
    }
    for (const bool large : {false, true}) {
        for (int round = 0; round < kRounds; ++round)
            for (const std::string& scene : scenes) {
                if (large && scene != "menu") continue;
                const std::string key = scene + (large ? "_large" : "");
                const std::string size = large ? "large" : "";
                // The engine and its plain counterpart run one straight after the other, so both
                // meet the machine in much the same state.
                auto e = runChild({"--engine", scene, size});
                auto p = runChild({"--plain", (rec / scene).string(), renderer, size});
                Figures& f = byScene[key];
                // A run that printed no figures adds no sample, rather than a 0 that would pull
                // the median down. The memory figure is printed right after the share, so one
                // check covers both.
                if (e.count("cpu_share")) f.cpu.push_back(e["cpu_share"]), f.rss.push_back(e["rss_mb"]);
                if (p.count("cpu_share")) f.plainCpu.push_back(p["cpu_share"]), f.plainRss.push_back(p["rss_mb"]);
                // Startup times come from the small window's runs of all four scenes, as each
                // passes through the menu first: up to 3 x 4 = 12 samples. Seconds become
                // milliseconds, so 0.85 is stored as 850.
                if (!large && e.count("first_frame_at")) firstFrame.push_back(1000 * e["first_frame_at"]);
                if (!large && e.count("menu_frame_at")) toMenu.push_back(1000 * e["menu_frame_at"]);
            }
    }
    fs::remove_all(rec);
    for (const std::string& size : {std::string(""), std::string("_large")}) {
        const std::string suffix = size.empty() ? "" : "_1600x960";
        // The suffix matches the keys built in the rounds above: "menu" and "menu_large".
        auto& m = byScene["menu" + size];
        bench::printSpread("window_menu_cpu_share" + suffix, m.cpu, "of a core");
        bench::printSpread("window_menu_plain_cpu_share" + suffix, m.plainCpu, "of a core");
        bench::printSpread("window_menu_rss_mb" + suffix, m.rss, "MB");
        bench::printSpread("window_menu_plain_rss_mb" + suffix, m.plainRss, "MB");
    }
    // The busiest game: the one with the highest median share.
    std::string busiest;
    // Below any possible share, so even a game measured at 0 can be chosen. The comparison is
    // strict, so on a tie the earlier game in the list stays.
    double most = -1;
    for (const std::string scene : {"archery", "hamsters", "platformer"}) {
        auto& f = byScene[scene];
        bench::printSpread("window_" + scene + "_cpu_share", f.cpu, "of a core");
        bench::printSpread("window_" + scene + "_plain_cpu_share", f.plainCpu, "of a core");
        if (!f.cpu.empty() && bench::spreadOf(f.cpu).median > most) most = bench::spreadOf(f.cpu).median, busiest = scene;
    }
    // Left out altogether when none of the games gave a sample.
    if (!busiest.empty()) {
        std::printf("window_game_busiest: %s\n", busiest.c_str());
        bench::printSpread("window_game_cpu_share", byScene[busiest].cpu, "of a core");
        bench::printSpread("window_game_plain_cpu_share", byScene[busiest].plainCpu, "of a core");
        bench::printSpread("window_game_rss_mb", byScene[busiest].rss, "MB");
    }
    bench::printSpread("startup_window_first_frame_ms", firstFrame, "ms");
    bench::printSpread("startup_window_to_menu_ms", toMenu, "ms");
    return 0;
}
