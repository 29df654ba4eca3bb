#!/usr/bin/env bash
# make test-web: the web build in Debian's headless Chromium, driven by playwright-core
# from npm at a pinned version (tools/web/test/package.json) that runs on the Node.js
# installed here; it never downloads a browser of its own. The desktop program is built
# too: the step-file test compares its output with the page's.
set -euo pipefail
cd "$(dirname "$0")/../.."
need=(chromium openssl)
command -v npm >/dev/null || need+=(npm)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
mkdir -p build/web-test
if ! cmp -s tools/web/test/package.json build/web-test/package.json || [ ! -d build/web-test/node_modules/playwright-core ]; then
  cp tools/web/test/package.json build/web-test/
  (cd build/web-test && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
fi
[ -x build/release/plumtally ] || make build
NODE_PATH="$PWD/build/web-test/node_modules" node --test --test-concurrency=1 tools/web/test/
echo "web figures (build/web-test/figures.txt):"
cat build/web-test/figures.txt
