/*
 * Runs the app on a headless backend and drives it frame by frame, either from C++ calls or from
 * text steps that playSteps turns into those same calls. Impl owns the backend, the app and the
 * set of fingers that are down; the director, settings, event log and audio are process-wide
 * singletons, so drivers running at the same time would share them. Time moves only through frame,
 * which steps the backend's clock and then the director's main loop. Input goes straight to the
 * event dispatcher or the app between frames, and observations read the scene tree as the last
 * frame or input left it.
 */
#include "engine/testing/Driver.h"
#include "engine/core/AppNames.h"

#include <cxxabi.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <thread>
#include <typeinfo>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Label.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Texture.h"
#include "engine/events/Events.h"
#include "engine/platform/Application.h"
#include "engine/platform/Headless.h"
#include "engine/storage/AssetPack.h"
#include "engine/storage/Configuration.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/DrawableSize.h"
#include "engine/transitions/Transitions.h"

namespace eng {

// Uses the dynamic type, so a node held as a Node pointer still gives its real class, and keeps
// what follows the last "::": "eng::Label" becomes "Label". If demangling fails, the raw type name
// is used instead.
std::string classNameOf(const Node* node) {
    if (!node) return "";
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc, so it must be released with free; a null
    // result is fine here.
    std::free(demangled);
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

struct Driver::Impl {
    DriverOptions opt;
    AppFactory factory;
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<Application> app;
    // True only when the constructor made a temporary folder; the destructor then deletes it with
    // its contents. A folder named by the caller is kept.
    bool ownsDataDir = false;
    bool started = false;
    std::set<int> activeTouches;  // touches whose began was delivered
    std::string lastError;
    float pixelsPerPoint = 1;  // opt.width x opt.height are points from the constructor on

    Director* director() const { return Director::getInstance(); }

    // Builds a fresh run. The backend, paths and cleared singletons must be in place before the
    // factory is called, because the app may use them from its constructor onwards.
    void launch() {
        backend = std::make_unique<HeadlessBackend>(opt.width, opt.height, opt.epochStart, pixelsPerPoint);
        director()->setDrawEnabled(opt.drawEveryFrame);
        FileUtils::getInstance()->setWritablePath(opt.dataDir);
        FileUtils::getInstance()->setSearchPaths({opt.assetsDir});
        // The store reloads by itself only when its path changes. A restart keeps the same folder,
        // so without this call it would go on serving values from memory instead of reading the
        // file as a new process does.
        UserDefault::getInstance()->reload();
        Configuration::getInstance()->clear();
        EventLog::instance().clear();
        // Seeded before the app exists, so code that uses std::rand sees the same sequence in each
        // run with the same seed.
        std::srand(opt.seed);
        activeTouches.clear();
        app = factory ? factory() : nullptr;
        if (app) {
            app->initGLContextAttrs();
            app->applicationDidFinishLaunching();
        }
        started = true;
    }

    // Does nothing when no run is in progress, so restart and the destructor may call it at any
    // time. The director is reset while app and backend still exist, and the app goes before the
    // backend; keep that order when adding a step.
    void teardown() {
        if (!started) return;
        director()->reset();
        AudioEngine::getInstance()->stopAllEffects();
        AudioEngine::getInstance()->stopBackgroundMusic();
        app.reset();
        backend.reset();
        EventLog::instance().clear();
        started = false;
    }

    // Mirrors y within the window's height for the dispatcher: at 480 points high, y 100 becomes
    // 380.
    Vec2 toView(const Vec2& p) const { return Vec2(p.x, float(opt.height) - p.y); }
};

// Only settles the options; nothing is launched until start or the first call that needs a run.
Driver::Driver(DriverOptions options, AppFactory factory) : impl_(std::make_unique<Impl>()) {
    impl_->opt = std::move(options);
    impl_->factory = std::move(factory);
    // From here on width and height are points: a 1600 x 960 request is stored as 800 x 480 with 2
    // pixels per point, so percentages and the y flip work alike at both densities.
    const DrawableSize drawable = drawableForWindow(impl_->opt.width, impl_->opt.height);
    impl_->opt.width = drawable.pointsWide;
    impl_->opt.height = drawable.pointsHigh;
    impl_->pixelsPerPoint = drawable.pixelsPerPoint;
    if (impl_->opt.assetsDir.empty()) {
        impl_->opt.assetsDir = locateAssetPack("", settingName("ASSETS")).folder;
    }
    if (impl_->opt.dataDir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (appNames().program + "-XXXXXX")).string();
        // mkdtemp replaces the X characters in place, so the string holds the real folder name
        // afterwards.
        if (mkdtemp(tmpl.data())) {
            impl_->opt.dataDir = tmpl;
            impl_->ownsDataDir = true;
        }
    } else {
        std::error_code ec;
        std::filesystem::create_directories(impl_->opt.dataDir, ec);
    }
}

// The run ends before its folder is deleted, so the app is gone by then. The error_code overload
// keeps a failed delete from throwing out of the destructor.
Driver::~Driver() {
    impl_->teardown();
    if (impl_->ownsDataDir) {
        std::error_code ec;
        std::filesystem::remove_all(impl_->opt.dataDir, ec);
    }
}

void Driver::start() {
    if (!impl_->started) impl_->launch();
}

// Acts like closing and reopening the app: the data folder stays, so settings saved by the
// previous run are read again.
void Driver::restart() {
    impl_->teardown();
    impl_->launch();
}

// One step of the run: finish texture loads if asked, move the clock by one animation interval,
// then run the main loop with that same interval.
void Driver::frame() {
    if (!impl_->started) start();
    Director* d = impl_->director();
    // Waiting before the clock moves means loads requested earlier are finished when this frame
    // runs, however slow the disk is.
    if (impl_->opt.syncTextureLoads) TextureCache::getInstance()->waitForAsyncIdle();
    const double dt = d->getAnimationInterval();
    // After the app has ended the clock is no longer advanced, though the main loop is still
    // called. Loops that wait for a time must therefore also stop on appEnded, as advance and
    // runUntil do.
    if (!d->isEnded()) {
        // A worker whose sleep ends posts its result right away; give it that moment so
        // the result lands in this frame on every run, not in a later one.
        if (impl_->backend->clock()->advanceAndSettle(dt) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    d->mainLoop(float(dt));
}

// Runs whole frames until the time has passed: at 1/60 s per frame, 0.02 s takes two frames. Zero
// or negative seconds run none.
void Driver::advance(double seconds) {
    if (!impl_->started) start();
    const double target = now() + seconds;
    // At least the asked time passes: a wait shorter than a frame still runs one. The slack
    // only absorbs the rounding of summed frame intervals, so a whole number of frames is
    // not rounded up by one.
    const double slack = 1e-9;
    while (now() < target - slack && !appEnded()) frame();
}

// The condition is tested before each frame, so one that already holds costs no frame. The method
// does not say whether it stopped on the condition, the time limit or the app's end; the caller
// has to check.
void Driver::runUntil(const std::function<bool()>& condition, double maxSeconds) {
    if (!impl_->started) start();
    const double limit = now() + maxSeconds;
    while (!condition() && now() < limit && !appEnded()) frame();
}

// Reads 0 while there is no backend, which is why advance and runUntil start the run before they
// compute their end time.
double Driver::now() const { return impl_->backend ? impl_->backend->clock()->monotonic() : 0.0; }

// ---- input -----------------------------------------------------------------------------

Vec2 Driver::percentToPoint(float xPercent, float yPercent) const {
    // For an 800 x 480 window, 50 and 25 give the point (400, 120).
    return Vec2(float(impl_->opt.width) * xPercent / 100.0f, float(impl_->opt.height) * yPercent / 100.0f);
}

void Driver::tap(float xPercent, float yPercent) { tapAt(percentToPoint(xPercent, yPercent)); }

// Began and ended are dispatched with no frame between them; anything the app does over time shows
// only after later frames.
void Driver::tapAt(const Vec2& point) {
    touchDown(point);
    touchUp(point);
}

void Driver::touchDown(const Vec2& point, int id) {
    // Must come before the insert below, because launch empties the set of active touches.
    if (!impl_->started) start();
    // Touches go to the dispatcher as a finger makes them; it decides what a blocked one does.
    impl_->activeTouches.insert(id);
    impl_->director()->getEventDispatcher()->dispatchTouchBegan(id, impl_->toView(point));
}

void Driver::touchMove(const Vec2& point, int id) {
    // A finger that is not down is ignored, so the dispatcher gets no move without a began. Before
    // the first launch the set is empty, so no start is needed here.
    if (!impl_->activeTouches.count(id)) return;
    impl_->director()->getEventDispatcher()->dispatchTouchMoved(id, impl_->toView(point));
}

void Driver::touchUp(const Vec2& point, int id) {
    // Erasing doubles as the test: a second up for the same finger finds nothing and is dropped.
    if (!impl_->activeTouches.erase(id)) return;
    impl_->director()->getEventDispatcher()->dispatchTouchEnded(id, impl_->toView(point));
}

// Moves finger 0 in a straight line, one move per frame, and blocks until the drag is over.
void Driver::drag(const Vec2& fromPercent, const Vec2& toPercent, double seconds) {
    const Vec2 a = percentToPoint(fromPercent.x, fromPercent.y);
    const Vec2 b = percentToPoint(toPercent.x, toPercent.y);
    touchDown(a);
    // Read after touchDown, which has launched the app if needed, so this is the interval the
    // running app uses.
    const double dt = impl_->director()->getAnimationInterval();
    // Half a second at 1/60 s per frame gives 30 steps. The minimum of one keeps a drag of 0
    // seconds from skipping its move and avoids a division by zero below.
    const int steps = std::max(1, int(std::lround(seconds / dt)));
    for (int i = 1; i <= steps; ++i) {
        // The frame comes before its move, so the touch rests at the start for one frame, and the
        // last move and the touch up arrive with no frame between them.
        frame();
        float t = float(i) / float(steps);
        touchMove(a + (b - a) * t);
    }
    touchUp(b);
}

// Ignores case; on an unknown name it returns false and leaves code unset, so callers must test
// the result first.
static bool keyFromName(std::string name, KeyCode& code) {
    // Taking unsigned char matters: tolower is undefined for the negative values a plain char can
    // hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::pair<const char*, KeyCode> table[] = {
        {"back", KeyCode::KEY_BACK},          {"escape", KeyCode::KEY_ESCAPE},
        {"return", KeyCode::KEY_RETURN},      {"enter", KeyCode::KEY_ENTER},
        {"backspace", KeyCode::KEY_BACKSPACE}, {"tab", KeyCode::KEY_TAB},
        {"space", KeyCode::KEY_SPACE},        {"left", KeyCode::KEY_LEFT_ARROW},
        {"right", KeyCode::KEY_RIGHT_ARROW},  {"up", KeyCode::KEY_UP_ARROW},
        {"down", KeyCode::KEY_DOWN_ARROW},    {"f11", KeyCode::KEY_F11},
        {"pause", KeyCode::KEY_PAUSE},
    };
    for (auto& [n, c] : table) {
        if (name == n) {
            code = c;
            return true;
        }
    }
    return false;
}

static void pressKey(KeyCode code) {
    Director* d = Director::getInstance();
    d->getEventDispatcher()->dispatchKeyPressed(code);
    d->getEventDispatcher()->dispatchKeyReleased(code);
}

void Driver::back() {
    if (!impl_->started) start();
    pressKey(KeyCode::KEY_BACK);
}

// An unknown name is silently ignored here; playSteps checks the name beforehand so that it can
// report it.
void Driver::key(const std::string& name) {
    if (!impl_->started) start();
    KeyCode code;
    if (keyFromName(name, code)) pressKey(code);
}

void Driver::type(const std::string& utf8) {
    if (!impl_->started) start();
    Director* d = impl_->director();
    // Text is dropped, not queued, during a transition or after the end, and also when no text
    // handler is set. Let the transition finish before typing.
    if (d->isInTransition() || d->isEnded()) return;
    if (d->getEventDispatcher()->onTextInput) d->getEventDispatcher()->onTextInput(utf8);
}

void Driver::enterBackground() {
    if (!impl_->started) start();
    if (impl_->app) impl_->app->applicationDidEnterBackground();
}

void Driver::enterForeground() {
    if (!impl_->started) start();
    if (impl_->app) impl_->app->applicationWillEnterForeground();
}

// ---- observations ----------------------------------------------------------------------

Scene* Driver::runningScene() const { return impl_->director()->getRunningScene(); }

// During a transition the screen being shown is the incoming one.
static Scene* shownScene(Scene* s) {
    // A null scene fails the cast and is returned as null, which the callers test for.
    if (auto* t = dynamic_cast<TransitionScene*>(s)) return t->getInScene();
    return s;
}

// Takes the scene's first child as the screen's layer; with no scene or no children it is null,
// and screenName is then empty.
Node* Driver::runningLayer() const {
    Scene* s = shownScene(runningScene());
    if (!s || s->getChildren().empty()) return nullptr;
    return s->getChildren().front();
}

std::string Driver::screenName() const { return classNameOf(runningLayer()); }

// Visits a parent before its children, so results come in tree order. The predicate must not add
// or remove nodes, since the child lists are being iterated.
static void collect(Node* node, const std::function<bool(Node*)>& pred, std::vector<Node*>& out) {
    if (pred(node)) out.push_back(node);
    for (Node* c : node->getChildren()) collect(c, pred, out);
}

std::vector<Node*> Driver::findNodes(const std::function<bool(Node*)>& pred) const {
    std::vector<Node*> out;
    if (Scene* s = shownScene(runningScene())) collect(s, pred, out);
    return out;
}

Vec2 Driver::worldCenterOf(const Node* node) const {
    if (!node) return Vec2::ZERO;
    const Size& s = node->getContentSize();
    // The centre is taken in the node's own space and then converted, so the transforms of the
    // node and its ancestors are applied.
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

std::vector<ShownText> Driver::texts() const {
    std::vector<ShownText> out;
    for (Node* n : findNodes([](Node* n) { return dynamic_cast<Label*>(n) && n->isVisibleInTree(); })) {
        // The static cast is valid because the filter above kept only nodes that passed the
        // dynamic cast to Label.
        auto* label = static_cast<Label*>(n);
        if (label->getString().empty()) continue;
        Vec2 c = worldCenterOf(label);
        // Positions use the same percentages as tap, so a reported text can be tapped at its own
        // coordinates: x 400 of 800 is 50.
        out.push_back({label->getString(), c.x * 100.0f / float(impl_->opt.width),
                       c.y * 100.0f / float(impl_->opt.height)});
    }
    return out;
}

std::vector<LoggedEvent> Driver::takeLog() { return EventLog::instance().take(); }

std::map<std::string, std::string> Driver::store() const { return UserDefault::getInstance()->dumpAsText(); }

bool Driver::saveScreenshot(const std::string& path) {
    if (!impl_->started) start();
    Director* d = impl_->director();
    if (!d->getRenderer()) return false;
    // Draws afresh because drawEveryFrame may be off, in which case the frames before have drawn
    // nothing. The clock does not move.
    d->drawScene();
    return d->getRenderer()->saveScreenshot(path);
}

bool Driver::appEnded() const { return impl_->director()->isEnded(); }
const std::string& Driver::dataDir() const { return impl_->opt.dataDir; }
const DriverOptions& Driver::options() const { return impl_->opt; }
const std::string& Driver::lastError() const { return impl_->lastError; }

// ---- step files --------------------------------------------------------------------------

namespace {

std::string trim(const std::string& s) {
    // Including "\r" lets step files with Windows line ends work.
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// "50", "50%" or "50.5 %" as a number; false for anything else.
bool parseNumber(std::string tok, double& value) {
    if (!tok.empty() && tok.back() == '%') tok.pop_back();
    if (tok.empty()) return false;
    char* end = nullptr;
    value = std::strtod(tok.c_str(), &end);
    // The whole token must be consumed, so "5x" fails, and the finite check refuses "inf" and
    // "nan", which strtod accepts.
    return end && *end == '\0' && std::isfinite(value);
}

std::string oneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

bool Driver::play(const std::string& stepFile, std::string& out) {
    std::ifstream in(stepFile);
    if (!in) {
        impl_->lastError = "cannot read step file \"" + stepFile + "\"";
        return false;
    }
    std::vector<std::string> lines;
    // Blank and comment lines are kept, so that the position reported in an error matches the
    // file.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return playSteps(lines, out);
}

// Runs the steps in order and stops at the first bad one; the effects and output of earlier steps
// remain, and output is appended to what the caller passed. Only wait and drag run frames, so a
// "screen" right after a "tap" sees the state before the next frame.
bool Driver::playSteps(const std::vector<std::string>& lines, std::string& out) {
    impl_->lastError.clear();
    if (!impl_->started) start();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = trim(lines[i]);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        std::string step;
        ss >> step;
        std::vector<std::string> args;
        for (std::string a; ss >> a;) args.push_back(a);
        auto fail = [&](const std::string& why) {
            impl_->lastError = "line " + std::to_string(i + 1) + ": " + why;
            return false;
        };
        std::vector<double> nums;
        // Succeeds only for exactly the given count of arguments, all numeric; nums may be indexed
        // only after it returned true, which the order of the checks below relies on.
        auto numbers = [&](size_t count) {
            if (args.size() != count) return false;
            nums.assign(count, 0);
            for (size_t k = 0; k < count; ++k)
                if (!parseNumber(args[k], nums[k])) return false;
            return true;
        };

        if (step == "wait") {
            if (!numbers(1) || nums[0] < 0) return fail("wait needs SECONDS");
            advance(nums[0]);
        } else if (step == "tap") {
            if (!numbers(2)) return fail("tap needs X% Y%");
            tap(float(nums[0]), float(nums[1]));
        } else if (step == "drag") {
            if (!numbers(5) || nums[4] < 0) return fail("drag needs X% Y% X% Y% SECONDS");
            drag(Vec2(float(nums[0]), float(nums[1])), Vec2(float(nums[2]), float(nums[3])), nums[4]);
        } else if (step == "touch") {
            // touch down|move|up ID X% Y%: one finger of several; tap and drag are finger 0.
            const std::string phase = args.empty() ? "" : args[0];
            if (phase != "down" && phase != "move" && phase != "up") return fail("touch needs down, move or up");
            // Dropping the phase word leaves just ID, X and Y for the number check; phase is a
            // copy and stays valid.
            args.erase(args.begin());
            // The ID must be a whole number from 0 to 1000, checked before the conversion to int:
            // "1.5" and "-1" are refused.
            if (!numbers(3) || nums[0] < 0 || nums[0] != std::floor(nums[0]) || nums[0] > 1000)
                return fail("touch " + phase + " needs ID X% Y%");
            const int id = int(nums[0]);
            const Vec2 p = percentToPoint(float(nums[1]), float(nums[2]));
            // Checked here because touchMove and touchUp would silently ignore a finger that is
            // not down, hiding a mistake in the script.
            const bool isDown = impl_->activeTouches.count(id) > 0;
            if (phase == "down") {
                if (isDown) return fail("finger " + std::to_string(id) + " is already down");
                touchDown(p, id);
            } else {
                if (!isDown) return fail("finger " + std::to_string(id) + " is not down");
                if (phase == "move")
                    touchMove(p, id);
                else
                    touchUp(p, id);
            }
        } else if (step == "back") {
            if (!args.empty()) return fail("back takes no arguments");
            back();
        } else if (step == "type") {
            // Cut from the line itself, not from args, so inner spacing survives: "type a  b"
            // types both spaces.
            std::string text = trim(line.substr(4));
            if (text.empty()) return fail("type needs TEXT");
            type(text);
        } else if (step == "key") {
            KeyCode code;
            if (args.size() != 1 || !keyFromName(args[0], code)) return fail("unknown key");
            key(args[0]);
        } else if (step == "shot") {
            // Five characters is the shortest valid name: one before ".png".
            if (args.size() != 1 || args[0].size() < 5 || args[0].substr(args[0].size() - 4) != ".png")
                return fail("shot needs NAME.png");
            if (!saveScreenshot(args[0])) return fail("cannot write \"" + args[0] + "\"");
        } else if (step == "screen") {
            out += screenName() + "\n";
        } else if (step == "store") {
            for (auto& [k, v] : store()) out += k + "=" + v + "\n";
        } else if (step == "texts") {
            for (const ShownText& t : texts())
                out += t.text + " (" + oneDecimal(t.xPercent) + " %, " + oneDecimal(t.yPercent) + " %)\n";
        } else if (step == "set") {
            if (args.size() < 2) return fail("set needs int|bool|string KEY VALUE");
            const std::string& type = args[0];
            const std::string& key = args[1];
            // A string value is the rest of the line, spaces included.
            std::string value;
            // The key is searched for after the type word, so a key spelled like its type is still
            // found. In "set string name Ann Lee" the type ends at 10, the key starts at 11 and
            // the value is "Ann Lee". With nothing after the key the value is empty, which only a
            // string accepts.
            size_t pos = line.find(key, line.find(type) + type.size());
            if (pos != std::string::npos) value = trim(line.substr(pos + key.size()));
            UserDefault* store = UserDefault::getInstance();
            if (type == "int") {
                char* end = nullptr;
                long v = std::strtol(value.c_str(), &end, 10);
                if (value.empty() || *end != '\0') return fail("set int needs an integer");
                store->setIntegerForKey(key, int(v));
            } else if (type == "bool") {
                if (value == "true" || value == "1") store->setBoolForKey(key, true);
                else if (value == "false" || value == "0") store->setBoolForKey(key, false);
                else return fail("set bool needs true or false");
            } else if (type == "string") {
                store->setStringForKey(key, value);
            } else {
                return fail("set needs int, bool or string");
            }
        } else if (step == "log") {
            for (const LoggedEvent& e : takeLog()) {
                char t[32];
                std::snprintf(t, sizeof t, "%.3f", e.time);
                out += std::string(t) + " " + e.category + " " + e.what + "\n";
            }
        } else {
            return fail("unknown step \"" + step + "\"");
        }
    }
    return true;
}

}  // namespace eng
