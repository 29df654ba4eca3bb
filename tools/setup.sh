#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and play: Debian packages
# (through sudo when not root) and the npm packages of the asset pack. Quiet when
# everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev sqlite3 libcurl4-openssl-dev ca-certificates
  libpugixml-dev zlib1g-dev libfontconfig-dev fontconfig
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev openssl
  librsvg2-bin webp espeak-ng fluidsynth fluid-soundfont-gm sox libsox-fmt-mp3 lame
  fonts-lxgw-wenkai fonts-noto-cjk python3 python3-fonttools
  nodejs npm xvfb xauth imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  # npm comes with the machine's Node.js on some images; keep theirs when it works.
  if command -v npm >/dev/null 2>&1; then
    filtered=(); for p in "${missing[@]}"; do [[ "$p" == npm || "$p" == nodejs ]] || filtered+=("$p"); done
    missing=("${filtered[@]}")
  fi
fi
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ -f tools/assets/package.json ] && [ ! -d tools/assets/node_modules ]; then
  (cd tools/assets && npm ci --no-audit --no-fund --loglevel=error)
fi
