/*
 * Shows a start-up failure through the ordinary window loop, using a small Application whose only
 * scene is the message. If that app never gets its scene running, the message goes to a system
 * message box instead. The outcome comes back through a flag owned by showErrorScreen().
 */
#include "engine/platform/ErrorScreen.h"

#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"

namespace eng {

namespace {

class ErrorApp : public Application {
public:
    ErrorApp(std::string message, bool* shown) : message_(std::move(message)), shown_(shown) {}
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        const Size win = d->getWinSize();
        // Wraps the text 60 points short of the window's width, so an 800-point window gets lines
        // of up to 740.
        Label* label = Label::createWithSystemFont(message_, "Arial", 20, Size(win.width - 60, 0));
        // Without any font the label has no size: the caller shows a message box instead.
        if (!label || label->getContentSize().width <= 0) return false;
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(59, 42, 85, 255)));
        label->setPosition(Vec2(win.width / 2, win.height / 2));
        scene->addChild(label);
        d->runWithScene(scene);
        *shown_ = true;
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    std::string message_;
    // Points at a local of showErrorScreen(), so this object must not outlive that call.
    bool* shown_;
};

}  // namespace

bool showErrorScreen(const WindowOptions& game, const std::string& message) {
    WindowOptions options = game;
    options.keepsPlacement = false;  // the data folder may be another copy's, or not the game's
    bool shown = false;
    runWindow(options, [&] { return std::unique_ptr<Application>(std::make_unique<ErrorApp>(message, &shown)); });
    // The flag is still false when launching returned false or was never reached; only then is the
    // message box tried.
    return shown || showErrorWindow(options.title, message);
}

}  // namespace eng
