#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// SDL's entry header: on hosts whose system starts the program itself (Android's
// activity looks for SDL_main in the app's library) it renames main accordingly.
#include <SDL_main.h>

#include "app/AppDelegate.h"
#include "app/ProgramIdentity.h"
#include "common/Children.h"
#include "common/Language.h"
#include "engine/platform/Main.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace {

std::string childName;  // as given with --child

// `--child NAME` is the app's own option: it is taken out here and the rest goes to the
// engine's command line.
bool takeChildOption(std::vector<char*>& args) {
    for (size_t i = 1; i < args.size(); ++i) {
        if (std::strcmp(args[i], "--child") != 0) continue;
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "plumtally: --child needs a name\n");
            return false;
        }
        childName = args[i + 1];
        Children::askAtLaunch(childName);
        args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
        --i;
    }
    return true;
}

// A later child's values are kept in that child's folder: they follow the device's,
// each line marked with "child.". Printing makes no child.
void printChildStore() {
    const int folder = childName.empty() ? Children::current() : Children::folderOf(childName);
    if (folder <= 0) return;
    for (auto& [k, v] : Children::storeOf(folder)->dumpAsText()) std::printf("child.%s=%s\n", k.c_str(), v.c_str());
}

}  // namespace

// The composition root hands the engine every name of the app it shows or reads.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    if (!takeChildOption(args)) return 2;
    eng::ProgramInfo info = programInfo();
    info.printMoreStore = printChildStore;
    // The engine names no folder of its own: the app's data lives under its name.
    eng::FileUtils::getInstance()->setDataFolderName(info.organisation);
    args.push_back(nullptr);
    return eng::runProgram(int(args.size()) - 1, args.data(), info,
                           [] { return std::unique_ptr<eng::Application>(std::make_unique<AppDelegate>()); });
}
