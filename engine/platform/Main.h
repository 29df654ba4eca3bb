// The program's entry: parses the command line (--help, --version, --data-dir DIR,
// --assets DIR, --size WxH, --lang LANG, --headless --play FILE, --print-store) and runs
// the app in an SDL window or headless. Every name of the app it shows or reads comes
// from the ProgramInfo the app hands it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Application;

struct ProgramInfo {
    std::string name;     // the program's file name: the start of its lines
    std::string title;    // window title
    std::string version;
    std::string organisation;  // for the XDG data folder name
    std::string desktopId;      // the desktop entry's id: the window's class, the sound's icon
    std::vector<std::string> languages;  // what --lang accepts, the app's default first
    std::string languageVariable;        // the environment variable that names a language
    std::string assetsVariable;          // the environment variable that names the pack's folder
    std::string variablePrefix;          // the start of the engine's other variables (<prefix>_RENDERER)
    std::string alreadyOpenMessage;      // a second copy's window says this before it ends
    // Prints what the app keeps beside the key-value store, after it (--print-store).
    std::function<void()> printMoreStore = nullptr;
};

int runProgram(int argc, char** argv, const ProgramInfo& info,
               std::function<std::unique_ptr<Application>()> factory);

}  // namespace eng
