#include <memory>

// SDL's entry header: on hosts whose system starts the program itself (Android's
// activity looks for SDL_main in the app's library) it renames main accordingly.
#include <SDL_main.h>

#include "app/AppDelegate.h"
#include "engine/platform/Main.h"

int main(int argc, char** argv) {
    return eng::runProgram(argc, argv, {"plumtally", "Plum Tally", PLUMTALLY_VERSION, "plumtally"},
                           [] { return std::unique_ptr<eng::Application>(std::make_unique<AppDelegate>()); });
}
