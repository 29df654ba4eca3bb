/*
 * Keeps the process-wide state that a backend and the app share: the current Application, the GL
 * attributes and the requested language. An Application registers itself on construction, so
 * getInstance() is null before the first one exists.
 */
#include "engine/platform/Application.h"

namespace eng {

namespace {
Application* g_application = nullptr;
GLContextAttrs g_glAttrs;
std::string g_requestedLanguage;
}  // namespace

GLView* GLView::create(const std::string& name) {
    GLView* view = new (std::nothrow) GLView();
    if (view) view->name_ = name;
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { g_glAttrs = attrs; }
GLContextAttrs GLView::getGLContextAttrs() { return g_glAttrs; }

Application::Application() { g_application = this; }

Application::~Application() {
    // A later Application replaces an earlier one, so destroying the earlier must leave the newer
    // pointer alone.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

const std::string& Application::requestedLanguage() { return g_requestedLanguage; }
void Application::setRequestedLanguage(const std::string& lang) { g_requestedLanguage = lang; }

}  // namespace eng
