#!/usr/bin/env bash
# Builds the libraries the game links, from Debian's source packages, with emscripten,
# into build/web-deps/prefix (static libraries and headers). Each library is built once;
# its stamp file says so. Every compiler step runs offline (see env.sh).
set -euo pipefail
source "$(dirname "$0")/env.sh"
web_prepare_emscripten
bash "$WEB_ROOT/tools/web/fetch_sources.sh" "$DEPS" libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer \
  zlib libpng1.6 freetype box2d sqlite3 pugixml
SRC="$DEPS/src"
WORK="$DEPS/work"
mkdir -p "$PREFIX/lib" "$PREFIX/include" "$WORK" "$DEPS/stamps"
CFLAGS_WEB="-O2"

src_of() { ls -d "$SRC/$1"-*/ | head -1; }
done_already() { [ -f "$DEPS/stamps/$1" ]; }
mark_done() { touch "$DEPS/stamps/$1"; }

cmake_lib() {  # name source-dir cmake-args...
  local name=$1 dir=$2; shift 2
  done_already "$name" && return 0
  echo "web: building $name"
  rm -rf "$WORK/$name"
  em emcmake cmake -S "$dir" -B "$WORK/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$CFLAGS_WEB" -DCMAKE_CXX_FLAGS="$CFLAGS_WEB" \
    "$@" >"$WORK/$name.configure.log" 2>&1 || { tail -30 "$WORK/$name.configure.log"; exit 1; }
  em cmake --build "$WORK/$name" -j "$WEB_JOBS" >"$WORK/$name.build.log" 2>&1 || { tail -30 "$WORK/$name.build.log"; exit 1; }
  em cmake --install "$WORK/$name" >/dev/null
  mark_done "$name"
}

# zlib: the Debian repack drops the Windows folder its CMake file refers to; its own
# configure script builds the static library.
if ! done_already zlib; then
  echo "web: building zlib"
  rm -rf "$WORK/zlib"; cp -a "$(src_of zlib)" "$WORK/zlib"
  (cd "$WORK/zlib" && CFLAGS="$CFLAGS_WEB" em emconfigure ./configure --static --prefix="$PREFIX" >configure.log 2>&1 \
     && em emmake make -j "$WEB_JOBS" libz.a >build.log 2>&1 && em emmake make install >>build.log 2>&1) \
    || { tail -30 "$WORK/zlib/"*.log; exit 1; }
  mark_done zlib
fi
ZLIB_ARGS=(-DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include")

cmake_lib libpng "$(src_of libpng1.6)" "${ZLIB_ARGS[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON
# FreeType with the real zlib (for compressed font tables), nothing else optional.
cmake_lib freetype "$(src_of freetype)" "${ZLIB_ARGS[@]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib SDL2 "$(src_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
SDL_ARGS=(-DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DSDL2_LIBRARY="$PREFIX/lib/libSDL2.a" -DSDL2_INCLUDE_DIR="$PREFIX/include/SDL2")
cmake_lib SDL2_image "$(src_of libsdl2-image)" "${SDL_ARGS[@]}" "${ZLIB_ARGS[@]}" -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DPNG_LIBRARY="$PREFIX/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$PREFIX/include"
cmake_lib SDL2_ttf "$(src_of libsdl2-ttf)" "${SDL_ARGS[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
# The mixer with its own MP3 and Ogg decoders, none of the optional system codecs.
cmake_lib SDL2_mixer "$(src_of libsdl2-mixer)" "${SDL_ARGS[@]}" -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
cmake_lib box2d "$(src_of box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_lib pugixml "$(src_of pugixml)" -DPUGIXML_BUILD_TESTS=OFF

# SQLite: its source package holds the full tree; the single-file amalgamation is made by
# a native build step (tclsh), then compiled with emscripten.
if ! done_already sqlite3; then
  echo "web: building sqlite3"
  rm -rf "$WORK/sqlite3"; mkdir -p "$WORK/sqlite3"
  (cd "$WORK/sqlite3" && "$(src_of sqlite3)/configure" --disable-tcl >configure.log 2>&1 \
     && make -j "$WEB_JOBS" sqlite3.c >amalgamation.log 2>&1) || { tail -30 "$WORK/sqlite3/"*.log; exit 1; }
  em emcc $CFLAGS_WEB -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$WORK/sqlite3/sqlite3.c" -o "$WORK/sqlite3/sqlite3.o"
  em emar rcs "$PREFIX/lib/libsqlite3.a" "$WORK/sqlite3/sqlite3.o"
  cp "$WORK/sqlite3/sqlite3.h" "$WORK/sqlite3/sqlite3ext.h" "$PREFIX/include/"
  mark_done sqlite3
fi
echo "web: libraries ready in $PREFIX"
