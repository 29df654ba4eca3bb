/*
 * Opens URLs and passes consent reports to a host bridge, with a desktop bridge that plays the
 * host from a description. The bridge and the description live in two function-local slots behind
 * one mutex. A report takes two calls in order: callStaticObjectMethod yields the activity handle,
 * and callVoidMethodBool accepts only that handle, then logs the value. Until describeHost has
 * supplied the names, both calls return false.
 */
#include "engine/platform/Platform.h"
#include "engine/core/AppNames.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/storage/FileUtils.h"

namespace eng {

bool Platform::openURL(const std::string& url) {
    EventLog::instance().add("url", url);
    // Headless (no video subsystem) the recording is the whole effect.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::fprintf(stderr, "cannot open %s: %s\n", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

namespace {

// Guards both slots below. It is not recursive, so code running under it must not call get, set,
// describeHost or describedHost.
std::mutex bridgeMutex;
std::unique_ptr<HostBridge>& bridgeSlot() {
    static std::unique_ptr<HostBridge> slot;
    return slot;
}

// The desktop stand-in's activity object: any stable non-null address works as a handle.
int desktopActivity = 0;

HostMethods& hostSlot() {
    static HostMethods host;
    return host;
}

// Local time from the Director's clock when there is one, otherwise from the system. The format
// needs 19 characters and a terminator, which fit in the buffer.
std::string timestamp() {
    Clock* clock = Director::getInstance()->getClock();
    std::time_t t = clock ? std::time_t(clock->epochSeconds()) : std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace

HostBridge* HostBridge::get() {
    std::lock_guard<std::mutex> lock(bridgeMutex);
    auto& slot = bridgeSlot();
    // The constructor runs with the lock held, so it must not read describedHost. The returned
    // pointer stays owned by the slot and lasts until set replaces the bridge.
    if (!slot) slot = std::make_unique<DesktopHostBridge>();
    return slot.get();
}

// Destroys the previous bridge, ending pointers get handed out earlier. After a null bridge, the
// next get makes a new desktop one.
void HostBridge::set(std::unique_ptr<HostBridge> bridge) {
    std::lock_guard<std::mutex> lock(bridgeMutex);
    bridgeSlot() = std::move(bridge);
}

void HostBridge::describeHost(const HostMethods& methods) {
    std::lock_guard<std::mutex> lock(bridgeMutex);
    hostSlot() = methods;
}

HostMethods HostBridge::describedHost() {
    std::lock_guard<std::mutex> lock(bridgeMutex);
    return hostSlot();
}

DesktopHostBridge::DesktopHostBridge() {
    const char* env = setting("BRIDGE_MISSING");
    if (!env) return;
    std::stringstream list(env);
    std::string name;
    while (std::getline(list, name, ',')) {
        while (!name.empty() && name.front() == ' ') name.erase(name.begin());
        while (!name.empty() && name.back() == ' ') name.pop_back();
        // "foo:null, bar" sets nullFrom_ to "foo" and adds "bar" to missing_. With several ":null"
        // entries the last one wins.
        if (name.size() > 5 && name.ends_with(":null"))
            nullFrom_ = name.substr(0, name.size() - 5);
        else if (!name.empty())
            missing_.insert(name);
    }
}

void DesktopHostBridge::setMethodMissing(const std::string& method, bool missing) {
    if (missing)
        missing_.insert(method);
    else
        missing_.erase(method);
}

bool DesktopHostBridge::isMethodMissing(const std::string& method) const { return missing_.count(method) != 0; }

bool DesktopHostBridge::callStaticObjectMethod(const std::string& className, const std::string& method,
                                               const std::string& signature, void** result) {
    if (result) *result = nullptr;
    const HostMethods host = describedHost();
    // Like a JNI lookup, the name and the signature must both match.
    if (className.empty() || host.activity.empty() || method != host.activity ||
        signature != host.activitySignature || isMethodMissing(method))
        return false;
    // A null handle still counts as found, so the caller has to check the handle as well as the
    // return value.
    if (result) *result = returnsNull_ || nullFrom_ == method ? nullptr : &desktopActivity;
    return true;
}

bool DesktopHostBridge::callVoidMethodBool(void* object, const std::string& method, const std::string& signature,
                                           bool value) {
    const HostMethods host = describedHost();
    // A null activity fails here too, since it is not the address the static call hands out.
    if (object != &desktopActivity || host.report.empty() || method != host.report ||
        signature != host.reportSignature || isMethodMissing(method))
        return false;
    const std::string what = method + (value ? " true" : " false");
    const std::string path = FileUtils::getInstance()->getWritablePath() + "host_reports.log";
    // If the log cannot be opened, the report still reaches the EventLog and the call succeeds.
    if (std::FILE* f = std::fopen(path.c_str(), "a")) {
        std::fprintf(f, "%s %s\n", timestamp().c_str(), what.c_str());
        std::fclose(f);
    }
    EventLog::instance().add("bridge", what);
    return true;
}

}  // namespace eng
