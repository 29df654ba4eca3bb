// Reads the GL renderer string of the machine without loading GL into this process: a
// GL context maps its driver (a software rasterizer with its compiler: about 60 MB
// resident) and letting it go does not give that back. A child process forked before
// SDL starts here makes a hidden window with a context, writes the string into a pipe
// and ends; the window opens meanwhile.
#pragma once
#include <string>

namespace eng {

class GlProbe {
public:
    // Forks the child; call before SDL's video starts in this process.
    void start();
    // The string, or empty when there is no GL (the child failed or did not answer
    // within `seconds`).
    std::string result(double seconds = 3.0);
    ~GlProbe();

private:
    void finish();
    int pid_ = -1, fd_ = -1;
};

}  // namespace eng
