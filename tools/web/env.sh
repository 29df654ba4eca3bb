# Sourced by the web build's scripts: where things live, and `em`, which runs a command of
# the emscripten tool chain with the network cut off, so that nothing it does (its
# "ports" above all) can download anything.
WEB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
DEPS="${WEB_DEPS:-$WEB_ROOT/build/web-deps}"
PREFIX="$DEPS/prefix"
WEB_JOBS="${JOBS:-4}"
export EM_CONFIG="$DEPS/emscripten.cfg"
# The link step runs JavaScript tools that need acorn and friends; Debian keeps them here,
# which a Node.js from elsewhere does not search by itself.
export NODE_PATH=/usr/share/nodejs

# Debian's emscripten cache is read-only (frozen): a writable copy lets the tool chain
# build the few system libraries it has not prebuilt.
web_prepare_emscripten() {
  mkdir -p "$DEPS"
  if [ ! -d "$DEPS/em-cache/sysroot" ]; then
    rm -rf "$DEPS/em-cache.tmp"
    cp -a /usr/share/emscripten/cache "$DEPS/em-cache.tmp"
    rm -f "$DEPS/em-cache.tmp/cache.lock"
    mv "$DEPS/em-cache.tmp" "$DEPS/em-cache"
  fi
  cat > "$EM_CONFIG" <<CFG
EMSCRIPTEN_ROOT = '/usr/share/emscripten'
LLVM_ROOT = '/usr/bin'
BINARYEN_ROOT = '/usr'
NODE_JS = '$(command -v node)'
CACHE = '$DEPS/em-cache'
FROZEN_CACHE = False
LLVM_ADD_VERSION = '14'
CLANG_ADD_VERSION = '14'
CFG
}

# As root a new network namespace needs nothing more; a user gets one inside a user
# namespace of its own (-r).
if unshare -n true 2>/dev/null; then
  em() { unshare -n "$@"; }
else
  em() { unshare -rn "$@"; }
fi
