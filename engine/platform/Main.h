// The program's entry: parses the command line (--help, --version, --data-dir DIR,
// --assets DIR, --size WxH, --headless --play FILE, --print-store) and runs the app in
// an SDL window or headless.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Application;

struct ProgramInfo {
    std::string name;     // "plumtally"
    std::string title;    // window title
    std::string version;
    std::string organisation;  // for the XDG data folder name
    // Prints what the app keeps beside the key-value store, after it (--print-store).
    std::function<void()> printMoreStore = nullptr;
};

int runProgram(int argc, char** argv, const ProgramInfo& info,
               std::function<std::unique_ptr<Application>()> factory);

}  // namespace eng
