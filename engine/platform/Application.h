// The application object that a backend drives: launch, background and foreground.
#pragma once
#include <string>

namespace eng {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8,
        multisamplingCount = 0;
};

// Stands for the drawing surface; created by the start-up handler when none exists.
class GLView {
public:
    static GLView* create(const std::string& name);
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
    const std::string& getViewName() const { return name_; }

private:
    std::string name_;
};

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();
    // The language the command line asked for (already one of the app's), "" when none;
    // the app weighs it against its other sources.
    static const std::string& requestedLanguage();
    static void setRequestedLanguage(const std::string& lang);
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng
