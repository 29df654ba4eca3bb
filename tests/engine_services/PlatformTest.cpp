// The desktop host bridge's part of the consent report, its "not found" cases, and URL
// opening headless.
#include <fstream>
#include <regex>

#include "ServicesFixture.h"
#include "engine/core/EventLog.h"
#include "engine/platform/Platform.h"

using namespace eng;

namespace {

// Drives the desktop host bridge the way an app would: a static call fetches the activity object,
// and an instance call on that object reports the consent. Each bridge test starts from a
// described host of two methods, gets the bridge from HostBridge, and checks return values against
// the event log and the report file. The description, the installed bridge and the environment
// variable are process-wide, so a test sets them before it calls and the fixture resets them
// around it. The last test leaves the bridge out and checks opening a URL through the event it
// records.
constexpr const char* kActivity = "org/plumtally/app/AppActivity";

class BridgeTest : public ServicesTest {
protected:
    // The app's host, as the app describes it at launch.
    void SetUp() override {
        ServicesTest::SetUp();
        // Name and signature of the static getter, then of the instance method, in JNI notation:
        // no arguments and an object back, then one boolean and nothing back. It is repeated for
        // each test because the last bridge test leaves an empty description behind.
        HostBridge::describeHost({"rtnActivity", "()Ljava/lang/Object;", "isUserAgreeYszc", "(Z)V"});
    }
    void TearDown() override {
        unsetenv("PLUMTALLY_BRIDGE_MISSING");
        HostBridge::set(nullptr);
        ServicesTest::TearDown();
    }
    std::string reportsFile() const {
        std::ifstream in(dir() + "host_reports.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Keeps only bridge events, in the order they were logged, so that events of other services
    // cannot upset the exact comparisons.
    std::vector<std::string> bridgeLog() {
        std::vector<std::string> out;
        for (auto& e : EventLog::instance().take())
            if (e.category == "bridge") out.push_back(e.what);
        return out;
    }
};

TEST_F(BridgeTest, ReportsAreRecordedWithTheirTime) {
    HostBridge* bridge = HostBridge::get();
    ASSERT_NE(dynamic_cast<DesktopHostBridge*>(bridge), nullptr) << "desktop default";
    void* activity = nullptr;
    ASSERT_TRUE(bridge->callStaticObjectMethod(kActivity, "rtnActivity", "()Ljava/lang/Object;", &activity));
    ASSERT_NE(activity, nullptr);
    EXPECT_TRUE(bridge->callVoidMethodBool(activity, "isUserAgreeYszc", "(Z)V", true));
    EXPECT_TRUE(bridge->callVoidMethodBool(activity, "isUserAgreeYszc", "(Z)V", false));
    EXPECT_EQ(bridgeLog(), (std::vector<std::string>{"isUserAgreeYszc true", "isUserAgreeYszc false"}));
    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d isUserAgreeYszc (true|false)\n)");
    const std::string text = reportsFile();
    // regex_match must cover its whole input, so the text is cut just after the first line break.
    // Without a line break, npos + 1 wraps to 0, the cut is empty and the match fails.
    ASSERT_TRUE(std::regex_match(text.substr(0, text.find('\n') + 1), line)) << text;
    EXPECT_NE(text.find("isUserAgreeYszc false\n"), std::string::npos) << text;
}

TEST_F(BridgeTest, MissingMethodsAreNotFoundAndNothingIsReported) {
    // The variable holds a list: " rtnActivity , isUserAgreeYszc " hides both methods in spite of
    // the spaces. With "rtnActivity:null" the method is still found but hands back a null object,
    // which is why staticFound and activityNull are separate columns.
    struct Case {
        const char* env;                      // PLUMTALLY_BRIDGE_MISSING
        const char* method;                   // static method asked for
        const char* signature;
        bool staticFound;
        bool activityNull;
        bool reportFound;                     // the instance method
    } cases[] = {
        {"", "rtnActivity", "()Ljava/lang/Object;", true, false, true},
        {"rtnActivity", "rtnActivity", "()Ljava/lang/Object;", false, true, true},
        {"isUserAgreeYszc", "rtnActivity", "()Ljava/lang/Object;", true, false, false},
        {" rtnActivity , isUserAgreeYszc ", "rtnActivity", "()Ljava/lang/Object;", false, true, false},
        {"rtnActivity:null", "rtnActivity", "()Ljava/lang/Object;", true, true, true},
        {"", "rtnActivity", "()V", false, true, true},             // wrong signature
        {"", "getActivity", "()Ljava/lang/Object;", false, true, true},
    };
    // The instance calls need the activity object; take it from a bridge with nothing missing.
    void* real = nullptr;
    // This bridge is gone at the end of the statement, yet the object is passed to the bridges
    // built below, so it must not belong to a single instance.
    DesktopHostBridge().callStaticObjectMethod(kActivity, "rtnActivity", "()Ljava/lang/Object;", &real);
    ASSERT_NE(real, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " / " + c.method + c.signature);
        // Set before the new bridge is built, so the row's value is in place from its constructor
        // on; the 1 overwrites the previous row's value.
        setenv("PLUMTALLY_BRIDGE_MISSING", c.env, 1);
        HostBridge::set(std::make_unique<DesktopHostBridge>());
        EventLog::instance().clear();
        HostBridge* bridge = HostBridge::get();
        // A non-null start value that is never dereferenced: finding null afterwards proves that
        // the call cleared it, even when the method was not found.
        void* activity = reinterpret_cast<void*>(1);
        EXPECT_EQ(bridge->callStaticObjectMethod(kActivity, c.method, c.signature, &activity), c.staticFound);
        EXPECT_EQ(activity == nullptr, c.activityNull);
        // Uses the object fetched earlier, so the instance method is tested even in rows where the
        // getter yields nothing.
        EXPECT_EQ(bridge->callVoidMethodBool(real, "isUserAgreeYszc", "(Z)V", true), c.reportFound);
        EXPECT_FALSE(bridge->callVoidMethodBool(real, "isUserAgreeYszc", "(I)V", true)) << "wrong signature";
        EXPECT_FALSE(bridge->callVoidMethodBool(nullptr, "isUserAgreeYszc", "(Z)V", true)) << "no object";
        // Of the three instance calls above, just the first may leave an event; the two refused
        // ones must leave none.
        EXPECT_EQ(bridgeLog().size(), c.reportFound ? 1u : 0u);
    }
    auto* bridge = dynamic_cast<DesktopHostBridge*>(HostBridge::get());
    // The last row's bridge is still installed and its variable names no method, so the failure
    // below comes from setMethodMissing alone.
    bridge->setMethodMissing("isUserAgreeYszc", false);
    bridge->setMethodMissing("rtnActivity", true);
    void* activity = nullptr;
    EXPECT_FALSE(bridge->callStaticObjectMethod(kActivity, "rtnActivity", "()Ljava/lang/Object;", &activity));
}

TEST_F(BridgeTest, TheStandInPlaysTheHostTheAppDescribedAndNoOther) {
    HostBridge::describeHost({"getHost", "()Ljava/lang/Object;", "consented", "(Z)V"});
    HostBridge::set(std::make_unique<DesktopHostBridge>());
    HostBridge* bridge = HostBridge::get();
    void* activity = nullptr;
    EXPECT_FALSE(bridge->callStaticObjectMethod(kActivity, "rtnActivity", "()Ljava/lang/Object;", &activity));
    ASSERT_TRUE(bridge->callStaticObjectMethod(kActivity, "getHost", "()Ljava/lang/Object;", &activity));
    EXPECT_FALSE(bridge->callVoidMethodBool(activity, "isUserAgreeYszc", "(Z)V", true));
    EXPECT_TRUE(bridge->callVoidMethodBool(activity, "consented", "(Z)V", true));
    EXPECT_EQ(bridgeLog(), std::vector<std::string>{"consented true"});

    HostBridge::describeHost({});  // nothing described: the stand-in has no methods at all
    // A blank request must not count as a match when nothing is described.
    EXPECT_FALSE(bridge->callStaticObjectMethod(kActivity, "", "", &activity));
}

// Opening reports success although the only trace is an event, which carries the address
// unchanged.
TEST_F(ServicesTest, OpenUrlHeadlessIsRecordedOnly) {
    EXPECT_TRUE(Platform::openURL("https://docs.plumtally.example/html/yszc/yszc_plumtally_v10.html"));
    auto events = EventLog::instance().take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].category, "url");
    EXPECT_EQ(events[0].what, "https://docs.plumtally.example/html/yszc/yszc_plumtally_v10.html");
}

}  // namespace
