#include <memory>

// SDL's entry header: on hosts whose system starts the program itself (Android's
// activity looks for SDL_main in the app's library) it renames main accordingly.
#include <SDL_main.h>

#include "app/AppDelegate.h"
#include "engine/platform/Main.h"
#include "engine/storage/FileUtils.h"

int main(int argc, char** argv) {
    const eng::ProgramInfo info{"plumtally", "Plum Tally", PLUMTALLY_VERSION, "plumtally"};
    // The engine names no folder of its own: the app's data lives under its name.
    eng::FileUtils::getInstance()->setDataFolderName(info.organisation);
    return eng::runProgram(argc, argv, info,
                           [] { return std::unique_ptr<eng::Application>(std::make_unique<AppDelegate>()); });
}
