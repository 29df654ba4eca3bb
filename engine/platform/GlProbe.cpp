/*
 * Asks a forked child for the GL renderer string and reads the answer from a pipe. start() forks
 * and returns at once, result() waits for the text up to a deadline, and finish() closes the pipe
 * and ends the child. The destructor calls finish() too, so a probe whose result is never asked
 * for leaves no child behind.
 */
#include "engine/platform/GlProbe.h"

#include <SDL.h>
#if defined(__unix__)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>

namespace eng {

#if defined(__unix__)
namespace {
[[noreturn]] void probeAndExit(int fd) {
    std::string name;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = c ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
        const unsigned char* s = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
        if (s) name = reinterpret_cast<const char*>(s);
    }
    // A pipe may take only part of the text, so the rest is sent from where the last write
    // stopped.
    for (size_t done = 0; done < name.size();) {
        const ssize_t n = write(fd, name.data() + done, name.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    // Nothing of this process is worth tidying; the parent's state must not be touched.
    _exit(0);
}
}  // namespace

void GlProbe::start() {
    int p[2];
    if (pipe(p) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        probeAndExit(p[1]);
    }
    // The parent must drop its write end, or read() would never see the end of the pipe once the
    // child exits.
    close(p[1]);
    if (pid < 0) {
        close(p[0]);
        return;
    }
    pid_ = pid, fd_ = p[0];
}

std::string GlProbe::result(double seconds) {
    std::string name;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (fd_ >= 0) {
        // Every pass counts down to one deadline: with 3 s allowed and 1 s gone, poll() waits at
        // most 2000 ms.
        const int left = int(std::chrono::duration<double, std::milli>(end - std::chrono::steady_clock::now()).count());
        pollfd pfd{fd_, POLLIN, 0};
        if (left <= 0 || poll(&pfd, 1, left) <= 0) {
            name.clear();  // no answer in time: treated as no GL
            break;
        }
        char buf[256];
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) break;
        name.append(buf, size_t(n));
    }
    finish();
    return name;
}

GlProbe::~GlProbe() { finish(); }

void GlProbe::finish() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (pid_ > 0) {
        // The child may have exited already; its pid stays reserved until waitpid() reaps it, so
        // the signal cannot hit another process.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}
#else
void GlProbe::start() {}
std::string GlProbe::result(double) { return {}; }
GlProbe::~GlProbe() {}
void GlProbe::finish() {}
#endif

}  // namespace eng
