// A shared library opened when the program first needs it rather than at process start.
// The sound mixer (with its codecs) and the HTTP library bring some ninety libraries
// between them; a process that never plays through the sound device or never sends a
// request need not map and relocate them before its first frame.
#pragma once
#include <string>

namespace eng {

class SharedLibrary {
public:
    explicit SharedLibrary(std::string fileName) : fileName_(std::move(fileName)) {}
    // Opens the library; false (with the reason on stderr) when it cannot be.
    bool open();
    // The address of `symbol`, or null (with a line on stderr) when the library lacks it.
    void* symbol(const char* name);
    const std::string& fileName() const { return fileName_; }

    // Sets `fn` to the library's function `name`; false when it is missing.
    template <class F>
    bool bind(F& fn, const char* name) {
        fn = reinterpret_cast<F>(symbol(name));
        return fn != nullptr;
    }

private:
    std::string fileName_;
    void* handle_ = nullptr;
};

// A table of a library's functions, `Api` binding them in `bool load(SharedLibrary&)`,
// loaded from `fileName` on the first call (thread-safe); null when it cannot be.
template <class Api>
const Api* loadOnce(const char* fileName) {
    static SharedLibrary library(fileName);
    static Api api;
    static const bool loaded = api.load(library);
    return loaded ? &api : nullptr;
}

}  // namespace eng
