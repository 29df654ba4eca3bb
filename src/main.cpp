#include <memory>

// SDL's entry header: on hosts whose system starts the program itself (Android's
// activity looks for SDL_main in the app's library) it renames main accordingly.
#include <SDL_main.h>

#include "app/AppDelegate.h"
#include "app/Language.h"
#include "engine/platform/Main.h"
#include "engine/storage/FileUtils.h"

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
    // The engine names no folder of its own: the app's data lives under its name.
    eng::FileUtils::getInstance()->setDataFolderName(info.organisation);
    return eng::runProgram(argc, argv, info,
                           [] { return std::unique_ptr<eng::Application>(std::make_unique<AppDelegate>()); });
}
