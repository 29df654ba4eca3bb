// Runs a shell command for the packaging tests and keeps what it printed (both streams)
// and its exit status.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

struct ShellResult {
    int status = -1;
    std::string output;
};

inline ShellResult shell(const std::string& cmd) {
    ShellResult r;
    if (FILE* p = popen((cmd + " 2>&1").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    return r;
}

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// A fresh folder under the system's temporary folder, removed with the object.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& stem) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        path = mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
