// The engine goes by whatever names the app hands it: none of the app's own names (its
// program, title, data folder, desktop id, variables, host package) may stand anywhere in
// engine/, or a second app on the same engine would speak as this one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ProgramIdentity.h"
#include "engine/core/AppNames.h"
#include "tests/support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

TEST(EngineNames, NoFileOfTheEngineNamesTheApp) {
    const eng::ProgramInfo info = programInfo();
    std::vector<std::string> names;
    for (const std::string& n : {info.name, info.title, info.organisation, info.desktopId, info.variablePrefix + "_"})
        if (!n.empty()) names.push_back(lower(n));
    ASSERT_FALSE(names.empty());
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(PLUMTALLY_SOURCE_DIR) / "engine")) {
        if (!e.is_regular_file()) continue;
        const std::string text = lower(readWholeFile(e.path()));
        ++files;
        for (const std::string& n : names)
            EXPECT_EQ(text.find(n), std::string::npos)
                << fs::relative(e.path(), PLUMTALLY_SOURCE_DIR).string() << " names the app: \"" << n << "\"";
    }
    EXPECT_GT(files, 100);
}

// The variables the engine reads and the lines it prints start with the names handed in.
TEST(EngineNames, SettingsAndLinesUseTheNamesHandedIn) {
    const eng::AppNames before = eng::appNames();
    eng::setAppNames({.program = "othergame", .variablePrefix = "OTHERGAME"});
    setenv("OTHERGAME_RENDERER", "software", 1);
    EXPECT_STREQ(eng::setting("RENDERER"), "software");
    EXPECT_EQ(eng::settingName("CA_BUNDLE"), "OTHERGAME_CA_BUNDLE");
    testing::internal::CaptureStderr();
    eng::say("cannot open %s", "x.so");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "othergame: cannot open x.so\n");
    unsetenv("OTHERGAME_RENDERER");
    EXPECT_EQ(eng::setting("RENDERER"), nullptr);
    eng::setAppNames(before);
    // A program that links the app goes by the app's names before anything runs.
    EXPECT_EQ(eng::appNames().program, programInfo().name);
    EXPECT_EQ(eng::appNames().variablePrefix, programInfo().variablePrefix);
}

}  // namespace
