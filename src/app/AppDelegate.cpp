#include "app/AppDelegate.h"

#include "app/ProgramIdentity.h"
#include "app/Routes.h"
#include "common/Children.h"
#include "common/GameUtil.h"
#include "common/Language.h"
#include "engine/Engine.h"
#include "menu/ConsentReport.h"
#include "personal/Outbox.h"
#include "personal/Withdrawal.h"
#include "report/ActivityLog.h"

using namespace eng;

namespace {
// Every program with the app in it (the game, its benchmarks) goes by the app's names from
// its first line on: the driver reads PLUMTALLY_ASSETS before any app is made.
const bool kNamesHanded = (handNamesToEngine(), true);
}  // namespace

void AppDelegate::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // A launch is the start of a process as far as the app's statics are concerned.
    GameUtil::resetProcessState();

    eng::HostBridge::describeHost(consentHost());  // the host the consent report speaks to
    Language::applyAtLaunch();  // the search paths and the text table of the chosen language
    // Whose progress this run reads and writes, before anything of it is touched.
    Children::startRun();
    // Before anything is logged or sent: a withdrawal cut short is finished first.
    withdrawal::finishIfCutShort();
    ActivityLog::get().begin();
    Director* director = Director::getInstance();
    // The view's name is the window title, in the game's language from the text table.
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create(Configuration::getInstance()->getString("app_title")));
    director->setDisplayStats(false);
    director->setAnimationInterval(0.025);
    director->runWithScene(Routes::loading());
    // Requests that an earlier run could not deliver go out again from the start.
    Outbox::get().resume();
    return true;
}

AppDelegate::~AppDelegate() { ActivityLog::get().end(); }

void AppDelegate::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
