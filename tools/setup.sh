#!/usr/bin/env bash
# Installs the Debian packages a fresh Debian 12 machine lacks to build, test and play
# (through sudo when not root); `setup.sh play` only what playing needs. Quiet when
# everything is already there. The emoji pictures of the pack are kept in assets/emoji/,
# so nothing here needs npm.
set -euo pipefail
cd "$(dirname "$0")/.."

# What building the game and its asset pack needs: enough for `make run`.
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev libcurl4-openssl-dev ca-certificates
  libpugixml-dev zlib1g-dev libfontconfig-dev fontconfig
  librsvg2-bin webp espeak-ng fluidsynth fluid-soundfont-gm sox libsox-fmt-mp3 lame
  fonts-lxgw-wenkai fonts-quicksand fonts-noto-cjk python3 python3-fonttools gir1.2-rsvg-2.0 python3-gi-cairo
)

# `setup.sh play` stops there. Everything else (make test, make bench, make deb) also
# needs the tests' and benchmarks' libraries, the tools the packaging tests run, a JDK,
# whose JNI headers the Android bridge is compiled against as a check, and an X server
# of its own for the tests of a real window.
if [ "${1:-}" != play ]; then
  PACKAGES+=(
    sqlite3 libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev openssl
    desktop-file-utils appstream man-db binutils default-jdk-headless xvfb
  )
fi

# `setup.sh deb`: also what building the Debian package needs (make deb); `web`: the
# browser build's tool chain (make web); `web-test`: the browser its tests drive.
case "${1:-}" in
  deb) PACKAGES+=(debhelper dpkg-dev fakeroot lintian) ;;
  web) PACKAGES+=(emscripten dpkg-dev tcl) ;;
  web-test) PACKAGES+=(chromium) ;;
esac
command -v npm >/dev/null || [ "${1:-}" != web-test ] || PACKAGES+=(npm)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

