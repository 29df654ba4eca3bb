# The browser build's libraries: static archives that tools/web/build_deps.sh compiled
# from Debian's source packages, linked by their full paths. Emscripten's own "ports"
# (-sUSE_SDL=2 and friends, or a bare -lSDL2_mixer) would download their sources instead.
set(PLUMTALLY_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the web build's libraries")
set(_web "${PLUMTALLY_WEB_PREFIX}")

function(plumtally_web_library target archive)
  if(NOT EXISTS "${_web}/lib/${archive}")
    message(FATAL_ERROR "${_web}/lib/${archive} is missing: run make web, which builds it")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${_web}/lib/${archive}"
    INTERFACE_INCLUDE_DIRECTORIES "${_web}/include;${_web}/include/SDL2")
  if(ARGN)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()

plumtally_web_library(ZLIB::ZLIB libz.a)
plumtally_web_library(PNG::PNG libpng16.a ZLIB::ZLIB)
plumtally_web_library(Freetype::Freetype libfreetype.a ZLIB::ZLIB)
plumtally_web_library(SDL2::SDL2 libSDL2.a)
plumtally_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2 PNG::PNG)
plumtally_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 Freetype::Freetype)
plumtally_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
plumtally_web_library(box2d::box2d libbox2d.a)
plumtally_web_library(SQLite::SQLite3 libsqlite3.a)
plumtally_web_library(pugixml::pugixml libpugixml.a)
# Forms go through the browser's fetch; the page has no threads (any static host serves
# it, no cross-origin isolation needed).
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set(PLUMTALLY_FONTCONFIG OFF CACHE BOOL "" FORCE)
set(PLUMTALLY_TESTS OFF CACHE BOOL "" FORCE)
set(PLUMTALLY_BENCH OFF CACHE BOOL "" FORCE)
set(PLUMTALLY_JNI_CHECK OFF CACHE BOOL "" FORCE)
# Replaced in the browser by the files of engine/platform/web/.
set(PLUMTALLY_DESKTOP_ONLY_SOURCES "/engine/platform/SdlWindow\\.cpp$|/engine/platform/SharedLibrary\\.cpp$|/engine/net/HttpClient\\.cpp$|/engine/platform/TextInput\\.cpp$")
set(PLUMTALLY_MIXER_LIBRARY "linked" CACHE STRING "" FORCE)
set(PLUMTALLY_CURL_LIBRARY "fetch" CACHE STRING "" FORCE)

# C++ exceptions stay on: the code catches a few (a worker that cannot start, a bad number).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(plumtally_web_program target)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    --js-library "${CMAKE_SOURCE_DIR}/engine/platform/web/runtime_helpers.js"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=engine_sdl_audio_helpers
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','ccall','cwrap','UTF8ToString','allocateUTF8']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_engine_typed','_engine_composing','_engine_edit_key','_engine_fetch_done','_engine_wide_font_ready','_engine_picture_file']"
    -sINVOKE_RUN=0)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()
