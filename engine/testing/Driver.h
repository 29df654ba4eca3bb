// Drives the real app headless, as a person would, on virtual time. Tests, benchmarks
// and the program's `--headless --play FILE` use it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/core/Types.h"

namespace eng {

class Application;
class Node;
class Scene;

struct DriverOptions {
    std::string dataDir;    // writable folder; a fresh temporary folder when empty
    std::string assetsDir;  // the built asset pack; default: found as the program finds it
    // The window in points; 1600 x 960 is a 2x drawable of 800 x 480 points (DrawableSize.h).
    int width = 800, height = 480;
    unsigned seed = 1;      // srand/std::rand seed; virtual epoch start is fixed too
    double epochStart = 1767225600.0;  // 2026-01-01 00:00:00 UTC
    // Each frame first waits for the texture loader, so runs do not depend on decoding
    // speed. Off: completions arrive whenever the loader thread delivers them.
    bool syncTextureLoads = true;
    // Draw every frame (benchmarks); otherwise the picture is drawn only for a screenshot.
    bool drawEveryFrame = false;
};

struct ShownText {
    std::string text;
    float xPercent, yPercent;  // of the window, from the bottom left
};

class Driver {
public:
    using AppFactory = std::function<std::unique_ptr<Application>()>;
    Driver(DriverOptions options, AppFactory factory);
    ~Driver();

    void start();                       // launches the app (first frame not yet run)
    void restart();                     // a new app instance on the same writable folder
    void frame();                       // one frame of 0.025 s
    void advance(double seconds);       // frames until `seconds` of virtual time passed
    void runUntil(const std::function<bool()>& condition, double maxSeconds);
    double now() const;                 // virtual seconds since start

    // Input. Percent points are of the window from the bottom left; window points too.
    void tap(float xPercent, float yPercent);
    void tapAt(const Vec2& point);
    void touchDown(const Vec2& point, int id = 0);
    void touchMove(const Vec2& point, int id = 0);
    void touchUp(const Vec2& point, int id = 0);
    void drag(const Vec2& fromPercent, const Vec2& toPercent, double seconds);
    void back();
    void key(const std::string& name);  // "back", "escape", "return", "backspace", "left", ...
    void type(const std::string& utf8);
    // The app going to the background and coming back, as the window's events deliver it.
    void enterBackground();
    void enterForeground();

    // Observations.
    Scene* runningScene() const;
    Node* runningLayer() const;               // the scene's first child
    std::string screenName() const;           // class name of the running layer
    std::vector<ShownText> texts() const;     // visible labels of the running scene
    std::vector<LoggedEvent> takeLog();       // sounds, music, URLs, HTTP, bridge since last
    std::map<std::string, std::string> store() const;
    bool saveScreenshot(const std::string& path);
    bool appEnded() const;
    Vec2 percentToPoint(float xPercent, float yPercent) const;
    Vec2 worldCenterOf(const Node* node) const;
    // Every node of the running scene for which pred holds (depth first).
    std::vector<Node*> findNodes(const std::function<bool(Node*)>& pred) const;
    const std::string& dataDir() const;
    const DriverOptions& options() const;

    // Runs a step file (see docs); prints observations to `out`; returns false on a failed step.
    bool play(const std::string& stepFile, std::string& out);
    bool playSteps(const std::vector<std::string>& lines, std::string& out);
    // Why the last play() stopped early ("line 3: unknown step \"jump\"").
    const std::string& lastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Class name of a node's dynamic type, without namespaces ("MenuSence").
std::string classNameOf(const Node* node);

}  // namespace eng
