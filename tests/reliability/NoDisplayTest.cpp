// The real program asked for a window where no display answers: SDL would fall back to
// its off-screen driver and the game would run unseen. It says why in one line and
// ends with 1 instead, before it touches the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ProgramProcess.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// An X display number no server listens on.
std::string unusedDisplay() {
    for (int n = 4711;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
}

TEST(NoDisplay, AWindowedStartSaysWhyInOneLineAndEnds) {
    TempFolder temp("plumtally-nodisplay");
    const std::string display = unusedDisplay();
    struct Case {
        const char* name;
        std::optional<std::string> display;
        std::string cause;  // what the line names
    };
    const Case cases[] = {
        {"an X display that does not answer", display, "DISPLAY=\"" + display + "\""},
        {"no display variable at all", std::nullopt, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = temp.path / c.name;
        // Neither a driver chosen by name nor Wayland; no runtime folder, so the Wayland
        // library is not even asked.
        const ProgramProcess::Env env = {{"DISPLAY", c.display},
                                         {"WAYLAND_DISPLAY", std::nullopt},
                                         {"XDG_RUNTIME_DIR", std::nullopt},
                                         {"SDL_VIDEODRIVER", std::nullopt},
                                         {"SDL_AUDIODRIVER", "dummy"}};
        ProgramProcess p = ProgramProcess::start({"--data-dir", data.string()}, env, (temp.path / "err.txt").string());
        ASSERT_TRUE(p.wait(20)) << "it does not go on running unseen";
        EXPECT_EQ(p.exitCode(), 1);
        const auto lines = p.stderrLines();
        ASSERT_EQ(lines.size(), 1u) << p.stderrText();
        EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.cause), std::string::npos) << lines[0];
        EXPECT_TRUE(fs::is_empty(data)) << "nothing is written before the window opens";
    }
}

}  // namespace
