// What the engine calls the program it runs: the start of each line it prints for the
// user, the start of the environment variables it reads, and the folder its pack is
// installed under. The app hands its own names over before anything else runs; until it
// does (a test program that builds no app), the engine goes by neutral names.
#pragma once
#include <string>

namespace eng {

struct AppNames {
    std::string program = "engine";         // "engine: ..." lines; share/engine beside the program
    std::string variablePrefix = "ENGINE";  // ENGINE_RENDERER, ENGINE_CA_BUNDLE, ...
};

void setAppNames(AppNames names);
const AppNames& appNames();

// The environment variable PREFIX_<name>; null when it is not set.
const char* setting(const char* name);
// Its full name, for the lines that mention it.
std::string settingName(const char* name);

// One line on standard error, begun with the program's name.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng
