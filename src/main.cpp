/*
 * Starts the program: runProgram receives the arguments, names, version and a factory for the
 * application object.
 */
#include <memory>

#include "app/AppDelegate.h"
#include "engine/platform/Main.h"

int main(int argc, char** argv) {
    return eng::runProgram(argc, argv, {"plumtally", "Plum Tally", PLUMTALLY_VERSION, "plumtally"},
                           [] { return std::unique_ptr<eng::Application>(std::make_unique<AppDelegate>()); });
}
