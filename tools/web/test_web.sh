#!/usr/bin/env bash
# make test-web: the web build in Debian's headless Chromium, driven by playwright-core
# from npm at a pinned version (tools/web/test/package.json) that runs on the Node.js
# installed here; it never downloads a browser of its own. The desktop program is built
# too: the step-file test compares its output with the page's.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/setup.sh web-test
mkdir -p build/web-test
if ! cmp -s tools/web/test/package.json build/web-test/package.json || [ ! -d build/web-test/node_modules/playwright-core ]; then
  cp tools/web/test/package.json build/web-test/
  (cd build/web-test && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
fi
[ -x build/release/plumtally ] || make build
NODE_PATH="$PWD/build/web-test/node_modules" node --test --test-concurrency=1 tools/web/test/
echo "web figures (build/web-test/figures.txt):"
cat build/web-test/figures.txt
