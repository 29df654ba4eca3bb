// The start-up handler: loads the text table, sets the frame interval and runs the
// loading scene; background and foreground only stop and restart the frame loop.
#pragma once
#include "engine/platform/Application.h"

class AppDelegate : public eng::Application {
public:
    // Every way out of the app ends here (the backends and the driver drop the app last),
    // so the activity log's batch is written once, whatever ended the run.
    ~AppDelegate() override;
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
