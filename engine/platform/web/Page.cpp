/*
 * Passes requests from the program to functions of the page's global enginePage object, which are
 * looked up by name at each call. Text goes through page_call and numbers through
 * page_call_numbers, while page_picture_density reads a value back. In the other direction the
 * page calls engine_wide_font_ready, which hands the font's path to Label.
 */
#include "engine/platform/web/Page.h"

#include <emscripten.h>

#include "engine/core/Label.h"

namespace eng::web {

namespace {

// clang-format off
EM_JS(void, page_call, (const char* name, const char* a, const char* b), {
    const page = globalThis.enginePage;
    const fn = page && page[UTF8ToString(name)];
    if (typeof fn === "function") fn(a ? UTF8ToString(a) : "", b ? UTF8ToString(b) : "");
});
EM_JS(void, page_call_numbers, (const char* name, double a, double b, double c, double d), {
    const page = globalThis.enginePage;
    const fn = page && page[UTF8ToString(name)];
    if (typeof fn === "function") fn(a, b, c, d);
});
// The strict comparison checks the type too, so 1.5, 3 or the text "2" gives 0, just as a missing
// page object does.
EM_JS(int, page_picture_density, (), {
    const page = globalThis.enginePage;
    return page && (page.pictureDensity === 1 || page.pictureDensity === 2) ? page.pictureDensity : 0;
});
// clang-format on

}  // namespace

void setPageTitle(const std::string& title) { page_call("setTitle", title.c_str(), nullptr); }
void showMessage(const std::string& title, const std::string& message) {
    page_call("showMessage", title.c_str(), message.c_str());
}
void showGoodbye() { page_call("goodbye", nullptr, nullptr); }
void startStorageSync() { page_call("startStorageSync", nullptr, nullptr); }
// The three zeros only fill the fixed four-number signature.
void noteFrameTime(double ms) { page_call_numbers("frameTime", ms, 0, 0, 0); }
void startTyping(int x, int y, int w, int h) { page_call_numbers("startTyping", x, y, w, h); }
void stopTyping() { page_call("stopTyping", nullptr, nullptr); }
void fetchWideFont() { page_call("fetchWideFont", nullptr, nullptr); }
int fetchedPictureDensity() { return page_picture_density(); }

}  // namespace eng::web

extern "C" EMSCRIPTEN_KEEPALIVE void engine_wide_font_ready(const char* path) {
    if (path && *path) eng::Label::setWideFont(path);
}
