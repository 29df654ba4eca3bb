// The app's names as the engine shows and reads them: the program, its window, its data
// folder, its desktop entry, its languages and the start of its environment variables.
#pragma once
#include "engine/platform/Main.h"

// Everything but what only the program's entry adds (printing the children's stores).
eng::ProgramInfo programInfo();

extern const char kDesktopId[];

// Hands the program's name and the start of its variables to the engine, which goes by
// neutral names until then.
void handNamesToEngine();
