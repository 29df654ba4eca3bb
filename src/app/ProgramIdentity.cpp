#include "app/ProgramIdentity.h"

#include "common/Language.h"
#include "engine/core/AppNames.h"

// The desktop entry's id, kept whole in the program's data (not folded into the code that
// copies it): the window's class, and what a packaging check looks for in the program.
extern const char kDesktopId[] = "org.plumtally.PlumTally";

eng::ProgramInfo programInfo() {
    return {
        .name = "plumtally",
        .title = "Plum Tally",
        .version = PLUMTALLY_VERSION,
        .organisation = "plumtally",
        .desktopId = kDesktopId,
        .languages = Language::all(),
        .languageVariable = Language::kVariable,
        .assetsVariable = "PLUMTALLY_ASSETS",
        .variablePrefix = "PLUMTALLY",
        // Shown in both languages: which one was chosen is stored in the folder this copy
        // must leave alone.
        .alreadyOpenMessage = "游戏已经打开了。请回到正在玩的游戏窗口继续玩吧！\n\n"
                              "The game is already open. Please go back to its window to keep playing!",
    };
}

void handNamesToEngine() {
    const eng::ProgramInfo info = programInfo();
    eng::setAppNames({.program = info.name, .variablePrefix = info.variablePrefix});
}
