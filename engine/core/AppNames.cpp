/*
 * Keeps one process-wide set of names, which setAppNames replaces and which the environment
 * lookups and printed lines read afresh on each call.
 */
#include "engine/core/AppNames.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {
// Built on first use, so callers before setAppNames get the defaults.
AppNames& names() {
    static AppNames n;
    return n;
}
}  // namespace

void setAppNames(AppNames n) { names() = std::move(n); }
const AppNames& appNames() { return names(); }

std::string settingName(const char* name) { return names().variablePrefix + "_" + name; }
const char* setting(const char* name) { return std::getenv(settingName(name).c_str()); }

void say(const char* format, ...) {
    // One write per line, so lines of two threads do not interleave.
    char line[1024];
    int used = std::snprintf(line, sizeof line, "%s: ", names().program.c_str());
    // A prefix that fails or would fill the buffer is dropped, leaving the message up to 1023
    // bytes.
    if (used < 0 || size_t(used) >= sizeof line) used = 0;
    va_list args;
    va_start(args, format);
    std::vsnprintf(line + used, sizeof line - size_t(used), format, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", line);
}

}  // namespace eng
