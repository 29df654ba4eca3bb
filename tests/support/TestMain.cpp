// Every test program goes by the app's names, as the game does: the engine reads the
// app's variables (PLUMTALLY_ASSETS, PLUMTALLY_RENDERER, ...) and begins its lines with
// the program's name, also where a test builds no app.
#include <gmock/gmock.h>

#include "app/ProgramIdentity.h"

int main(int argc, char** argv) {
    handNamesToEngine();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
