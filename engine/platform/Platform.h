// Platform services: opening a URL in the system browser and the host bridge that
// receives consent reports (JNI on Android; on desktop an implementation that plays the
// host activity's part and records each report).
#pragma once
#include <memory>
#include <set>
#include <string>

namespace eng {

class Platform {
public:
    // SDL_OpenURL when a window backend runs; recorded in the EventLog ("url") always.
    // Headless runs only record, so tests never start a browser.
    static bool openURL(const std::string& url);
};

// The host activity's two methods as the app names them: a static method returning the
// activity, and an instance method of the activity taking a boolean. The engine knows
// none of these names; the app describes its host once at launch (describeHost), and the
// desktop stand-in answers to what was described.
struct HostMethods {
    std::string activity;           // the static method
    std::string activitySignature;  // its JNI signature
    std::string report;             // the instance method
    std::string reportSignature;
};

// A static method returning an object, then an instance method taking a boolean, as the
// host activity offers them. Each call returns false when the class or method is missing.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    // Looks up static `method` with `signature` on `className` and calls it; true and an
    // opaque handle when found.
    virtual bool callStaticObjectMethod(const std::string& className, const std::string& method,
                                        const std::string& signature, void** result) = 0;
    virtual bool callVoidMethodBool(void* object, const std::string& method, const std::string& signature,
                                    bool value) = 0;
    // The bridge in use; a DesktopHostBridge until set() installs another (JNI on Android).
    static HostBridge* get();
    static void set(std::unique_ptr<HostBridge> bridge);
    // The app's host, as the desktop stand-in should play it (nothing is found before).
    static void describeHost(const HostMethods& methods);
    static HostMethods describedHost();
};

// Desktop stand-in for the host activity described by the app: records each report with
// its time in "host_reports.log" in the writable folder and in the EventLog ("bridge"),
// as "<report method> true". Methods can be marked missing to exercise the skip rules,
// also through the environment: <PREFIX>_BRIDGE_MISSING=name[,name] (the prefix being the app's); the entry
// "<static method>:null" makes the static method be found but return null.
class DesktopHostBridge : public HostBridge {
public:
    DesktopHostBridge();
    bool callStaticObjectMethod(const std::string& className, const std::string& method,
                                const std::string& signature, void** result) override;
    bool callVoidMethodBool(void* object, const std::string& method, const std::string& signature,
                            bool value) override;
    void setMethodMissing(const std::string& method, bool missing);
    void setActivityReturnsNull(bool returnsNull) { returnsNull_ = returnsNull; }
    bool isMethodMissing(const std::string& method) const;

private:
    std::set<std::string> missing_;
    bool returnsNull_ = false;
    std::string nullFrom_;  // the static method named "<name>:null" in the environment
};

}  // namespace eng
