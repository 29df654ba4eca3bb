// The real program started as a process of its own, with the environment a test chooses
// (variables set or removed), its stderr kept in a file; and waiting for it to end.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using ProgramEnv = std::map<std::string, std::optional<std::string>>;  // nullopt: removed

// Starts the program with `args` after its name, this process's environment changed by
// `env`, stdout to /dev/null and stderr to `errFile` (appended to or new); -1 on failure.
inline pid_t spawnProgram(const std::vector<std::string>& args, const ProgramEnv& env, const std::string& errFile,
                          bool append = false) {
    std::vector<std::string> argv = {PLUMTALLY_BINARY}, envp;
    argv.insert(argv.end(), args.begin(), args.end());
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (!env.count(var.substr(0, var.find('=')))) envp.push_back(var);
    }
    for (const auto& [name, value] : env)
        if (value) envp.push_back(name + "=" + *value);
    std::vector<char*> a, v;
    for (auto& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    for (auto& s : envp) v.push_back(s.data());
    v.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, PLUMTALLY_BINARY, &fa, nullptr, a.data(), v.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

struct ProgramProcess {
    using Env = ProgramEnv;

    pid_t pid = -1;
    int status = 0;
    bool finished = false;
    std::string stderrFile;

    ProgramProcess() = default;
    ProgramProcess(ProgramProcess&& o) noexcept { *this = std::move(o); }
    ProgramProcess& operator=(ProgramProcess&& o) noexcept {
        std::swap(pid, o.pid);
        std::swap(status, o.status);
        std::swap(finished, o.finished);
        std::swap(stderrFile, o.stderrFile);
        return *this;
    }
    // A test that stops early does not leave its process behind (stopped or running).
    ~ProgramProcess() {
        if (pid > 0 && !finished) {
            ::kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }

    static ProgramProcess start(const std::vector<std::string>& args, const Env& env, const std::string& errFile) {
        ProgramProcess p;
        p.stderrFile = errFile;
        p.pid = spawnProgram(args, env, errFile);
        return p;
    }

    // True when the process ended within `seconds`; one still running is left running.
    bool wait(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!finished && pid > 0) {
            if (waitpid(pid, &status, WNOHANG) == pid)
                finished = true;
            else if (std::chrono::steady_clock::now() > deadline)
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return finished;
    }
    void signal(int sig) const {
        if (pid > 0 && !finished) ::kill(pid, sig);
    }
    int exitCode() const { return finished && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
    std::vector<std::string> stderrLines() const {
        std::ifstream in(stderrFile);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::string stderrText() const {
        std::ostringstream all;
        for (const auto& l : stderrLines()) all << l << "\n";
        return all.str();
    }
};
