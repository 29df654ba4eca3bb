// An activity log that cannot be opened: the game plays on, nothing is kept, and the
// reason is told once a run, not at every screen change that tries to write the batch.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "report/ActivityLog.h"
#include "tests/support/AppFixture.h"

namespace fs = std::filesystem;

namespace {

size_t linesWith(const std::string& text, const std::string& part) {
    std::istringstream in(text);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
}

class UnopenableLog : public AppFixture {};

TEST_F(UnopenableLog, ItsCauseIsToldOnceARunHoweverOftenTheScreenChanges) {
    startToMenu();
    const fs::path log = fs::path(driver().dataDir()) / "activity.db3";
    fs::remove(log);
    fs::create_directory(log);  // no file can be opened there, whoever runs the test
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        testing::internal::CaptureStderr();
        restartApp();
        for (int i = 0; i < 6; ++i) {
            driver().tap(50, 42);  // start: to the game list, a screen change that writes the batch
            ASSERT_TRUE(runUntilScreen("GateSence"));
            driver().back();
            ASSERT_TRUE(runUntilScreen("MenuSence"));
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(linesWith(err, "activity log: cannot open"), 1u) << err;
        EXPECT_FALSE(ActivityLog::get().isOpen());
        EXPECT_TRUE(fs::is_directory(log)) << "what sits there is left alone";
    }
}

}  // namespace
