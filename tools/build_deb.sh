#!/usr/bin/env bash
# Builds the Debian package offline from a copy of this tree (dpkg-buildpackage writes
# beside the source folder, so the copy keeps that out of the checkout), runs lintian on
# it, unpacks it into a temporary root and checks that the files are where a desktop
# looks for them and that the unpacked program reaches the menu.
# Result: build/deb/plumtally_*.deb and build/deb/lintian.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh deb
OUT=$PWD/build/deb
rm -rf "$OUT"
mkdir -p "$OUT/src"
tar --exclude=./build --exclude=./.git --exclude=./tools/assets/node_modules --exclude='./obj-*' -cf - . |
  tar -xf - -C "$OUT/src"
(cd "$OUT/src" && DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)}" dpkg-buildpackage -us -uc -b) > "$OUT/build.log" 2>&1 ||
  { tail -30 "$OUT/build.log"; echo "deb: the package build failed (log: $OUT/build.log)" >&2; exit 1; }
rm -rf "$OUT/src"
DEB=$(ls "$OUT"/plumtally_*.deb)
lintian --info "$DEB" > "$OUT/lintian.txt" 2>&1 || true
cat "$OUT/lintian.txt"
if grep -q '^E:' "$OUT/lintian.txt"; then echo "deb: lintian reports errors" >&2; exit 1; fi

ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
dpkg-deb -x "$DEB" "$ROOT"
ID=org.plumtally.PlumTally
for f in usr/games/plumtally usr/share/plumtally/manifest.tsv usr/share/plumtally/strings.plist \
         usr/share/applications/$ID.desktop usr/share/metainfo/$ID.metainfo.xml \
         usr/share/icons/hicolor/64x64/apps/$ID.png usr/share/icons/hicolor/128x128/apps/$ID.png \
         usr/share/icons/hicolor/256x256/apps/$ID.png usr/share/icons/hicolor/scalable/apps/$ID.svg \
         usr/share/man/man6/plumtally.6.gz usr/share/doc/plumtally/copyright; do
  [ -f "$ROOT/$f" ] || { echo "deb: $f is missing" >&2; exit 1; }
done
desktop-file-validate "$ROOT/usr/share/applications/$ID.desktop"
appstreamcli validate --no-net "$ROOT/usr/share/metainfo/$ID.metainfo.xml" > /dev/null
printf 'wait 9\nscreen\n' > "$ROOT/steps.txt"
screen=$(cd / && env -u PLUMTALLY_ASSETS "$ROOT/usr/games/plumtally" --headless --play "$ROOT/steps.txt")
[ "$screen" = MenuSence ] || { echo "deb: the unpacked program shows \"$screen\", not the menu" >&2; exit 1; }
echo "deb: $DEB ($(du -h "$DEB" | cut -f1)), unpacked program reaches the menu"
