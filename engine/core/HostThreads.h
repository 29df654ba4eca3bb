// Whether this build can start threads. The browser build has none (so any static web
// host can serve it, without cross-origin isolation); work that runs on a worker thread
// elsewhere runs on the main loop there.
#pragma once

namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHostHasThreads = false;
#else
inline constexpr bool kHostHasThreads = true;
#endif

}  // namespace eng
