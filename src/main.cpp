#include <memory>

#include "app/AppDelegate.h"
#include "app/Language.h"
#include "engine/platform/Main.h"

// The composition root hands the engine every name of the app it shows or reads.
int main(int argc, char** argv) {
    const eng::ProgramInfo info{
        .name = "plumtally",
        .title = "Plum Tally",
        .version = PLUMTALLY_VERSION,
        .organisation = "plumtally",
        .desktopId = "org.plumtally.PlumTally",
        .languages = Language::all(),
        .languageVariable = Language::kVariable,
        .assetsVariable = "PLUMTALLY_ASSETS",
    };
    return eng::runProgram(argc, argv, info,
                           [] { return std::unique_ptr<eng::Application>(std::make_unique<AppDelegate>()); });
}
