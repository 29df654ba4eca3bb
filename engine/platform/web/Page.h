// What the browser host asks of the page around the game (tools/web/page/app.js):
// its title, the goodbye picture, storage sync, the typing box. Each call is a no-op
// when the page lacks the helper, so the program also runs on a bare page.
#pragma once
#include <string>

namespace eng::web {

void setPageTitle(const std::string& title);
void showMessage(const std::string& title, const std::string& message);
void showGoodbye();
// Writes the data folder to the browser's storage now and then every second while
// something changed, and when the page is hidden or closed.
void startStorageSync();
// The time one frame of the game took (ms), for the page's frame-time figure.
void noteFrameTime(double ms);
// The page's hidden input box: focused (bringing up a tablet's keyboard) while an edit
// box has the focus; what is typed into it arrives through engine_typed.
void startTyping(int x, int y, int w, int h);
void stopTyping();
// Fetches the wide-coverage Chinese font; engine_wide_font_ready(path) hands it over.
void fetchWideFont();
// The density of the pictures the page fetched (1 or 2: it fetches the 1x pictures that
// have a 2x twin, or those twins), or 0 when the page does not say (the whole pack).
int fetchedPictureDensity();

}  // namespace eng::web
